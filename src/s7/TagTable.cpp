/*
 * Reads exported PLC tag tables into PlcTag lists and turns the chosen tags into rows of an S7
 * access list. readTagTable checks the size and picks a reader by file extension (xlsx sheet, sdf,
 * asc, seq, or a CSV sheet). Each reader fills name, address, type and comment together with the
 * tag's line or row number. resolve then gives each tag an S7Address and Data Type, or a skip
 * reason text. Member sheets are resolved inside readSheet with their block number and all other
 * formats after the reader returns, so each tag is resolved once. completedConnection fills empty
 * connection fields from the grid's first row, and appendTagRows writes the importable tags after
 * the list's last used row.
 */
#include "s7/TagTable.h"

#include "base/BrevantError.h"
#include "base/DocumentFiles.h"
#include "base/UComon.h"
#include "grid/AccessListCsv.h"
#include "grid/AccessListModel.h"
#include "grid/AccessValues.h"
#include "lang/TextTable.h"
#include "s7/XlsxSheet.h"

#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>

namespace {

// A tag table's data type and the row's Data Type it becomes; the unsigned
// types of the same size read the same bytes.
struct TypeName
{
    const char *table;
    const char *row;
};
// resolve compares the whole upper-cased type against the table column; for example "uint" becomes
// "UINT" and maps to "Word". A type with no entry here is skipped, with a reason from
// skipReasonOfType.
constexpr TypeName kTypes[] = {
    {"BOOL", "Bit"},    {"BYTE", "Byte"},   {"CHAR", "Char"},  {"WORD", "Word"},
    {"INT", "Int"},     {"DWORD", "DWord"}, {"DINT", "DInt"},  {"REAL", "Real"},
    {"USINT", "Byte"},  {"UINT", "Word"},   {"UDINT", "DWord"},
};

// Why a type has no Data Type of the converter: the own text naming it.
const char *skipReasonOfType(const QString &upper)
{
    // The checks run in order, so a prefix test catches a type before later lists see it:
    // "STRING[20]" is reported as a string, and any quoted type or type starting with "UDT" is
    // reported as a struct. The result is a text id, which resolve fills with the type as written.
    static const QStringList strings = {"STRING", "WSTRING", "WCHAR"};
    static const QStringList times = {"TIME",   "S5TIME", "DATE", "TIME_OF_DAY", "TOD",
                                      "DATE_AND_TIME", "DT", "DTL",  "LTIME", "LTOD",
                                      "LDT",    "LTIME_OF_DAY"};
    static const QStringList longs = {"LREAL", "LINT", "ULINT", "LWORD"};
    static const QStringList blocks = {"OB", "FB", "FC", "DB", "SFB", "SFC", "SDB", "UDT", "VAT"};
    static const QStringList timers = {"TIMER", "COUNTER"};
    if (upper.startsWith(QLatin1String("STRING")) || strings.contains(upper))
        return "tags.skip.string";
    if (times.contains(upper))
        return "tags.skip.time";
    if (upper.startsWith(QLatin1String("ARRAY")))
        return "tags.skip.array";
    if (upper == u"STRUCT" || upper.startsWith(u'"') || upper.startsWith(QLatin1String("UDT")))
        return "tags.skip.struct";
    if (longs.contains(upper))
        return "tags.skip.long";
    if (timers.contains(upper))
        return "tags.skip.timer";
    // A block type is the bare name or the name followed by a positive number after trimming: "DB"
    // and "FB 12" match, while "DB0" gives 0 and falls through to the general reason.
    for (const QString &b : blocks) {
        if (upper == b || (upper.startsWith(b) && upper.mid(b.size()).trimmed().toInt() > 0))
            return "tags.skip.block";
    }
    return "tags.skip.type";
}

// Matches addresses that name a whole block, such as "DB 5" or "fb12", in any case. resolve
// refuses these before parseS7Address sees them. The static is built once and shared by all calls.
const QRegularExpression &blockAddress()
{
    static const QRegularExpression re(
        QStringLiteral("^\\s*(OB|FB|FC|DB|SFB|SFC|SDB|UDT|VAT)\\s*\\d+\\s*$"),
        QRegularExpression::CaseInsensitiveOption);
    return re;
}

// Decides what a tag becomes: its variable and Data Type, or why it is
// skipped. The address is an S7 address (symbol and tag tables) unless
// member is set (a data block's member: the address is its offset).
void resolve(PlcTag &tag, const std::optional<int> &memberOfDb, const TextTable &texts)
{
    // An empty type (the .seq format has none) leaves rowType empty, so the size of the address
    // chooses the Data Type further on.
    const QString upperType = asciiUpper(tag.type.trimmed());
    QString rowType;
    if (!upperType.isEmpty()) {
        for (const TypeName &t : kTypes) {
            if (upperType == QLatin1String(t.table))
                rowType = QLatin1String(t.row);
        }
        if (rowType.isEmpty()) {
            // The reason quotes the trimmed type in its original spelling, not the upper-cased
            // one.
            tag.skipped = texts.named(skipReasonOfType(upperType), {tag.type.trimmed()});
            return;
        }
    }
    const QString address = tag.address.trimmed();
    if (memberOfDb) {
        // An offset "byte.bit" as the block editor shows it; none in a block
        // with optimized access.
        static const QRegularExpression offset(QStringLiteral("^(\\d{1,5})\\.([0-7])$"));
        const QRegularExpressionMatch m = offset.match(address);
        if (address.isEmpty() || address == u"-") {
            tag.skipped = texts.named("tags.skip.offset");
            return;
        }
        // Five digits can exceed the largest byte offset, so "70000.0" matches the pattern but is
        // refused here.
        if (!m.hasMatch() || m.captured(1).toInt() > 65535) {
            tag.skipped = texts.named("tags.skip.badoffset", {address});
            return;
        }
        S7Address a;
        a.area = S7Address::Area::DataBlock;
        a.dbNumber = *memberOfDb;
        a.byte = m.captured(1).toInt();
        // Without a type, the member is read as 8 bits, one byte.
        a.bits = rowType.isEmpty() ? 8 : *s7DataTypeBits(rowType);
        a.bit = a.bits == 1 ? m.captured(2).toInt() : 0;
        // Only 1-bit types may start inside a byte. "4.1" as Bool becomes byte 4 bit 1, while
        // "4.1" as Int is refused. "4.0" as Int becomes byte 4.
        if (a.bits != 1 && m.captured(2) != u"0") {
            tag.skipped = texts.named("tags.skip.badoffset", {address});
            return;
        }
        if (rowType.isEmpty())
            rowType = s7DataTypeFor(a.bits, QString());
        tag.s7 = a;
        tag.dataType = rowType;
        return;
    }
    if (address.isEmpty()) {
        tag.skipped = texts.named("tags.skip.noaddress");
        return;
    }
    if (blockAddress().match(address).hasMatch()) {
        tag.skipped = texts.named("tags.skip.block", {address});
        return;
    }
    // The refusal text comes from the parser's fault, so the preview shows the same reason as
    // typing the address into a grid cell.
    const S7AddressParse parsed = parseS7Address(address);
    if (!parsed.address) {
        tag.skipped = s7AddressRefusal(address, parsed.fault, texts);
        return;
    }
    // With no type given, the Data Type follows the address's size.
    if (rowType.isEmpty())
        rowType = s7DataTypeFor(parsed.address->bits, QString());
    // A type whose size differs from the address's is skipped, for example INT given at a byte
    // address such as MB10.
    if (s7DataTypeBits(rowType) != parsed.address->bits) {
        tag.skipped = texts.named("tags.skip.size", {tag.type.trimmed(), address});
        return;
    }
    tag.s7 = parsed.address;
    tag.dataType = rowType;
}

// Builds the file-level error: the file name and reason through the "tags.error" text.
BrevantError fileError(const QString &fileName, const QString &reason, const TextTable &texts)
{
    return BrevantError(texts.named("tags.error", {fileName, reason}));
}

// Builds the same kind of error with the line or row number, through the "csv.error" text.
BrevantError lineError(const QString &fileName, int line, const QString &reason,
                       const TextTable &texts)
{
    return BrevantError(
        texts.named("csv.error", {fileName, QString::number(line), reason}));
}

// An index out of range, including -1 for a column headerColumn did not find, gives an empty
// string, so optional columns need no checks at the call sites.
QString cellAt(const QStringList &fields, int i)
{
    return i >= 0 && i < fields.size() ? fields.at(i).trimmed() : QString();
}

// The lines of text with their numbers (from 1); lines holding only blanks
// are left out.
QList<std::pair<int, QString>> linesOf(const QString &text)
{
    // The number counts blank lines too, so reported numbers match the file: "a\n\nb" gives (1, a)
    // and (3, b).
    QList<std::pair<int, QString>> out;
    int number = 0;
    for (const QString &line : TextTable::splitLines(text)) {
        ++number;
        if (!line.trimmed().isEmpty())
            out.append({number, line});
    }
    return out;
}

void readSdf(const QString &text, TagTable &table)
{
    // Values are quoted, padded inside the quotes, and separated by commas
    // (a semicolon in some locales).
    const QChar sep = csvSeparator(text);
    // Each line is split on its own; only its first record is used, and a line that yields no
    // record is skipped.
    for (const auto &[number, line] : linesOf(text)) {
        const QList<QStringList> records = splitDelimitedText(line, sep);
        if (records.isEmpty())
            continue;
        const QStringList &f = records.first();
        PlcTag tag;
        tag.line = number;
        tag.name = cellAt(f, 0);
        tag.address = cellAt(f, 1);
        tag.type = cellAt(f, 2);
        // TIA Portal's nine values put three HMI flags before the comment.
        tag.comment = f.size() > 6 ? cellAt(f, 6) : cellAt(f, 3);
        table.tags.append(tag);
    }
}

void readAsc(const QString &text, TagTable &table, const QString &fileName,
             const TextTable &texts)
{
    // Every non-blank line must start with "126,"; any other line stops the whole read with its
    // line number.
    for (const auto &[number, line] : linesOf(text)) {
        if (!line.startsWith(QLatin1String("126,")))
            throw lineError(fileName, number, texts.named("tags.error.asc"), texts);
        // After the four-character prefix, the fixed columns are 0–23 name, 24–35 address, 36–45
        // type and 46–125 comment. A short line gives empty fields for the columns it lacks.
        const QString body = line.mid(4);
        PlcTag tag;
        tag.line = number;
        tag.name = body.mid(0, 24).trimmed();
        tag.address = body.mid(24, 12).trimmed();
        tag.type = body.mid(36, 10).trimmed();
        tag.comment = body.mid(46, 80).trimmed();
        table.tags.append(tag);
    }
}

void readSeq(const QString &text, TagTable &table, const QString &fileName,
             const TextTable &texts)
{
    for (const auto &[number, line] : linesOf(text)) {
        QStringList f = line.split(u'\t');
        // Each line starts with a tab.
        while (!f.isEmpty() && f.first().trimmed().isEmpty())
            f.removeFirst();
        if (f.size() < 2)
            throw lineError(fileName, number, texts.named("tags.error.seq"), texts);
        PlcTag tag;
        tag.line = number;
        // This format puts the address before the symbol and has no type, so the address size
        // alone decides the Data Type.
        tag.address = cellAt(f, 0);
        tag.name = cellAt(f, 1);
        tag.comment = cellAt(f, 2);
        table.tags.append(tag);
    }
}

// The column of a header whose title is one of names (letter case and blanks
// around ignored), or -1.
int headerColumn(const QStringList &header, std::initializer_list<const char *> names)
{
    // Columns are scanned from the left, so the leftmost column matching any of the names wins.
    for (qsizetype i = 0; i < header.size(); ++i) {
        const QString h = header.at(i).trimmed();
        for (const char *n : names) {
            if (h.compare(QLatin1String(n), Qt::CaseInsensitive) == 0)
                return int(i);
        }
    }
    return -1;
}

// A sheet with a header row: TIA Portal's tag table, or a data block's
// members with offsets. rows hold the sheet's rows with their numbers.
void readSheet(const QList<std::pair<int, QStringList>> &rows, TagTable &table,
               const QString &fileName, int dbNumber, const TextTable &texts)
{
    // An empty sheet has no header row to read, so it is refused as a whole file.
    if (rows.isEmpty())
        throw fileError(fileName, texts.named("tags.error.empty"), texts);
    const QStringList &header = rows.first().second;
    QStringList cleanHeader = header;
    // A byte-order mark left at the start of the first title would stop "Name" from matching.
    if (!cleanHeader.isEmpty())
        cleanHeader.first().remove(QChar(0xFEFF));
    const int name = headerColumn(cleanHeader, {"Name", "Symbol"});
    const int type = headerColumn(cleanHeader, {"Data Type", "Datentyp", "Data type", "Type"});
    const int address = headerColumn(cleanHeader, {"Logical Address", "Logische Adresse",
                                                   "Address", "Adresse", "Operand"});
    const int offset = headerColumn(cleanHeader, {"Offset"});
    const int comment = headerColumn(cleanHeader, {"Comment", "Kommentar"});
    // A sheet needs a name column and either an address or an offset column. The error points at
    // the header's row number.
    if (name < 0 || (address < 0 && offset < 0))
        throw lineError(fileName, rows.first().first, texts.named("tags.error.header"), texts);
    std::optional<int> db;
    // When there is no address column, the offset column was found, which makes this a list of
    // data block members.
    if (address < 0) {
        table.format = TagTableFormat::DbMembers;
        if (dbNumber < 0) {
            // The block number is taken from the file's base name, for example "Motor_DB12.csv"
            // gives 12.
            static const QRegularExpression inName(QStringLiteral("DB\\s*(\\d{1,5})"),
                                                   QRegularExpression::CaseInsensitiveOption);
            const QRegularExpressionMatch m = inName.match(QFileInfo(fileName).completeBaseName());
            if (m.hasMatch())
                dbNumber = m.captured(1).toInt();
        }
        // A number still at -1, or one above 65535, cannot name a block, so the file is refused
        // before any row is read.
        if (dbNumber < 0 || dbNumber > 65535)
            throw fileError(fileName, texts.named("tags.error.db"), texts);
        db = dbNumber;
    } else {
        table.format = TagTableFormat::TiaTags;
    }
    // Data rows start after the header. Each tag keeps its sheet row number for the preview and
    // for error texts.
    for (qsizetype i = 1; i < rows.size(); ++i) {
        const QStringList &f = rows.at(i).second;
        PlcTag tag;
        tag.line = rows.at(i).first;
        tag.name = cellAt(f, name);
        tag.type = cellAt(f, type);
        tag.address = cellAt(f, address >= 0 ? address : offset);
        tag.comment = cellAt(f, comment);
        // A row with no name, type or address is left out, even when it has a comment.
        if (tag.name.isEmpty() && tag.type.isEmpty() && tag.address.isEmpty())
            continue;
        table.tags.append(tag);
    }
    // Member tags are resolved here because only this function knows the block number;
    // readTagTable skips resolving DbMembers.
    if (db) {
        for (PlcTag &tag : table.tags)
            resolve(tag, db, texts);
    }
}

// Numbers the records from 1 in order, so the header is row 1 for the header error.
QList<std::pair<int, QStringList>> csvRows(const QString &text)
{
    QList<std::pair<int, QStringList>> rows;
    const QChar sep = csvSeparator(text);
    int number = 0;
    for (const QStringList &record : splitDelimitedText(text, sep))
        rows.append({++number, record});
    return rows;
}

} // namespace

