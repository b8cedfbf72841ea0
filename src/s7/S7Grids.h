#pragma once

#include "grid/GridTable.h"

#include <QString>
#include <QStringList>

class TextTable;

// The two lists of the S7comm access list: values polled from the PLCs and
// values sent to them.
enum class S7List { Read, Write };

// Data rows of each grid; a document with more rows in a list cannot be edited.
inline constexpr int S7MaxRows = 512;
// Size in bytes of the converter's internal data array that Position indexes.
inline constexpr int S7DataArraySize = 1500;
// Distinct PLC connections (address and port) the enabled rows of both lists may use.
inline constexpr int S7MaxConnections = 10;

// Column numbers of the two grids. Columns 0 to 13 are the same in both.
namespace S7Col {
inline constexpr int Number = 0;          // fixed row-number column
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

// Number of columns of a list's grid (19 or 21, column 0 included).
int s7ColumnCount(S7List list);
int s7PositionColumn(S7List list);
int s7StartBitColumn(S7List list);

// The document attribute of each data column, in column order (18 names for
// the read list, 20 for the write list); entry i belongs to column i + 1.
QStringList s7Attributes(S7List list);

// The list element of the document ("S7_Protocol_Read", "S7_Protocol_Write").
QString s7ListElement(S7List list);

// The drop-down items of the list columns.
QStringList s7PlcTypeItems();
QStringList s7DataTypeItems();
QStringList s7DataIdentifierItems();
QStringList s7PlcAreaItems();
QStringList s7BitItems();                       // "0" to "7"
QStringList s7PositionItems(int dataArraySize); // "0" to dataArraySize - 1

// A grid of one list: a header row and S7MaxRows data rows, the column kinds
// and items, the header texts from the table, and every data row in its
// opening state (see resetS7Grid). dataArraySize bounds the Position items.
GridTable makeS7Grid(S7List list, const TextTable &texts,
                     int dataArraySize = S7DataArraySize);

// The opening state of the data rows: column 0 holds the row number,
// Enable "Y", every other cell empty. The header row is kept.
void resetS7Grid(GridTable &grid);

// Writes the header texts of the list into row 0 (used again after a
// language change).
void setS7GridHeaders(GridTable &grid, S7List list, const TextTable &texts);

// The header hints of columns 1 to the last, in column order (18 or 20 texts):
// the hint of header column c is entry c - 1.
QStringList s7HeaderHints(S7List list, const TextTable &texts);
