/*
 * Holds the fixed column tables of the four access lists and the schema records built on them, and
 * derives grids, header texts, hints, drop-down items and row labels from those schemas.
 * accessSchema picks the schema of a list. makeAccessGrid uses it to size a grid with a header row
 * plus one row per row of capacity, sets each column's kind, length limit and items, fills the
 * headers from the text table and resets every data row. Compile-time checks bind each named
 * column constant to the attribute at its index. The predicates at the end read Enable and Type
 * text without regard to ASCII case.
 */
#include "grid/AccessListSchema.h"

#include "base/UComon.h"
#include "grid/AccessValues.h"
#include "lang/TextTable.h"

#include <algorithm>
#include <array>

namespace {

using K = GridTable::Kind;
using I = ItemSet;

// Community Name and Description are names a manager sees; the device keeps
// at most 15 characters of each.
constexpr int kNameMaxLength = 15;

// Entry 0 of each table is the row-number column: it has no attribute, so attributes() and
// columnOf start at 1, and resetAccessRows writes the row number into it. The order of entries is
// the grid's column order and the attribute order of the saved document.
constexpr AccessColumn kS7Read[S7Col::Read::Count] = {
    {nullptr, 1216, 0, K::Text, I::None, 0, nullptr},
    {"Enable", 1217, 1244, K::CheckBox, I::None, 0, "Y"},
    {"PLC_Address", 1218, 1245, K::Text, I::None, 0, nullptr},
    {"PLC_Port", 1219, 1246, K::Text, I::None, 0, nullptr},
    {"PLC_Type", 1220, 1247, K::FixedList, I::PlcType, 0, nullptr},
    {"Rack", 1313, 1317, K::Text, I::None, 0, "0"},
    {"Slot", 1314, 1318, K::Text, I::None, 0, "0"},
    {"Data_Type", 1221, 1248, K::FixedList, I::DataType, 0, nullptr},
    {"Data_Identifier", 1222, 1249, K::FixedList, I::DataIdentifier, 0, nullptr},
    {"DB_Number", 1289, 1297, K::Text, I::None, 0, nullptr},
    {"PLC_Area", 1290, 1298, K::FixedList, I::PlcArea, 0, nullptr},
    {"PLC_Add", 1291, 1299, K::Text, I::None, 0, nullptr},
    {"PLC_Bit", 1292, 1300, K::FixedList, I::Bits, 0, nullptr},
    {"PollTime", 1223, 1250, K::Text, I::None, 0, nullptr},
    {"Position", 1224, 1251, K::FixedList, I::Position, 0, nullptr},
    {"Bit", 1225, 1252, K::FixedList, I::Bits, 0, nullptr},
    {"Swap", 1226, 1253, K::CheckBox, I::None, 0, nullptr},
    {"SwapWord", 1227, 1254, K::CheckBox, I::None, 0, nullptr},
    {"Mnemonic", 1228, 1255, K::Text, I::None, 0, nullptr},
};

// The write table adds OnChange and OnCMD before Position, so from Position on its indices differ
// from the read table's. This is why those columns have separate S7Col::Read and S7Col::Write
// constants, while the shared leading columns use S7Col directly.
constexpr AccessColumn kS7Write[S7Col::Write::Count] = {
    {nullptr, 1229, 0, K::Text, I::None, 0, nullptr},
    {"Enable", 1230, 1256, K::CheckBox, I::None, 0, "Y"},
    {"PLC_Address", 1231, 1257, K::Text, I::None, 0, nullptr},
    {"PLC_Port", 1232, 1258, K::Text, I::None, 0, nullptr},
    {"PLC_Type", 1233, 1259, K::FixedList, I::PlcType, 0, nullptr},
    {"Rack", 1315, 1319, K::Text, I::None, 0, "0"},
    {"Slot", 1316, 1320, K::Text, I::None, 0, "0"},
    {"Data_Type", 1234, 1260, K::FixedList, I::DataType, 0, nullptr},
    {"Data_Identifier", 1235, 1261, K::FixedList, I::DataIdentifier, 0, nullptr},
    {"DB_Number", 1293, 1301, K::Text, I::None, 0, nullptr},
    {"PLC_Area", 1294, 1302, K::FixedList, I::PlcArea, 0, nullptr},
    {"PLC_Add", 1295, 1303, K::Text, I::None, 0, nullptr},
    {"PLC_Bit", 1296, 1304, K::FixedList, I::Bits, 0, nullptr},
    {"PollTime", 1236, 1262, K::Text, I::None, 0, nullptr},
    {"OnChange", 1237, 1263, K::CheckBox, I::None, 0, nullptr},
    {"OnCMD", 1238, 1264, K::CheckBox, I::None, 0, nullptr},
    {"Position", 1239, 1265, K::FixedList, I::Position, 0, nullptr},
    {"Bit", 1240, 1266, K::FixedList, I::Bits, 0, nullptr},
    {"Swap", 1241, 1267, K::CheckBox, I::None, 0, nullptr},
    {"SwapWord", 1242, 1268, K::CheckBox, I::None, 0, nullptr},
    {"Mnemonic", 1243, 1269, K::Text, I::None, 0, nullptr},
};

// Community_Name and Description carry kNameMaxLength, which makeAccessGrid copies into the grid
// column's maxLength.
constexpr AccessColumn kSnmpRead[SnmpReadCol::Count] = {
    {nullptr, 2216, 0, K::Text, I::None, 0, nullptr},
    {"Enable", 2217, 2239, K::CheckBox, I::None, 0, "Y"},
    {"Community_Name", 2218, 2240, K::EditableList, I::Community, kNameMaxLength, ""},
    {"Type", 2219, 2241, K::FixedList, I::SnmpType, 0, ""},
    {"On_Change", 2220, 2242, K::CheckBox, I::None, 0, "N"},
    {"On_Command", 2221, 2243, K::CheckBox, I::None, 0, "N"},
    {"On_Timer", 2222, 2244, K::CheckBox, I::None, 0, "N"},
    {"Time", 2223, 2245, K::Text, I::None, 0, ""},
    {"Position", 2224, 2246, K::FixedList, I::Position, 0, ""},
    {"Bit", 2225, 2247, K::FixedList, I::Bits, 0, ""},
    {"NumBits", 2226, 2248, K::Text, I::None, 0, ""},
    {"Description", 2227, 2249, K::Text, I::None, kNameMaxLength, ""},
    {"IP_Address", 2228, 2250, K::Text, I::None, 0, ""},
    {"Conversion", 2281, 2283, K::FixedList, I::Conversion, 0, "None"},
    {"Mnemonic", 2229, 2251, K::Text, I::None, 0, ""},
};

constexpr AccessColumn kSnmpWrite[SnmpWriteCol::Count] = {
    {nullptr, 2230, 0, K::Text, I::None, 0, nullptr},
    {"Enable", 2231, 2252, K::CheckBox, I::None, 0, "Y"},
    {"Community_Name", 2232, 2253, K::EditableList, I::Community, kNameMaxLength, ""},
    {"Type", 2233, 2254, K::FixedList, I::SnmpType, 0, ""},
    {"Position", 2234, 2255, K::FixedList, I::Position, 0, ""},
    {"Bit", 2235, 2256, K::FixedList, I::Bits, 0, ""},
    {"NumBits", 2236, 2257, K::Text, I::None, 0, ""},
    {"Description", 2237, 2258, K::Text, I::None, kNameMaxLength, ""},
    {"Conversion", 2282, 2284, K::FixedList, I::Conversion, 0, "None"},
    {"Mnemonic", 2238, 2259, K::Text, I::None, 0, ""},
};

// A constexpr string comparison usable inside static_assert. Two null pointers are equal, and a
// null pointer never equals a non-null one. Otherwise the loop stops at the first differing
// character or at the end of a. For example "Bit" against "Bits" stops at a's terminator, and '\0'
// != 's' gives false.
constexpr bool sameText(const char *a, const char *b)
{
    if (!a || !b)
        return a == b;
    while (*a && *a == *b) {
        ++a;
        ++b;
    }
    return *a == *b;
}

// The column constants name the columns of the tables above.
#define BREVANT_COLUMN(table, ns, name, text) \
    static_assert(sameText(table[ns::name].attribute, text), #ns "::" #name)
// Each check fails the build, with the constant's name as its message, when the constant does not
// index the entry with that attribute. For example, inserting a column before Enable in kS7Read
// would break this check.
BREVANT_COLUMN(kS7Read, S7Col, Enable, "Enable");
BREVANT_COLUMN(kS7Read, S7Col, PlcAddress, "PLC_Address");
BREVANT_COLUMN(kS7Read, S7Col, PlcPort, "PLC_Port");
BREVANT_COLUMN(kS7Read, S7Col, PlcType, "PLC_Type");
BREVANT_COLUMN(kS7Read, S7Col, Rack, "Rack");
BREVANT_COLUMN(kS7Read, S7Col, Slot, "Slot");
BREVANT_COLUMN(kS7Read, S7Col, DataType, "Data_Type");
BREVANT_COLUMN(kS7Read, S7Col, DataIdentifier, "Data_Identifier");
BREVANT_COLUMN(kS7Read, S7Col, DbNumber, "DB_Number");
BREVANT_COLUMN(kS7Read, S7Col, PlcArea, "PLC_Area");
BREVANT_COLUMN(kS7Read, S7Col, PlcAdd, "PLC_Add");
BREVANT_COLUMN(kS7Read, S7Col, PlcBit, "PLC_Bit");
BREVANT_COLUMN(kS7Read, S7Col, PollTime, "PollTime");
// Only the leading S7 columns are checked against the write table. The checks here confirm that
// PlcAddress and PollTime hold the same index in both S7 tables.
BREVANT_COLUMN(kS7Write, S7Col, PlcAddress, "PLC_Address");
BREVANT_COLUMN(kS7Write, S7Col, PollTime, "PollTime");
BREVANT_COLUMN(kS7Read, S7Col::Read, Position, "Position");
BREVANT_COLUMN(kS7Read, S7Col::Read, StartBit, "Bit");
BREVANT_COLUMN(kS7Read, S7Col::Read, Swap, "Swap");
BREVANT_COLUMN(kS7Read, S7Col::Read, SwapWord, "SwapWord");
BREVANT_COLUMN(kS7Read, S7Col::Read, Mnemonic, "Mnemonic");
BREVANT_COLUMN(kS7Write, S7Col::Write, OnChange, "OnChange");
BREVANT_COLUMN(kS7Write, S7Col::Write, OnCMD, "OnCMD");
BREVANT_COLUMN(kS7Write, S7Col::Write, Position, "Position");
BREVANT_COLUMN(kS7Write, S7Col::Write, StartBit, "Bit");
BREVANT_COLUMN(kS7Write, S7Col::Write, Swap, "Swap");
BREVANT_COLUMN(kS7Write, S7Col::Write, SwapWord, "SwapWord");
BREVANT_COLUMN(kS7Write, S7Col::Write, Mnemonic, "Mnemonic");
BREVANT_COLUMN(kSnmpRead, SnmpReadCol, Enable, "Enable");
BREVANT_COLUMN(kSnmpRead, SnmpReadCol, Community_Name, "Community_Name");
BREVANT_COLUMN(kSnmpRead, SnmpReadCol, Type, "Type");
BREVANT_COLUMN(kSnmpRead, SnmpReadCol, On_Change, "On_Change");
BREVANT_COLUMN(kSnmpRead, SnmpReadCol, On_Command, "On_Command");
BREVANT_COLUMN(kSnmpRead, SnmpReadCol, On_Timer, "On_Timer");
BREVANT_COLUMN(kSnmpRead, SnmpReadCol, Time, "Time");
BREVANT_COLUMN(kSnmpRead, SnmpReadCol, Position, "Position");
BREVANT_COLUMN(kSnmpRead, SnmpReadCol, Bit, "Bit");
BREVANT_COLUMN(kSnmpRead, SnmpReadCol, NumBits, "NumBits");
BREVANT_COLUMN(kSnmpRead, SnmpReadCol, Description, "Description");
BREVANT_COLUMN(kSnmpRead, SnmpReadCol, IP_Address, "IP_Address");
BREVANT_COLUMN(kSnmpRead, SnmpReadCol, Conversion, "Conversion");
BREVANT_COLUMN(kSnmpRead, SnmpReadCol, Mnemonic, "Mnemonic");
BREVANT_COLUMN(kSnmpWrite, SnmpWriteCol, Enable, "Enable");
BREVANT_COLUMN(kSnmpWrite, SnmpWriteCol, Community_Name, "Community_Name");
BREVANT_COLUMN(kSnmpWrite, SnmpWriteCol, Type, "Type");
BREVANT_COLUMN(kSnmpWrite, SnmpWriteCol, Position, "Position");
BREVANT_COLUMN(kSnmpWrite, SnmpWriteCol, Bit, "Bit");
BREVANT_COLUMN(kSnmpWrite, SnmpWriteCol, NumBits, "NumBits");
BREVANT_COLUMN(kSnmpWrite, SnmpWriteCol, Description, "Description");
BREVANT_COLUMN(kSnmpWrite, SnmpWriteCol, Conversion, "Conversion");
BREVANT_COLUMN(kSnmpWrite, SnmpWriteCol, Mnemonic, "Mnemonic");
#undef BREVANT_COLUMN

// Both lists end at their first row with a blank PLC Address (S7) or
// Community Name (SNMP); both are column 2.
const AccessListSchema kSchemas[] = {
    {AccessList::S7Read, "S7_Protocol_Read", S7MaxRows, S7DataArraySize, S7Col::PlcAddress,
     kS7Read, S7Col::Read::Count},
    {AccessList::S7Write, "S7_Protocol_Write", S7MaxRows, S7DataArraySize, S7Col::PlcAddress,
     kS7Write, S7Col::Write::Count},
    {AccessList::SnmpRead, "SNMP_Trap_Read", SnmpListCapacity, SnmpDataArrayBytes,
     SnmpReadCol::Community_Name, kSnmpRead, SnmpReadCol::Count},
    {AccessList::SnmpWrite, "SNMP_Trap_Write", SnmpListCapacity, SnmpDataArrayBytes,
     SnmpWriteCol::Community_Name, kSnmpWrite, SnmpWriteCol::Count},
};

// Converts Latin-1 literals into a QStringList, giving the fixed drop-down items below.
QStringList fixedItems(std::initializer_list<const char *> items)
{
    QStringList out;
    for (const char *i : items)
        out.append(QString::fromLatin1(i));
    return out;
}

} // namespace

// Callers pass a column from 1 to columnCount - 1; column 0 has no attribute name.
QString AccessListSchema::attribute(int c) const
{
    return QString::fromLatin1(columns[c].attribute);
}

QStringList AccessListSchema::attributes() const
{
    QStringList names;
    for (int c = 1; c < columnCount; ++c)
        names.append(attribute(c));
    return names;
}

// Matches an attribute name exactly, with case significant, against columns 1 and up. It returns
// -1 for an unknown name, so a caller must test the result before using it as a column.
int AccessListSchema::columnOf(QStringView name) const
{
    for (int c = 1; c < columnCount; ++c) {
        if (name == QLatin1String(columns[c].attribute))
            return c;
    }
    return -1;
}

// Indexes kSchemas by the integer value of the list, so the array's entries must stay in the same
// order as the AccessList values.
const AccessListSchema &accessSchema(AccessList list)
{
    return kSchemas[int(list)];
}

// Gives the texts "0" to "count-1", for example numberItems(8) gives "0".."7". A zero or negative
// count reserves nothing and returns an empty list.
QStringList numberItems(int count)
{
    QStringList items;
    items.reserve(count > 0 ? count : 0);
    for (int i = 0; i < count; ++i)
        items.append(QString::number(i));
    return items;
}

// Bits always offers the eight bits of a byte. Position offers one item per byte of the list's
// data array, from positionBytes. The return after the switch covers a value outside the enum.
QStringList columnItems(ItemSet items, int positionBytes)
{
    switch (items) {
    case ItemSet::None:
        return {};
    case ItemSet::PlcType:
    case ItemSet::DataType:
    case ItemSet::DataIdentifier:
    case ItemSet::PlcArea:
    case ItemSet::Conversion:
        return accessValueTexts(items);
    case ItemSet::Bits:
        return numberItems(8);
    case ItemSet::Position:
        return numberItems(positionBytes);
    case ItemSet::Community:
        return fixedItems({"Harbor", "Meadows"});
    case ItemSet::SnmpType:
        return fixedItems({"Int", "String"});
    }
    return {};
}

// The grid has rowCapacity + 1 rows because row 0 holds the headers. Headers are set before the
// rows are reset; resetAccessRows starts at row 1 and leaves row 0 alone.
GridTable makeAccessGrid(AccessList list, const TextTable &texts)
{
    const AccessListSchema &s = accessSchema(list);
    GridTable grid(s.rowCapacity + 1, s.columnCount);
    for (int c = 0; c < s.columnCount; ++c) {
        GridTable::Column column;
        column.kind = s.column(c).kind;
        column.maxLength = s.column(c).maxLength;
        column.items = columnItems(s.column(c).items, s.positionBytes);
        grid.setColumn(c, column);
    }
    setAccessGridHeaders(grid, list, texts);
    resetAccessRows(grid);
    return grid;
}

// firstRow is raised to at least 1 so the header row is never overwritten. For example, in a grid
// of 4 rows with firstRow 0, rows 1 to 3 become "1"/"Y"/empty, "2"/"Y"/empty and "3"/"Y"/empty.
// Each reset row has Enable checked and every cell from column 2 on emptied.
void resetAccessRows(GridTable &grid, int firstRow)
{
    for (int r = std::max(firstRow, 1); r < grid.rowCount(); ++r) {
        grid.setCell(r, 0, QString::number(r));
        grid.setCell(r, 1, QStringLiteral("Y"));
        for (int c = 2; c < grid.columnCount(); ++c)
            grid.setCell(r, c, QString());
    }
}

void setAccessGridHeaders(GridTable &grid, AccessList list, const TextTable &texts)
{
    const AccessListSchema &s = accessSchema(list);
    for (int c = 0; c < s.columnCount; ++c)
        grid.setCell(0, c, texts.get(s.column(c).header));
}

// Returns one hint per attribute column, starting at column 1. Index 0 of the result therefore
// belongs to grid column 1.
QStringList accessHeaderHints(AccessList list, const TextTable &texts)
{
    const AccessListSchema &s = accessSchema(list);
    QStringList hints;
    for (int c = 1; c < s.columnCount; ++c)
        hints.append(texts.get(s.column(c).hint));
    return hints;
}

// Gives the text-table id of each list's page caption, or 0 for a value outside the enum.
int accessPageCaption(AccessList list)
{
    switch (list) {
    case AccessList::S7Read: return 1214;
    case AccessList::S7Write: return 1215;
    case AccessList::SnmpRead: return 2208;
    case AccessList::SnmpWrite: return 2209;
    }
    return 0;
}

// Fills the "map.row" pattern with the list's caption and the row number. The name is appended in
// parentheses only when it is not blank after trimming, and it is appended as given, untrimmed.
QString describeAccessRow(AccessList list, int row, const QString &name,
                          const TextTable &texts)
{
    QString text = fillPattern(texts.named("map.row"),
                               {texts.get(accessPageCaption(list)), QString::number(row)});
    if (!trimBlank(name).isEmpty())
        text += QStringLiteral(" (") + name + QLatin1Char(')');
    return text;
}

// Compares after ASCII upper-casing, so "y" and "Y" both count as enabled, while an empty or any
// other text does not.
bool isEnabledMark(const QString &enableText)
{
    return asciiUpper(enableText) == QLatin1String("Y");
}

// Likewise "int", "Int" and "INT" all count as the Int type.
bool isIntType(const QString &typeText)
{
    return asciiUpper(typeText) == QLatin1String("INT");
}
