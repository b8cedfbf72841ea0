#pragma once

#include <QByteArray>
#include <QString>

class GridTable;

// The S7comm access-list document, S7_Protocol.xml: a root S7_Protocol with
// the lists S7_Protocol_Read and S7_Protocol_Write, one attribute-only `row`
// per list row, and the comment "SW_VERSION = 1.003" after the root.
//
// The grids are those of makeAccessGrid (19 columns for the read list, 21 for the
// write list).

// Fills the grids as the editor does when it opens: every data row back to
// its opening state (row number, Enable "Y", the rest empty), then, when the
// file exists, the first `row` element of each list into grid row 1, the
// second into row 2 and so on, every value verbatim; an absent Enable gives
// "Y", an absent Rack or Slot "0".
// A missing file leaves both lists empty.
// Throws BrevantError (the grids are then left as they were) when the file
// cannot be opened, is not well-formed (file, line, column), lacks a list
// element or a required attribute, or holds more rows in a list than the grid
// has data rows.
void readS7ProtocolFile(const QString &path, GridTable &readGrid, GridTable &writeGrid);

// The document's bytes: UTF-8, no declaration, no indentation. Each list holds
// the grid rows from row 1 up to the first row whose PLC Address is blank
// after trimming; every attribute carries its cell's text untrimmed, in
// column order. Throws BrevantError when a cell holds a character that XML
// cannot carry (naming list, row and attribute).
QByteArray s7ProtocolBytes(const GridTable &readGrid, const GridTable &writeGrid);

// Replaces the file with s7ProtocolBytes through QSaveFile; a failed write
// throws BrevantError with the file name and the reason and keeps the old file.
void writeS7ProtocolFile(const QString &path, const GridTable &readGrid,
                         const GridTable &writeGrid);
