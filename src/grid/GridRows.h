#pragma once

#include <QStringList>

class GridTable;
class Prompts;
class TextTable;

// Row operations of the access-list grids. They never change the number of
// rows and never touch column 0.
void Delete_Grid_Row(int row, GridTable &grid);
void Insert_Grid_Row(int row, GridTable &grid, bool fillY);
void Copy_Grid_Row(const GridTable &grid, int row, QStringList &clipboard);
// Returns true when the row was overwritten. Messages 1102, 1101 and 1100 go
// through prompts. A row outside the data rows is left alone without a message.
bool Paste_Grid_Row(GridTable &grid, int row, bool copiedHere, const QStringList &clipboard,
                    Prompts &prompts, const TextTable &texts);

// The Enter-key move of the grids while the jump option is on: from a data
// cell, to the next column, or to column 1 of the next row (of row 1 after the
// last row). Returns the new current cell; an Enter outside the data cells
// stays where it is. The caller consumes the key in every case.
struct GridCell
{
    int row = 0;
    int column = 0;
};
GridCell Grid_Enter_Move(GridCell current, int rowCount, int columnCount);
