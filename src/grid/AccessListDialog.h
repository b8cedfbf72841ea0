#pragma once

#include "base/LazyDialog.h"
#include "grid/AccessListSchema.h"
#include "grid/GridTable.h"
#include "grid/FindBar.h"

#include <QStringList>

#include <functional>

class GridEditActions;
class GridView;
class QLabel;
class QLineEdit;
class QToolButton;
class QPushButton;
class QAction;
class QTabWidget;
class QUndoStack;
class QWidget;
struct Shell;

// What the S7comm and the SNMP access-list editors share: a title, a read
// page and a write page with one grid each, OK, Cancel and the four row
// buttons acting on the active page's current row, the CSV buttons, the copy
// flags, the header hints and the focus on the cell of a failed check. The
// edit actions and their undo history (GridEditActions) and the find bar
// (FindBar) are parts of their own that this frame holds and connects. Each
// editor supplies its lists, texts, document and checks.
class AccessListDialog : public LazyDialog
{
    Q_OBJECT
public:
    // Object names of the dialog's own controls.
    struct Names
    {
        const char *form;
        const char *readPage;
        const char *readGrid;
        const char *writePage;
        const char *writeGrid;
    };
    // Text indexes of the dialog's own texts.
    struct Texts
    {
        int caption;
        int description;
        int ok, cancel, delRow, insRow, copyRow, pasteRow;
        int okHint, cancelHint, delRowHint, insRowHint, copyRowHint, pasteRowHint;
        int readPage, writePage;
    };

    AccessListDialog(Shell &shell, AccessList readList, AccessList writeList,
                     const Names &names, const Texts &texts, QWidget *parent);

    // Resets and reloads both grids from the document. False, after showing
    // the reason, when the document cannot be read completely: the dialog
    // then does not open, so OK can never replace the file with part of it.
    virtual bool FormShow() = 0;
    // Runs FormShow and, when it succeeds, the dialog; otherwise Rejected.
    int exec() override;

    // Checks both lists; on the first fault shows its message, puts the
    // focus on the faulty cell and returns false.
    virtual bool Controllo_dati() = 0;
    // Controllo_dati, then the document; closes confirmed when both succeed.
    void Btn_OKClick();
    // Cancel, Escape and the window's close button. Closes at once when the
    // lists are as the dialog opened them; otherwise asks whether to save
    // them (as OK does, so a failed check keeps the dialog open), discard
    // them, or keep editing.
    void reject() override;
    // True when a cell of either list differs from what the dialog opened
    // with; an edit changed back to the text it had is no change.
    bool hasUnsavedEdits() const;

    void Btn_DelRowClick();
    void Btn_InsRowClick();
    void Btn_CopyRowClick();
    void Btn_PasteRowClick();
    // Writes the list of the active page to a CSV file the user chooses.
    void Btn_ExportCsvClick();
    // Replaces the rows of the active page with those of a CSV file the user
    // chooses; a file that cannot be taken is refused whole with one message.
    // Nothing reaches the document before OK.
    void Btn_ImportCsvClick();
    // Gives the selected rows of the active page (several rows, or a whole
    // row), or else every enabled row without a Position of both pages, the
    // first free place in its data array (assignPositions; the rows of the
    // other document on disk keep their places too), as one undo step, and
    // reports what it changed.
    void Btn_AssignPositionsClick();

    // A click in a grid: column 0 selects the whole row.
    void ClickCell(GridView *grid, int ARow, int ACol);
    // The hint of a grid cell: for the header row (ARow 0) and a column
    // ACol > 0 the column's header hint, for every other cell none.
    QString GridHint(const GridView *grid, int ARow, int ACol) const;

    // The grid of the active page.
    GridView *activeGrid() const;

    // The edit actions of both grids and the edits since the dialog opened:
    // every cell edit, check-box toggle, row button, import, paste and fill
    // is one step.
    GridEditActions *editActions() const { return m_editActions; }
    QUndoStack *undoStack() const;
    QAction *undoAction() const;
    QAction *redoAction() const;
    // Block copy, cut, paste and fill down on the active grid (see
    // GridEditActions).
    void copyBlock();
    void cutBlock();
    void pasteBlock();
    void fillDown();
    // Shows the find bar above the grids with the focus in its field
    // (Ctrl+F); Enter and Shift+Enter there go to the next and the previous
    // cell holding the text, across both pages; Escape hides the bar.
    void showFindBar();
    // Makes the next (or previous) matching cell current; false when no
    // cell matches.
    bool findNext(bool backward);

