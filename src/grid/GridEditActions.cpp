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

#include <utility>

GridEditActions::GridEditActions(Shell &shell, QWidget *window, const QList<GridView *> &grids,
                                 std::function<GridView *()> activeGrid,
                                 std::function<void(GridView *)> rowsChanged)
    : QObject(window)
    , m_shell(shell)
    , m_activeGrid(std::move(activeGrid))
    , m_rowsChanged(std::move(rowsChanged))
{
    m_undo = new QUndoStack(this);
    m_undoAction = addAction("A_Undo", "edit.undo");
    m_undoAction->setShortcut(QKeySequence::Undo);
    m_undoAction->setEnabled(false);
    connect(m_undoAction, &QAction::triggered, m_undo, &QUndoStack::undo);
    connect(m_undo, &QUndoStack::canUndoChanged, m_undoAction, &QAction::setEnabled);
    m_redoAction = addAction("A_Redo", "edit.redo");
    m_redoAction->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_Y),
                                QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)});
    m_redoAction->setEnabled(false);
    connect(m_redoAction, &QAction::triggered, m_undo, &QUndoStack::redo);
    connect(m_undo, &QUndoStack::canRedoChanged, m_redoAction, &QAction::setEnabled);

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

    window->addAction(m_undoAction);
    window->addAction(m_redoAction);
    window->addAction(m_findAction);
    for (GridView *grid : grids) {
        // The grid's context menu offers the edit actions.
        grid->setContextMenuPolicy(Qt::ActionsContextMenu);
        grid->addActions(m_actions);
        GridModel *model = grid->gridModel();
        connect(model, &GridModel::cellEdited, this,
                [this, grid, model](int row, int column, const QString &before,
                                    const QString &after) {
                    m_undo->push(new GridCellCommand(model, row, column, before, after,
                                                     [this, grid] { m_rowsChanged(grid); }));
                });
    }
}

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
    QApplication::clipboard()->setText(blockToTsv(grid->table(), grid->selectedRange()));
}

void GridEditActions::cutBlock()
{
    copyBlock();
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
    const QList<QStringList> values =
        splitDelimitedText(QApplication::clipboard()->text(), QLatin1Char('\t'));
    if (values.isEmpty())
        return;
    BlockPasteResult result;
    const int row = grid->currentRow();
    const int column = grid->currentColumn();
    recordChange(grid, [&] {
        grid->gridModel()->modify([&](GridTable &t) {
            result = ::pasteBlock(t, row, column, values);
        });
        m_rowsChanged(grid);
    });
    if (result.refused > 0) {
        const QString header = grid->table().cell(0, result.firstColumn);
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

void GridEditActions::fillDown()
{
    GridView *grid = m_activeGrid();
    const GridRange range = grid->selectedRange();
    recordChange(grid, [this, grid, range] {
        grid->gridModel()->modify([&range](GridTable &t) { ::fillDown(t, range); });
        m_rowsChanged(grid);
    });
}
