/*
 * Describes the columns of the S7 read and write grids in two tables and derives grids, attribute
 * names, headers, hints and drop-down items from them. Each table entry gives a column's document
 * attribute, header and hint text indexes, cell kind and item set. columnsOf picks the table for a
 * list, and the public functions read through it, so a table's order is the column order of both
 * the grid and the document. makeS7Grid sets the columns, then writes the headers into row 0, then
 * resets the data rows.
 */
#include "s7/S7Grids.h"

#include "lang/TextTable.h"

#include <array>

namespace {

// Chooses the drop-down list a column gets; itemsOf turns it into texts.
enum class Items { None, PlcType, DataType, DataIdentifier, PlcArea, Bits, Position };

struct ColumnDef
{
    const char *attribute; // nullptr for the row-number column
    int header;            // text index of the header
    int hint;              // text index of the header hint, 0 for none
    GridTable::Kind kind;
    Items items;
};

using K = GridTable::Kind;

// Entry i describes column i, so the order must match S7Col::Read. The array's size is tied to
// S7Col::Read::Count, so an extra entry does not compile.
const std::array<ColumnDef, S7Col::Read::Count> kReadColumns = {{
    {nullptr, 1216, 0, K::Text, Items::None},
    {"Enable", 1217, 1244, K::CheckBox, Items::None},
    {"PLC_Address", 1218, 1245, K::Text, Items::None},
    {"PLC_Port", 1219, 1246, K::Text, Items::None},
    {"PLC_Type", 1220, 1247, K::FixedList, Items::PlcType},
    {"Rack", 1313, 1317, K::Text, Items::None},
    {"Slot", 1314, 1318, K::Text, Items::None},
    {"Data_Type", 1221, 1248, K::FixedList, Items::DataType},
    {"Data_Identifier", 1222, 1249, K::FixedList, Items::DataIdentifier},
    {"DB_Number", 1289, 1297, K::Text, Items::None},
    {"PLC_Area", 1290, 1298, K::FixedList, Items::PlcArea},
    {"PLC_Add", 1291, 1299, K::Text, Items::None},
    {"PLC_Bit", 1292, 1300, K::FixedList, Items::Bits},
    {"PollTime", 1223, 1250, K::Text, Items::None},
    {"Position", 1224, 1251, K::FixedList, Items::Position},
    {"Bit", 1225, 1252, K::FixedList, Items::Bits},
    {"Swap", 1226, 1253, K::CheckBox, Items::None},
    {"SwapWord", 1227, 1254, K::CheckBox, Items::None},
    {"Mnemonic", 1228, 1255, K::Text, Items::None},
}};

// Same layout for the write list. Its OnChange and OnCMD columns shift Position and every later
// column two places further than in the read table.
const std::array<ColumnDef, S7Col::Write::Count> kWriteColumns = {{
    {nullptr, 1229, 0, K::Text, Items::None},
    {"Enable", 1230, 1256, K::CheckBox, Items::None},
    {"PLC_Address", 1231, 1257, K::Text, Items::None},
    {"PLC_Port", 1232, 1258, K::Text, Items::None},
    {"PLC_Type", 1233, 1259, K::FixedList, Items::PlcType},
    {"Rack", 1315, 1319, K::Text, Items::None},
    {"Slot", 1316, 1320, K::Text, Items::None},
    {"Data_Type", 1234, 1260, K::FixedList, Items::DataType},
    {"Data_Identifier", 1235, 1261, K::FixedList, Items::DataIdentifier},
    {"DB_Number", 1293, 1301, K::Text, Items::None},
    {"PLC_Area", 1294, 1302, K::FixedList, Items::PlcArea},
    {"PLC_Add", 1295, 1303, K::Text, Items::None},
    {"PLC_Bit", 1296, 1304, K::FixedList, Items::Bits},
    {"PollTime", 1236, 1262, K::Text, Items::None},
    {"OnChange", 1237, 1263, K::CheckBox, Items::None},
    {"OnCMD", 1238, 1264, K::CheckBox, Items::None},
    {"Position", 1239, 1265, K::FixedList, Items::Position},
    {"Bit", 1240, 1266, K::FixedList, Items::Bits},
    {"Swap", 1241, 1267, K::CheckBox, Items::None},
    {"SwapWord", 1242, 1268, K::CheckBox, Items::None},
    {"Mnemonic", 1243, 1269, K::Text, Items::None},
}};

// A view of one column table; both tables have static storage duration, so the pointer stays
// valid.
struct Columns
{
    const ColumnDef *data;
    int count;
};

Columns columnsOf(S7List list)
{
    if (list == S7List::Read)
        return {kReadColumns.data(), int(kReadColumns.size())};
    return {kWriteColumns.data(), int(kWriteColumns.size())};
}

// Gives the texts "0" to count - 1. A zero or negative count gives an empty list and reserves
// nothing.
QStringList numberItems(int count)
{
    QStringList items;
    items.reserve(count > 0 ? count : 0);
    for (int i = 0; i < count; ++i)
        items.append(QString::number(i));
    return items;
}

QStringList itemsOf(Items which, int dataArraySize)
{
    switch (which) {
    case Items::None:
        return {};
    case Items::PlcType:
        return s7PlcTypeItems();
    case Items::DataType:
        return s7DataTypeItems();
    case Items::DataIdentifier:
        return s7DataIdentifierItems();
    case Items::PlcArea:
        return s7PlcAreaItems();
    case Items::Bits:
        return s7BitItems();
    case Items::Position:
        return s7PositionItems(dataArraySize);
    }
    // Reached only for a value outside the enum, since the switch covers every Items value.
    return {};
}

} // namespace

