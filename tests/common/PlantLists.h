#pragma once

#include "grid/AccessListSchema.h"
#include "grid/GridTable.h"

#include <QMap>
#include <QString>
#include <QStringList>

// Rows of the four access lists for the tests of positions and of SNMP rows
// made from S7comm rows, set by attribute name.
namespace PlantLists {

// Sets the cells of grid row r by attribute; cells not named keep their text.
inline void setRow(GridTable &grid, AccessList list, int r, const QMap<QString, QString> &cells)
{
    const AccessListSchema &s = accessSchema(list);
    for (auto it = cells.cbegin(); it != cells.cend(); ++it) {
        const int c = s.columnOf(it.key());
        Q_ASSERT(c > 0);
        grid.setCell(r, c, it.value());
    }
}

inline QString cell(const GridTable &grid, AccessList list, int r, const char *attribute)
{
    return grid.cell(r, accessSchema(list).columnOf(QString::fromLatin1(attribute)));
}

// An S7comm row on the plant's PLC that passes the editor's checks once it
// has a Position and a Start Bit (given here or assigned later).
inline void setS7Row(GridTable &grid, AccessList list, int r, const QString &dataType,
                     const QString &mnemonic, const QString &position = QString(),
                     const QString &bit = QString(), const QString &enable = QStringLiteral("Y"))
{
    QMap<QString, QString> cells{
        {"Enable", enable},          {"PLC_Address", "127.0.0.1"},
        {"PLC_Port", "102"},         {"PLC_Type", "S71500"},
        {"Rack", "0"},               {"Slot", "1"},
        {"Data_Type", dataType},     {"Data_Identifier", "DB"},
        {"DB_Number", "10"},         {"PLC_Area", "Flags (M) (Merker)"},
        {"PLC_Add", QString::number(r * 4)}, {"PLC_Bit", "0"},
        {"PollTime", "100"},         {"Position", position},
        {"Bit", bit},                {"Swap", "N"},
        {"SwapWord", "N"},           {"Mnemonic", mnemonic},
    };
    if (list == AccessList::S7Write) {
        cells.insert("OnChange", "Y");
        cells.insert("OnCMD", "N");
    }
    setRow(grid, list, r, cells);
}

// An SNMP Int row that passes the editor's checks.
inline void setSnmpRow(GridTable &grid, AccessList list, int r, const QString &position,
                       const QString &bit, const QString &numBits, const QString &description)
{
    QMap<QString, QString> cells{
        {"Enable", "Y"},        {"Community_Name", "Harbor"}, {"Type", "Int"},
        {"Position", position}, {"Bit", bit},                 {"NumBits", numBits},
        {"Description", description}, {"Conversion", "None"},
    };
    if (list == AccessList::SnmpRead) {
        cells.insert("On_Change", "N");
        cells.insert("On_Command", "N");
        cells.insert("On_Timer", "N");
        cells.insert("IP_Address", "127.0.0.1");
    }
    setRow(grid, list, r, cells);
}

} // namespace PlantLists
