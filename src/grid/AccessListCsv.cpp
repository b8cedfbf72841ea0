#include "grid/AccessListCsv.h"

#include "base/BrevantError.h"
#include "base/DocumentFiles.h"
#include "base/UComon.h"
#include "base/Windows1252.h"
#include "grid/AccessListModel.h"
#include "grid/S7Address.h"
#include "lang/TextTable.h"

#include <QHash>
#include <QList>
#include <QStringDecoder>

#include <algorithm>

namespace {

const QByteArray kBom("\xEF\xBB\xBF");

bool needsQuotes(const QString &value)
{
    if (value.isEmpty())
        return false;
    for (const QChar c : value) {
        if (c == u',' || c == u';' || c == u'"' || c == u'\r' || c == u'\n')
            return true;
    }
    return value.front().isSpace() || value.back().isSpace();
}

// What a spreadsheet takes for a formula (OWASP's list for CSV files): a
// value starting with "=", "+", "-", "@", a tab or a carriage return.
bool startsLikeFormula(QStringView value)
{
    if (value.isEmpty())
        return false;
    const QChar c = value.front();
    return c == u'=' || c == u'+' || c == u'-' || c == u'@' || c == u'\t' || c == u'\r';
}

// Whether the value, its leading apostrophes aside, starts like a formula:
// export writes one more apostrophe before such a value, and import takes
// exactly one away again, so that every value comes back as it was (an
// apostrophe the value starts with included).
bool formulaAfterApostrophes(QStringView value)
{
    qsizetype i = 0;
    while (i < value.size() && value.at(i) == u'\'')
        ++i;
    return startsLikeFormula(value.mid(i));
}

QString csvField(const QString &cell)
{
    const QString value = formulaAfterApostrophes(cell) ? u'\'' + cell : cell;
    if (!needsQuotes(value))
        return value;
    QString quoted = value;
    quoted.replace(QLatin1String("\""), QLatin1String("\"\""));
    return u'"' + quoted + u'"';
}

// One record of the file and the line it starts on (from 1).
struct Record
{
    int line = 0;
    QStringList fields;
};

class CsvError
{
public:
    int line;
    QString reason;
};

} // namespace

// The separator of the file: the one of "," and ";" that the header record
// holds more often outside quotes (a comma when neither appears).
QChar csvSeparator(const QString &text)
{
    int commas = 0;
    int semicolons = 0;
    bool quoted = false;
    for (const QChar c : text) {
        if (c == u'"')
            quoted = !quoted;
        else if (!quoted && (c == u'\r' || c == u'\n'))
            break;
        else if (!quoted && c == u',')
            ++commas;
        else if (!quoted && c == u';')
            ++semicolons;
    }
    return semicolons > commas ? QChar(u';') : QChar(u',');
}