int s7ColumnCount(S7List list)
{
    return columnsOf(list).count;
}

int s7PositionColumn(S7List list)
{
    // Position is column 14 in the read grid and 16 in the write grid.
    return list == S7List::Read ? S7Col::Read::Position : S7Col::Write::Position;
}

int s7StartBitColumn(S7List list)
{
    return list == S7List::Read ? S7Col::Read::StartBit : S7Col::Write::StartBit;
}

// Skips column 0, whose attribute is nullptr.
QStringList s7Attributes(S7List list)
{
    const Columns cols = columnsOf(list);
    QStringList names;
    for (int c = 1; c < cols.count; ++c)
        names.append(QString::fromLatin1(cols.data[c].attribute));
    return names;
}

QString s7ListElement(S7List list)
{
    return list == S7List::Read ? QStringLiteral("S7_Protocol_Read")
                                : QStringLiteral("S7_Protocol_Write");
}

// The order of each item list is the order of the drop-down entries.
QStringList s7PlcTypeItems()
{
    return {QStringLiteral("Logo0BA8"), QStringLiteral("S7200"), QStringLiteral("S7300"),
            QStringLiteral("S7400"), QStringLiteral("S71200"), QStringLiteral("S71500")};
}

QStringList s7DataTypeItems()
{
    return {QStringLiteral("Bit"), QStringLiteral("Byte"), QStringLiteral("Char"),
            QStringLiteral("Word"), QStringLiteral("Int"), QStringLiteral("DWord"),
            QStringLiteral("DInt"), QStringLiteral("Real")};
}

QStringList s7DataIdentifierItems()
{
    return {QStringLiteral("OB"), QStringLiteral("DB"), QStringLiteral("SDB"),
            QStringLiteral("FC"), QStringLiteral("SFC"), QStringLiteral("FB"),
            QStringLiteral("SFB")};
}

QStringList s7PlcAreaItems()
{
    return {QStringLiteral("Direct peripheral access (P)"), QStringLiteral("Inputs (I)"),
            QStringLiteral("Output (Q)"), QStringLiteral("Flags (M) (Merker)")};
}

QStringList s7BitItems()
{
    return numberItems(8);
}

QStringList s7PositionItems(int dataArraySize)
{
    return numberItems(dataArraySize);
}

GridTable makeS7Grid(S7List list, const TextTable &texts, int dataArraySize)
{
    const Columns cols = columnsOf(list);
    // One extra row for the header at row 0.
    GridTable grid(S7MaxRows + 1, cols.count);
    for (int c = 0; c < cols.count; ++c) {
        GridTable::Column column;
        column.kind = cols.data[c].kind;
        // Text and CheckBox columns get an empty item list.
        column.items = itemsOf(cols.data[c].items, dataArraySize);
        grid.setColumn(c, column);
    }
    setS7GridHeaders(grid, list, texts);
    // Headers first, then the reset: resetS7Grid starts at row 1, so the headers stay.
    resetS7Grid(grid);
    return grid;
}

void resetS7Grid(GridTable &grid)
{
    // Cells after Enable are cleared up to the grid's own column count, so the same loop serves
    // both lists. In the read grid, row 5 becomes "5", "Y" and then 17 empty cells.
    for (int r = 1; r < grid.rowCount(); ++r) {
        grid.setCell(r, S7Col::Number, QString::number(r));
        grid.setCell(r, S7Col::Enable, QStringLiteral("Y"));
        for (int c = S7Col::Enable + 1; c < grid.columnCount(); ++c)
            grid.setCell(r, c, QString());
    }
}

void setS7GridHeaders(GridTable &grid, S7List list, const TextTable &texts)
{
    const Columns cols = columnsOf(list);
    for (int c = 0; c < cols.count; ++c)
        grid.setCell(0, c, texts.get(cols.data[c].header));
}

QStringList s7HeaderHints(S7List list, const TextTable &texts)
{
    const Columns cols = columnsOf(list);
    QStringList hints;
    // Column 0 is skipped, so the list starts with the Enable hint.
    for (int c = 1; c < cols.count; ++c)
        hints.append(texts.get(cols.data[c].hint));
    return hints;
}
