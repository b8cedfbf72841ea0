#pragma once

#include "grid/GridTable.h"

#include <QAbstractTableModel>
#include <QStringList>

#include <functional>

class Prompts;
class TextTable;

// The one table model of the access-list grids, over a GridTable it owns.
// Model rows are the data rows of the table (model row r is table row r + 1);
// model columns are the table columns, column 0 included. The table's header
// row is the horizontal header (its hints are the header tooltips) and column
// 0 is the vertical header, so both stay in place while the grid scrolls.
//
// Check-box columns show their cell through Qt::CheckStateRole (checked only
// for "Y") and write "Y" or "N" when toggled; every other data column shows
// and edits its text. Column 0 is never edited.
//
// Every change of the table goes through the model, so views update.
class GridModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    explicit GridModel(GridTable table, QObject *parent = nullptr);

    const GridTable &table() const { return m_table; }
    // Replaces every cell (the dialog's opening): a model reset.
    void setTable(const GridTable &table);
    // Applies change to the table and tells the views that any cell, header
    // or row number may have changed. The table keeps its size.
    void modify(const std::function<void(GridTable &)> &change);

    // Sets one data cell without telling cellEdited (undo and redo).
    void setCellText(int row, int column, const QString &text);
    // Copies every data row (row 1.., column 0 included) from table, which
    // has this table's size: one dataChanged for the whole grid.
    void replaceRows(const GridTable &table);

    // The hint of each header column from column 1, in column order.
    void setHeaderHints(const QStringList &hints);
    // The hint of header column c (entry c - 1, or a derived column's own);
    // empty for column 0.
    QString headerHint(int column) const;

    // A column shown after the table's columns whose text is derived from
    // its row's cells and kept nowhere (an S7 address made of six cells).
    // Typing into it asks apply to set the row's cells from the text.
    struct DerivedColumn
    {
        std::function<QString(const GridTable &, int row)> text;
        // Sets the cells of row from text; false (table untouched) when the
        // text is refused.
        std::function<bool(GridTable &, int row, const QString &text)> apply;
        // The message for a refused text.
        std::function<QString(const QString &text)> refusal;
        QString header;
        QString hint;
    };
    // Adds a derived column after the others; returns its model column.
    int addDerivedColumn(const DerivedColumn &column);
    bool isDerivedColumn(int column) const;
    const DerivedColumn &derivedColumn(int column) const;
    void setDerivedHeader(int column, const QString &header, const QString &hint);
    // The column's header text, derived columns included.
    QString headerText(int column) const;

    // Row operations on table rows (1 to the last), see GridRows.h.
    void deleteRow(int row);
    void insertRow(int row, bool fillY);
    bool pasteRow(int row, bool copiedHere, const QStringList &clipboard, Prompts &prompts,
                  const TextTable &texts);

    // Table row of a model index and back.
    static int tableRow(const QModelIndex &index) { return index.row() + 1; }
    QModelIndex cellIndex(int row, int column) const { return index(row - 1, column); }

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex &index, const QVariant &value,
                 int role = Qt::EditRole) override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

signals:
    // The user ticked or cleared the check box of a cell (table row, column).
    void checkBoxClicked(int row, int column);
    // The user changed the text of a data cell (an edit or a check-box
    // toggle); emitted after the change, before checkBoxClicked.
    void cellEdited(int row, int column, const QString &before, const QString &after);
    // The user typed text into a derived column's cell (table row, model
    // column); nothing has changed yet (GridEditActions applies it).
    void derivedCellEdited(int row, int column, const QString &text);

private:
    // Tells the views that rows from..last changed in every column.
    void rowsChangedFrom(int row);
    // Tells the views that the derived cells of a table row changed.
    void derivedChanged(int row);

    GridTable m_table;
    QStringList m_hints;
    QList<DerivedColumn> m_derived;
};