namespace {

// Splits the text into records (RFC 4180, with CR LF, LF or CR ending a
// record). A line that is wholly empty is no record.
QList<Record> parseRecords(const QString &text, QChar sep, const TextTable &texts)
{
    QList<Record> records;
    Record record;
    QString field;
    int line = 1;
    record.line = 1;
    qsizetype i = 0;
    const qsizetype n = text.size();
    bool fieldStarted = false; // something of the current record has been read
    bool atFieldStart = true;  // nothing of the current field has been read

    const auto endField = [&] {
        record.fields.append(field);
        field.clear();
    };
    const auto endRecord = [&] {
        if (fieldStarted || !record.fields.isEmpty()) {
            endField();
            records.append(record);
        }
        record = Record();
        field.clear();
        fieldStarted = false;
        atFieldStart = true;
    };
    while (i < n) {
        const QChar c = text.at(i);
        if (c == u'"' && atFieldStart) {
            // A quoted value: up to the quote not followed by another.
            const int startLine = line;
            ++i;
            bool closed = false;
            while (i < n) {
                const QChar q = text.at(i);
                if (q == u'"') {
                    if (i + 1 < n && text.at(i + 1) == u'"') {
                        field += u'"';
                        i += 2;
                        continue;
                    }
                    ++i;
                    closed = true;
                    break;
                }
                if (q == u'\n' || (q == u'\r' && !(i + 1 < n && text.at(i + 1) == u'\n')))
                    ++line;
                field += q;
                ++i;
            }
            if (!closed)
                throw CsvError{startLine, texts.named("csv.error.quote")};
            if (i < n && text.at(i) != sep && text.at(i) != u'\r' && text.at(i) != u'\n')
                throw CsvError{line, texts.named("csv.error.afterquote")};
            fieldStarted = true;
            atFieldStart = false;
            continue;
        }
        if (c == sep) {
            endField();
            fieldStarted = true;
            atFieldStart = true;
            ++i;
            continue;
        }
        if (c == u'\r' || c == u'\n') {
            endRecord();
            i += (c == u'\r' && i + 1 < n && text.at(i + 1) == u'\n') ? 2 : 1;
            ++line;
            record.line = line;
            continue;
        }
        if (record.fields.isEmpty() && !fieldStarted)
            record.line = line;
        field += c;
        fieldStarted = true;
        atFieldStart = false;
        ++i;
    }
    endRecord();
    return records;
}

// The text of a CSV file: UTF-8 (a byte-order mark skipped), or, when the
// bytes are not UTF-8, Windows-1252 as language files are read (what
// spreadsheets save as "ANSI" or "Western").
QString decodeCsv(const QByteArray &bytes)
{
    const QByteArray body = bytes.startsWith(kBom) ? bytes.mid(kBom.size()) : bytes;
    QStringDecoder decoder(QStringDecoder::Utf8);
    const QString text = decoder.decode(body);
    if (!decoder.hasError())
        return text;
    return Windows1252::decode(body);
}

// A byte-order mark read as text: the mark itself, or its three bytes read
// as Windows-1252 (a UTF-8 file that a spreadsheet opened as 8-bit text and
// saved again). Several of them may stand at the start of a file that went
// through more than one program.
qsizetype markLength(QStringView text)
{
    if (text.startsWith(QChar(0xFEFF)))
        return 1;
    if (text.startsWith(QStringView(u"\u00EF\u00BB\u00BF")))
        return 3;
    return 0;
}

QString withoutMarks(QString text)
{
    while (const qsizetype n = markLength(text))
        text.remove(0, n);
    return text;
}

} // namespace

QString csvText(const QByteArray &bytes)
{
    return withoutMarks(decodeCsv(bytes));
}

