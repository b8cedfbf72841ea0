#include "grid/AccessListDialog.h"

#include "base/BrevantError.h"
#include "base/DialogStyle.h"
#include "base/DocumentFiles.h"
#include "base/Prompts.h"
#include "grid/AccessListCsv.h"
#include "grid/GridModel.h"
#include "grid/GridRows.h"
#include "grid/GridUndo.h"
#include "grid/GridView.h"
#include "shell/Shell.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QTabWidget>
#include <QToolButton>
#include <QUndoStack>
#include <QVBoxLayout>

namespace {

// "Are you sure to delete the Row number " before the row number.
constexpr int kDeleteQuestion = 2275;

// The first size of the window: room for a dozen rows and the first columns;
// the user may make it larger or smaller.
constexpr int kDefaultWidth = 1040;
constexpr int kDefaultHeight = 600;

QPushButton *button(QWidget *parent, const char *name,
                    QStyle::StandardPixmap icon = QStyle::SP_CustomBase)
{
    auto *b = icon == QStyle::SP_CustomBase
                  ? new QPushButton(parent)
                  : new QPushButton(parent->style()->standardIcon(icon), QString(), parent);
    b->setObjectName(QLatin1String(name));
    // Enter belongs to the grids (it commits an edit or moves the current
    // cell); it never presses a button of this dialog.
    b->setAutoDefault(false);
    b->setDefault(false);
    return b;
}

} // namespace

AccessListDialog::AccessListDialog(Shell &shell, AccessList readList, AccessList writeList,
                                   const Names &names, const Texts &texts, QWidget *parent)
    : QDialog(parent)
    , m_shell(shell)
    , m_readList(readList)
    , m_writeList(writeList)
    , m_texts(texts)
{
    setObjectName(QLatin1String(names.form));
    setWindowFlag(Qt::WindowMaximizeButtonHint, true);
    setSizeGripEnabled(true);

    const TitlePanel title = createTitlePanel(this, QMargins(0, 0, 0, 0));
    P_Title = title.panel;
    L_SW_Code = title.labels.code;
    L_SW_Desc = title.labels.description;

    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    const auto page = [this](const char *pageName, const char *gridName, AccessList list,
                             QWidget *&pageOut, GridView *&gridOut) {
        pageOut = new QWidget(PageControl1);
        pageOut->setObjectName(QLatin1String(pageName));
        gridOut = new GridView(makeAccessGrid(list, m_shell.TextTable), m_shell, pageOut);
        gridOut->setObjectName(QLatin1String(gridName));
        auto *layout = new QVBoxLayout(pageOut);
        layout->setContentsMargins(2, 2, 2, 2);
        layout->addWidget(gridOut);
        PageControl1->addTab(pageOut, QString());
        GridView *grid = gridOut;
        connect(grid, &GridView::cellClicked, this,
                [this, grid](int row, int column) { ClickCell(grid, row, column); });
    };
    page(names.readPage, names.readGrid, readList, m_readPage, m_readGrid);
    page(names.writePage, names.writeGrid, writeList, m_writePage, m_writeGrid);

    P_Button = new QWidget(this);
    P_Button->setObjectName(QStringLiteral("P_Button"));
    Btn_DelRow = button(P_Button, "Btn_DelRow");
    Btn_InsRow = button(P_Button, "Btn_InsRow");
    Btn_CopyRow = button(P_Button, "Btn_CopyRow");
    Btn_PasteRow = button(P_Button, "Btn_PasteRow");
    Btn_ExportCsv = button(P_Button, "Btn_ExportCsv");
    Btn_ImportCsv = button(P_Button, "Btn_ImportCsv");
    Btn_OK = button(P_Button, "Btn_OK", QStyle::SP_DialogOkButton);
    Btn_Cancel = button(P_Button, "Btn_Cancel", QStyle::SP_DialogCancelButton);
    auto *buttons = new QHBoxLayout(P_Button);
    buttons->setContentsMargins(0, 0, 0, 0);
    for (QPushButton *b : {Btn_DelRow, Btn_InsRow, Btn_CopyRow, Btn_PasteRow})
        buttons->addWidget(b);
    buttons->addSpacing(12);
    buttons->addWidget(Btn_ExportCsv);
    buttons->addWidget(Btn_ImportCsv);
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
    // The CSV buttons act on the list of a grid page.
    connect(PageControl1, &QTabWidget::currentChanged, this, [this] {
        const QWidget *current = PageControl1->currentWidget();
        const bool onGrid = current == m_readPage || current == m_writePage;
        Btn_ExportCsv->setEnabled(onGrid);
        Btn_ImportCsv->setEnabled(onGrid);
    });

    createEditActions();
    createFindBar();

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(P_Title);
    layout->addWidget(P_Find);
    layout->addWidget(PageControl1, 1);
    layout->addWidget(P_Button);

    resize(kDefaultWidth, kDefaultHeight);
}

