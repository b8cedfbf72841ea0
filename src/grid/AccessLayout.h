#pragma once

#include "grid/AccessListSchema.h"

#include <QList>
#include <QString>
#include <QStringList>

class AccessListRows;
class GridTable;
class TextTable;

// Assigning places in the converter's data arrays: rows without a Position
// (or rows the user chose) get the first free place of their array, packed
// by size, never over a bit another row uses.
//
// Arrays: S7comm Read and SNMP Read rows share the input array, S7comm Write
// and SNMP Write rows the output array; every row of both lists of an array
// keeps its place and its bits are taken, disabled rows included (they come
// back when enabled). A row whose place cannot be read in full takes the
// bytes it names as far as they can be read.
//
// Packing, by the value's size in bits:
//   under 8 bits (an S7comm Bit, a short SNMP Int): the first free run of
//   bits inside one byte, so bits of one byte sit together;
//   8 bits and more: whole free bytes from bit 0, the first free byte for a
//   one-byte value, the first free even byte for anything larger;
//   always inside the list's array (1500 bytes S7comm, 1440 bytes SNMP).
// Rows are placed in list order, each at the lowest place that fits.

// One list to lay out: the grid is changed in place; rows are the grid rows
// to place, in order (see rowsWithoutPosition).
struct LayoutList
{
    AccessList list = AccessList::S7Read;
    GridTable *grid = nullptr;
    QList<int> rows;
};

// A row that got a new place (its Position or Start Bit changed).
struct LayoutChange
{
    AccessList list = AccessList::S7Read;
    int row = 0;
    QString name; // Mnemonic (S7comm) or Description (SNMP)
    QString oldPosition, oldBit;
    QString newPosition, newBit;
};

// A row that was to be placed and could not be.
struct LayoutSkip
{
    enum class Reason {
        NoSize, // its Data Type (S7comm) or Type and Num Bits/Bytes (SNMP) give no size
        NoRoom, // no free place of its size is left in its array
    };
    AccessList list = AccessList::S7Read;
    int row = 0;
    QString name;
    Reason reason = Reason::NoSize;
};

struct LayoutResult
{
    QList<LayoutChange> changes;
    QList<LayoutSkip> skipped;
    bool isEmpty() const { return changes.isEmpty() && skipped.isEmpty(); }
};

// The rows of a grid that the automatic layout places: the enabled rows
// (isEnabledForChecks) before the list's end whose Position is blank.
QList<int> rowsWithoutPosition(const GridTable &grid, AccessList list);

// Places the rows of each list, in the order given. fixed are lists of
// another document that share the arrays (the SNMP lists while the S7comm
// lists are laid out, and the other way round); their rows only take bits.
// The rows of each grid that are not being placed take bits as well.
LayoutResult assignPositions(const QList<LayoutList> &lists,
                             const QList<const AccessListRows *> &fixed);

// What the layout did, one line per row ("S7comm Read row 3 (temp1):
// Position 12, Start Bit 0"), skipped rows with their reason after the
// changes; at most maxLines lines, then one saying how many more.
QStringList describeLayout(const LayoutResult &result, const TextTable &texts,
                           int maxLines = 1000);
