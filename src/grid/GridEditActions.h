#pragma once

#include "grid/GridBlock.h"

#include <QList>
#include <QObject>
#include <QStringList>

#include <functional>

class GridView;
class QAction;
class QUndoStack;
class QWidget;
struct Shell;

// The edit actions of a window's access-list grids and their one undo
// history: Undo, Redo, Cut, Copy, Paste, Fill Down and Find with their
// shortcuts, offered in each grid's context menu. Cut, Copy, Paste and Fill
// Down act on the grid the window names as active and work through the block
// functions of GridBlock.h; Find only asks the window to open its find bar
// (findAction's triggered). Every change of a grid, whether made here or by
// the window (row buttons, an import), is one undo step, recorded only when
// it changed a cell.
class GridEditActions : public QObject
{
    Q_OBJECT
public:
    // window gets Undo, Redo and Find for all of its children; grids get
    // every action, Cut, Copy, Paste and Fill Down only while they have the
    // focus (inside an open cell editor the keys belong to the editor).
    // rowsChanged runs after any change of several cells and after every
    // undo and redo, for what the window derives from a grid's rows.
    GridEditActions(Shell &shell, QWidget *window, const QList<GridView *> &grids,
                    std::function<GridView *()> activeGrid,
                    std::function<void(GridView *)> rowsChanged);

    QUndoStack *undoStack() const { return m_undo; }
    QAction *undoAction() const { return m_undoAction; }
    QAction *redoAction() const { return m_redoAction; }
    QAction *findAction() const { return m_findAction; }
    // Every action in the order of the grids' context menu.
    const QList<QAction *> &actions() const { return m_actions; }

    // The selected block of the active grid as tab-separated text on the
    // system clipboard (Ctrl+C); Ctrl+X also empties it, one undo step.
    void copyBlock();
    void cutBlock();
    // The clipboard's tab-separated text into the active grid from its
    // current cell (Ctrl+V), one undo step; refused cells are reported in one
    // message after it.
    void pasteBlock();
    // The top cell of each selected column into the selected cells below it
    // (Ctrl+D), one undo step.
    void fillDown();

    // Runs change on grid's rows and records it as one undo step when it
    // changed any cell.
    void recordChange(GridView *grid, const std::function<void()> &change);

    // The action texts in the current language.
    void applyTexts();

private:
    QAction *addAction(const char *name, const char *text);
    // Text typed into a derived column: the row's cells as one undo step, or
    // the column's refusal.
    void editDerived(GridView *grid, int row, int column, const QString &text);
    BlockPasteResult pasteFromDerived(GridView *grid, GridTable &t, int row, int column,
                                      const QList<QStringList> &values);

    Shell &m_shell;
    std::function<GridView *()> m_activeGrid;
    std::function<void(GridView *)> m_rowsChanged;
    QUndoStack *m_undo = nullptr;
    QAction *m_undoAction = nullptr;
    QAction *m_redoAction = nullptr;
    QAction *m_findAction = nullptr;
    QList<QAction *> m_actions;
    QList<const char *> m_texts; // own-text name of each action
};
