#include "AccessListFiles.h"
#include "CliCommands.h"

#include "base/BrevantError.h"
#include "base/DocumentFiles.h"
#include "grid/AccessListCsv.h"
#include "lang/TextTable.h"

#include <QFileInfo>
#include <QTextStream>

// brevant-cli import PROJECT_DIR LIST IN_CSV: replaces one access list of the
// configuration with the rows of a CSV file, as the editors' Import CSV does,
// then runs the editor's checks on both lists of the document and replaces
// the document only when they pass. A failed check is one line (the message
// the editor shows) and exit code 1; the document is then unchanged.
int cmdImport(const CliCall &call)
{
    const QStringList &args = call.args;
    const TextTable texts;
    const AccessList list = accessListNamed(args.at(1));
    AccessListPair lists = loadAccessLists(args.at(0), list, texts);
    const QString csvPath = args.at(2);
    const AccessListCsvImport imported =
        readAccessListCsv(list, readWholeFile(csvPath), lists.grid(list),
                          QFileInfo(csvPath).fileName(), texts);
    if (!imported.unknownColumns.isEmpty()) {
        QTextStream(stderr) << texts.named("csv.note.unknown")
                                   .arg(imported.unknownColumns.join(QLatin1String(", ")))
                            << '\n';
    }
    lists.grid(list) = imported.grid;
    const QString fault = lists.check(texts);
    if (!fault.isEmpty())
        throw BrevantError(fault);
    lists.save();
    return 0;
}
