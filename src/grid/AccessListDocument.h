#pragma once

#include "grid/AccessListSchema.h"

#include <QDomElement>
#include <QHash>
#include <QList>
#include <QString>

class GridTable;
class QDomNode;
class QXmlStreamWriter;

// Reading and writing one list element of an access-list document
// (S7_Protocol.xml, SNMP_Trap.xml), driven by the list's schema. A list
// element holds one attribute-only `row` element per list row.

// The list element of the schema under root. Throws BrevantError
// "<file>: the element <list> is missing" when there is none, and
// "<file>: the list <list> holds N rows; the editor holds at most M rows" when it
// has more `row` elements than the grid has data rows.
QDomElement accessListElement(const QString &path, const QDomNode &root, AccessList list);

// Fills grid rows 1.. from the list element under root, the k-th `row` into
// grid row k, every value verbatim; an absent attribute takes its column's
// absent value. Throws BrevantError (see accessListElement; also
// "<file>: row R of <list> has no attribute <name>" for a required attribute)
// and then leaves the grid partly filled: callers fill a copy.
void readAccessList(const QString &path, const QDomNode &root, AccessList list, GridTable &grid);

// Fills the two grids of one document as an editor does when it opens: every
// data row back to its opening state, then, when the file exists, the lists
// readList and writeList from it (the document's first node is the root,
// its name not checked). Throws BrevantError as readAccessList and when the
// file cannot be read or parsed; the grids are then left as they were.
void readAccessListPair(const QString &path, AccessList readList, AccessList writeList,
                        GridTable &readGrid, GridTable &writeGrid);

// The attributes present on each `row` of the list element, by name, in
// document order. Throws as accessListElement does.
using AccessRow = QHash<QString, QString>;
QList<AccessRow> accessListRows(const QString &path, const QDomNode &root, AccessList list);

// Writes the list element: the grid rows from row 1 up to the first row whose
// key cell is blank after trimming; every attribute carries its cell's text
// untrimmed, in column order. Throws BrevantError when a cell holds a
// character that XML cannot hold (naming list, row and attribute); path only
// names the file in that error.
void writeAccessList(QXmlStreamWriter &xml, AccessList list, const GridTable &grid,
                     const QString &path);
