/*
 * Builds one window's edit actions around a single QUndoStack shared by all of its grids. A plain
 * cell edit reaches this code through the model's cellEdited signal and becomes a GridCellCommand.
 * Cut, paste, fill down and typed derived text instead go through recordChange. recordChange
 * copies the whole table, runs the change and pushes a GridRowsCommand only when the rows differ
 * afterwards. Each block action asks activeGrid for its target when it fires, and reports changed
 * rows through the rowsChanged callback.
 */
#include "grid/GridEditActions.h"

#include "base/Prompts.h"
#include "grid/AccessListCsv.h"
#include "grid/GridBlock.h"
#include "grid/GridModel.h"
#include "grid/GridUndo.h"
#include "grid/GridView.h"
#include "shell/Shell.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QUndoStack>
#include <QWidget>

#include <algorithm>

#include <utility>

GridEditActions::GridEditActions(Shell &shell, QWidget *window, const QList<GridView *> &grids,
                                 std::function<GridView *()> activeGrid,
                                 std::function<void(GridView *)> rowsChanged)
    : QObject(window)
    , m_shell(shell)
    , m_activeGrid(std::move(activeGrid))
    , m_rowsChanged(std::move(rowsChanged))
{
    // The undo stack is a child of this object. Undo starts disabled and then follows
    // canUndoChanged, so it is enabled only while the stack has a step to undo.
    m_undo = new QUndoStack(this);
    m_undoAction = addAction("A_Undo", "edit.undo");
    m_undoAction->setShortcut(QKeySequence::Undo);
    m_undoAction->setEnabled(false);
    connect(m_undoAction, &QAction::triggered, m_undo, &QUndoStack::undo);
    connect(m_undo, &QUndoStack::canUndoChanged, m_undoAction, &QAction::setEnabled);
    m_redoAction = addAction("A_Redo", "edit.redo");
    // Redo takes two explicit shortcuts, Ctrl+Y and Ctrl+Shift+Z, so both work on every platform.
    m_redoAction->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_Y),
                                QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)});
    m_redoAction->setEnabled(false);
    connect(m_redoAction, &QAction::triggered, m_undo, &QUndoStack::redo);
    connect(m_undo, &QUndoStack::canRedoChanged, m_redoAction, &QAction::setEnabled);

    // With WidgetShortcut, an action's keys fire only while a widget holding that action has the
    // focus. These actions are added to the grids, not to the window, so Ctrl+C and the others act
    // only inside a focused grid.
    const auto gridAction = [this](const char *name, const char *text,
                                   const QKeySequence &keys, void (GridEditActions::*run)()) {
        QAction *action = addAction(name, text);
        action->setShortcut(keys);
        // Inside an open cell editor the keys belong to the editor.
        action->setShortcutContext(Qt::WidgetShortcut);
        connect(action, &QAction::triggered, this, run);
    };
    gridAction("A_Cut", "edit.cut", QKeySequence::Cut, &GridEditActions::cutBlock);
    gridAction("A_Copy", "edit.copy", QKeySequence::Copy, &GridEditActions::copyBlock);
    gridAction("A_Paste", "edit.paste", QKeySequence::Paste, &GridEditActions::pasteBlock);
    gridAction("A_FillDown", "edit.filldown", QKeySequence(Qt::CTRL | Qt::Key_D),
               &GridEditActions::fillDown);

    m_findAction = addAction("A_Find", "edit.find");
    m_findAction->setShortcut(QKeySequence::Find);

    // These three keep the default window shortcut context, so their keys work from any child of
    // the window. Find has no triggered handler here; the window connects findAction itself.
    window->addAction(m_undoAction);
    window->addAction(m_redoAction);
    window->addAction(m_findAction);
    for (GridView *grid : grids) {
        // The grid's context menu offers the edit actions.
        grid->setContextMenuPolicy(Qt::ActionsContextMenu);
        grid->addActions(m_actions);
        GridModel *model = grid->gridModel();
        // Each single-cell edit by the user becomes one undo command. The command also gets a
        // callback that reports this grid to rowsChanged.
        connect(model, &GridModel::cellEdited, this,
                [this, grid, model](int row, int column, const QString &before,
                                    const QString &after) {
                    m_undo->push(new GridCellCommand(model, row, column, before, after,
                                                     [this, grid] { m_rowsChanged(grid); }));
                });
        // Text typed into a derived column arrives from the cell editor as
        // it commits; it is applied once the editor has closed, so that a
        // message box cannot make the editor commit again, and it is dropped
        // with the window when the commit came from its destruction.
        connect(
            model, &GridModel::derivedCellEdited, this,
            [this, grid](int row, int column, const QString &text) {
                editDerived(grid, row, column, text);
            },
            Qt::QueuedConnection);
    }
}