int AccessListDialog::exec()
{
    if (!FormShow())
        return QDialog::Rejected;
    return QDialog::exec();
}

void AccessListDialog::createEditActions()
{
    m_undo = new QUndoStack(this);
    m_undoAction = new QAction(this);
    m_undoAction->setObjectName(QStringLiteral("A_Undo"));
    m_undoAction->setShortcut(QKeySequence::Undo);
    m_undoAction->setEnabled(false);
    connect(m_undoAction, &QAction::triggered, m_undo, &QUndoStack::undo);
    connect(m_undo, &QUndoStack::canUndoChanged, m_undoAction, &QAction::setEnabled);
    m_redoAction = new QAction(this);
    m_redoAction->setObjectName(QStringLiteral("A_Redo"));
    m_redoAction->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_Y),
                                QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)});
    m_redoAction->setEnabled(false);
    connect(m_redoAction, &QAction::triggered, m_undo, &QUndoStack::redo);
    connect(m_undo, &QUndoStack::canRedoChanged, m_redoAction, &QAction::setEnabled);
    addAction(m_undoAction);
    addAction(m_redoAction);
    m_editActions = {m_undoAction, m_redoAction};

    const auto gridAction = [this](const char *name, const QKeySequence &keys,
                                   void (AccessListDialog::*run)()) {
        auto *action = new QAction(this);
        action->setObjectName(QLatin1String(name));
        action->setShortcut(keys);
        // Inside an open cell editor the keys belong to the editor.
        action->setShortcutContext(Qt::WidgetShortcut);
        connect(action, &QAction::triggered, this, run);
        m_editActions.append(action);
    };
    gridAction("A_Cut", QKeySequence::Cut, &AccessListDialog::cutBlock);
    gridAction("A_Copy", QKeySequence::Copy, &AccessListDialog::copyBlock);
    gridAction("A_Paste", QKeySequence::Paste, &AccessListDialog::pasteBlock);
    gridAction("A_FillDown", QKeySequence(Qt::CTRL | Qt::Key_D), &AccessListDialog::fillDown);

    for (GridView *grid : {m_readGrid, m_writeGrid}) {
        // The grid's context menu offers the edit actions.
        grid->setContextMenuPolicy(Qt::ActionsContextMenu);
        grid->addActions(m_editActions);
        GridModel *model = grid->gridModel();
        connect(model, &GridModel::cellEdited, this,
                [this, grid, model](int row, int column, const QString &before,
                                    const QString &after) {
                    m_undo->push(new GridCellCommand(model, row, column, before, after,
                                                     [this, grid] { listReplaced(grid); }));
                });
    }
}

void AccessListDialog::createFindBar()
{
    P_Find = new QWidget(this);
    P_Find->setObjectName(QStringLiteral("P_Find"));
    L_Find = new QLabel(P_Find);
    L_Find->setObjectName(QStringLiteral("L_Find"));
    E_Find = new QLineEdit(P_Find);
    E_Find->setObjectName(QStringLiteral("E_Find"));
    L_Find->setBuddy(E_Find);
    E_Find->installEventFilter(this);
    const auto toolButton = [this](const char *name, QStyle::StandardPixmap icon) {
        auto *b = new QToolButton(P_Find);
        b->setObjectName(QLatin1String(name));
        b->setIcon(style()->standardIcon(icon));
        b->setAutoRaise(true);
        return b;
    };
    Btn_FindPrevious = toolButton("Btn_FindPrevious", QStyle::SP_ArrowUp);
    Btn_FindNext = toolButton("Btn_FindNext", QStyle::SP_ArrowDown);
    Btn_FindClose = toolButton("Btn_FindClose", QStyle::SP_DialogCloseButton);
    L_FindResult = new QLabel(P_Find);
    L_FindResult->setObjectName(QStringLiteral("L_FindResult"));
    auto *row = new QHBoxLayout(P_Find);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(L_Find);
    row->addWidget(E_Find, 1);
    row->addWidget(Btn_FindPrevious);
    row->addWidget(Btn_FindNext);
    row->addWidget(L_FindResult);
    row->addWidget(Btn_FindClose);
    P_Find->hide();
    connect(Btn_FindNext, &QToolButton::clicked, this, [this] { findNext(false); });
    connect(Btn_FindPrevious, &QToolButton::clicked, this, [this] { findNext(true); });
    connect(Btn_FindClose, &QToolButton::clicked, P_Find, &QWidget::hide);
    connect(E_Find, &QLineEdit::textEdited, L_FindResult, &QLabel::clear);

    auto *find = new QAction(this);
    find->setObjectName(QStringLiteral("A_Find"));
    find->setShortcut(QKeySequence::Find);
    connect(find, &QAction::triggered, this, &AccessListDialog::showFindBar);
    addAction(find);
    m_editActions.append(find);
    for (GridView *grid : {m_readGrid, m_writeGrid})
        grid->addAction(find);
}

