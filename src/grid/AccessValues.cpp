/*
 * Keeps the enumerated values of the access lists as constant tables of text, device code and bit
 * size, and answers lookups over them. accessValueTable picks a table by item set, and returns an
 * empty table for sets that have none. accessValueTexts, accessValueCode and accessValueName all
 * read through it; s7DataTypeBits reads the data-type table directly. Text-to-code lookups go
 * through find, whose match is exact, or loose after trimBlank and asciiUpper; a miss gives the
 * table's fallback code.
 */
#include "grid/AccessValues.h"

#include "base/UComon.h"

namespace {

// The first row with a given code names that code.
constexpr AccessValue kPlcTypes[] = {
    {"Logo0BA8", 1, 0}, {"S7200", 0, 0},   {"S7300", 10, 0},
    {"S7400", 20, 0},   {"S71200", 30, 0}, {"S71500", 40, 0},
};
constexpr AccessValue kDataTypes[] = {
    {"Bit", 1, 1},  {"Byte", 2, 8},   {"Char", 3, 8},  {"Word", 4, 16},
    {"Int", 5, 16}, {"DWord", 6, 32}, {"DInt", 7, 32}, {"Real", 8, 32},
};
constexpr AccessValue kDataIdentifiers[] = {
    {"OB", 8, 0},   {"DB", 10, 0}, {"SDB", 11, 0}, {"FC", 12, 0},
    {"SFC", 13, 0}, {"FB", 14, 0}, {"SFB", 15, 0},
};
constexpr AccessValue kPlcAreas[] = {
    {"Direct peripheral access (P)", 0x80, 0},
    {"Inputs (I)", 0x81, 0},
    {"Output (Q)", 0x82, 0},
    {"Flags (M) (Merker)", 0x83, 0},
};
constexpr AccessValue kConversions[] = {
    {"None", 0, 0},        {"Float", 1, 0},      {"Float * 10", 2, 0},
    {"Float * 100", 3, 0}, {"Float / 10", 4, 0}, {"Float / 100", 5, 0},
};

// The count is taken from the array type, so a table's count follows its array when rows are added
// or removed.
template <std::size_t N>
constexpr AccessValueTable table(const AccessValue (&values)[N], quint8 fallback, bool loose)
{
    return {values, int(N), fallback, loose};
}

// Device fallbacks: S7 200, Bit, OB, direct peripheral access, no conversion.
constexpr AccessValueTable kPlcTypeTable = table(kPlcTypes, 0, false);
constexpr AccessValueTable kDataTypeTable = table(kDataTypes, 1, false);
constexpr AccessValueTable kDataIdentifierTable = table(kDataIdentifiers, 8, false);
constexpr AccessValueTable kPlcAreaTable = table(kPlcAreas, 0x80, false);
constexpr AccessValueTable kConversionTable = table(kConversions, 0, true);
constexpr AccessValueTable kNoTable = {nullptr, 0, 0, false};

const AccessValue *find(const AccessValueTable &t, const QString &text)
{
    // Only loose tables trim and upper-case the text. An exact table compares it as given, so
    // "word" finds no data type and accessValueCode returns the fallback 1, which is Bit's code,
    // not Word's.
    const QString key = t.loose ? asciiUpper(trimBlank(text)) : text;
    for (int i = 0; i < t.count; ++i) {
        const QLatin1String name(t.values[i].text);
        if (t.loose ? key == asciiUpper(name) : key == name)
            return &t.values[i];
    }
    // A miss comes back as nullptr: accessValueCode turns it into the fallback, and s7DataTypeBits
    // turns it into nullopt.
    return nullptr;
}

} // namespace

const AccessValueTable &accessValueTable(ItemSet items)
{
    switch (items) {
    case ItemSet::PlcType: return kPlcTypeTable;
    case ItemSet::DataType: return kDataTypeTable;
    case ItemSet::DataIdentifier: return kDataIdentifierTable;
    case ItemSet::PlcArea: return kPlcAreaTable;
    case ItemSet::Conversion: return kConversionTable;
    // None, Bits, Position, Community and SnmpType land here. Their count is 0, so the texts list
    // is empty, every code is kNoTable's fallback 0 and every name is empty.
    default: return kNoTable;
    }
}

QStringList accessValueTexts(ItemSet items)
{
    const AccessValueTable &t = accessValueTable(items);
    QStringList texts;
    for (int i = 0; i < t.count; ++i)
        texts.append(QLatin1String(t.values[i].text));
    return texts;
}

quint8 accessValueCode(ItemSet items, const QString &text)
{
    const AccessValueTable &t = accessValueTable(items);
    const AccessValue *v = find(t, text);
    // Example: "float * 10 " in the loose conversion table becomes "FLOAT * 10", which matches
    // "Float * 10", so the code is 2; "Float * 1000" matches nothing and gives 0.
    return v ? v->code : t.fallback;
}

QString accessValueName(ItemSet items, quint8 code)
{
    const AccessValueTable &t = accessValueTable(items);
    // A code outside the table, such as PlcType 5, ends the loop with no match and returns a null
    // QString.
    for (int i = 0; i < t.count; ++i)
        if (t.values[i].code == code)
            return QLatin1String(t.values[i].text);
    return QString();
}

std::optional<int> s7DataTypeBits(const QString &dataType)
{
    // The data-type table matches exactly, so "Int" gives 16 and "int" gives nullopt.
    const AccessValue *v = find(kDataTypeTable, dataType);
    if (!v)
        return std::nullopt;
    return v->bits;
}
