#pragma once

#include "grid/AccessListSchema.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <vector>

class AccessListRows;
class GridTable;
class TextTable;

// The converter's two internal data arrays and which access-list rows fill
// and use each of their bits.
//
// Input array: S7comm read rows put PLC values into it (writers), SNMP read
// rows expose its bytes to managers (readers). Output array: SNMP write rows
// put the managers' values into it (writers), S7comm write rows send its
// bytes to PLCs (readers).
//
// Layout: bit b of byte p is bit number p * 8 + b of the array. A value
// starts at Position and runs over consecutive bit numbers, so a value that
// starts at bit 5 and holds 8 bits ends at bit 4 of the next byte.
//   S7comm rows, by Data Type: Bit is the one bit Start Bit of byte Position;
//   Byte and Char fill byte Position, Word and Int two bytes, DWord, DInt and
//   Real four bytes, always from bit 0 (Start Bit only places a Bit).
//   SNMP rows, by Type: Int is NumBits bits from bit Start Bit of byte
//   Position; any other type is a string of NumBits whole bytes from Position.
// The map shows what the device will do: its values are the rows the image
// compiler puts into the images (AccessListRows::deviceRecords), placed by
// AccessListRows::span. A row whose Position, size, type or (for a Bit) Start
// Bit cannot be read is left out: the editor's check names it on OK. Where the
// editors and the device would read a list differently, the map says so: a
// row enabled for the checks but not for the device, rows after the end of a
// list, and elements of a list that are not rows.
enum class DataArray { Input, Output };

// One enabled row placed in its array.
struct DataMapValue
{
    AccessList list = AccessList::S7Read;
    int row = 0;            // grid row (the n-th row element of the document is row n)
    QString name;           // S7comm: Mnemonic; SNMP: Description
    DataArray array = DataArray::Input;
    bool writer = false;    // fills the array (else reads it)
    qint64 firstBit = 0;    // bit number of the value's first bit
    qint64 bitCount = 0;    // as the row describes it, even past the end
    int limitBytes = 0;     // the array size the row's list may use
    qint64 endBit() const { return firstBit + bitCount; }
};

struct DataMapWarning
{
    enum class Kind {
        Overlap,      // two writers fill the same bits
        Unfed,        // a reader takes bits that no writer fills
        PastEnd,      // a value runs past the end of its list's array
        PartOf,       // a reader takes only part of one writer's value
        Spans,        // a reader takes parts of several writers' values
    };
    // Warnings about a row rather than a placed value; value is then -1.
    enum class RowKind {
        None,
        CheckOnly,    // enabled for the checks, not sent to the device
        AfterEnd,     // a file's rows after the list's end: compiled, never checked
        Unsaved,      // a grid's rows after the list's end: the save drops them
        Stray,        // an element in a list that is not a row
    };
    Kind kind = Kind::Overlap;
    RowKind rowKind = RowKind::None;
    DataArray array = DataArray::Input;
    int value = -1;        // index in DataMap::values() of the row warned about
    AccessList list = AccessList::S7Read; // the row warned about (also for values)
    int row = 0;           // its row number; Stray: the element's line
    int lastRow = 0;       // AfterEnd, Unsaved: the last row after the end
    QString name;          // its Mnemonic or Description
    QString detail;        // CheckOnly: the Enable text (null: no Enable);
                           // Stray: the element's name
    QList<int> others;     // Overlap: every earlier writer it overlaps; PartOf, Spans:
                           // the writers; in list order
    int firstByte = 0;     // bytes concerned, inside the array
    int lastByte = 0;
};

class DataMap
{
public:
    // What one byte of an array holds, for its picture.
    enum class ByteState {
        Free,     // no row fills or reads it
        Written,  // filled, read by no row
        Both,     // filled and read (a byte read where every read bit is filled is also
                  // written, so there is no read-only state)
        Unfed,    // read where no row fills it
        Conflict, // overlapping writers, or read by a reader whose size mismatches
    };
    struct Summary
    {
        int written = 0; // bytes with a bit that a row fills
        int read = 0;    // bytes with a bit that a row reads
        int free = 0;    // bytes no row fills or reads
    };

    // Both arrays hold this many bytes, the larger of the lists' limits.
    static constexpr int ArrayBytes = S7DataArraySize;
    // How many of a warning's other rows its text names; "and N more" stands
    // for the rest. A row gives one warning of each kind, however many rows
    // it meets.
    static constexpr int NamedOthers = 3;

    DataMap() = default;
    // From the four grids (the editors' tables or documents read into them).
    DataMap(const GridTable &s7Read, const GridTable &s7Write, const GridTable &snmpRead,
            const GridTable &snmpWrite);
    // From the four lists of the access-list model.
    DataMap(const AccessListRows &s7Read, const AccessListRows &s7Write,
            const AccessListRows &snmpRead, const AccessListRows &snmpWrite);

    // Reads S7_Protocol.xml and SNMP_Trap.xml of a configuration folder (a
    // missing document gives empty lists). Throws BrevantError when a
    // document cannot be read, or the editor would refuse to open it.
    static DataMap fromFolder(const QString &folder);

    const QList<DataMapValue> &values() const { return m_values; }
    const QList<DataMapWarning> &warnings() const { return m_warnings; }

    ByteState byteState(DataArray array, int byte) const;
    // Indexes in values() of the rows that fill or read a bit of the byte.
    QList<int> valuesAt(DataArray array, int byte) const;
    Summary summary(DataArray array) const;

    // "S7comm Read row 3 (motorSpeed)": the list's page caption from texts.
    QString describeValue(int value, const TextTable &texts) const;
    static QString describeRow(AccessList list, int row, const QString &name,
                               const TextTable &texts);
    // One line naming the warning's kind, rows (the first NamedOthers of the
    // others, then how many more) and bytes.
    QString describeWarning(const DataMapWarning &warning, const TextTable &texts) const;

private:
    struct Bits
    {
        std::vector<QList<int>> writers; // per bit number
        std::vector<QList<int>> readers;
        std::vector<bool> mismatch;      // per byte: read by a mismatching reader
    };
    void addList(const AccessListRows &rows);
    void addRowWarnings(const AccessListRows &rows);
    void build();
    Bits &bits(DataArray array) { return array == DataArray::Input ? m_input : m_output; }
    const Bits &bits(DataArray array) const
    {
        return array == DataArray::Input ? m_input : m_output;
    }

    QList<DataMapValue> m_values;
    QList<DataMapWarning> m_warnings;
    QList<DataMapWarning> m_rowWarnings; // shown before the value warnings
    Bits m_input;
    Bits m_output;
};
