/*
 * Builds the SNMP access-list editor on the shared AccessListDialog, handing it the read and write
 * lists, the object names of kNames and the text numbers of kTexts. build lets the base create the
 * pages and grids, keeps them in the named members and then runs FormCreate, which adds the
 * add-from-S7 button and connects each grid's check boxes to renumbering. Set_Lang fills the hints
 * and button texts, and it runs again on every language change. FormShow loads both grids from the
 * SNMP document, Controllo_dati checks them, and writeDocument saves them.
 */
#include "snmp/USNMP_Trap_Access.h"

#include "base/BrevantError.h"
#include "base/Prompts.h"
#include "grid/AccessListModel.h"
#include "grid/GridEditActions.h"
#include "grid/GridModel.h"
#include "grid/GridView.h"
#include "shell/Shell.h"
#include "snmp/SnmpAccessList.h"
#include "snmp/SnmpCheck.h"
#include "snmp/SnmpFromS7Dialog.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QPushButton>
#include <QLabel>
#include <QTabWidget>

namespace {

// Object names for the form and for each list's page (TS_) and grid (ACG_), read list first, as
// build below assigns them.
const AccessListDialog::Names kNames = {"FSNMP_Trap_Access", "TS_SNMP_Read", "ACG_SNMP_Read",
                                        "TS_SNMP_Write", "ACG_SNMP_Write"};

// Text-table numbers for the base dialog; the six hint numbers follow the same order as the six
// buttons before them.
const AccessListDialog::Texts kTexts = {
    2200, 2201,                         // caption, title
    2202, 2203, 2204, 2205, 2206, 2207, // OK, Cancel, Delete, Insert, Copy, Paste Row
    2210, 2211, 2212, 2213, 2214, 2215, // their hints
    2208, 2209,                         // SNMP Read, SNMP Write
};

} // namespace

// The read list is passed first and the write list second, the same order as the names in kNames.
TFSNMP_Trap_Access::TFSNMP_Trap_Access(Shell &shell, QWidget *parent)
    : AccessListDialog(shell, AccessList::SnmpRead, AccessList::SnmpWrite, kNames, kTexts,
                       parent)
{
}

void TFSNMP_Trap_Access::build()
{
    // The base must run first: it creates the pages and grids that the four members take and that
    // FormCreate connects to.
    AccessListDialog::build();
    TS_SNMP_Read = readPage();
    TS_SNMP_Write = writePage();
    ACG_SNMP_Read = readGrid();
    ACG_SNMP_Write = writeGrid();
    // Runs only after the members are set, because it uses both grids and the read page.
    FormCreate();
}

void TFSNMP_Trap_Access::FormCreate()
{
    L_SW_Code->setText(QString::fromLatin1(Shell::SoftwareCode));
    // The form starts on the read page each time it is built.
    PageControl1->setCurrentWidget(TS_SNMP_Read);
    // This button is not made by the base; it is added here right after Btn_AssignPositions in the
    // button panel.
    Btn_AddFromS7 = new QPushButton(P_Button);
    Btn_AddFromS7->setObjectName(QStringLiteral("Btn_AddFromS7"));
    // With autoDefault off, the button never becomes the default button that Enter would press
    // while a cell is being edited.
    Btn_AddFromS7->setAutoDefault(false);
    // The cast requires the panel's layout to be a QHBoxLayout.
    auto *buttons = static_cast<QHBoxLayout *>(P_Button->layout());
    buttons->insertWidget(buttons->indexOf(Btn_AssignPositions) + 1, Btn_AddFromS7);
    connect(Btn_AddFromS7, &QPushButton::clicked, this, [this] { Btn_AddFromS7Click(); });
    // Both grids share one handler; the lambda captures the grid, so the grid that was clicked is
    // the one renumbered.
    for (GridView *grid : std::initializer_list<GridView *>{ACG_SNMP_Read, ACG_SNMP_Write}) {
        connect(grid->gridModel(), &GridModel::checkBoxClicked, this,
                [this, grid](int row, int column) {
                    ACG_SNMP_ReadCheckBoxClick(grid, row, column);
                });
    }
    // Set_Lang must come after the button exists, because it sets the button's text and tooltip.
    Set_Lang();
}

void TFSNMP_Trap_Access::Set_Lang()
{
    Hint_SNMP_Read = accessHeaderHints(AccessList::SnmpRead, m_shell.TextTable);
    Hint_SNMP_Write = accessHeaderHints(AccessList::SnmpWrite, m_shell.TextTable);
    Btn_AddFromS7->setText(m_shell.TextTable.named("snmpfroms7.button"));
    Btn_AddFromS7->setToolTip(m_shell.TextTable.named("snmpfroms7.hint"));
    // Passes both hint lists to the base dialog's text update.
    applyTexts(Hint_SNMP_Read, Hint_SNMP_Write);
}

