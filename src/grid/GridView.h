#pragma once

#include "grid/GridBlock.h"
#include "grid/GridModel.h"
#include "grid/GridTable.h"

#include <QHash>
#include <QTableView>

class GridDelegate;
class QTableView;
struct Shell;

// One access-list grid as the dialogs show it: a QTableView over its own
// GridModel and GridDelegate. Column 0 (row number or index) is the vertical
// header, fixed while the grid scrolls; a click on it is a click on column 0
// (cellClicked). Tab leaves the grid, the arrow keys move
// between cells, typing or F2 or a double-click edits a cell. Enter follows
// Grid_Enter_Key and a double-click on a column header Grid_Double_Click.
class QFontMetrics;

class GridView : public QTableView
{
    Q_OBJECT
public:
    GridView(const GridTable &table, const Shell &shell, QWidget *parent = nullptr);

    GridModel *gridModel() const { return m_model; }
    GridDelegate *gridDelegate() const { return m_delegate; }
    const GridTable &table() const;

    // The current cell as table row (1..) and column (1..); row 1, column 1
    // when there is none. On a derived column, currentColumn is the table
    // column shown after it.
    int currentRow() const;
    int currentColumn() const;
    // The current cell's model column, derived columns included.
    int currentModelColumn() const;

    // Adds a derived column (GridModel::DerivedColumn) and shows it just
    // before table column `before`; returns its model column.
    int addDerivedColumn(const GridModel::DerivedColumn &column, int before);
    // The first table column shown after model column `column`, or -1.
    int tableColumnAfter(int column) const;
    // Makes the cell current and selected, and scrolls it into view.
    void setCurrentCell(int row, int column);
    // Selects every data cell of the row; its first column becomes current.
    void selectWholeRow(int row);
    // The selected block of cells in table rows and columns (the selection
    // is one rectangle); the current cell when nothing is selected. Derived
    // columns, which hold no cells, take no part: a selection of derived
    // cells alone is an empty range.
    GridRange selectedRange() const;

    // Gives every column the width of its header text or of the values it
    // takes, whichever is wider. Run after the header texts change.
    void fitColumns();

    // Puts what an open cell editor holds into the table and leaves the
    // editor open. The window's close button takes no focus, so without this
    // a close would not see the text being typed.
    void commitEditor();

signals:
    // A click on a cell, table row and column (column 0: the row's header).
    void cellClicked(int row, int column);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    // A new font or style forgets the measured text widths.
    void changeEvent(QEvent *event) override;

private:
    // The width of a text in font, measured once per text and kept in known
    // (the widths in the cell font, or in the header font).
    static int textWidth(QHash<QString, int> &known, const QFontMetrics &font,
                         const QString &text);

    const Shell &m_shell;
    QHash<QString, int> m_cellTextWidths;
    QHash<QString, int> m_headerTextWidths;
    GridModel *m_model = nullptr;
    GridDelegate *m_delegate = nullptr;
};

// The double-click on a grid cell (row 0 is the header row): while the
// DoubleClickAutoSize option is on, a double-click on a header cell fits that
// column's width to its contents; otherwise nothing happens.
void Grid_Double_Click(QTableView &grid, int row, int column, const Shell &shell);

// The key press of a grid. While the EnableJumpFieldTables option is on, an
// Enter (Key 13) moves the current cell (Grid_Enter_Move) and is consumed:
// Key becomes 0. With the option off, or for any other key, Key is left as it
// was.
void Grid_Enter_Key(QTableView &grid, int &Key, const Shell &shell);
