#pragma once

#include "grid/AccessListDialog.h"

#include <QStringList>

class GridView;

// The SNMP access-list editor: the read list (values a manager reads, also
// sent as traps) and the write list of SNMP_Trap.xml, each on its own page.
// Column 0 numbers the enabled rows, as the MIB numbers their objects. Every
// opening rebuilds both grids from the document; OK validates every enabled
// row and the descriptions, and writes the document only when all pass.
class TFSNMP_Trap_Access : public AccessListDialog
{
    Q_OBJECT
public:
    explicit TFSNMP_Trap_Access(Shell &shell, QWidget *parent = nullptr);

    void Set_Lang();
    bool FormShow() override;
    bool Controllo_dati() override;

    // A check box of either grid was clicked: a click on Enable (column 1)
    // renumbers that grid's column 0.
    void ACG_SNMP_ReadCheckBoxClick(GridView *grid, int ARow, int ACol);
    // Offers the S7comm rows of S7_Protocol.xml that no row of the active
    // page's list serves yet (TFSnmpFromS7) and appends an SNMP row for each
    // chosen one (addSnmpRowsFromS7), as one undo step; then lists the
    // descriptions made from mnemonics. The S7comm rows come from the file:
    // its editor is a modal window, so it is never open beside this one.
    void Btn_AddFromS7Click();
    QString SGA_GridHint(const GridView *grid, int ARow, int ACol) const
    {
        return GridHint(grid, ARow, ACol);
    }

    Lazy<QWidget> TS_SNMP_Read{this};
    Lazy<QWidget> TS_SNMP_Write{this};
    Lazy<GridView> ACG_SNMP_Read{this};
    Lazy<GridView> ACG_SNMP_Write{this};
    Lazy<QPushButton> Btn_AddFromS7{this};

    // Header hints of columns 1.. of each grid, filled by Set_Lang.
    QStringList Hint_SNMP_Read;
    QStringList Hint_SNMP_Write;

protected:
    void changeEvent(QEvent *event) override;
    void writeDocument() override;
    // An imported read list is numbered like one edited row by row.
    void listReplaced(GridView *grid) override;

    void build() override;

private:
    void FormCreate();
};
