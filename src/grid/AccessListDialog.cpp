#include "grid/AccessListDialog.h"

#include "base/BrevantError.h"
#include "base/DialogStyle.h"
#include "base/Prompts.h"
#include "grid/GridModel.h"
#include "grid/GridRows.h"
#include "grid/GridView.h"
#include "shell/Shell.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QTabWidget>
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

    P_Title = new QWidget(this);
    P_Title->setObjectName(QStringLiteral("P_Title"));
    const TitleLabels title = createTitleLabels(P_Title, kDialogTitleScale);
    L_SW_Code = title.code;
    L_SW_Desc = title.description;
    auto *titleLayout = new QVBoxLayout(P_Title);
    titleLayout->setContentsMargins(0, 0, 0, 0);
    titleLayout->addWidget(L_SW_Code);
    titleLayout->addWidget(L_SW_Desc);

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
                [this, grid](int row, int column) { ClickCell(grid, column, row); });
    };
    page(names.readPage, names.readGrid, readList, m_readPage, m_readGrid);
    page(names.writePage, names.writeGrid, writeList, m_writePage, m_writeGrid);

    P_Button = new QWidget(this);
    P_Button->setObjectName(QStringLiteral("P_Button"));
    Btn_DelRow = button(P_Button, "Btn_DelRow");
    Btn_InsRow = button(P_Button, "Btn_InsRow");
    Btn_CopyRow = button(P_Button, "Btn_CopyRow");
    Btn_PasteRow = button(P_Button, "Btn_PasteRow");
    Btn_OK = button(P_Button, "Btn_OK", QStyle::SP_DialogOkButton);
    Btn_Cancel = button(P_Button, "Btn_Cancel", QStyle::SP_DialogCancelButton);
    auto *buttons = new QHBoxLayout(P_Button);
    buttons->setContentsMargins(0, 0, 0, 0);
    for (QPushButton *b : {Btn_DelRow, Btn_InsRow, Btn_CopyRow, Btn_PasteRow})
        buttons->addWidget(b);
    buttons->addStretch(1);
    buttons->addWidget(Btn_OK);
    buttons->addWidget(Btn_Cancel);

    connect(Btn_OK, &QPushButton::clicked, this, [this] { Btn_OKClick(); });
    connect(Btn_Cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(Btn_DelRow, &QPushButton::clicked, this, [this] { Btn_DelRowClick(); });
    connect(Btn_InsRow, &QPushButton::clicked, this, [this] { Btn_InsRowClick(); });
    connect(Btn_CopyRow, &QPushButton::clicked, this, [this] { Btn_CopyRowClick(); });
    connect(Btn_PasteRow, &QPushButton::clicked, this, [this] { Btn_PasteRowClick(); });

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(P_Title);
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
}

void AccessListDialog::showFault(const AccessFault &fault)
{
    m_shell.prompts->error(fault.message);
    GridView *grid = fault.list == m_readList ? m_readGrid : m_writeGrid;
    PageControl1->setCurrentWidget(grid == m_readGrid ? m_readPage : m_writePage);
    grid->setCurrentCell(fault.row, fault.column);
    grid->setFocus(Qt::OtherFocusReason);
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
    grid->gridModel()->deleteRow(row);
}

void AccessListDialog::Btn_InsRowClick()
{
    GridView *grid = activeGrid();
    grid->gridModel()->insertRow(grid->currentRow(), true);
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
    grid->gridModel()->pasteRow(grid->currentRow(), copyFlag(grid), m_shell.RowClipboard,
                                *m_shell.prompts, m_shell.TextTable);
}

void AccessListDialog::ClickCell(GridView *grid, int ACol, int ARow)
{
    if (ACol == 0)
        grid->selectWholeRow(ARow);
}

QString AccessListDialog::GridHint(const GridView *grid, int ARow, int ACol) const
{
    return ARow == 0 ? grid->gridModel()->headerHint(ACol) : QString();
}
