#include "CliCommands.h"
#include "CliOutput.h"

#include "base/DocumentFiles.h"
#include "lang/TextTable.h"
#include "project/ProjectStore.h"
#include "snmp/MibOidReport.h"
#include "snmp/MibStrict.h"
#include "snmp/USNMP_MIB.h"

#include <QTextStream>

// brevant-cli mib PROJECT_DIR OUT_FILE [--report] [--strict]: writes the SNMP MIB
// module for the configuration's SNMP_Trap.xml to OUT_FILE, replacing it
// ("-": standard output; a FIFO or device is written directly). A missing
// SNMP_Trap.xml gives the module without objects, as in the program.
// --report: when OUT_FILE holds a module, every object's fate (kept, moved,
// new, gone) and the counts go to stderr before the file is replaced.
// --strict: the strict SMIv2 variant; each renamed object is a line on
// stderr.
int cmdMib(const CliCall &call)
{
    const QString snmpTrapFile = ProjectStore::documentPaths(call.args.at(0)).SnmpTrapFile;
    const QString target = call.args.at(1);
    const bool report = call.isSet("report");
    const bool strict = call.isSet("strict");
    const MibObjectLists objects = readMibObjects(snmpTrapFile);
    const QByteArray module
        = mibModuleBytes(objects, strict ? MibVariant::Strict : MibVariant::Standard);
    const TextTable texts;
    QTextStream err(stderr);
    if (strict) {
        for (const QString &line : mibStrictWarnings(objects, texts))
            err << line << '\n';
        err.flush();
    }
    if (isStandardOutput(target)) {
        writeCliOutput(target, module);
        return 0;
    }
    if (report) {
        if (const auto r = mibOidReportForFile(target, module)) {
            for (const QString &line : mibOidReportLines(*r, texts, true))
                err << line << '\n';
            err << mibOidReportSummary(*r, texts) << '\n';
        } else {
            err << displayPath(target) << ": no earlier MIB module to compare\n";
        }
    }
    writeCliOutput(target, module);
    return 0;
}
