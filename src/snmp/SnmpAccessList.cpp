/*
 * Reads and writes the SNMP_Trap.xml read and write lists through the shared access-list document
 * code, and renumbers each grid's column 0 after reading.
 */
#include "snmp/SnmpAccessList.h"

#include "grid/AccessListModel.h"
#include "grid/GridTable.h"

void Index_Row_Build(GridTable &app_SGA)
{
    int counter = 1;
    // Row 0 is skipped; if rows 1 to 3 exist and row 2 is disabled, column 0 reads "1", "", "2".
    for (int r = 1; r < app_SGA.rowCount(); ++r) {
        if (isEnabledMark(app_SGA.cell(r, 1)))
            app_SGA.setCell(r, 0, QString::number(counter++));
        else
            app_SGA.setCell(r, 0, QString());
    }
}

void readSnmpTrapFile(const QString &path, GridTable &read, GridTable &write)
{
    readAccessGrids(path, AccessDocumentKind::SnmpTrap, read, write);
    Index_Row_Build(read);
    Index_Row_Build(write);
}

QByteArray snmpTrapDocument(const GridTable &read, const GridTable &write)
{
    return accessDocumentBytes(AccessDocumentKind::SnmpTrap, read, write);
}

void writeSnmpTrapFile(const QString &path, const GridTable &read, const GridTable &write)
{
    writeAccessDocument(path, AccessDocumentKind::SnmpTrap, read, write);
}
