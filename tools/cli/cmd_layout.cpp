#include "AccessListFiles.h"
#include "CliCommands.h"
#include "CliOutput.h"

#include "base/BrevantError.h"
#include "base/DocumentFiles.h"
#include "grid/AccessLayout.h"
#include "grid/AccessListModel.h"
#include "lang/TextTable.h"

#include <limits>

// brevant-cli layout PROJECT_DIR [--dry-run]: gives every enabled row without
// a Position, in the four access lists, the first free place in its data
// array, as the editors' Assign Positions does, and prints one line per row
// placed or not placed, then how many rows changed. The documents are read
// and written through the access-list model, each replaced whole and only
// when one of its rows changed; --dry-run writes nothing. A list holding
// rows after its end is refused (the save would drop them), with the
// message the editors' check gives.
int cmdLayout(const CliCall &call)
{
    const TextTable texts;
    const QString dir = call.args.at(0);
    AccessListPair s7 = loadAccessLists(dir, AccessList::S7Read, texts);
    AccessListPair snmp = loadAccessLists(dir, AccessList::SnmpRead, texts);
    QList<LayoutList> lists;
    for (AccessListPair *pair : {&s7, &snmp}) {
        for (AccessList list : {pair->read, pair->write}) {
            GridTable &grid = pair->grid(list);
            if (const std::optional<AccessFault> fault = unsavedRowsFault(grid, list, texts))
                throw BrevantError(fault->message);
            lists.append({list, &grid, rowsWithoutPosition(grid, list)});
        }
    }
    const LayoutResult result = assignPositions(lists, {});

    QStringList lines = describeLayout(result, texts, std::numeric_limits<int>::max());
    lines << texts.named("layout.done", {QString::number(result.changes.size())});
    if (!call.isSet("dry-run")) {
        // Both documents are encoded before either is written, so a value
        // that cannot be written leaves both files as they were.
        QList<std::pair<QString, QByteArray>> writes;
        for (const AccessListPair *pair : {&s7, &snmp}) {
            bool changed = false;
            for (const LayoutChange &c : result.changes)
                changed = changed || c.list == pair->read || c.list == pair->write;
            if (changed)
                writes.append({pair->path,
                               accessDocumentBytes(documentOf(pair->read), pair->readGrid,
                                                   pair->writeGrid, pair->path)});
        }
        for (const auto &[path, bytes] : writes)
            saveFileAtomically(path, bytes);
    }
    writeCliOutput(QStringLiteral("-"), (lines.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8());
    return 0;
}
