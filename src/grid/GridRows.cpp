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
    for (int r = row; r < last; ++r)
        for (int c = 1; c < grid.columnCount(); ++c)
            grid.setCell(c, r, grid.cell(c, r + 1));
    for (int c = 1; c < grid.columnCount(); ++c)
        grid.setCell(c, last, QString());
}

void Insert_Grid_Row(int row, GridTable &grid, bool fillY)
{
    const int last = grid.rowCount() - 1;
    if (row < 1 || row > last)
        return;
    for (int r = last - 1; r >= row; --r)
        for (int c = 1; c < grid.columnCount(); ++c)
            grid.setCell(c, r + 1, grid.cell(c, r));
    for (int c = 1; c < grid.columnCount(); ++c)
        grid.setCell(c, row, QString());
    if (fillY)
        grid.setCell(1, row, QStringLiteral("Y"));
}

void Copy_Grid_Row(const GridTable &grid, int row, QStringList &clipboard)
{
    clipboard.clear();
    for (int c = 1; c < grid.columnCount(); ++c)
        clipboard.append(grid.cell(c, row));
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
    for (int c = 1; c < grid.columnCount() && !inUse; ++c) {
        if (!grid.isCheckBoxColumn(c) && !trimBlank(grid.cell(c, row)).isEmpty())
            inUse = true;
    }
    if (inUse && !prompts.confirm(texts.get(1100)))
        return false;
    for (int c = 1; c < grid.columnCount(); ++c)
        grid.setCell(c, row, clipboard.at(c - 1));
    return true;
}

GridCell Grid_Enter_Move(GridCell current, int columnCount, int rowCount)
{
    if (current.column <= 0 || current.row <= 0)
        return current;
    if (current.column < columnCount - 1)
        return {current.column + 1, current.row};
    const int next = current.row < rowCount - 1 ? current.row + 1 : 1;
    return {1, next};
}