void AccessListDialog::showFindBar()
{
    P_Find->show();
    E_Find->setFocus(Qt::ShortcutFocusReason);
    E_Find->selectAll();
}

bool AccessListDialog::findNext(bool backward)
{
    GridView *grid = activeGrid();
    const bool onWrite = PageControl1->currentWidget() == m_writePage;
    GridCellRef at{onWrite ? 1 : 0, grid->currentRow(), grid->currentColumn()};
    const bool found = findCell({&m_readGrid->table(), &m_writeGrid->table()}, E_Find->text(),
                                backward, at);
    L_FindResult->setText(found ? QString() : m_shell.TextTable.named("find.none"));
    if (found) {
        GridView *target = at.grid == 1 ? m_writeGrid : m_readGrid;
        PageControl1->setCurrentWidget(at.grid == 1 ? m_writePage : m_readPage);
        target->setCurrentCell(at.row, at.column);
    }
    return found;
}

bool AccessListDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == E_Find && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            findNext(key->modifiers() & Qt::ShiftModifier);
            return true;
        }
        if (key->key() == Qt::Key_Escape) {
            // Escape closes the bar, not the dialog.
            P_Find->hide();
            activeGrid()->setFocus(Qt::OtherFocusReason);
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void AccessListDialog::recordChange(GridView *grid, const std::function<void()> &change)
{
    const GridTable before = grid->table();
    change();
    if (sameRows(before, grid->table()))
        return;
    // The rows are restored whole, row numbers included.
    m_undo->push(new GridRowsCommand(grid->gridModel(), before, grid->table()));
}

void AccessListDialog::applyTexts(const QStringList &readHints, const QStringList &writeHints)
{
    const ::TextTable &t = m_shell.TextTable;
    setWindowTitle(t.get(m_texts.caption));
    L_SW_Desc->setText(t.get(m_texts.description));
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
    const char *const actionTexts[] = {"edit.undo",  "edit.redo",     "edit.cut", "edit.copy",
                                       "edit.paste", "edit.filldown", "edit.find"};
    for (qsizetype i = 0; i < m_editActions.size(); ++i)
        m_editActions.at(i)->setText(t.named(actionTexts[i]));
    L_Find->setText(t.named("find.label"));
    E_Find->setToolTip(t.named("find.hint"));
    const struct
    {
        QToolButton *button;
        const char *hint;
    } findButtons[] = {{Btn_FindPrevious, "find.previous"},
                       {Btn_FindNext, "find.next"},
                       {Btn_FindClose, "find.close"}};
    for (const auto &b : findButtons) {
        // Icon-only buttons: the hint is also what a screen reader says.
        b.button->setToolTip(t.named(b.hint));
        b.button->setAccessibleName(t.named(b.hint));
    }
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
        g.grid->gridModel()->modify(
            [&](GridTable &table) { setAccessGridHeaders(table, list, t); });
        g.grid->gridModel()->setHeaderHints(g.hints);
        g.grid->setAccessibleName(t.get(g.page));
        g.grid->fitColumns();
    }
    fitToContentAndCentre(this);
}

void AccessListDialog::showLists(const GridTable &read, const GridTable &write)
{
    for (GridView *grid : {m_readGrid, m_writeGrid}) {
        grid->gridModel()->setTable(grid == m_readGrid ? read : write);
        grid->setCurrentCell(1, 1);
        grid->fitColumns();
    }
    Do_Copy_In_Read = false;
    Do_Copy_In_Write = false;
    m_undo->clear();
}

void AccessListDialog::showFault(const AccessFault &fault)
{
    m_shell.prompts->error(fault.message);
    showCell(fault.list, fault.row, fault.column);
}

