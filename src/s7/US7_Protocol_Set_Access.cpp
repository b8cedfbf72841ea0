/*
 * Edits the S7comm read and write access lists, building on AccessListDialog. build takes the
 * pages and grids from the base, then FormCreate adds a derived address column to each grid and a
 * tag-import button; Set_Lang needs both to exist. FormShow reads the document into copies of the
 * grid tables and shows them, Controllo_dati checks both grids against the byte limits, and
 * writeDocument saves them. Btn_ImportTagsClick reads a tag table, previews it in TFTagImport, and
 * replaces the active grid's rows as one recorded edit.
 */
#include "s7/US7_Protocol_Set_Access.h"

#include "base/BrevantError.h"
#include "base/Prompts.h"
#include "grid/GridModel.h"
#include "grid/GridView.h"
#include "grid/S7Address.h"
#include "s7/S7Check.h"
#include "s7/S7Document.h"
#include "s7/TagImportDialog.h"
#include "s7/TagTable.h"
#include "shell/Shell.h"

#include "base/DocumentFiles.h"
#include "grid/GridEditActions.h"

#include <QEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>

namespace {

// Object names passed to the base for the form and for its read and write pages and grids.
const AccessListDialog::Names kNames = {"FS7_Protocol_Set_Access", "TS_S7_Read", "ACG_S7_Read",
                                        "TS_S7_Write", "ACG_S7_Write"};

const AccessListDialog::Texts kTexts = {
    1200, 1201,                         // caption, title
    1202, 1203, 1204, 1205, 1206, 1207, // OK, Cancel, Delete, Insert, Copy, Paste Row
    1208, 1209, 1210, 1211, 1212, 1213, // their hints
    1214, 1215,                         // S7comm Read, S7comm Write
};

} // namespace

// The base gets S7Read as the read list and S7Write as the write list.
TFS7_Protocol_Set_Access::TFS7_Protocol_Set_Access(Shell &shell, QWidget *parent)
    : AccessListDialog(shell, AccessList::S7Read, AccessList::S7Write, kNames, kTexts, parent)
{
}

void TFS7_Protocol_Set_Access::build()
{
    // The base creates the pages and grids, so they must exist before the pointers below are
    // taken.
    AccessListDialog::build();
    TS_S7_Read = readPage();
    TS_S7_Write = writePage();
    ACG_S7_Read = readGrid();
    ACG_S7_Write = writeGrid();
    FormCreate();
}

void TFS7_Protocol_Set_Access::FormCreate()
{
    L_SW_Code->setText(QString::fromLatin1(Shell::SoftwareCode));
    // Each page shows the row's variable in S7 notation before Data Type; the
    // text is made from the six cells and kept nowhere else, and typing one
    // sets them.
    for (GridView *grid : {ACG_S7_Read, ACG_S7_Write}) {
        const AccessList list = grid == ACG_S7_Write ? AccessList::S7Write : AccessList::S7Read;
        GridModel::DerivedColumn column;
        // The text is built from the row's six address cells each time it is shown, so it never
        // goes out of step with them.
        column.text = [list](const GridTable &t, int row) {
            return s7RowAddressText(t, row, list);
        };
        // Unparsable text returns false and leaves the six cells untouched. Parsed text rewrites
        // all six.
        column.apply = [](GridTable &t, int row, const QString &text) {
            const S7AddressParse parsed = parseS7Address(text);
            if (!parsed.address)
                return false;
            setS7RowAddress(t, row, *parsed.address);
            return true;
        };
        // Gives the reason for a refused text, from the same parser fault that apply saw.
        column.refusal = [this](const QString &text) {
            return s7AddressRefusal(text, parseS7Address(text).fault, m_shell.TextTable);
        };
        // Slot 0 holds the read grid's column and slot 1 the write grid's; addressColumn reads
        // them back in Set_Lang. The column is inserted before Data Type.
        m_addressColumns[grid == ACG_S7_Write ? 1 : 0] =
            grid->addDerivedColumn(column, S7Col::DataType);
    }
    Btn_ImportTags = new QPushButton(P_Button);
    Btn_ImportTags->setObjectName(QStringLiteral("Btn_ImportTags"));
    Btn_ImportTags->setAutoDefault(false);
    auto *buttons = static_cast<QHBoxLayout *>(P_Button->layout());
    // The button goes right after the CSV import button in the button panel's layout.
    buttons->insertWidget(buttons->indexOf(Btn_ImportCsv) + 1, Btn_ImportTags);
    connect(Btn_ImportTags, &QPushButton::clicked, this, [this] { Btn_ImportTagsClick(); });
    // Like the CSV buttons, it acts on the list of a grid page.
    connect(PageControl1, &QTabWidget::currentChanged, this, [this] {
        Btn_ImportTags->setEnabled(PageControl1->currentWidget() == TS_S7_Read
                                   || PageControl1->currentWidget() == TS_S7_Write);
    });
    // Runs last, because it sets texts on the button and headers on the derived columns created
    // above.
    Set_Lang();
}

