#include "s7/US7_Protocol_Set_Access.h"

#include "base/BrevantError.h"
#include "base/Prompts.h"
#include "grid/GridView.h"
#include "s7/S7Check.h"
#include "s7/S7Document.h"
#include "shell/Shell.h"

#include <QEvent>
#include <QLabel>
#include <QTabWidget>

namespace {

const AccessListDialog::Names kNames = {"FS7_Protocol_Set_Access", "TS_S7_Read", "ACG_S7_Read",
                                        "TS_S7_Write", "ACG_S7_Write"};

const AccessListDialog::Texts kTexts = {
    1200, 1201,                         // caption, title
    1202, 1203, 1204, 1205, 1206, 1207, // OK, Cancel, Delete, Insert, Copy, Paste Row
    1208, 1209, 1210, 1211, 1212, 1213, // their hints
    1214, 1215,                         // S7comm Read, S7comm Write
};

} // namespace

TFS7_Protocol_Set_Access::TFS7_Protocol_Set_Access(Shell &shell, QWidget *parent)
    : AccessListDialog(shell, AccessList::S7Read, AccessList::S7Write, kNames, kTexts, parent)
{
}

void TFS7_Protocol_Set_Access::build()
{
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
    Set_Lang();
}

void TFS7_Protocol_Set_Access::Set_Lang()
{
    Hint_S7_Set_Access_Read = accessHeaderHints(AccessList::S7Read, m_shell.TextTable);
    Hint_S7_Set_Access_Write = accessHeaderHints(AccessList::S7Write, m_shell.TextTable);
    applyTexts(Hint_S7_Set_Access_Read, Hint_S7_Set_Access_Write);
}

bool TFS7_Protocol_Set_Access::FormShow()
{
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
    NByte_IN = S7DataArraySize;
    NByte_OUT = S7DataArraySize;
    showLists(read, write);
    return true;
}

bool TFS7_Protocol_Set_Access::Controllo_dati()
{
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
    AccessListDialog::changeEvent(event);
}
