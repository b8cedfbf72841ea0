#pragma once

#include <QByteArray>
#include <QString>

class GridTable;

// The SNMP access list: the read list (values a manager reads, also sent as
// traps) and the write list (values a manager writes), each kept as one
// GridTable of the access-list dialog (AccessList::SnmpRead, SnmpWrite) and
// stored in SNMP_Trap.xml.

// Renumbers column 0: each enabled row (isEnabledMark) shows its position
// among those rows (1, 2, ...); every other row is empty.
void Index_Row_Build(GridTable &app_SGA);

// Fills both grids from an SNMP_Trap.xml as the dialog does when it opens:
// the opening state, then the first `row` element of each list into grid
// row 1, the second into row 2 and so on (an absent attribute gives "Y" for
// Enable, "N" for the trap flags, "None" for Conversion, empty otherwise;
// values verbatim), then Index_Row_Build.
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
