#pragma once

#include "grid/GridTable.h"

#include <QString>
#include <QStringList>

// A small grid of every column kind for the tests of the grids' block
// functions and edit actions: a check box, a text, a fixed list, a hidden
// text and a last text column, the header row and four data rows.
namespace GridFixture {

enum Col { En = 1, Name, Type, Note, Last, ColumnCount };
constexpr int kRows = 5;

// The data rows are rows, one string a row with the cells of columns 1..
// separated by '|'; rows not given are fresh (empty). Column 0 holds the row
// numbers, row 0 the column titles.
inline GridTable table(const QStringList &rows = {})
{
    GridTable t(kRows, ColumnCount);
    GridTable::Column checkBox;
    checkBox.kind = GridTable::Kind::CheckBox;
    GridTable::Column list;
    list.kind = GridTable::Kind::FixedList;
    list.items = {QStringLiteral("Int"), QStringLiteral("Real"), QStringLiteral("String")};
    GridTable::Column hidden;
    hidden.hidden = true;
    t.setColumn(En, checkBox);
    t.setColumn(Type, list);
    t.setColumn(Note, hidden);
    const QStringList titles = {"#", "En", "Name", "Type", "Note", "Last"};
    for (int c = 0; c < ColumnCount; ++c)
        t.setCell(0, c, titles.at(c));
    for (int r = 1; r < kRows; ++r) {
        t.setCell(r, 0, QString::number(r));
        const QStringList cells = r <= rows.size() ? rows.at(r - 1).split(u'|') : QStringList();
        for (int c = 1; c < ColumnCount; ++c)
            t.setCell(r, c, c <= cells.size() ? cells.at(c - 1) : QString());
    }
    return t;
}

// The data rows of t as table() takes them.
inline QStringList dataRows(const GridTable &t)
{
    QStringList rows;
    for (int r = 1; r < t.rowCount(); ++r) {
        QStringList cells;
        for (int c = 1; c < t.columnCount(); ++c)
            cells.append(t.cell(r, c));
        rows.append(cells.join(u'|'));
    }
    return rows;
}

// The header row and column 0, which no edit of the cells may write.
inline QStringList frame(const GridTable &t)
{
    QStringList cells;
    for (int c = 0; c < t.columnCount(); ++c)
        cells.append(t.cell(0, c));
    for (int r = 1; r < t.rowCount(); ++r)
        cells.append(t.cell(r, 0));
    return cells;
}

} // namespace GridFixture