// The refusal is shown only after recordChange returns. A refused text leaves the table untouched,
// so the rows compare equal and no undo step is pushed.
void GridEditActions::editDerived(GridView *grid, int row, int column, const QString &text)
{
    GridModel *model = grid->gridModel();
    bool applied = false;
    recordChange(grid, [&] {
        model->modify([&](GridTable &t) {
            applied = model->derivedColumn(column).apply(t, row, text);
        });
        m_rowsChanged(grid);
    });
    if (!applied)
        m_shell.prompts->error(model->derivedColumn(column).refusal(text));
}

// Actions and their text names are appended side by side, so index i of m_actions matches index i
// of m_texts. An action has no visible text until applyTexts runs.
QAction *GridEditActions::addAction(const char *name, const char *text)
{
    auto *action = new QAction(this);
    action->setObjectName(QLatin1String(name));
    m_actions.append(action);
    m_texts.append(text);
    return action;
}

void GridEditActions::applyTexts()
{
    for (qsizetype i = 0; i < m_actions.size(); ++i)
        m_actions.at(i)->setText(m_shell.TextTable.named(m_texts.at(i)));
}

void GridEditActions::recordChange(GridView *grid, const std::function<void()> &change)
{
    // Copies the whole table, so each recorded change costs a table copy. If sameRows finds
    // nothing changed (for example a paste whose every cell was refused), no undo step appears.
    const GridTable before = grid->table();
    change();
    if (sameRows(before, grid->table()))
        return;
    // The rows are restored whole, row numbers included.
    m_undo->push(new GridRowsCommand(grid->gridModel(), before, grid->table()));
}

void GridEditActions::copyBlock()
{
    const GridView *grid = m_activeGrid();
    const GridRange range = grid->selectedRange();
    if (!range.isEmpty()) {
        QApplication::clipboard()->setText(blockToTsv(grid->table(), range));
        return;
    }
    // Derived cells alone: their texts, one a line, so that a column of
    // addresses goes to a spreadsheet as it shows.
    QModelIndexList selected = grid->selectionModel()->selectedIndexes();
    // With nothing selected, the current cell alone is copied.
    if (selected.isEmpty())
        selected.append(grid->currentIndex());
    // QModelIndex sorts by row, then column, so the lines follow the grid's reading order. Each
    // cell goes on its own line, even when several columns are selected.
    std::sort(selected.begin(), selected.end());
    QString text;
    for (const QModelIndex &i : selected)
        text += i.data().toString() + u'\n';
    QApplication::clipboard()->setText(text);
}

void GridEditActions::cutBlock()
{
    copyBlock();
    // The range is read again after copyBlock; copying does not change the selection, so the copy
    // and the clear cover the same cells.
    GridView *grid = m_activeGrid();
    const GridRange range = grid->selectedRange();
    recordChange(grid, [this, grid, range] {
        grid->gridModel()->modify([&range](GridTable &t) { clearBlock(t, range); });
        m_rowsChanged(grid);
    });
}