QString tagTableFormatName(TagTableFormat format)
{
    switch (format) {
    case TagTableFormat::Sdf: return QStringLiteral("STEP 7 symbol table (.sdf)");
    case TagTableFormat::Asc: return QStringLiteral("STEP 7 symbol table (.asc)");
    case TagTableFormat::Seq: return QStringLiteral("STEP 7 symbol table (.seq)");
    case TagTableFormat::TiaTags: return QStringLiteral("TIA Portal PLC tag table");
    case TagTableFormat::DbMembers: return QStringLiteral("data block members");
    }
    // Reached only for a value outside the enumerators.
    return QString();
}

TagTable readTagTable(const QByteArray &bytes, const QString &fileName, int dbNumber,
                      const TextTable &texts)
{
    // The size is checked before any parsing, so an oversized file costs no decoding.
    if (bytes.size() > kMaxTagTableBytes)
        throw fileError(fileName,
                        texts.named("tags.error.size", {QString::number(kMaxTagTableBytes)}),
                        texts);
    const QString suffix = QFileInfo(fileName).suffix().toLower();
    TagTable table;
    if (suffix == u"xlsx") {
        QList<std::pair<int, QStringList>> rows;
        try {
            // An XlsxError is turned into the file's BrevantError, so callers handle one error
            // type.
            rows = readXlsxFirstSheet(bytes, kMaxTagTableBytes * 4);
        } catch (const XlsxError &e) {
            throw fileError(fileName, texts.named("tags.error.xlsx", {e.reason}), texts);
        }
        readSheet(rows, table, fileName, dbNumber, texts);
    } else {
        const QString text = csvText(bytes);
        // A character that XML cannot hold marks the bytes as binary rather than text, so the file
        // is refused before any reader runs.
        if (firstCharXmlCannotHold(text) >= 0)
            throw fileError(fileName, texts.named("tags.error.binary"), texts);
        if (suffix == u"sdf") {
            table.format = TagTableFormat::Sdf;
            readSdf(text, table);
        } else if (suffix == u"asc") {
            table.format = TagTableFormat::Asc;
            readAsc(text, table, fileName, texts);
        } else if (suffix == u"seq") {
            table.format = TagTableFormat::Seq;
            readSeq(text, table, fileName, texts);
        } else {
            // Any other extension is read as a CSV sheet; readSheet sets the format, TiaTags or
            // DbMembers.
            readSheet(csvRows(text), table, fileName, dbNumber, texts);
        }
    }
    // The count is checked after reading and before resolving, so a huge table is refused without
    // resolving its tags.
    if (table.tags.size() > kMaxTags)
        throw fileError(fileName, texts.named("tags.error.many", {QString::number(kMaxTags)}),
                        texts);
    if (table.format != TagTableFormat::DbMembers) {
        for (PlcTag &tag : table.tags)
            resolve(tag, std::nullopt, texts);
    }
    return table;
}