namespace {

// The line (from 1) of position pos of text, line breaks counted as the
// records are (CR LF, CR or LF).
int lineOf(const QString &text, qsizetype pos)
{
    int line = 1;
    for (qsizetype i = 0; i < pos; ++i) {
        const QChar c = text.at(i);
        if (c == u'\n' || (c == u'\r' && !(i + 1 < text.size() && text.at(i + 1) == u'\n')))
            ++line;
    }
    return line;
}

// The grid column a header name stands for: the document attribute, or the
// column title the editor shows, in the active language or in English
// (letter case ignored); -1 for none.
int columnNamed(const AccessListSchema &s, const QString &name, const TextTable &texts)
{
    const int c = s.columnOf(name);
    if (c >= 1 || name.isEmpty())
        return c;
    for (int i = 1; i < s.columnCount; ++i) {
        const int header = s.column(i).header;
        if (name.compare(texts.get(header).trimmed(), Qt::CaseInsensitive) == 0
            || name.compare(defaultText(header).trimmed(), Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

// The last grid row the CSV of a list holds: the last row of the list, or
// the last row holding anything beside its Enable cell when rows follow an
// empty key (the editors' OK refuses them; an export must not lose them).
int lastCsvRow(AccessList list, const GridTable &grid)
{
    return qMax(accessListEnd(grid, list) - 1, lastRowWithContent(grid, list, 1));
}

} // namespace

QString oneLineText(const QString &value)
{
    QString out = value;
    out.replace(QLatin1String("\r\n"), QString(QChar(0x21B5)));
    out.replace(QLatin1Char('\r'), QChar(0x21B5));
    out.replace(QLatin1Char('\n'), QChar(0x21B5));
    return out;
}

QList<QStringList> splitDelimitedText(const QString &text, QChar separator)
{
    QList<QStringList> out;
    const TextTable texts;
    try {
        for (const Record &r : parseRecords(text, separator, texts))
            out.append(r.fields);
    } catch (const CsvError &) {
        out.clear();
        for (const QString &line : TextTable::splitLines(text)) {
            if (!line.isEmpty())
                out.append(line.split(separator));
        }
    }
    return out;
}

QByteArray accessListCsv(AccessList list, const GridTable &grid, const QString &path)
{
    const AccessListSchema &s = accessSchema(list);
    QStringList fields;
    QString out;
    out += s.attributes().join(u',') + QLatin1String("\r\n");
    const int last = lastCsvRow(list, grid);
    for (int r = 1; r <= last; ++r) {
        fields.clear();
        for (int c = 1; c < s.columnCount; ++c)
            fields.append(csvField(grid.cell(r, c)));
        out += fields.join(u',') + QLatin1String("\r\n");
    }
    const QByteArray bytes = kBom + out.toUtf8();
    // Import reads the file whole, with the limit of every file the program
    // reads back.
    requireReadableSize(path, bytes.size(), [&] {
        LargestValue largest;
        for (int r = 1; r <= last; ++r)
            for (int c = 1; c < s.columnCount; ++c)
                largest.consider(QStringLiteral("row %1, column %2").arg(r).arg(s.attribute(c)),
                                 grid.cell(r, c));
        return largest;
    });
    return bytes;
}

QString checkBoxValue(const QString &text, bool emptyIsN)
{
    const QString t = text.trimmed().toLower();
    if (t.isEmpty())
        return emptyIsN ? QStringLiteral("N") : QStringLiteral("");
    if (t == u"y" || t == u"1" || t == u"true" || t == u"x")
        return QStringLiteral("Y");
    if (t == u"n" || t == u"0" || t == u"false")
        return QStringLiteral("N");
    return QString();
}

QString acceptedCellValue(const GridTable &grid, int column, const QString &text,
                          bool emptyCheckIsN)
{
    const GridTable::Column &kind = grid.column(column);
    switch (kind.kind) {
    case GridTable::Kind::CheckBox:
        return checkBoxValue(text, emptyCheckIsN);
    case GridTable::Kind::FixedList:
        // An empty cell is what a fresh row holds; anything else must be offered.
        if (text.isEmpty() || kind.items.contains(text))
            return text.isNull() ? QStringLiteral("") : text;
        return QString();
    case GridTable::Kind::Text:
    case GridTable::Kind::EditableList:
        break;
    }
    return text.isNull() ? QStringLiteral("") : text;
}

AccessListCsvImport readAccessListCsv(AccessList list, const QByteArray &bytes,
                                      const GridTable &grid, const QString &fileName,
                                      const TextTable &texts)
{
    const AccessListSchema &s = accessSchema(list);
    const auto refuse = [&](int line, const QString &reason) {
        return BrevantError(
            texts.named("csv.error", {fileName, QString::number(line), reason}));
    };

    const QString text = csvText(bytes);
    // A character no document holds (a NUL of a binary file, a control
    // character) is refused at its line: the list could not be saved.
    if (const qsizetype bad = firstCharXmlCannotHold(text); bad >= 0) {
        throw refuse(lineOf(text, bad),
                     texts.named("csv.error.char",
                                 {QString::number(text.at(bad).unicode(), 16)
                                      .toUpper()
                                      .rightJustified(4, QLatin1Char('0'))}));
    }

    QList<Record> records;
    try {
        records = parseRecords(text, csvSeparator(text), texts);
    } catch (const CsvError &e) {
        throw refuse(e.line, e.reason);
    }
    if (records.isEmpty())
        throw refuse(1, texts.named("csv.error.empty"));

    // Grid column of each file column (-1: ignored).
    Record &header = records.first();
    header.fields.first() = withoutMarks(header.fields.first());
    QList<int> target;
    AccessListCsvImport result;
    QList<bool> present(s.columnCount, false);
    // An S7 list may carry its variables in S7 notation instead of the six
    // cells (S7_Address, the derived column of the editor).
    qsizetype addressField = -1;
    for (const QString &rawName : header.fields) {
        const QString name = rawName.trimmed();
        if (isS7List(list) && isS7AddressColumnName(name, texts)) {
            if (addressField >= 0)
                throw refuse(header.line,
                             texts.named("csv.error.duplicate", {oneLineText(name)}));
            addressField = target.size();
            target.append(-1);
            continue;
        }
        const int c = columnNamed(s, name, texts);
        if (c < 1) {
            if (!name.isEmpty())
                result.unknownColumns.append(oneLineText(name));
            target.append(-1);
            continue;
        }
        if (present[c])
            throw refuse(header.line, texts.named("csv.error.duplicate", {oneLineText(name)}));
        present[c] = true;
        target.append(c);
    }
    if (std::none_of(target.begin(), target.end(), [](int c) { return c > 0; }))
        throw refuse(header.line, texts.named("csv.error.nocolumn"));
    // Every column must be there: a value left out is no value to guess (an
    // Enable column lost to a misread header would enable every row).
    const bool byAddress =
        addressField >= 0
        && std::any_of(std::begin(kS7AddressColumns), std::end(kS7AddressColumns),
                       [&present](int c) { return !present[c]; });
    QStringList missing;
    for (int c = 1; c < s.columnCount; ++c) {
        const bool fromAddress =
            byAddress && std::find(std::begin(kS7AddressColumns), std::end(kS7AddressColumns), c)
                             != std::end(kS7AddressColumns);
        if (!present[c] && !fromAddress)
            missing.append(s.attribute(c));
    }
    if (missing.size() == 1)
        throw refuse(header.line, texts.named("csv.error.missing", {missing.first()}));
    if (!missing.isEmpty())
        throw refuse(header.line,
                     texts.named("csv.error.missingmany", {missing.join(QLatin1String(", "))}));

    result.grid = grid;
    resetAccessRows(result.grid);
    result.lines.append(header.line);
    const int capacity = grid.rowCount() - 1;
    for (qsizetype k = 1; k < records.size(); ++k) {
        const Record &record = records.at(k);
        if (k > capacity)
            throw refuse(record.line, texts.named("csv.error.toomany", {QString::number(capacity)}));
        if (record.fields.size() > header.fields.size()) {
            throw refuse(record.line, texts.named("csv.error.cells",
                                                      {QString::number(record.fields.size()),
                                                       QString::number(header.fields.size())}));
        }
        const int row = int(k);
        for (qsizetype f = 0; f < target.size(); ++f) {
            const int c = target.at(f);
            if (c < 0)
                continue;
            // A record may stop early, as some spreadsheets write it.
            QString value = f < record.fields.size() ? record.fields.at(f) : QString();
            // Every value is taken as the document reader takes it; the
            // checks decide about the enabled rows. Only the apostrophe the
            // export put before a formula-like value goes.
            if (value.startsWith(u'\'') && formulaAfterApostrophes(value))
                value.remove(0, 1);
            result.grid.setCell(row, c, value);
        }
        if (byAddress && addressField < record.fields.size()) {
            const QString address = record.fields.at(addressField);
            if (!address.trimmed().isEmpty()) {
                const S7AddressParse parsed = parseS7Address(address);
                if (!parsed.address)
                    throw refuse(record.line, s7AddressRefusal(address, parsed.fault, texts));
                setS7RowAddress(result.grid, row, *parsed.address);
            }
        }
        result.lines.append(record.line);
        ++result.rows;
    }
    return result;
}
