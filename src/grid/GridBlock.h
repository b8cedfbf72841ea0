#pragma once

#include "grid/GridTable.h"

#include <QList>
#include <QString>
#include <QStringList>

// Rectangular blocks of grid cells exchanged with spreadsheets as
// tab-separated text, and fill down. Column 0 is never written.

// A block of cells, table rows top..bottom and columns left..right.
struct GridRange
{
    int top = 0;
    int left = 0;
    int bottom = -1;
    int right = -1;
    bool isEmpty() const { return bottom < top || right < left; }
};

// The block as spreadsheets put it on the clipboard: values separated by a
// tab, each row ended by a line feed; a value holding a tab, a line break or
// a quote is quoted, quotes doubled.
QString blockToTsv(const GridTable &grid, const GridRange &range);

// What a paste did: how many cells were refused and the first of them.
struct BlockPasteResult
{
    int pasted = 0;
    int refused = 0;
    int firstRow = 0;
    int firstColumn = 0;
    QString firstValue;
    int firstLimit = 0; // the first refused value's length limit; 0: refused for its value
};

// Writes rows of values into grid from (row, column) on, clipped at the
// grid's last row and column; a start in column 0 starts in column 1. As
// typing does, a value a fixed-list column does not offer and a value longer
// than its column's limit (fitsMaxLength) are refused (the cell keeps its
// text); a check-box column takes Y/N, 1/0, true/false, x or empty.
BlockPasteResult pasteBlock(GridTable &grid, int row, int column,
                            const QList<QStringList> &values);

// Copies the top cell of each column of the range into the cells below it;
// an empty check-box cell fills as "N". A range from the header row fills
// from row 1.
void fillDown(GridTable &grid, const GridRange &range);

// Empties the cells of the range ("N" in check-box columns).
void clearBlock(GridTable &grid, const GridRange &range);

// A cell of one of several grids.
struct GridCellRef
{
    int grid = 0;
    int row = 1;
    int column = 1;
};

// The next cell after from (before it when backward), across the grids in
// order and round again, whose text contains term without regard to case.
// Check-box and hidden cells hold no text to find. Returns false when no cell matches.
bool findCell(const QList<const GridTable *> &grids, const QString &term, bool backward,
              GridCellRef &from);
