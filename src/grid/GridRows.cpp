/*
 * Work in place on a GridTable whose row count never changes. Deleting shifts the rows below up
 * and blanks the last row. Inserting shifts rows down, and the last row's content is lost. Column
 * 0 is left as it is.
 */
#include "grid/GridRows.h"

#include "base/Prompts.h"
#include "base/UComon.h"
#include "grid/GridTable.h"
#include "lang/TextTable.h"

void Delete_Grid_Row(int row, GridTable &grid)
{
    const int last = grid.rowCount() - 1;
    if (row < 1 || row > last)
        return;
    // For example, with rows 0 to 4, deleting row 2 copies 3 into 2 and 4 into 3, then blanks row
    // 4.
    for (int r = row; r < last; ++r)
        for (int c = 1; c < grid.columnCount(); ++c)
            grid.setCell(r, c, grid.cell(r + 1, c));
    for (int c = 1; c < grid.columnCount(); ++c)
        grid.setCell(last, c, QString());
}

void Insert_Grid_Row(int row, GridTable &grid, bool fillY)
{
    const int last = grid.rowCount() - 1;
    if (row < 1 || row > last)
        return;
    // Copying runs bottom-up so each row is moved before it is overwritten. For example, with last
    // row 4, inserting at 2 copies 3 into 4 and 2 into 3, then blanks row 2.
    for (int r = last - 1; r >= row; --r)
        for (int c = 1; c < grid.columnCount(); ++c)
            grid.setCell(r + 1, c, grid.cell(r, c));
    for (int c = 1; c < grid.columnCount(); ++c)
        grid.setCell(row, c, QString());
    if (fillY)
        grid.setCell(row, 1, QStringLiteral("Y"));
}

void Copy_Grid_Row(const GridTable &grid, int row, QStringList &clipboard)
{
    clipboard.clear();
    for (int c = 1; c < grid.columnCount(); ++c)
        clipboard.append(grid.cell(row, c));
}

bool Paste_Grid_Row(GridTable &grid, int row, bool copiedHere, const QStringList &clipboard,
                    Prompts &prompts, const TextTable &texts)
{
    // Only data rows take a paste; the header row keeps its column titles.
    if (row < 1 || row >= grid.rowCount())
        return false;
    if (!copiedHere) {
        prompts.error(texts.get(1102));
        return false;
    }
    if (grid.dataColumnCount() != clipboard.size()) {
        prompts.error(texts.get(1101));
        return false;
    }
    bool inUse = false;
    // Check-box cells and blank-only text do not count as use, so only real text asks for
    // confirmation.
    for (int c = 1; c < grid.columnCount() && !inUse; ++c) {
        if (!grid.isCheckBoxColumn(c) && !trimBlank(grid.cell(row, c)).isEmpty())
            inUse = true;
    }
    if (inUse && !prompts.confirm(texts.get(1100)))
        return false;
    // Clipboard entry c - 1 goes to column c; the size check above guarantees an entry for every
    // column.
    for (int c = 1; c < grid.columnCount(); ++c)
        grid.setCell(row, c, clipboard.at(c - 1));
    return true;
}

GridCell Grid_Enter_Move(GridCell current, int rowCount, int columnCount)
{
    if (current.column <= 0 || current.row <= 0)
        return current;
    if (current.column < columnCount - 1)
        return {current.row, current.column + 1};
    // After the last data row (rowCount - 1) the move wraps to row 1. For example, with rowCount
    // 5, Enter in the last column of row 4 goes to row 1, column 1.
    const int next = current.row < rowCount - 1 ? current.row + 1 : 1;
    return {next, 1};
}
