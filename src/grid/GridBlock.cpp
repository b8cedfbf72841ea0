/*
 * Implements block operations on a GridTable: copying a range out as tab-separated text, pasting
 * rows of values in, filling down, clearing, and a wrap-around text search across several grids.
 * The writing functions clip to the grid and leave row 0 and column 0 untouched. pasteBlock passes
 * each value through fitsMaxLength and acceptedCellValue, counts the refusals and records the
 * first one. findCell maps each data cell of each grid onto one linear position, so a single
 * modular step walks forward or backward and wraps from the last grid back to the first.
 */
#include "grid/GridBlock.h"

#include "grid/AccessListCsv.h"

#include <QtGlobal>

namespace {

QString tsvField(const QString &value)
{
    // Plain values pass unchanged. Example: a"b becomes "a""b", with inner quotes doubled and the
    // whole value quoted.
    if (!value.contains(u'\t') && !value.contains(u'\n') && !value.contains(u'\r')
        && !value.contains(u'"'))
        return value;
    QString quoted = value;
    quoted.replace(QLatin1String("\""), QLatin1String("\"\""));
    return u'"' + quoted + u'"';
}

} // namespace

QString blockToTsv(const GridTable &grid, const GridRange &range)
{
    QString out;
    for (int r = range.top; r <= range.bottom; ++r) {
        QStringList fields;
        for (int c = range.left; c <= range.right; ++c)
            fields.append(tsvField(grid.cell(r, c)));
        // Every row, the last included, ends with a line feed. An empty range gives an empty text.
        out += fields.join(u'\t') + u'\n';
    }
    return out;
}

BlockPasteResult pasteBlock(GridTable &grid, int row, int column,
                            const QList<QStringList> &values)
{
    BlockPasteResult result;
    const int left = qMax(1, column);
    for (qsizetype i = 0; i < values.size(); ++i) {
        const int r = row + int(i);
        // This is a break, not a continue: rows are pasted in order, so a start above row 1 pastes
        // nothing, and the first row past the grid ends the paste.
        if (r < 1 || r >= grid.rowCount())
            break;
        const QStringList &line = values.at(i);
        for (qsizetype j = 0; j < line.size(); ++j) {
            const int c = left + int(j);
            // Values past the last column are dropped for this line only; the next line starts
            // again at left.
            if (c >= grid.columnCount())
                break;
            const int limit = grid.column(c).maxLength;
            const bool fits = fitsMaxLength(line.at(j), limit);
            const QString accepted =
                fits ? acceptedCellValue(grid, c, line.at(j), true) : QString();
            if (accepted.isNull()) {
                // The post-increment records only the first refusal. Example: limit 8 and a
                // 10-character value give firstLimit 8; a value the column does not offer gives
                // firstLimit 0.
                if (result.refused++ == 0) {
                    result.firstRow = r;
                    result.firstColumn = c;
                    result.firstValue = line.at(j);
                    result.firstLimit = fits ? 0 : limit;
                }
                continue;
            }
            grid.setCell(r, c, accepted);
            ++result.pasted;
        }
    }
    return result;
}

void fillDown(GridTable &grid, const GridRange &range)
{
    // The header row is neither copied nor written.
    const int top = qMax(1, range.top);
    for (int c = qMax(1, range.left); c <= range.right && c < grid.columnCount(); ++c) {
        // The top row is both the source and part of the range, so it is itself rewritten with its
        // own value, or with "N" for an empty check box.
        QString value = grid.cell(top, c);
        // A fresh row's check box holds no text; what it fills is a cleared
        // box, as a cut leaves it.
        if (value.isEmpty() && grid.isCheckBoxColumn(c))
            value = QStringLiteral("N");
        for (int r = top + 1; r <= range.bottom && r < grid.rowCount(); ++r)
            grid.setCell(r, c, value);
    }
}

void clearBlock(GridTable &grid, const GridRange &range)
{
    for (int c = qMax(1, range.left); c <= range.right && c < grid.columnCount(); ++c) {
        const QString empty = grid.isCheckBoxColumn(c) ? QStringLiteral("N") : QString();
        for (int r = qMax(1, range.top); r <= range.bottom && r < grid.rowCount(); ++r)
            grid.setCell(r, c, empty);
    }
}

bool findCell(const QList<const GridTable *> &grids, const QString &term, bool backward,
              GridCellRef &from)
{
    // For an empty term or no grids, from is left unchanged.
    if (term.isEmpty() || grids.isEmpty())
        return false;
    // Every data cell of every grid in one sequence, searched from the cell
    // after (or before) from, round to from itself.
    QList<qsizetype> offsets; // first position of each grid
    qsizetype total = 0;
    for (const GridTable *g : grids) {
        offsets.append(total);
        // Each grid adds (rows - 1) × (columns - 1) positions, without the header row and column
        // 0. Example: two grids of 513 rows and 22 columns hold 10752 positions each, at offsets 0
        // and 10752.
        total += qsizetype(qMax(0, g->rowCount() - 1)) * qMax(0, g->columnCount() - 1);
    }
    if (total == 0)
        return false;
    const auto position = [&](const GridCellRef &c) {
        const int columns = grids.at(c.grid)->columnCount() - 1;
        // Grid 0, row 1, column 1 is position 0. from must point at a data cell of an existing
        // grid.
        return offsets.at(c.grid) + qsizetype(c.row - 1) * columns + (c.column - 1);
    };
    const qsizetype start = position(from);
    // The last step lands on from itself, so a term found only in from's own cell is found after a
    // full round.
    for (qsizetype step = 1; step <= total; ++step) {
        // The second modulo keeps a backward step in range. Example: start 0, backward, step 1
        // gives (-1 % total + total) % total = total - 1, the last cell of the last grid.
        const qsizetype p = ((backward ? start - step : start + step) % total + total) % total;
        // Scanning down from the last grid picks the highest grid whose offset is at most p. A
        // grid with no data cells shares its offset with the next grid and is never picked.
        int g = int(offsets.size()) - 1;
        while (offsets.at(g) > p)
            --g;
        const GridTable &t = *grids.at(g);
        const int columns = t.columnCount() - 1;
        // Example: 21 data columns and p - offset 45 give row 45 / 21 + 1 = 3 and column 45 % 21 +
        // 1 = 4.
        const int row = int((p - offsets.at(g)) / columns) + 1;
        const int column = int((p - offsets.at(g)) % columns) + 1;
        if (t.isCheckBoxColumn(column) || t.column(column).hidden)
            continue;
        if (t.cell(row, column).contains(term, Qt::CaseInsensitive)) {
            // from changes only on a match; after a miss it still names the starting cell.
            from = {g, row, column};
            return true;
        }
    }
    return false;
}
