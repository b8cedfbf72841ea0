/*
 * Translates the text names of PLC types, data types, data identifiers, PLC areas and conversions
 * into the one-byte codes of the access-table image and back. Each direction walks a small
 * name-and-code table in order and takes the first match. Names must match exactly, except in
 * conversionCode. An unknown name gives a fallback code chosen per table, and an unknown code
 * gives an empty string.
 */
#include "image/AccessEntries.h"

#include "base/UComon.h"

namespace {

struct CodeText
{
    const char *text;
    quint8 code;
};

// The first row with a given code names that code.
constexpr CodeText kPlcTypes[] = {
    {"Logo0BA8", 1}, {"S7200", 0}, {"S7300", 10}, {"S7400", 20}, {"S71200", 30}, {"S71500", 40},
};
constexpr CodeText kDataTypes[] = {
    {"Bit", 1}, {"Byte", 2},  {"Char", 3}, {"Word", 4},
    {"Int", 5}, {"DWord", 6}, {"DInt", 7}, {"Real", 8},
};
constexpr CodeText kDataIdentifiers[] = {
    {"OB", 8}, {"DB", 10}, {"SDB", 11}, {"FC", 12}, {"SFC", 13}, {"FB", 14}, {"SFB", 15},
};
constexpr CodeText kPlcAreas[] = {
    {"Direct peripheral access (P)", 0x80},
    {"Inputs (I)", 0x81},
    {"Output (Q)", 0x82},
    {"Flags (M) (Merker)", 0x83},
};
constexpr CodeText kConversions[] = {
    {"None", 0},        {"Float", 1},      {"Float * 10", 2},
    {"Float * 100", 3}, {"Float / 10", 4}, {"Float / 100", 5},
};

// A linear scan that compares case-sensitively. The fallback comes back for any text not in the
// table, including an empty one.
template <std::size_t N>
quint8 codeOf(const CodeText (&table)[N], const QString &text, quint8 fallback)
{
    for (const CodeText &row : table)
        if (text == QLatin1String(row.text))
            return row.code;
    return fallback;
}

template <std::size_t N>
QString nameOf(const CodeText (&table)[N], quint8 code)
{
    for (const CodeText &row : table)
        if (row.code == code)
            return QLatin1String(row.text);
    return QString();
}

} // namespace

quint8 plcTypeCode(const QString &text)
{
    // An unknown PLC type gives 0, which is also the code listed for S7200.
    return codeOf(kPlcTypes, text, 0);
}
quint8 dataTypeCode(const QString &text)
{
    // An unknown data type gives 1, the code of Bit. An unknown identifier below gives 8 (OB), and
    // an unknown area gives 0x80 (direct peripheral access).
    return codeOf(kDataTypes, text, 1);
}
quint8 dataIdentifierCode(const QString &text)
{
    return codeOf(kDataIdentifiers, text, 8);
}
quint8 plcAreaCode(const QString &text)
{
    return codeOf(kPlcAreas, text, 0x80);
}

quint8 conversionCode(const QString &text)
{
    // The text is passed through trimBlank and asciiUpper and compared with each upper-cased name,
    // so "float / 10" gives 4. Any other text gives 0, the code of "None".
    const QString key = asciiUpper(trimBlank(text));
    for (const CodeText &row : kConversions)
        if (key == asciiUpper(QLatin1String(row.text)))
            return row.code;
    return 0;
}

QString plcTypeName(quint8 code)
{
    return nameOf(kPlcTypes, code);
}
QString dataTypeName(quint8 code)
{
    return nameOf(kDataTypes, code);
}
QString dataIdentifierName(quint8 code)
{
    return nameOf(kDataIdentifiers, code);
}
QString plcAreaName(quint8 code)
{
    return nameOf(kPlcAreas, code);
}
QString conversionName(quint8 code)
{
    return nameOf(kConversions, code);
}
