#pragma once

#include "grid/AccessListSchema.h"

#include <QDialog>
#include <QStringList>

class GridView;
class QLabel;
class QPushButton;
class QTabWidget;
class QWidget;
struct Shell;

// What the S7comm and the SNMP access-list editors share: a title, a read
// page and a write page with one grid each, OK, Cancel and the four row
// buttons acting on the active page's current row, the copy flags, the header
// hints and the focus on the cell of a failed check. Each editor supplies its
// lists, texts, document and checks.
class AccessListDialog : public QDialog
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

    void Btn_DelRowClick();
    void Btn_InsRowClick();
    void Btn_CopyRowClick();
    void Btn_PasteRowClick();

    // A click in a grid: column 0 selects the whole row.
    void ClickCell(GridView *grid, int ACol, int ARow);
    // The hint of a grid cell: for the header row (ARow 0) and a column
    // ACol > 0 the column's header hint, for every other cell none.
    QString GridHint(const GridView *grid, int ARow, int ACol) const;

    // The grid of the active page.
    GridView *activeGrid() const;

    QWidget *P_Title = nullptr;
    QLabel *L_SW_Code = nullptr;
    QLabel *L_SW_Desc = nullptr;
    QWidget *P_Button = nullptr;
    QPushButton *Btn_OK = nullptr;
    QPushButton *Btn_Cancel = nullptr;
    QPushButton *Btn_DelRow = nullptr;
    QPushButton *Btn_InsRow = nullptr;
    QPushButton *Btn_CopyRow = nullptr;
    QPushButton *Btn_PasteRow = nullptr;
    QTabWidget *PageControl1 = nullptr;

    // Whether the shared row clipboard was last filled from the read or the
    // write grid of this dialog.
    bool Do_Copy_In_Read = false;
    bool Do_Copy_In_Write = false;

protected:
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

    GridView *readGrid() const { return m_readGrid; }
    GridView *writeGrid() const { return m_writeGrid; }
    QWidget *readPage() const { return m_readPage; }
    QWidget *writePage() const { return m_writePage; }

    Shell &m_shell;

private:
    bool &copyFlag(const GridView *grid);

    AccessList m_readList;
    AccessList m_writeList;
    Texts m_texts;
    QWidget *m_readPage = nullptr;
    QWidget *m_writePage = nullptr;
    GridView *m_readGrid = nullptr;
    GridView *m_writeGrid = nullptr;
};
