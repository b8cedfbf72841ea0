#include "CliCommands.h"

#include "base/DocumentFiles.h"
#include "project/ProjectStore.h"
#include "snmp/USNMP_MIB.h"

#include <QFile>

// brevant-cli mib PROJECT_DIR OUT_FILE: writes the SNMP MIB module for the
// configuration's SNMP_Trap.xml to OUT_FILE, replacing it ("-": standard
// output; a FIFO or device is written directly). A missing
// SNMP_Trap.xml gives the module without objects, as in the program.
int cmdMib(const QStringList &args)
{
    const QString snmpTrapFile = ProjectStore::documentPaths(args.at(0)).SnmpTrapFile;
    if (args.at(1) == QLatin1String("-")) {
        // "-" is standard output, for pipes.
        QFile out;
        if (!out.open(stdout, QIODevice::WriteOnly)
            || !writeAndFlush(out, mibModuleBytes(readMibObjects(snmpTrapFile))))
            throw cannotBeWritten(QStringLiteral("standard output"), out.errorString());
        return 0;
    }
    writeMibFile(snmpTrapFile, args.at(1));
    return 0;
}