    // Adds a page after the read and write pages that shows both lists in
    // another way (the data map). The row buttons act on a grid, so they are
    // disabled while such a page is shown.
    void addViewPage(QWidget *page);
    // The lists of the read and the write page and their cells as edited.
    AccessList readList() const { return m_readList; }
    AccessList writeList() const { return m_writeList; }
    const GridTable &listTable(AccessList list) const;
    // Shows the page of list (one of this dialog's) with the cell current and
    // the focus on its grid.
    void showCell(AccessList list, int row, int column);

signals:
    // A cell of either list changed (an edit, a row button, an import, an
    // opening).
    void listsChanged();

public:
    Lazy<QWidget> P_Title{this};
    Lazy<QLabel> L_SW_Code{this};
    Lazy<QLabel> L_SW_Desc{this};
    Lazy<QWidget> P_Button{this};
    Lazy<QPushButton> Btn_OK{this};
    Lazy<QPushButton> Btn_Cancel{this};
    Lazy<QPushButton> Btn_DelRow{this};
    Lazy<QPushButton> Btn_InsRow{this};
    Lazy<QPushButton> Btn_CopyRow{this};
    Lazy<QPushButton> Btn_PasteRow{this};
    Lazy<QPushButton> Btn_ExportCsv{this};
    Lazy<QPushButton> Btn_ImportCsv{this};
    Lazy<QPushButton> Btn_AssignPositions{this};
    Lazy<QTabWidget> PageControl1{this};
    // The find bar and its controls.
    Lazy<FindBar> P_Find{this};
    Lazy<QLabel> L_Find{this};
    Lazy<QLineEdit> E_Find{this};
    Lazy<QToolButton> Btn_FindPrevious{this};
    Lazy<QToolButton> Btn_FindNext{this};
    Lazy<QToolButton> Btn_FindClose{this};
    Lazy<QLabel> L_FindResult{this};

    // Whether the shared row clipboard was last filled from the read or the
    // write grid of this dialog.
    bool Do_Copy_In_Read = false;
    bool Do_Copy_In_Write = false;

protected:
    // The title, the two grid pages, the buttons, the edit actions and the
    // find bar, at the window's first size; an editor adds its texts.
    void build() override;
    // Texts of the caption, title, buttons, pages, headers and hints (the
    // header hints of columns 1.. of each grid), then the window's size.
    void applyTexts(const QStringList &readHints, const QStringList &writeHints);
    // Puts freshly read lists into the grids: current cell row 1, column 1 of
    // each, columns fitted, copy flags cleared.
    void showLists(const GridTable &read, const GridTable &write);
    // Shows a check's fault and puts the focus on its cell.
    void showFault(const AccessFault &fault);
    // Replaces the document with the grids; throws BrevantError.
    virtual void writeDocument() = 0;
    // Called after the rows of grid were replaced as a whole (an import), for
    // what an editor derives from its rows.
    virtual void listReplaced(GridView *grid) { Q_UNUSED(grid); }
    // The list shown by grid.
    AccessList listOf(const GridView *grid) const;

    GridView *readGrid() const { return m_readGrid; }
    GridView *writeGrid() const { return m_writeGrid; }
    QWidget *readPage() const { return m_readPage; }
    QWidget *writePage() const { return m_writePage; }

    Shell &m_shell;

private:
    bool &copyFlag(const GridView *grid);
    void createFindBar();
    // Runs change on grid's rows as one undo step (GridEditActions).
    void recordChange(GridView *grid, const std::function<void()> &change);
    // The next (or previous) cell holding term across both grids, from the
    // active grid's current cell; shown when there is one.
    bool showNextMatch(const QString &term, bool backward);

    AccessList m_readList;
    AccessList m_writeList;
    // Both lists as the dialog opened them.
    GridTable m_openedRead;
    GridTable m_openedWrite;
    Names m_names;
    Texts m_texts;
    Lazy<QWidget> m_readPage{this};
    Lazy<QWidget> m_writePage{this};
    Lazy<GridView> m_readGrid{this};
    Lazy<GridView> m_writeGrid{this};
    Lazy<GridEditActions> m_editActions{this};
};
