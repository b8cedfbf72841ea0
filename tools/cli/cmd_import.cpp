#include "AccessListFiles.h"
#include "CliCommands.h"

#include "base/BrevantError.h"
#include "base/DocumentFiles.h"
#include "grid/AccessListCsv.h"
#include "grid/AccessListModel.h"
#include "lang/TextTable.h"

#include <QFileInfo>
#include <QTextStream>

// brevant-cli import PROJECT_DIR LIST IN_CSV: replaces one access list of the
// configuration with the rows of a CSV file, as the editors' Import CSV does,
// then runs the editor's checks on both lists of the document and replaces
// the document only when they pass. A failed check is one line (the message
// the editor shows; for a record without a key followed by more records, the
// file and line of that record first) and exit code 1; the document is then
// unchanged.
int cmdImport(const CliCall &call)
{
    const QStringList &args = call.args;
    const TextTable texts;
    const AccessList list = accessListNamed(args.at(1));
    AccessListPair lists = loadAccessLists(args.at(0), list, texts);
    const QString csvPath = args.at(2);
    const QString csvName = QFileInfo(csvPath).fileName();
    const AccessListCsvImport imported =
        readAccessListCsv(list, readWholeFile(csvPath), lists.grid(list), csvName, texts);
    // A record without a key ends the list: the records after it would be
    // dropped by the save. The editor's OK refuses such a list; here the
    // refusal names the record in the file.
    if (const std::optional<AccessFault> fault = unsavedRowsFault(imported.grid, list, texts)) {
        throw BrevantError(texts.named(
            "csv.error",
            {csvName, QString::number(imported.lines.value(fault->row)), fault->message}));
    }
    if (!imported.unknownColumns.isEmpty()) {
        QTextStream(stderr) << texts.named("csv.note.unknown",
                                           {imported.unknownColumns.join(QLatin1String(", "))})
                            << '\n';
    }
    lists.grid(list) = imported.grid;
    const QString fault = lists.check(texts);
    if (!fault.isEmpty())
        throw BrevantError(fault);
    lists.save();
    return 0;
}
