#include "CliCommands.h"

#include "base/BrevantError.h"
#include "snmp/SnmpAccessList.h"
#include "snmp/USNMP_MIB.h"

#include <QDir>
#include <QFileInfo>
#include <QTextStream>

// Writes the SNMP MIB module for PROJECT_DIR/SNMP_Trap.xml to OUT_FILE,
// replacing it. A missing SNMP_Trap.xml gives the module without objects, as
// in the program.
int cmdMib(const QStringList &args)
{
    QTextStream err(stderr);
    if (args.size() != 2) {
        err << "usage: brevant-cli mib PROJECT_DIR OUT_FILE\n";
        return 1;
    }
    const QString projectDir = args.at(0);
    const QString target = args.at(1);
    if (!QFileInfo(projectDir).isDir()) {
        err << "brevant-cli: " << QDir::toNativeSeparators(projectDir)
            << ": no such directory\n";
        return 1;
    }
    try {
        writeMibFile(QDir(projectDir).filePath(QStringLiteral("SNMP_Trap.xml")), target);
    } catch (const BrevantError &e) {
        err << "brevant-cli: " << QString(e.text()).replace(QLatin1Char('\n'), QLatin1Char(' '))
            << "\n";
        return 1;
    }
    return 0;
}
