#include "CliCommands.h"

#include "project/ProjectStore.h"
#include "snmp/USNMP_MIB.h"

// brevant-cli mib PROJECT_DIR OUT_FILE: writes the SNMP MIB module for the
// configuration's SNMP_Trap.xml to OUT_FILE, replacing it. A missing
// SNMP_Trap.xml gives the module without objects, as in the program.
int cmdMib(const QStringList &args)
{
    writeMibFile(ProjectStore::documentPaths(args.at(0)).SnmpTrapFile, args.at(1));
    return 0;
}