void GridEditActions::pasteBlock()
{
    GridView *grid = m_activeGrid();
    // An empty or unsplittable clipboard ends here, before any snapshot is taken or undo step
    // recorded.
    const QList<QStringList> values =
        splitDelimitedText(QApplication::clipboard()->text(), QLatin1Char('\t'));
    if (values.isEmpty())
        return;
    BlockPasteResult result;
    const int row = grid->currentRow();
    const int column = grid->currentColumn();
    GridModel *model = grid->gridModel();
    // row and column give where ::pasteBlock starts. The model column decides whether the current
    // cell is a derived one, which switches to pasteFromDerived.
    const int derived = grid->currentModelColumn();
    recordChange(grid, [&] {
        model->modify([&](GridTable &t) {
            if (model->isDerivedColumn(derived))
                result = pasteFromDerived(grid, t, row, derived, values);
            else
                result = ::pasteBlock(t, row, column, values);
        });
        m_rowsChanged(grid);
    });
    // All refusals are reported in one warning: the count, plus the row, header and value of the
    // first one. A nonzero firstLimit picks the message that also names the length limit.
    if (result.refused > 0) {
        const QString header = model->headerText(result.firstColumn);
        const QString value = oneLineText(result.firstValue);
        const QString count = QString::number(result.refused);
        const QString firstRow = QString::number(result.firstRow);
        m_shell.prompts->warning(
            result.firstLimit > 0
                ? m_shell.TextTable.named("paste.refused.long",
                                          {count, firstRow, header,
                                           QString::number(result.firstLimit), value})
                : m_shell.TextTable.named("paste.refused", {count, firstRow, header, value}));
    }
}

BlockPasteResult GridEditActions::pasteFromDerived(GridView *grid, GridTable &t, int row,
                                                   int column, const QList<QStringList> &values)
{
    // The first value of each line is the derived column's text; the others
    // go to the table columns shown after it.
    const GridModel::DerivedColumn &derived = grid->gridModel()->derivedColumn(column);
    const int next = grid->tableColumnAfter(column);
    BlockPasteResult result;
    for (qsizetype i = 0; i < values.size(); ++i) {
        const int r = row + int(i);
        // The table never grows. Lines that fall past the last data row are dropped, not appended.
        if (r < 1 || r >= t.rowCount())
            break;
        const QStringList &line = values.at(i);
        // An empty line still uses up its row, so the lines after it keep their row positions.
        if (line.isEmpty())
            continue;
        // The derived text last, so it wins over what the same line holds for
        // the cells it sets.
        if (next > 0 && line.size() > 1) {
            // The rest of the line is pasted as a one-line block starting at the next table
            // column. For example, the line "A\tB\tC" at row 3 puts B and C into row 3 from column
            // next, and A is then applied as the derived text.
            const BlockPasteResult rest = ::pasteBlock(t, r, next, {line.mid(1)});
            result.pasted += rest.pasted;
            // Only the first refusal overall keeps its row, column, value and limit; later
            // refusals only add to the count.
            if (rest.refused > 0 && result.refused == 0) {
                result.firstRow = rest.firstRow;
                result.firstColumn = rest.firstColumn;
                result.firstValue = rest.firstValue;
                result.firstLimit = rest.firstLimit;
            }
            result.refused += rest.refused;
        }
        if (derived.apply(t, r, line.first())) {
            ++result.pasted;
        } else if (result.refused++ == 0) {
            result.firstRow = r;
            result.firstColumn = column;
            result.firstValue = line.first();
        }
    }
    return result;
}

void GridEditActions::fillDown()
{
    GridView *grid = m_activeGrid();
    const GridRange range = grid->selectedRange();
    recordChange(grid, [this, grid, range] {
        // The selected range is captured by value, so the change runs on exactly what was selected
        // when Ctrl+D was pressed.
        grid->gridModel()->modify([&range](GridTable &t) { ::fillDown(t, range); });
        m_rowsChanged(grid);
    });
}
