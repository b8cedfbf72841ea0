/*
 * Replays grid undo steps on the GridModel, by setCellText for a single cell and by replaceRows
 * for whole tables. Each step is pushed after its change, so m_done starts true and only the first
 * redo is skipped.
 */
#include "grid/GridUndo.h"

#include "grid/GridModel.h"

#include <utility>

GridCellCommand::GridCellCommand(GridModel *model, int row, int column, const QString &before,
                                 const QString &after, std::function<void()> afterChange)
    : m_model(model)
    , m_row(row)
    , m_column(column)
    , m_before(before)
    , m_after(after)
    , m_afterChange(std::move(afterChange))
{
}

bool GridCellCommand::mergeWith(const QUndoCommand *other)
{
    // QUndoStack offers a merge only to commands with the same id, so other is a GridCellCommand.
    // It must also start from this step's after text.
    const auto *next = static_cast<const GridCellCommand *>(other);
    if (next->m_model != m_model || next->m_row != m_row || next->m_column != m_column
        || next->m_before != m_after)
        return false;
    // Typing "a" and then "b" into an empty cell merges the steps "" to "a" and "a" to "b" into ""
    // to "b".
    m_after = next->m_after;
    // Edited back to its text before the step: the step changes nothing and
    // the stack drops it.
    setObsolete(m_after == m_before);
    return true;
}

void GridCellCommand::undo()
{
    m_model->setCellText(m_row, m_column, m_before);
    if (m_afterChange)
        m_afterChange();
}

void GridCellCommand::redo()
{
    // std::exchange returns the flag and clears it, so every later redo applies m_after.
    if (std::exchange(m_done, false))
        return;
    m_model->setCellText(m_row, m_column, m_after);
    if (m_afterChange)
        m_afterChange();
}

GridRowsCommand::GridRowsCommand(GridModel *model, const GridTable &before,
                                 const GridTable &after)
    : m_model(model)
    , m_before(before)
    , m_after(after)
{
}

void GridRowsCommand::undo()
{
    m_model->replaceRows(m_before);
}

void GridRowsCommand::redo()
{
    if (std::exchange(m_done, false))
        return;
    m_model->replaceRows(m_after);
}

bool sameRows(const GridTable &a, const GridTable &b)
{
    if (a.rowCount() != b.rowCount() || a.columnCount() != b.columnCount())
        return false;
    for (int r = 1; r < a.rowCount(); ++r) {
        // Column 0 is compared here, unlike in GridTable::sameData, so a step that only renumbers
        // rows still counts as a change.
        for (int c = 0; c < a.columnCount(); ++c) {
            if (a.cell(r, c) != b.cell(r, c))
                return false;
        }
    }
    return true;
}
