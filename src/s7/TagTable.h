#pragma once

#include "grid/AccessListSchema.h"
#include "grid/GridTable.h"
#include "grid/S7Address.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

class TextTable;

// PLC tag tables as engineering tools export them, read into tags that can
// become rows of an S7comm list:
// - STEP 7 symbol tables: .sdf (quoted values separated by commas: symbol,
//   address, type, comment; TIA Portal's own .sdf adds HMI flags before the
//   comment), .asc ("126," then fixed columns: symbol 24, address 12, type 10,
//   comment 80) and .seq (tab separated: address, symbol, comment; no type);
// - TIA Portal's PLC tag table (Name, Path, Data Type, Logical Address,
//   Comment, ...) as .xlsx, or saved as CSV (comma or semicolon); German
//   headers (Datentyp, Logische Adresse, Kommentar) are read too;
// - a data block's members with their offsets (Name, Data Type, Offset, as
//   TIA Portal's block editor copies them into a spreadsheet) saved as CSV;
//   the block number comes from the caller or from "DB<n>" in the file name.
// Addresses are read by parseS7Address (English and German mnemonics, "%",
// blanks). Files are UTF-8 (with or without byte-order mark) or
// Windows-1252.

// The largest tag table read; a tag table of a whole plant is far smaller.
inline constexpr qint64 kMaxTagTableBytes = 4 * 1024 * 1024;
// The most tags one file may hold (a list holds 512 rows).
inline constexpr int kMaxTags = 10000;

struct PlcTag
{
    int line = 0;    // line of the file, or row of the sheet
    QString name;
    QString address; // as the table writes it ("Q 0.0", "%IW64", an offset "4.1")
    QString type;    // as the table writes it; empty when the format has none
    QString comment;
    std::optional<S7Address> s7; // the variable, when the tag can become a row
    QString dataType;            // the row's Data Type, when the tag can become a row
    QString skipped;             // why the tag cannot become a row; empty when it can
    bool importable() const { return skipped.isEmpty(); }
};

enum class TagTableFormat { Sdf, Asc, Seq, TiaTags, DbMembers };

struct TagTable
{
    TagTableFormat format = TagTableFormat::Sdf;
    QList<PlcTag> tags;
};

// Reads a tag table; fileName's extension (.sdf, .asc, .seq, .xlsx; anything
// else is read as CSV) chooses the format. dbNumber is the block of a member
// list; -1 takes it from "DB<n>" in the file name. Throws BrevantError
// "<fileName>: <reason>" (or with a line) for a file that is no tag table.
TagTable readTagTable(const QByteArray &bytes, const QString &fileName, int dbNumber,
                      const TextTable &texts);

// The name of a format as the preview and the command line show it.
QString tagTableFormatName(TagTableFormat format);

// The PLC connection of imported rows. Empty fields are taken from the list's
// first row; what that lacks too takes port 102, rack 0, slot 0 (the address
// and the PLC type have no default).
struct TagConnection
{
    QString address;
    QString port;
    QString type;
    QString rack;
    QString slot;
};
TagConnection completedConnection(const TagConnection &given, const GridTable &grid);

// Appends one row per tag to the list held in grid, after its last row that
// holds anything: Enable "Y", the connection, the six cells of the address
// with the tag's Data Type, Poll Time of the list's first row (1000 when it
// has none), Mnemonic the tag's name; Position and Start Bit stay empty.
// Returns the first new row. Throws BrevantError when the rows do not fit.
int appendTagRows(GridTable &grid, AccessList list, const QList<PlcTag> &tags,
                  const TagConnection &connection, const TextTable &texts);
