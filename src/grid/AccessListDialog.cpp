/*
 * Edits two access lists, a read list and a write list, each in a grid on its own tab, with
 * buttons for row edits, CSV export and import, and position assignment. The widgets are made in
 * build(), not in the constructor. Every edit goes through recordChange into the shared
 * GridEditActions, which also holds the undo stack. The tables are copied when the grids are built
 * and again in showLists, and hasUnsavedEdits compares against those copies when the dialog is
 * closed. OK runs Controllo_dati, then writeDocument, and accepts only when both succeed.
 */
#include "grid/AccessListDialog.h"

#include "base/BrevantError.h"
#include "base/DialogStyle.h"
#include "base/DocumentFiles.h"
#include "base/Prompts.h"
#include "grid/AccessLayout.h"
#include "grid/AccessListCsv.h"
#include "grid/AccessListModel.h"
#include "grid/FindBar.h"
#include "grid/GridEditActions.h"
#include "grid/GridModel.h"
#include "grid/GridRows.h"
#include "grid/GridView.h"
#include "shell/Shell.h"
#include "shell/UnsavedEdits.h"

#include <QAction>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QTabWidget>
#include <QUndoStack>
#include <QVBoxLayout>

namespace {

// "Are you sure to delete the Row number " before the row number.
constexpr int kDeleteQuestion = 2275;

// The first size of the window: room for a dozen rows and the first columns;
// the user may make it larger or smaller.
constexpr int kDefaultWidth = 1040;
constexpr int kDefaultHeight = 600;

// SP_CustomBase is the "no icon" default, which gives a button with no text yet (applyTexts sets
// it later); any other value makes a button showing that standard icon.
QPushButton *button(QWidget *parent, const char *name,
                    QStyle::StandardPixmap icon = QStyle::SP_CustomBase)
{
    auto *b = icon == QStyle::SP_CustomBase
                  ? new QPushButton(parent)
                  : new QPushButton(standardIcon(parent, icon), QString(), parent);
    b->setObjectName(QLatin1String(name));
    // Enter belongs to the grids (it commits an edit or moves the current
    // cell); it never presses a button of this dialog.
    b->setAutoDefault(false);
    b->setDefault(false);
    return b;
}

} // namespace

// Only stores the lists, names and text ids and sets window properties; the tabs, grids and
// buttons are built in build().
AccessListDialog::AccessListDialog(Shell &shell, AccessList readList, AccessList writeList,
                                   const Names &names, const Texts &texts, QWidget *parent)
    : LazyDialog(parent)
    , m_shell(shell)
    , m_readList(readList)
    , m_writeList(writeList)
    , m_names(names)
    , m_texts(texts)
{
    setObjectName(QLatin1String(names.form));
    setWindowFlag(Qt::WindowMaximizeButtonHint, true);
    // The caption is given as a function that reads the shell's text table, not as a string fixed
    // at construction.
    setCaption([this] { return m_shell.TextTable.get(m_texts.caption); });
}