void TFS7_Protocol_Set_Access::Set_Lang()
{
    // The header hints are rebuilt from the current language's texts on each call.
    Hint_S7_Set_Access_Read = accessHeaderHints(AccessList::S7Read, m_shell.TextTable);
    Hint_S7_Set_Access_Write = accessHeaderHints(AccessList::S7Write, m_shell.TextTable);
    for (GridView *grid : {ACG_S7_Read, ACG_S7_Write})
        grid->gridModel()->setDerivedHeader(addressColumn(grid),
                                            m_shell.TextTable.named("s7addr.column"),
                                            m_shell.TextTable.named("s7addr.hint"));
    Btn_ImportTags->setText(m_shell.TextTable.named("tags.button"));
    Btn_ImportTags->setToolTip(m_shell.TextTable.named("tags.button.hint"));
    applyTexts(Hint_S7_Set_Access_Read, Hint_S7_Set_Access_Write);
}

bool TFS7_Protocol_Set_Access::FormShow()
{
    // The document is read into copies, so a read error returns false and leaves the shown grids
    // as they were.
    GridTable read = ACG_S7_Read->table();
    GridTable write = ACG_S7_Write->table();
    try {
        // Resets every row (number, Enable "Y", the rest empty), then reads
        // the document when there is one.
        readS7ProtocolFile(m_shell.S7ProtocolFile, read, write);
    } catch (const BrevantError &e) {
        m_shell.prompts->error(e.text());
        return false;
    }
    PageControl1->setCurrentWidget(TS_S7_Read);
    // Both byte limits are reset to the full data array size; Controllo_dati checks the grids
    // against them.
    NByte_IN = S7DataArraySize;
    NByte_OUT = S7DataArraySize;
    showLists(read, write);
    return true;
}

bool TFS7_Protocol_Set_Access::Controllo_dati()
{
    // Gets a fault for the two grids together; the form is accepted only when there is none,
    // otherwise the fault is shown.
    const std::optional<AccessFault> fault =
        checkS7Grids(ACG_S7_Read->table(), ACG_S7_Write->table(), m_shell.TextTable, NByte_IN,
                     NByte_OUT);
    if (!fault)
        return true;
    showFault(*fault);
    return false;
}

void TFS7_Protocol_Set_Access::writeDocument()
{
    writeS7ProtocolFile(m_shell.S7ProtocolFile, ACG_S7_Read->table(), ACG_S7_Write->table());
}

void TFS7_Protocol_Set_Access::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        Set_Lang();
    // The base also sees the event after the texts are refreshed.
    AccessListDialog::changeEvent(event);
}

void TFS7_Protocol_Set_Access::Btn_ImportTagsClick()
{
    GridView *grid = activeGrid();
    // The import targets the grid of the current page.
    const AccessList list = listOf(grid);
    const ::TextTable &t = m_shell.TextTable;
    const QString path =
        m_shell.prompts->chooseOpenFile(t.named("tags.title"), m_shell.ProjectDir,
                                        t.named("tags.filter"));
    if (path.isEmpty())
        return;
    const QString fileName = QFileInfo(path).fileName();
    TagTable table;
    try {
        // -1 lets a member sheet take its block number from "DB<n>" in the file name. The read is
        // capped at the tag-table limit, and errors are shown before the preview opens.
        table = readTagTable(readWholeFile(path, kMaxTagTableBytes), fileName, -1, t);
    } catch (const BrevantError &e) {
        m_shell.prompts->error(e.text());
        return;
    }
    // The cell being typed is committed first, so the preview's copy of the table includes it.
    grid->commitEditor();
    TFTagImport preview(m_shell, table, fileName, list, grid->table(), this);
    if (preview.exec() != QDialog::Accepted)
        return;
    // The new table replaces the grid's rows inside a recorded change, which makes the import one
    // undo step.
    editActions()->recordChange(grid, [this, grid, &preview] {
        grid->gridModel()->replaceRows(preview.result());
        listReplaced(grid);
    });
    // The cursor moves to the PLC address of the first new row.
    grid->setCurrentCell(preview.firstNewRow(), S7Col::PlcAddress);
}
