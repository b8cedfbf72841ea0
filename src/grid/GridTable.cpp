/*
 * Keeps a grid's texts in one row-major list, with one column description per column beside it.
 * Each accessor checks its row and column first: a read outside the table gives an empty text, and
 * a write or column setting outside it is ignored.
 */
#include "grid/GridTable.h"

// The initializer clamps negative sizes to zero, so (-3, 5) gives 0 rows, 5 columns and no cells.
GridTable::GridTable(int rows, int columns)
    : m_rows(rows < 0 ? 0 : rows)
    , m_columns(columns < 0 ? 0 : columns)
{
    // Cell (r, c) sits at index r * columns + c; in a 4-column table, (2, 3) is index 11.
    m_cells.fill(QString(), qsizetype(m_rows) * m_columns);
    m_columnKinds.fill(Column(), m_columns);
}

QString GridTable::cell(int row, int column) const
{
    if (column < 0 || column >= m_columns || row < 0 || row >= m_rows)
        return QString();
    return m_cells.at(qsizetype(row) * m_columns + column);
}

void GridTable::setCell(int row, int column, const QString &text)
{
    if (column < 0 || column >= m_columns || row < 0 || row >= m_rows)
        return;
    m_cells[qsizetype(row) * m_columns + column] = text;
}

void GridTable::setColumn(int column, const Column &kind)
{
    if (column >= 0 && column < m_columns)
        m_columnKinds[column] = kind;
}

bool GridTable::isCheckBoxColumn(int column) const
{
    return column >= 0 && column < m_columns
        && m_columnKinds.at(column).kind == Kind::CheckBox;
}

bool GridTable::sameData(const GridTable &other) const
{
    if (m_rows != other.m_rows || m_columns != other.m_columns)
        return false;
    // Both loops start at 1, so a table with a single row or column has no data cells and matches
    // any table of its size.
    for (int r = 1; r < m_rows; ++r)
        for (int c = 1; c < m_columns; ++c)
            if (m_cells.at(r * m_columns + c) != other.m_cells.at(r * m_columns + c))
                return false;
    return true;
}

void GridTable::clearData()
{
    for (int r = 1; r < m_rows; ++r)
        for (int c = 1; c < m_columns; ++c)
            setCell(r, c, QString());
}

bool fitsMaxLength(const QString &text, int maxLength)
{
    // A limit of 4 takes "abcd" but refuses "abcde"; a limit of 0 takes any text.
    return maxLength <= 0 || text.size() <= maxLength;
}