void AccessListDialog::build()
{
    setSizeGripEnabled(true);
    const Names &names = m_names;
    const TitlePanel title = createTitlePanel(this, QMargins(0, 0, 0, 0));
    P_Title = title.panel;
    L_SW_Code = title.labels.code;
    L_SW_Desc = title.labels.description;

    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    // Makes one tab holding a grid for the list, stores the page and grid in the lazy members, and
    // lets a click on that grid reach ClickCell.
    const auto page = [this](const char *pageName, const char *gridName, AccessList list,
                             Lazy<QWidget> &pageOut, Lazy<GridView> &gridOut) {
        auto *pageWidget = new QWidget(PageControl1);
        pageWidget->setObjectName(QLatin1String(pageName));
        auto *grid = new GridView(makeAccessGrid(list, m_shell.TextTable), m_shell, pageWidget);
        grid->setObjectName(QLatin1String(gridName));
        auto *layout = new QVBoxLayout(pageWidget);
        layout->setContentsMargins(2, 2, 2, 2);
        layout->addWidget(grid);
        PageControl1->addTab(pageWidget, QString());
        connect(grid, &GridView::cellClicked, this,
                [this, grid](int row, int column) { ClickCell(grid, row, column); });
        pageOut = pageWidget;
        gridOut = grid;
    };
    // The read page is added first and the write page second; applyTexts names tabs 0 and 1 in
    // that order.
    page(names.readPage, names.readGrid, m_readList, m_readPage, m_readGrid);
    page(names.writePage, names.writeGrid, m_writeList, m_writePage, m_writeGrid);
    // The tables as opened: hasUnsavedEdits compares the grids with these copies.
    m_openedRead = m_readGrid->table();
    m_openedWrite = m_writeGrid->table();
    for (GridView *grid : std::initializer_list<GridView *>{m_readGrid, m_writeGrid}) {
        GridModel *model = grid->gridModel();
        // Any change to either model, whether cell data, a full reset or a layout change, reaches
        // listsChanged.
        connect(model, &QAbstractItemModel::dataChanged, this, &AccessListDialog::listsChanged);
        connect(model, &QAbstractItemModel::modelReset, this, &AccessListDialog::listsChanged);
        connect(model, &QAbstractItemModel::layoutChanged, this,
                &AccessListDialog::listsChanged);
    }

    P_Button = new QWidget(this);
    P_Button->setObjectName(QStringLiteral("P_Button"));
    Btn_DelRow = button(P_Button, "Btn_DelRow");
    Btn_InsRow = button(P_Button, "Btn_InsRow");
    Btn_CopyRow = button(P_Button, "Btn_CopyRow");
    Btn_PasteRow = button(P_Button, "Btn_PasteRow");
    Btn_ExportCsv = button(P_Button, "Btn_ExportCsv");
    Btn_ImportCsv = button(P_Button, "Btn_ImportCsv");
    Btn_AssignPositions = button(P_Button, "Btn_AssignPositions");
    Btn_OK = button(P_Button, "Btn_OK", QStyle::SP_DialogOkButton);
    Btn_Cancel = button(P_Button, "Btn_Cancel", QStyle::SP_DialogCancelButton);
    auto *buttons = new QHBoxLayout(P_Button);
    buttons->setContentsMargins(0, 0, 0, 0);
    const std::initializer_list<QPushButton *> rowButtons = {Btn_DelRow, Btn_InsRow, Btn_CopyRow,
                                                             Btn_PasteRow};
    for (QPushButton *b : rowButtons)
        buttons->addWidget(b);
    buttons->addSpacing(12);
    buttons->addWidget(Btn_ExportCsv);
    buttons->addWidget(Btn_ImportCsv);
    buttons->addWidget(Btn_AssignPositions);
    buttons->addStretch(1);
    buttons->addWidget(Btn_OK);
    buttons->addWidget(Btn_Cancel);

    connect(Btn_OK, &QPushButton::clicked, this, [this] { Btn_OKClick(); });
    connect(Btn_Cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(Btn_DelRow, &QPushButton::clicked, this, [this] { Btn_DelRowClick(); });
    connect(Btn_InsRow, &QPushButton::clicked, this, [this] { Btn_InsRowClick(); });
    connect(Btn_CopyRow, &QPushButton::clicked, this, [this] { Btn_CopyRowClick(); });
    connect(Btn_PasteRow, &QPushButton::clicked, this, [this] { Btn_PasteRowClick(); });
    connect(Btn_ExportCsv, &QPushButton::clicked, this, [this] { Btn_ExportCsvClick(); });
    connect(Btn_ImportCsv, &QPushButton::clicked, this, [this] { Btn_ImportCsvClick(); });
    connect(Btn_AssignPositions, &QPushButton::clicked, this,
            [this] { Btn_AssignPositionsClick(); });
    // The CSV buttons act on the list of a grid page.
    connect(PageControl1, &QTabWidget::currentChanged, this, [this] {
        // Pages added by addViewPage are neither grid page, so both CSV buttons are disabled while
        // one of them is shown.
        const QWidget *current = PageControl1->currentWidget();
        const bool onGrid = current == m_readPage || current == m_writePage;
        Btn_ExportCsv->setEnabled(onGrid);
        Btn_ImportCsv->setEnabled(onGrid);
    });

    // Gets both grids, a function that returns the active grid at each call, and listReplaced to
    // call for a grid whose table was replaced.
    m_editActions = new GridEditActions(
        m_shell, this, {m_readGrid, m_writeGrid}, [this] { return activeGrid(); },
        [this](GridView *grid) { listReplaced(grid); });
    // Must come after m_editActions is made: createFindBar connects to its find action.
    createFindBar();

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(P_Title);
    layout->addWidget(P_Find);
    layout->addWidget(PageControl1, 1);
    layout->addWidget(P_Button);

    // The first size only; a later applyTexts call runs fitToContentAndCentre.
    resize(kDefaultWidth, kDefaultHeight);
}

// When FormShow returns false the dialog is never shown, and the caller sees Rejected.
int AccessListDialog::exec()
{
    if (!FormShow())
        return QDialog::Rejected;
    return QDialog::exec();
}

void AccessListDialog::createFindBar()
{
    // The bar passes each search to showNextMatch with the term and the direction.
    P_Find = new FindBar(m_shell.TextTable,
                         [this](const QString &term, bool backward) {
                             return showNextMatch(term, backward);
                         },
                         this);
    L_Find = P_Find->L_Find;
    E_Find = P_Find->E_Find;
    Btn_FindPrevious = P_Find->Btn_FindPrevious;
    Btn_FindNext = P_Find->Btn_FindNext;
    Btn_FindClose = P_Find->Btn_FindClose;
    L_FindResult = P_Find->L_FindResult;
    // Closing the bar returns keyboard focus to the grid of the current page.
    connect(P_Find, &FindBar::dismissed, this,
            [this] { activeGrid()->setFocus(Qt::OtherFocusReason); });
    connect(m_editActions->findAction(), &QAction::triggered, this,
            &AccessListDialog::showFindBar);
}

void AccessListDialog::showFindBar()
{
    P_Find->open();
}

bool AccessListDialog::findNext(bool backward)
{
    return P_Find->findNext(backward);
}

// The search starts at the current cell of the active grid. Grid index 0 means the read grid and 1
// the write grid: on the write page at row 3, column 2 it starts from {1, 3, 2}. findCell searches
// both tables and, on a match, moves `at` there. The page and the current cell then follow it.
bool AccessListDialog::showNextMatch(const QString &term, bool backward)
{
    GridView *grid = activeGrid();
    const bool onWrite = PageControl1->currentWidget() == m_writePage;
    GridCellRef at{onWrite ? 1 : 0, grid->currentRow(), grid->currentColumn()};
    if (!findCell({&m_readGrid->table(), &m_writeGrid->table()}, term, backward, at))
        return false;
    GridView *target = at.grid == 1 ? m_writeGrid : m_readGrid;
    PageControl1->setCurrentWidget(at.grid == 1 ? m_writePage : m_readPage);
    target->setCurrentCell(at.row, at.column);
    return true;
}

// The undo stack, its actions and the block edits belong to m_editActions; these members only
// forward to it.
QUndoStack *AccessListDialog::undoStack() const
{
    return m_editActions->undoStack();
}

QAction *AccessListDialog::undoAction() const
{
    return m_editActions->undoAction();
}

QAction *AccessListDialog::redoAction() const
{
    return m_editActions->redoAction();
}

void AccessListDialog::copyBlock()
{
    m_editActions->copyBlock();
}

void AccessListDialog::cutBlock()
{
    m_editActions->cutBlock();
}

void AccessListDialog::pasteBlock()
{
    m_editActions->pasteBlock();
}

void AccessListDialog::fillDown()
{
    m_editActions->fillDown();
}

// Row deletion, insertion, paste, CSV import and position assignment all change the grids through
// this call.
void AccessListDialog::recordChange(GridView *grid, const std::function<void()> &change)
{
    m_editActions->recordChange(grid, change);
}

// readHints and writeHints are the header hints of the read and the write grid. Captions and row
// buttons take numbered texts; the CSV and layout buttons take named texts.
void AccessListDialog::applyTexts(const QStringList &readHints, const QStringList &writeHints)
{
    const ::TextTable &t = m_shell.TextTable;
    setWindowTitle(t.get(m_texts.caption));
    L_SW_Desc->setText(t.get(m_texts.description));
    // Pairs each button with the ids of its text and its tooltip, so that one loop sets them all.
    const struct
    {
        QPushButton *button;
        int text;
        int hint;
    } buttons[] = {
        {Btn_OK, m_texts.ok, m_texts.okHint},
        {Btn_Cancel, m_texts.cancel, m_texts.cancelHint},
        {Btn_DelRow, m_texts.delRow, m_texts.delRowHint},
        {Btn_InsRow, m_texts.insRow, m_texts.insRowHint},
        {Btn_CopyRow, m_texts.copyRow, m_texts.copyRowHint},
        {Btn_PasteRow, m_texts.pasteRow, m_texts.pasteRowHint},
    };
    for (const auto &b : buttons) {
        b.button->setText(t.get(b.text));
        b.button->setToolTip(t.get(b.hint));
    }
    Btn_ExportCsv->setText(t.named("csv.export"));
    Btn_ExportCsv->setToolTip(t.named("csv.export.hint"));
    Btn_ImportCsv->setText(t.named("csv.import"));
    Btn_ImportCsv->setToolTip(t.named("csv.import.hint"));
    Btn_AssignPositions->setText(t.named("layout.button"));
    Btn_AssignPositions->setToolTip(t.named("layout.hint"));
    m_editActions->applyTexts();
    P_Find->applyTexts();
    PageControl1->setTabText(0, t.get(m_texts.readPage));
    PageControl1->setTabText(1, t.get(m_texts.writePage));

    const struct
    {
        GridView *grid;
        AccessList list;
        const QStringList &hints;
        int page;
    } grids[] = {
        {m_readGrid, m_readList, readHints, m_texts.readPage},
        {m_writeGrid, m_writeList, writeHints, m_texts.writePage},
    };
    for (const auto &g : grids) {
        const AccessList list = g.list;
        // Rebuilds the header row of each grid from its list in the active language; fitColumns
        // then sizes the columns to the new titles.
        g.grid->gridModel()->modify(
            [&](GridTable &table) { setAccessGridHeaders(table, list, t); });
        g.grid->gridModel()->setHeaderHints(g.hints);
        g.grid->setAccessibleName(t.get(g.page));
        g.grid->fitColumns();
    }
    fitToContentAndCentre(this);
}

// After this, hasUnsavedEdits is false, neither grid counts as the source of a copied row, and
// undo cannot go back to before these lists.
void AccessListDialog::showLists(const GridTable &read, const GridTable &write)
{
    for (GridView *grid : std::initializer_list<GridView *>{m_readGrid, m_writeGrid}) {
        grid->gridModel()->setTable(grid == m_readGrid ? read : write);
        grid->setCurrentCell(1, 1);
        grid->fitColumns();
    }
    m_openedRead = m_readGrid->table();
    m_openedWrite = m_writeGrid->table();
    Do_Copy_In_Read = false;
    Do_Copy_In_Write = false;
    m_editActions->undoStack()->clear();
}

// Shows the message first, then moves to the faulty cell, switching to its page.
void AccessListDialog::showFault(const AccessFault &fault)
{
    m_shell.prompts->error(fault.message);
    showCell(fault.list, fault.row, fault.column);
}

void AccessListDialog::showCell(AccessList list, int row, int column)
{
    // A list equal to m_readList picks the read grid; any other list picks the write grid.
    GridView *grid = list == m_readList ? m_readGrid : m_writeGrid;
    PageControl1->setCurrentWidget(grid == m_readGrid ? m_readPage : m_writePage);
    grid->setCurrentCell(row, column);
    grid->setFocus(Qt::OtherFocusReason);
}

const GridTable &AccessListDialog::listTable(AccessList list) const
{
    return (list == m_readList ? m_readGrid : m_writeGrid)->table();
}

// Disables the row buttons while a page other than the two grid pages is shown. Giving `page` as
// the context ends the connection when that page is destroyed.
void AccessListDialog::addViewPage(QWidget *page)
{
    PageControl1->addTab(page, QString());
    connect(PageControl1, &QTabWidget::currentChanged, page, [this] {
        const QWidget *current = PageControl1->currentWidget();
        const bool onGrid = current == m_readPage || current == m_writePage;
        const std::initializer_list<QPushButton *> rowButtons = {Btn_DelRow, Btn_InsRow,
                                                                 Btn_CopyRow, Btn_PasteRow};
        for (QPushButton *b : rowButtons)
            b->setEnabled(onGrid);
    });
}

void AccessListDialog::Btn_OKClick()
{
    // When Controllo_dati refuses, the dialog stays open. A BrevantError from writeDocument is
    // shown, and the dialog stays open too.
    if (!Controllo_dati())
        return;
    try {
        writeDocument();
    } catch (const BrevantError &e) {
        m_shell.prompts->error(e.text());
        return;
    }
    accept();
}

bool AccessListDialog::hasUnsavedEdits() const
{
    // sameData compares the grids with the copies taken in build() or showLists.
    return !m_readGrid->table().sameData(m_openedRead)
        || !m_writeGrid->table().sameData(m_openedWrite);
}

void AccessListDialog::reject()
{
    // Commits any cell being edited first, so that a value still in an editor counts as an edit.
    // leaveEditedWindow gets the OK path to save and the plain reject to discard.
    m_readGrid->commitEditor();
    m_writeGrid->commitEditor();
    leaveEditedWindow(m_shell, windowTitle(), hasUnsavedEdits(), [this] { Btn_OKClick(); },
                      [this] { QDialog::reject(); });
}

GridView *AccessListDialog::activeGrid() const
{
    // Any page other than the write page, view pages included, gives the read grid.
    return PageControl1->currentWidget() == m_writePage ? m_writeGrid : m_readGrid;
}

// Returns the flag itself, so pasteRow can read it for the grid it pastes into.
bool &AccessListDialog::copyFlag(const GridView *grid)
{
    return grid == m_writeGrid ? Do_Copy_In_Write : Do_Copy_In_Read;
}

void AccessListDialog::Btn_DelRowClick()
{
    GridView *grid = activeGrid();
    const int row = grid->currentRow();
    // The question text is followed directly by the row number: for row 5 it ends in "5".
    if (!m_shell.prompts->confirm(m_shell.TextTable.get(kDeleteQuestion) + QString::number(row)))
        return;
    recordChange(grid, [grid, row] { grid->gridModel()->deleteRow(row); });
}

void AccessListDialog::Btn_InsRowClick()
{
    GridView *grid = activeGrid();
    recordChange(grid, [grid] { grid->gridModel()->insertRow(grid->currentRow(), true); });
}

void AccessListDialog::Btn_CopyRowClick()
{
    GridView *grid = activeGrid();
    // The row goes to the shell's RowClipboard. Exactly one of the two flags becomes true, the one
    // of the grid the row came from.
    Copy_Grid_Row(grid->table(), grid->currentRow(), m_shell.RowClipboard);
    Do_Copy_In_Read = grid == m_readGrid;
    Do_Copy_In_Write = grid == m_writeGrid;
}

void AccessListDialog::Btn_PasteRowClick()
{
    GridView *grid = activeGrid();
    recordChange(grid, [this, grid] {
        // copyFlag(grid) tells pasteRow whether the clipboard row came from this same grid.
        grid->gridModel()->pasteRow(grid->currentRow(), copyFlag(grid), m_shell.RowClipboard,
                                    *m_shell.prompts, m_shell.TextTable);
    });
}

AccessList AccessListDialog::listOf(const GridView *grid) const
{
    return grid == m_writeGrid ? m_writeList : m_readList;
}

void AccessListDialog::Btn_ExportCsvClick()
{
    GridView *grid = activeGrid();
    const ::TextTable &t = m_shell.TextTable;
    // The dialog opens in the project folder with the CSV filter and suffix; an empty path means
    // the user cancelled.
    const QString path = m_shell.prompts->chooseSaveFile(
        t.named("csv.export"), m_shell.ProjectDir, t.named("csv.filter"), QStringLiteral("csv"));
    if (path.isEmpty())
        return;
    try {
        // accessListCsv throws when the file would be larger than import reads; the path only
        // names the file in that error. Either that error or a failed save is shown, and nothing
        // else changes.
        saveFileAtomically(path, accessListCsv(listOf(grid), grid->table(), path),
                           WriteTarget::UserChoice);
    } catch (const BrevantError &e) {
        m_shell.prompts->error(e.text());
    }
}

void AccessListDialog::Btn_ImportCsvClick()
{
    GridView *grid = activeGrid();
    const ::TextTable &t = m_shell.TextTable;
    const QString path = m_shell.prompts->chooseOpenFile(t.named("csv.import"),
                                                         m_shell.ProjectDir, t.named("csv.filter"));
    if (path.isEmpty())
        return;
    AccessListCsvImport imported;
    try {
        // The current table serves as the pattern for the imported grid. On any refusal the
        // message is shown and the grid stays as it was.
        imported = readAccessListCsv(listOf(grid), readWholeFile(path), grid->table(),
                                     QFileInfo(path).fileName(), t);
    } catch (const BrevantError &e) {
        m_shell.prompts->error(e.text());
        return;
    }
    // The table replacement and listReplaced form one recorded change.
    recordChange(grid, [this, grid, &imported] {
        grid->gridModel()->setTable(imported.grid);
        listReplaced(grid);
    });
    grid->setCurrentCell(1, 1);
    // Unknown columns do not stop the import; they are only reported afterwards.
    if (!imported.unknownColumns.isEmpty())
        m_shell.prompts->warning(
            t.named("csv.note.unknown", {imported.unknownColumns.join(QLatin1String(", "))}));
}

void AccessListDialog::Btn_AssignPositionsClick()
{
    // Commits open editors, so that the copies below hold what the user has typed.
    m_readGrid->commitEditor();
    m_writeGrid->commitEditor();
    const ::TextTable &t = m_shell.TextTable;
    GridTable read = m_readGrid->table();
    GridTable write = m_writeGrid->table();
    // Rows chosen by a selection of several rows or of a whole row on a grid
    // page; a single cell chooses nothing.
    QList<LayoutList> lists;
    const QWidget *page = PageControl1->currentWidget();
    if (page == m_readPage || page == m_writePage) {
        GridView *grid = activeGrid();
        const GridRange range = grid->selectedRange();
        // Several rows, or one row selected from column 1 or earlier to the last column. With
        // columnCount 10, a range from left 1 to right 9 counts as a whole row.
        if (range.bottom > range.top
            || (range.left <= 1 && range.right >= grid->table().columnCount() - 1)) {
            LayoutList chosen{listOf(grid), grid == m_readGrid ? &read : &write, {}};
            for (int r = range.top; r <= range.bottom; ++r)
                chosen.rows.append(r);
            lists.append(chosen);
        }
    }
    if (lists.isEmpty()) {
        // With nothing chosen, the rows of both lists that have no position are used.
        lists.append({m_readList, &read, rowsWithoutPosition(read, m_readList)});
        lists.append({m_writeList, &write, rowsWithoutPosition(write, m_writeList)});
    }
    // The other document's lists share the arrays: its rows keep their
    // places, as the data map page shows them.
    const bool s7 = isS7List(m_readList);
    // An S7 list reads the SNMP trap document, and any other list reads the S7 protocol document.
    // A read failure is shown and leaves the grids unchanged.
    AccessDocument other;
    try {
        other = readAccessDocument(s7 ? m_shell.SnmpTrapFile : m_shell.S7ProtocolFile,
                                   s7 ? AccessDocumentKind::SnmpTrap
                                      : AccessDocumentKind::S7Protocol);
    } catch (const BrevantError &e) {
        m_shell.prompts->error(e.text());
        return;
    }
    // assignPositions changes the `read` and `write` copies through the pointers in `lists`.
    const LayoutResult result = assignPositions(lists, {&other.read, &other.write});
    if (result.isEmpty()) {
        m_shell.prompts->information(t.named("layout.none"));
        return;
    }
    if (!result.changes.isEmpty()) {
        QUndoStack *undo = m_editActions->undoStack();
        // The macro makes one undo step revert both grids; each grid's whole table is replaced by
        // its changed copy.
        undo->beginMacro(t.named("layout.button"));
        for (GridView *grid : {m_readGrid, m_writeGrid}) {
            const GridTable &changed = grid == m_readGrid ? read : write;
            recordChange(grid, [grid, &changed] {
                grid->gridModel()->modify([&changed](GridTable &table) { table = changed; });
            });
        }
        undo->endMacro();
    }
    // The message starts with the number of changes, followed by the lines from describeLayout.
    QStringList lines{t.named("layout.done", {QString::number(result.changes.size())})};
    lines += describeLayout(result, t, 30);
    m_shell.prompts->information(lines.join(QLatin1Char('\n')));
}

void AccessListDialog::ClickCell(GridView *grid, int ARow, int ACol)
{
    // A click on column 0 selects the whole row, which Btn_AssignPositionsClick then takes as a
    // chosen row.
    if (ACol == 0)
        grid->selectWholeRow(ARow);
}

QString AccessListDialog::GridHint(const GridView *grid, int ARow, int ACol) const
{
    // Only the header row has hints, taken from the model; any other cell gives an empty string.
    return ARow == 0 ? grid->gridModel()->headerHint(ACol) : QString();
}
