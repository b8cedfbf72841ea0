#pragma once

#include "grid/GridTable.h"

#include <QString>
#include <QUndoCommand>

#include <functional>

class GridModel;

// Undo steps of the access-list grids. Each step is pushed after its change
// has been made, so its first redo does nothing; undo and redo then act on
// the model, which tells the views.

// One cell's text. Successive edits of the same cell merge into one step,
// and a step whose edits bring the cell back to its text before it goes
// away; edits of different cells never merge. afterChange runs after every
// undo and redo (an editor renumbers its rows there).
class GridCellCommand : public QUndoCommand
{
public:
    GridCellCommand(GridModel *model, int row, int column, const QString &before,
                    const QString &after, std::function<void()> afterChange);

    int id() const override { return 1; }
    bool mergeWith(const QUndoCommand *other) override;
    void undo() override;
    void redo() override;

    int row() const { return m_row; }
    int column() const { return m_column; }

private:
    GridModel *m_model;
    int m_row;
    int m_column;
    QString m_before;
    QString m_after;
    std::function<void()> m_afterChange;
    bool m_done = true;
};

// Any change of several cells (a row button, a block paste, fill down, an
// import): the data rows before and after it, row numbers included. Cells are shared between the
// copies, so a step costs little more than the table's cell pointers.
class GridRowsCommand : public QUndoCommand
{
public:
    GridRowsCommand(GridModel *model, const GridTable &before, const GridTable &after);

    void undo() override;
    void redo() override;

private:
    GridModel *m_model;
    GridTable m_before;
    GridTable m_after;
    bool m_done = true;
};

// True when both tables hold the same data cells (rows 1.., column 0
// included).
bool sameRows(const GridTable &a, const GridTable &b);