void AccessListDialog::showCell(AccessList list, int row, int column)
{
    GridView *grid = list == m_readList ? m_readGrid : m_writeGrid;
    PageControl1->setCurrentWidget(grid == m_readGrid ? m_readPage : m_writePage);
    grid->setCurrentCell(row, column);
    grid->setFocus(Qt::OtherFocusReason);
}

const GridTable &AccessListDialog::listTable(AccessList list) const
{
    return (list == m_readList ? m_readGrid : m_writeGrid)->table();
}

void AccessListDialog::addViewPage(QWidget *page)
{
    PageControl1->addTab(page, QString());
    connect(PageControl1, &QTabWidget::currentChanged, page, [this] {
        const QWidget *current = PageControl1->currentWidget();
        const bool onGrid = current == m_readPage || current == m_writePage;
        for (QPushButton *b : {Btn_DelRow, Btn_InsRow, Btn_CopyRow, Btn_PasteRow})
            b->setEnabled(onGrid);
    });
}

void AccessListDialog::Btn_OKClick()
{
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

GridView *AccessListDialog::activeGrid() const
{
    return PageControl1->currentWidget() == m_writePage ? m_writeGrid : m_readGrid;
}

bool &AccessListDialog::copyFlag(const GridView *grid)
{
    return grid == m_writeGrid ? Do_Copy_In_Write : Do_Copy_In_Read;
}

void AccessListDialog::Btn_DelRowClick()
{
    GridView *grid = activeGrid();
    const int row = grid->currentRow();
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
    Copy_Grid_Row(grid->table(), grid->currentRow(), m_shell.RowClipboard);
    Do_Copy_In_Read = grid == m_readGrid;
    Do_Copy_In_Write = grid == m_writeGrid;
}

void AccessListDialog::Btn_PasteRowClick()
{
    GridView *grid = activeGrid();
    recordChange(grid, [this, grid] {
        grid->gridModel()->pasteRow(grid->currentRow(), copyFlag(grid), m_shell.RowClipboard,
                                    *m_shell.prompts, m_shell.TextTable);
    });
}

void AccessListDialog::copyBlock()
{
    const GridView *grid = activeGrid();
    QApplication::clipboard()->setText(blockToTsv(grid->table(), grid->selectedRange()));
}

void AccessListDialog::cutBlock()
{
    copyBlock();
    GridView *grid = activeGrid();
    const GridRange range = grid->selectedRange();
    recordChange(grid, [this, grid, range] {
        grid->gridModel()->modify([&range](GridTable &t) { clearBlock(t, range); });
        listReplaced(grid);
    });
}

void AccessListDialog::pasteBlock()
{
    GridView *grid = activeGrid();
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
        listReplaced(grid);
    });
    if (result.refused > 0) {
        m_shell.prompts->warning(m_shell.TextTable.named("paste.refused")
                                     .arg(result.refused)
                                     .arg(result.firstRow)
                                     .arg(grid->table().cell(0, result.firstColumn),
                                          result.firstValue));
    }
}

void AccessListDialog::fillDown()
{
    GridView *grid = activeGrid();
    const GridRange range = grid->selectedRange();
    recordChange(grid, [this, grid, range] {
        grid->gridModel()->modify([&range](GridTable &t) { ::fillDown(t, range); });
        listReplaced(grid);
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
    const QString path = m_shell.prompts->chooseSaveFile(
        t.named("csv.export"), m_shell.ProjectDir, t.named("csv.filter"), QStringLiteral("csv"));
    if (path.isEmpty())
        return;
    try {
        saveFileAtomically(path, accessListCsv(listOf(grid), grid->table()),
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
        imported = readAccessListCsv(listOf(grid), readWholeFile(path), grid->table(),
                                     QFileInfo(path).fileName(), t);
    } catch (const BrevantError &e) {
        m_shell.prompts->error(e.text());
        return;
    }
    recordChange(grid, [this, grid, &imported] {
        grid->gridModel()->setTable(imported.grid);
        listReplaced(grid);
    });
    grid->setCurrentCell(1, 1);
    if (!imported.unknownColumns.isEmpty())
        m_shell.prompts->warning(
            t.named("csv.note.unknown").arg(imported.unknownColumns.join(QLatin1String(", "))));
}

void AccessListDialog::ClickCell(GridView *grid, int ARow, int ACol)
{
    if (ACol == 0)
        grid->selectWholeRow(ARow);
}

QString AccessListDialog::GridHint(const GridView *grid, int ARow, int ACol) const
{
    return ARow == 0 ? grid->gridModel()->headerHint(ACol) : QString();
}
