#include "AccessListFiles.h"
#include "CliCommands.h"

#include "base/BrevantError.h"
#include "base/DocumentFiles.h"
#include "grid/AccessValues.h"
#include "lang/TextTable.h"
#include "s7/TagTable.h"

#include <QFileInfo>
#include <QTextStream>

// brevant-cli import-tags PROJECT_DIR LIST FILE: adds one row per tag of a PLC
// tag table to an S7comm list, after its last row, with the connection of the
// switches or of the list's first row. Every tag that cannot become a row is
// printed with the reason; then a summary line. The document is written with
// the new rows also when the editor's checks do not pass yet (the new rows
// have no Position until they are laid out); the first fault is then printed
// on stderr as a note.
int cmdImportTags(const CliCall &call)
{
    const QStringList &args = call.args;
    const TextTable texts;
    const AccessList list = accessListNamed(args.at(1));
    if (!isS7List(list))
        throw BrevantError(texts.named("tags.error.list", {args.at(1)}));
    const QString path = args.at(2);
    const QString fileName = QFileInfo(path).fileName();
    const TagTable table = readTagTable(readWholeFile(path, kMaxTagTableBytes), fileName,
                                        call.number("db", 0, 65535, -1), texts);

    AccessListPair lists = loadAccessLists(args.at(0), list, texts);
    TagConnection given;
    given.address = call.value("plc");
    if (!call.value("port").isEmpty())
        given.port = QString::number(call.number("port", 0, 65535, 102));
    given.type = call.value("type");
    if (!given.type.isEmpty()) {
        const QStringList types = accessValueTexts(ItemSet::PlcType);
        if (!types.contains(given.type))
            throw BrevantError(texts.named(
                "tags.error.type", {given.type, types.join(QLatin1String(", "))}));
    }
    if (!call.value("rack").isEmpty())
        given.rack = QString::number(call.number("rack", 0, 3, 0));
    if (!call.value("slot").isEmpty())
        given.slot = QString::number(call.number("slot", 0, 31, 0));
    GridTable &grid = lists.grid(list);
    const TagConnection connection = completedConnection(given, grid);
    const int first = appendTagRows(grid, list, table.tags, connection, texts);

    QTextStream out(stdout);
    int added = 0;
    for (const PlcTag &tag : table.tags) {
        if (tag.importable()) {
            ++added;
            continue;
        }
        out << texts.named("tags.skipped",
                           {QString::number(tag.line), tag.name, tag.skipped})
            << '\n';
    }
    lists.save();
    out << texts.named("tags.done", {QString::number(added), QString::number(first),
                                     QString::number(table.tags.size() - added)})
        << '\n';
    out.flush();
    const QString fault = lists.check(texts);
    if (!fault.isEmpty())
        QTextStream(stderr) << texts.named("tags.note.check", {fault}) << '\n';
    return 0;
}
