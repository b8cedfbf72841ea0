#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// The cells of one access-list grid as plain texts: a fixed number of rows and
// columns, row 0 the header row, column 0 a fixed leading column; data cells
// are rows 1.. and columns 1... Check-box cells hold "Y", "N" or "".
class GridTable
{
public:
    enum class Kind { Text, FixedList, EditableList, CheckBox };

    struct Column
    {
        Kind kind = Kind::Text;
        int maxLength = 0;          // 0: no limit (text and editable list); see fitsMaxLength
        QStringList items;          // fixed and editable lists
        bool hidden = false;
    };

    GridTable() = default;
    GridTable(int rows, int columns);

    int rowCount() const { return m_rows; }
    int columnCount() const { return m_columns; }
    // Number of data columns (all columns but column 0, hidden ones included).
    int dataColumnCount() const { return m_columns > 0 ? m_columns - 1 : 0; }

    // Cells are addressed (row, column), as in Qt models.
    QString cell(int row, int column) const;
    void setCell(int row, int column, const QString &text);

    const Column &column(int column) const { return m_columnKinds.at(column); }
    void setColumn(int column, const Column &kind);
    bool isCheckBoxColumn(int column) const;

    // Empties every data cell of rows 1.. (header row and column 0 untouched).
    void clearData();
    // True when both tables have the same size and every data cell (rows
    // 1.., columns 1..) the same text; the header row and column 0, which
    // the program fills itself, are not compared.
    bool sameData(const GridTable &other) const;

private:
    int m_rows = 0;
    int m_columns = 0;
    QStringList m_cells;            // row-major
    QList<Column> m_columnKinds;
};

// The one length rule of a column with a limit (the access-list schema's
// maxLength, copied into its grid column): a text fits when it holds at most
// maxLength characters, counted as the cell editor counts them (UTF-16
// units). A limit of 0 or less takes any text. The cell editor stops typing
// there, a block paste refuses a longer value and the SNMP checks refuse it
// in an enabled row.
bool fitsMaxLength(const QString &text, int maxLength);
