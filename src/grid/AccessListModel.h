#pragma once

#include "grid/AccessListSchema.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

class GridTable;
class TextTable;

// The access-list model: the one place where S7_Protocol.xml and
// SNMP_Trap.xml are read and written, and where every consumer (editors,
// checks, image compiler, MIB writer, data map, CSV, command line) asks what a
// row means. A document holds two lists; a list holds one attribute-only
// `row` element per row. The model keeps each row as the file holds it, the
// attributes it lacks included, so that every consumer reads the same rows.

// The two documents that hold access lists.
enum class AccessDocumentKind { S7Protocol, SnmpTrap };

// The fixed form of a document: its root, the comment written after the
// root, whether a line break ends the file, and its two lists.
struct AccessDocumentForm
{
    const char *root;
    const char *versionComment;
    bool finalLineBreak;
    AccessList readList;
    AccessList writeList;
};
const AccessDocumentForm &accessDocumentForm(AccessDocumentKind kind);
AccessDocumentKind documentOf(AccessList list);

// ---------------------------------------------------------------------------
// Rules of a row. Each rule lives here once.

// Whether a row is enabled. Two rules, side by side on purpose: the editors'
// checks (and the opening of a document, where an absent Enable reads as "Y")
// take an S7comm row whose Enable, blanks removed, is exactly "Y", while the
// device image takes only an S7comm row whose Enable attribute is exactly
// "Y", blanks and an absent attribute included. The SNMP lists use one rule
// for both: Enable in upper case is "Y". A row enabled for the checks but not
// for the device is reported by the data map.
bool isEnabledForChecks(AccessList list, const QString &enableCell);
bool isEnabledForDevice(AccessList list, const std::optional<QString> &enableAttribute);

// The end of a list: its first row whose key cell (S7comm: PLC Address; SNMP:
// Community Name) is blank after trimming. The editors check and save a list
// only up to there. The image compiler takes every enabled row element of a
// file, also after the end (a row element lacking its key attribute compiles
// with the defaults); the editors' checks refuse a list with rows after its
// end, and the data map reports them, so that no such row reaches the device
// unchecked or is lost without a word.
bool isKeyBlank(const QString &keyCell);
// The grid row where the list ends (rowCount() when every row is filled).
int accessListEnd(const GridTable &grid, AccessList list);
// The last grid row from `from` on that holds anything beside its Enable
// cell; 0 when there is none.
int lastRowWithContent(const GridTable &grid, AccessList list, int from);

// The editors' first check of a list: a row without a key followed by rows
// that hold something would make the save drop those rows. The fault names
// the empty row and the rows after it, on the empty row's key cell.
std::optional<AccessFault> unsavedRowsFault(const GridTable &grid, AccessList list,
                                            const TextTable &texts);

// Where a row's value lies in the converter's data array (Input for S7comm
// read and SNMP read rows, Output for the write lists), in bits: bit b of
// byte p is bit 8p + b.
//   S7comm rows, by Data Type: Bit is the one bit Start Bit of byte Position;
//   the other types fill whole bytes from Position (Start Bit is ignored).
//   SNMP rows, by Type: Int is NumBits bits from bit Start Bit of byte
//   Position; any other type is a string of NumBits whole bytes.
// Position and NumBits are read as decimal numbers; nullopt when the row's
// Position, size, type or (for a bit-placed value) Start Bit cannot be read.
struct AccessSpan
{
    qint64 firstBit = 0;
    qint64 bitCount = 0;
};

// ---------------------------------------------------------------------------
// Rows as the file holds them.

// One `row` element. Cells are addressed by the grid column of the list's
// schema (1 to columnCount - 1).
class AccessRecord
{
public:
    AccessRecord() = default;
    explicit AccessRecord(int columnCount);

    // The text the editor shows: the attribute, or the column's value for an
    // absent attribute ("Y" for Enable, ...; empty for a required one).
    QString cell(int column) const { return m_cells.at(column); }
    // The attribute as the file holds it; nullopt when it is absent.
    std::optional<QString> attribute(int column) const;
    bool has(int column) const { return !(m_absent & (1u << column)); }
    void set(int column, const QString &text, bool present = true);

    int line = 0; // line of the element in its file; 0 for a row from a grid

private:
    QStringList m_cells;
    quint32 m_absent = 0;
};

// An element inside a list that is not a `row`: no consumer uses it.
struct AccessStray
{
    QString element;
    int line = 0;
};

