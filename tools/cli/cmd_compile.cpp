#include "CliCommands.h"

#include "image/USaveBincc.h"
#include "project/ProjectStore.h"

// brevant-cli compile PROJECT_DIR: compiles the configuration's ParGen.xml,
// S7_Protocol.xml and SNMP_Trap.xml (each optional) and writes
// PROJECT_DIR/bin/bank1.bin and bank2.bin. On an error neither file changes.
int cmdCompile(const CliCall &call)
{
    const QString projectDir = call.args.first();
    const ProjectStore::DocumentPaths paths = ProjectStore::documentPaths(projectDir);
    ImageCompiler compiler;
    compiler.CompileImages(paths.ParGenFile, paths.S7ProtocolFile, paths.SnmpTrapFile);
    compiler.WriteImages(projectDir);
    return 0;
}
