#pragma once

#include "grid/GridTable.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

class TextTable;

// The SNMP access list: the read list (values a manager reads, also sent as
// traps) and the write list (values a manager writes), each kept as one
// GridTable of the access-list dialog and stored in SNMP_Trap.xml.

// Columns of the read grid.
namespace SnmpReadCol {
enum : int {
    N = 0,
    Enable = 1,
    Community_Name = 2,
    Type = 3,
    On_Change = 4,
    On_Command = 5,
    On_Timer = 6,
    Time = 7,
    Position = 8,
    Bit = 9,
    NumBits = 10,
    Description = 11,
    IP_Address = 12,
    Conversion = 13,
    Mnemonic = 14,
    Count = 15
};
} // namespace SnmpReadCol

// Columns of the write grid.
namespace SnmpWriteCol {
enum : int {
    N = 0,
    Enable = 1,
    Community_Name = 2,
    Type = 3,
    Position = 4,
    Bit = 5,
    NumBits = 6,
    Description = 7,
    Conversion = 8,
    Mnemonic = 9,
    Count = 10
};
} // namespace SnmpWriteCol

// Data rows of each grid, and so the most rows a list can hold.
inline constexpr int SnmpListCapacity = 256;
// Bytes of the converter's internal data array that Position indexes
// (NByte_IN and NByte_OUT of the dialog).
inline constexpr int SnmpDataArrayBytes = 1440;

// Document names.
inline constexpr const char *SnmpTrapFileName = "SNMP_Trap.xml";
inline constexpr const char *SnmpTrapRootTag = "SNMP_Trap";
inline constexpr const char *SnmpTrapReadTag = "SNMP_Trap_Read";
inline constexpr const char *SnmpTrapWriteTag = "SNMP_Trap_Write";
inline constexpr const char *SnmpTrapVersionComment = "SW_VERSION = 1.000";

// Document attribute of each data column, in the order they are written
// (entry i belongs to column i + 1).
QStringList snmpReadAttributes();
QStringList snmpWriteAttributes();

// The grids of the dialog: a header row and SnmpListCapacity data rows,
// header texts from the table, the editor kind, items and limit of every
// column, and the dialog's opening state (see resetSnmpGrid).
GridTable createSnmpReadGrid(const TextTable &texts);
GridTable createSnmpWriteGrid(const TextTable &texts);

// Header texts of row 0 (used again when the language changes).
void setSnmpReadHeaders(GridTable &grid, const TextTable &texts);
void setSnmpWriteHeaders(GridTable &grid, const TextTable &texts);

// Header hints of data columns 1.. (entry c - 1 is the hint of column c);
// column 0 has none.
QStringList snmpReadHints(const TextTable &texts);
QStringList snmpWriteHints(const TextTable &texts);

// The opening state of a grid: every data row numbered in column 0, Enable
// "Y", every other cell empty; the Position list holds "0" to byteCount - 1.
void resetSnmpReadGrid(GridTable &grid, int byteCount = SnmpDataArrayBytes);
void resetSnmpWriteGrid(GridTable &grid, int byteCount = SnmpDataArrayBytes);

// Renumbers column 0: each row whose Enable cell in upper case is "Y" shows
// its position among those rows (1, 2, ...); every other row is empty.
void Index_Row_Build(GridTable &app_SGA);

// The attributes present on one row element of a list, by name.
using SnmpTrapRow = QHash<QString, QString>;
struct SnmpTrapRows
{
    QList<SnmpTrapRow> read;
    QList<SnmpTrapRow> write;
};

// Loads SNMP_Trap.xml: the document's first node is the root, the two lists
// are its children SNMP_Trap_Read and SNMP_Trap_Write, and their row elements
// are taken in document order. Throws BrevantError when the file cannot be
// read, is not well-formed (file, line, column), lacks one of the lists, or a
// list has more than SnmpListCapacity rows. The caller decides what a missing
// file means.
SnmpTrapRows loadSnmpTrapRows(const QString &path);

// Fills both grids from an SNMP_Trap.xml as the dialog does when it opens:
// the opening state, then row k of each list into grid row k + 1 (an absent
// attribute gives "Y" for Enable, "N" for the trap flags, "None" for
// Conversion, empty otherwise; values verbatim), then Index_Row_Build.
// A missing file leaves both lists empty. Throws BrevantError when the file
// cannot be read, is not well-formed (file, line, column), lacks one of the
// two lists, or a list has more rows than the grid holds; the grids are then
// left as they were.
void readSnmpTrapFile(const QString &path, GridTable &read, GridTable &write);

// The document for the two grids: the root, the version comment after it,
// then each list's rows from row 1 up to the first row whose Community Name is
// blank, every attribute set to its cell's text untrimmed. UTF-8, no XML
// declaration, no indentation. Throws BrevantError when a written cell holds a
// character that XML cannot hold (naming list, row and attribute).
QByteArray snmpTrapDocument(const GridTable &read, const GridTable &write);

// Writes snmpTrapDocument to path, replacing it. Throws BrevantError with the
// file name when a written cell holds a character that XML cannot hold (list,
// row and attribute named) or the file cannot be written; an existing file is
// then left whole.
void writeSnmpTrapFile(const QString &path, const GridTable &read, const GridTable &write);