// One list of a document (or of an editor's grid).
class AccessListRows
{
public:
    explicit AccessListRows(AccessList list = AccessList::S7Read)
        : m_list(list)
    {}

    // From an editor's grid: the rows its save writes (up to the end), every
    // attribute present. Rows after the end that hold anything beside their
    // Enable cell are counted in lostRows().
    static AccessListRows fromGrid(const GridTable &grid, AccessList list);

    AccessList list() const { return m_list; }
    const AccessListSchema &schema() const { return accessSchema(m_list); }
    const QList<AccessRecord> &records() const { return m_records; }
    const AccessRecord &record(int i) const { return m_records.at(i); }
    const QList<AccessStray> &strays() const { return m_strays; }
    bool found() const { return m_found; } // the document has this list

    // Index of the first record without a key (records().size() when every
    // record has one): the editors check and save the records before it.
    int end() const;
    // From a grid: the last grid row after the end that holds anything (0:
    // none), which the save would drop.
    int lostRows() const { return m_lastLostRow; }
    bool enabledForChecks(int i) const;
    bool enabledForDevice(int i) const;
    // The records the device gets, in the order of the image's entries: every
    // record enabled for the device.
    QList<int> deviceRecords() const;
    // The data-array span of record i (see AccessSpan); nullopt when it
    // cannot be placed.
    std::optional<AccessSpan> span(int i) const;
    // The text that names a record to the user: Mnemonic (S7comm) or
    // Description (SNMP).
    QString name(int i) const;

    void append(const AccessRecord &record) { m_records.append(record); }
    void addStray(const AccessStray &stray) { m_strays.append(stray); }
    void setFound(bool found) { m_found = found; }

private:
    AccessList m_list;
    QList<AccessRecord> m_records;
    QList<AccessStray> m_strays;
    bool m_found = true;
    int m_lastLostRow = 0;
};

// Both lists of one document as read from its file.
struct AccessDocument
{
    AccessDocumentKind kind = AccessDocumentKind::S7Protocol;
    QString path;
    bool exists = false; // false: no file, both lists empty
    AccessListRows read;
    AccessListRows write;
    const AccessListRows &rows(AccessList list) const;
};

// Reads a document. A missing file gives empty lists (exists false). The
// document's first node is the root, its name not checked; each list element
// is found by name below it; every `row` child becomes a record with the
// attributes it holds, any other child element a stray. Throws BrevantError
// when the file cannot be read or is not well-formed (file, line, column).
// Absent lists and attributes are recorded, not refused: each consumer
// decides (see requireEditable, and the image compiler).
AccessDocument readAccessDocument(const QString &path, AccessDocumentKind kind);

// What the editors refuse to open, in the order they meet it, list by list:
// "<file>: the element <list> is missing", "<file>: the list <list> holds N
// rows; the editor holds at most M rows", "<file>, line L: the list <list>
// holds an element <name> that is not a row" (saving would drop it; the
// compiler refuses it too), "<file>: row R of <list> has no attribute <name>".
// Throws the first as BrevantError. The data map, which reports elements that
// are not rows as warnings, passes Strays::Allowed.
enum class Strays { Refused, Allowed };
void requireEditable(const AccessDocument &doc, Strays strays = Strays::Refused);

// ---------------------------------------------------------------------------
// Editors' grids.

// Fills the two grids as an editor does when it opens: every data row back
// to its opening state, then, when the file exists, the k-th record of each
// list into grid row k, every value verbatim and an absent attribute as its
// column's absent value. Throws as readAccessDocument and requireEditable; the
// grids are then left as they were.
void readAccessGrids(const QString &path, AccessDocumentKind kind, GridTable &readGrid,
                     GridTable &writeGrid);

// The document for two grids: the root, both list elements holding the grid
// rows from row 1 up to the list's end, every attribute set to its cell's
// text untrimmed in column order, then the version comment. UTF-8, no XML
// declaration, no indentation. Throws BrevantError when a cell holds a
// character that XML cannot hold (naming list, row and attribute), and when
// the document would be larger than its readers take (requireReadableSize,
// naming the row and attribute of the largest value); path only names the
// file in those errors (empty: no file named).
QByteArray accessDocumentBytes(AccessDocumentKind kind, const GridTable &readGrid,
                               const GridTable &writeGrid, const QString &path = QString());

// Replaces the file with accessDocumentBytes; a failed write throws
// BrevantError with the file name and reason and keeps the earlier file.
void writeAccessDocument(const QString &path, AccessDocumentKind kind, const GridTable &readGrid,
                         const GridTable &writeGrid);