TagConnection completedConnection(const TagConnection &given, const GridTable &grid)
{
    TagConnection c = given;
    // Only empty fields are filled. Each takes row 1's cell, and when that is blank too, the
    // fallback. Example: an empty port with a blank row 1 port becomes "102". Address and type
    // fall back to empty text.
    const auto fill = [&grid](QString &field, int column, const char *fallback) {
        if (!field.isEmpty())
            return;
        field = grid.rowCount() > 1 ? grid.cell(1, column).trimmed() : QString();
        if (field.isEmpty())
            field = QLatin1String(fallback);
    };
    fill(c.address, S7Col::PlcAddress, "");
    fill(c.port, S7Col::PlcPort, "102");
    fill(c.type, S7Col::PlcType, "");
    fill(c.rack, S7Col::Rack, "0");
    fill(c.slot, S7Col::Slot, "0");
    return c;
}

int appendTagRows(GridTable &grid, AccessList list, const QList<PlcTag> &tags,
                  const TagConnection &connection, const TextTable &texts)
{
    // New rows go after whichever is later, the list's end minus one or the last row with content.
    // Example: an end of 6 and content up to row 7 give max(5, 7) + 1 = 8.
    const int first =
        std::max(accessListEnd(grid, list) - 1, lastRowWithContent(grid, list, 1)) + 1;
    // free can be negative when the rows already reach past the grid; the message clamps it to 0.
    const int free = grid.rowCount() - first;
    const auto count = std::count_if(tags.begin(), tags.end(),
                                     [](const PlcTag &t) { return t.importable(); });
    // All three checks run before any cell is written, so a throw leaves grid unchanged.
    if (count == 0)
        throw BrevantError(texts.named("tags.error.nothing"));
    // A row without PLC address would end the list: it and the rows after it
    // would not be saved.
    if (trimBlank(connection.address).isEmpty())
        throw BrevantError(texts.named("tags.error.noplc"));
    if (count > free)
        throw BrevantError(texts.named(
            "tags.error.full", {QString::number(count), QString::number(std::max(0, free))}));
    // The poll time is copied from row 1 as written; only a blank cell falls back to "1000".
    const QString pollTime = grid.rowCount() > 1 && !grid.cell(1, S7Col::PollTime).trimmed().isEmpty()
                                 ? grid.cell(1, S7Col::PollTime)
                                 : QStringLiteral("1000");
    // The mnemonic is the last column of the list's schema.
    const int mnemonic = accessSchema(list).columnCount - 1;
    int row = first;
    // Skipped tags take no row, so the new rows are consecutive from first.
    for (const PlcTag &tag : tags) {
        if (!tag.importable())
            continue;
        grid.setCell(row, S7Col::Enable, QStringLiteral("Y"));
        grid.setCell(row, S7Col::PlcAddress, connection.address);
        grid.setCell(row, S7Col::PlcPort, connection.port);
        grid.setCell(row, S7Col::PlcType, connection.type);
        grid.setCell(row, S7Col::Rack, connection.rack);
        grid.setCell(row, S7Col::Slot, connection.slot);
        grid.setCell(row, S7Col::DataType, tag.dataType);
        // Importable tags from readTagTable carry s7, because every path of resolve sets either s7
        // or a skip reason.
        setS7RowAddress(grid, row, *tag.s7);
        grid.setCell(row, S7Col::PollTime, pollTime);
        grid.setCell(row, mnemonic, tag.name);
        ++row;
    }
    return first;
}
