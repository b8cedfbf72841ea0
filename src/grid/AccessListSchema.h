#pragma once

#include "grid/GridTable.h"

#include <QString>
#include <QStringList>
#include <QStringView>

class TextTable;

// The four access lists of a configuration. The S7comm lists live in
// S7_Protocol.xml, the SNMP lists in SNMP_Trap.xml.
enum class AccessList { S7Read, S7Write, SnmpRead, SnmpWrite };

// The fixed item sets of drop-down columns.
enum class ItemSet {
    None,
    PlcType,
    DataType,
    DataIdentifier,
    PlcArea,
    Bits,      // "0" to "7"
    Position,  // "0" to the list's data-array size - 1
    Community, // suggestions of the editable Community Name list
    SnmpType,
    Conversion,
};

// One column of an access-list grid and its document attribute.
struct AccessColumn
{
    const char *attribute; // document attribute; nullptr for the row-number column 0
    int header;            // text index of the header
    int hint;              // text index of the header hint; 0 for none
    GridTable::Kind kind;
    ItemSet items;
    int maxLength;         // 0: no limit
    // The cell's value when a row element lacks the attribute; nullptr when
    // the attribute is required and its absence makes the document unreadable.
    const char *absent;
};

// Everything that describes one list: its grid, its document element and its
// limits. Grids, headers, hints, document reading and writing, row limits and
// the image compiler's attribute names all come from here.
struct AccessListSchema
{
    AccessList list;
    const char *element;     // list element of the document
    int rowCapacity;         // data rows of the grid, the most rows the list holds
    int positionBytes;       // size of the internal data array that Position indexes
    int keyColumn;           // the list ends at its first row whose key cell is blank
    const AccessColumn *columns;
    int columnCount;         // column 0 included

    const AccessColumn &column(int c) const { return columns[c]; }
    QString attribute(int c) const;
    // Data-column attributes in column order (entry i belongs to column i + 1).
    QStringList attributes() const;
    // The column holding attribute, or -1.
    int columnOf(QStringView attribute) const;
    QString elementName() const { return QString::fromLatin1(element); }
};

const AccessListSchema &accessSchema(AccessList list);

// The S7comm lists (the others are the SNMP lists).
constexpr bool isS7List(AccessList list)
{
    return list == AccessList::S7Read || list == AccessList::S7Write;
}

// Column numbers of the grids: column c of a list is its schema's column c,
// and column c >= 1 holds the document attribute of the same name (checked at
// compile time against the schema tables). Columns 0 to 13 of the two S7comm
// lists are the same.
namespace S7Col {
inline constexpr int Number = 0;
inline constexpr int Enable = 1;
inline constexpr int PlcAddress = 2;
inline constexpr int PlcPort = 3;
inline constexpr int PlcType = 4;
inline constexpr int Rack = 5;
inline constexpr int Slot = 6;
inline constexpr int DataType = 7;
inline constexpr int DataIdentifier = 8;
inline constexpr int DbNumber = 9;
inline constexpr int PlcArea = 10;
inline constexpr int PlcAdd = 11;
inline constexpr int PlcBit = 12;
inline constexpr int PollTime = 13;

namespace Read {
inline constexpr int Position = 14;
inline constexpr int StartBit = 15;
inline constexpr int Swap = 16;
inline constexpr int SwapWord = 17;
inline constexpr int Mnemonic = 18;
inline constexpr int Count = 19;
} // namespace Read

namespace Write {
inline constexpr int OnChange = 14;
inline constexpr int OnCMD = 15;
inline constexpr int Position = 16;
inline constexpr int StartBit = 17;
inline constexpr int Swap = 18;
inline constexpr int SwapWord = 19;
inline constexpr int Mnemonic = 20;
inline constexpr int Count = 21;
} // namespace Write
} // namespace S7Col

// Columns of the SNMP read grid.
namespace SnmpReadCol {
inline constexpr int N = 0;
inline constexpr int Enable = 1;
inline constexpr int Community_Name = 2;
inline constexpr int Type = 3;
inline constexpr int On_Change = 4;
inline constexpr int On_Command = 5;
inline constexpr int On_Timer = 6;
inline constexpr int Time = 7;
inline constexpr int Position = 8;
inline constexpr int Bit = 9;
inline constexpr int NumBits = 10;
inline constexpr int Description = 11;
inline constexpr int IP_Address = 12;
inline constexpr int Conversion = 13;
inline constexpr int Mnemonic = 14;
inline constexpr int Count = 15;
} // namespace SnmpReadCol

// Columns of the SNMP write grid.
namespace SnmpWriteCol {
inline constexpr int N = 0;
inline constexpr int Enable = 1;
inline constexpr int Community_Name = 2;
inline constexpr int Type = 3;
inline constexpr int Position = 4;
inline constexpr int Bit = 5;
inline constexpr int NumBits = 6;
inline constexpr int Description = 7;
inline constexpr int Conversion = 8;
inline constexpr int Mnemonic = 9;
inline constexpr int Count = 10;
} // namespace SnmpWriteCol

// Limits of the lists.
inline constexpr int S7MaxRows = 512;
inline constexpr int S7DataArraySize = 1500;
inline constexpr int S7MaxConnections = 10;
inline constexpr int SnmpListCapacity = 256;
inline constexpr int SnmpDataArrayBytes = 1440;

// "0", "1", ... "count - 1".
QStringList numberItems(int count);

// The items of a drop-down column; positionBytes bounds the Position items.
QStringList columnItems(ItemSet items, int positionBytes);

// A grid of the list: a header row and rowCapacity data rows, the column
// kinds, items and limits, the header texts from the table, and every data
// row in its opening state (see resetAccessRows).
GridTable makeAccessGrid(AccessList list, const TextTable &texts);

// The opening state of the data rows: column 0 holds the row number, Enable
// "Y", every other cell empty. The header row and the column kinds are kept.
// Rows before firstRow are left as they are.
void resetAccessRows(GridTable &grid, int firstRow = 1);

// Writes the header texts into row 0 (again after a language change).
void setAccessGridHeaders(GridTable &grid, AccessList list, const TextTable &texts);

// The header hints of columns 1 to the last, in column order: the hint of
// header column c is entry c - 1.
QStringList accessHeaderHints(AccessList list, const TextTable &texts);

// The text index of the list's page caption ("S7comm Read", ..., "SNMP Write").
int accessPageCaption(AccessList list);
// "S7comm Read row 3 (temp1)": the list's page caption, the row number and,
// when it is not blank, the row's name (Mnemonic or Description).
QString describeAccessRow(AccessList list, int row, const QString &name,
                          const TextTable &texts);

// A check-box cell of the SNMP lists is ticked when its text in upper case is
// "Y" (Enable and the trap flags; see also isEnabledForChecks/ForDevice).
bool isEnabledMark(const QString &enableText);

// An SNMP row holds an integer when its Type text in upper case is "INT"
// (anything else is a string).
bool isIntType(const QString &typeText);

// The first fault a list check finds: where it is, so that an editor can put
// the focus on the cell, and the text of its error box.
struct AccessFault
{
    AccessList list = AccessList::S7Read;
    int row = 0;          // grid row
    int column = 0;       // grid column of the failed rule
    int rule = 0;         // S7comm lists: 1 to 15, in the order the rules run
    int messageIndex = 0; // text index of the rule's message
    QString message;      // the text of the error box
};