bool TFSNMP_Trap_Access::FormShow()
{
    // Works on copies of the tables; the grids only receive them through showLists, so a failed
    // read returns before the grids are touched.
    GridTable read = ACG_SNMP_Read->table();
    GridTable write = ACG_SNMP_Write->table();
    try {
        // Resets every row, reads the document when there is one and
        // numbers the enabled rows.
        readSnmpTrapFile(m_shell.SnmpTrapFile, read, write);
    } catch (const BrevantError &e) {
        // The read error is shown, and false reports that the lists could not be shown.
        m_shell.prompts->error(e.text());
        return false;
    }
    // The page last shown stays active.
    showLists(read, write);
    return true;
}

bool TFSNMP_Trap_Access::Controllo_dati()
{
    // The :: prefix calls the free function of the same name, not this member; at most one fault
    // comes back.
    const std::optional<AccessFault> fault =
        ::Controllo_dati(ACG_SNMP_Read->table(), ACG_SNMP_Write->table(), m_shell.TextTable);
    if (!fault)
        return true;
    // The fault is shown, and returning false keeps the dialog from accepting.
    showFault(*fault);
    return false;
}

void TFSNMP_Trap_Access::ACG_SNMP_ReadCheckBoxClick(GridView *grid, int ARow, int ACol)
{
    // The row is ignored because renumbering covers the whole table; a click in any other column
    // changes nothing.
    Q_UNUSED(ARow);
    if (ACol == SnmpReadCol::Enable)
        grid->gridModel()->modify([](GridTable &table) { Index_Row_Build(table); });
}

void TFSNMP_Trap_Access::Btn_AddFromS7Click()
{
    // Commits open cell editors first, so the tables read below include text that is still being
    // typed.
    ACG_SNMP_Read->commitEditor();
    ACG_SNMP_Write->commitEditor();
    const ::TextTable &t = m_shell.TextTable;
    // The active page picks the target list; servedS7List maps it to the S7 list it draws from.
    GridView *grid = activeGrid();
    const AccessList list = listOf(grid);
    S7Offer offer;
    try {
        const AccessDocument s7 =
            readAccessDocument(m_shell.S7ProtocolFile, AccessDocumentKind::S7Protocol);
        // A failed read or check of the S7 document is shown and ends the action before any table
        // changes.
        requireEditable(s7, Strays::Allowed);
        offer = offerS7Rows(s7.rows(servedS7List(list)), grid->table());
    } catch (const BrevantError &e) {
        m_shell.prompts->error(e.text());
        return;
    }
    // When nothing is left to offer, the message names the S7 list and the SNMP page that were
    // compared, and no dialog opens.
    if (offer.rows.isEmpty()) {
        m_shell.prompts->information(
            t.named("snmpfroms7.none", {t.get(accessPageCaption(servedS7List(list))),
                                        t.get(accessPageCaption(list))}));
        return;
    }
    TFSnmpFromS7 dialog(m_shell, list, offer, defaultSnmpFromS7Options(grid->table(), list),
                        this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    // Fresh copies are taken after the dialog closes; addSnmpRowsFromS7 receives both tables, but
    // only the active list's table is stored back.
    GridTable read = ACG_SNMP_Read->table();
    GridTable write = ACG_SNMP_Write->table();
    SnmpFromS7Result result;
    try {
        result = addSnmpRowsFromS7(read, write, list, dialog.chosenRows(), dialog.options(), t);
    } catch (const BrevantError &e) {
        m_shell.prompts->error(e.text());
        return;
    }
    const GridTable &changed = list == AccessList::SnmpWrite ? write : read;
    // The replacement and its renumbering happen in the same modify call, so column 0 matches the
    // new enabled rows within a single undo step.
    editActions()->recordChange(grid, [grid, &changed] {
        grid->gridModel()->modify([&changed](GridTable &table) {
            table = changed;
            Index_Row_Build(table);
        });
    });
    grid->setCurrentCell(result.rows.first(), SnmpReadCol::Community_Name);
    // The count line comes first, then the description lines, all in one message box.
    QStringList lines{t.named("snmpfroms7.added", {QString::number(result.rows.size())})};
    lines += describeSnmpNames(result, servedS7List(list), t, 30);
    m_shell.prompts->information(lines.join(QLatin1Char('\n')));
}

void TFSNMP_Trap_Access::listReplaced(GridView *grid)
{
    // Reuses the check-box handler with the Enable column, so the whole list is renumbered; the
    // row argument is unused.
    ACG_SNMP_ReadCheckBoxClick(grid, 0, SnmpReadCol::Enable);
}

void TFSNMP_Trap_Access::writeDocument()
{
    // Both lists are saved together because the document holds them side by side.
    writeSnmpTrapFile(m_shell.SnmpTrapFile, ACG_SNMP_Read->table(), ACG_SNMP_Write->table());
}

void TFSNMP_Trap_Access::changeEvent(QEvent *event)
{
    // The texts are renewed before the base handles the event.
    if (event->type() == QEvent::LanguageChange)
        Set_Lang();
    AccessListDialog::changeEvent(event);
}
