#include "AccessListFiles.h"
#include "CliCommands.h"
#include "CliOutput.h"

#include "grid/AccessListCsv.h"
#include "lang/TextTable.h"

// brevant-cli export PROJECT_DIR LIST OUT_CSV: writes one access list of the
// configuration as CSV, the file the editors' Export CSV writes ("-":
// standard output, the same bytes; a FIFO or device is written directly).
int cmdExport(const CliCall &call)
{
    const QStringList &args = call.args;
    const TextTable texts;
    const AccessList list = accessListNamed(args.at(1));
    AccessListPair lists = loadAccessLists(args.at(0), list, texts);
    writeCliOutput(args.at(2), accessListCsv(list, lists.grid(list), args.at(2)));
    return 0;
}
