#include "grid/AccessListCsv.h"

#include "base/BrevantError.h"
#include "base/UComon.h"
#include "grid/AccessListModel.h"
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

QString csvField(const QString &value)
{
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

// The separator of the file: the one of "," and ";" that the header record
// holds more often outside quotes (a comma when neither appears).
QChar separatorOf(const QString &text)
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

QString absentValue(const AccessColumn &column)
{
    return column.absent ? QString::fromLatin1(column.absent) : QString();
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

QByteArray accessListCsv(AccessList list, const GridTable &grid)
{
    const AccessListSchema &s = accessSchema(list);
    QStringList fields;
    QString out;
    out += s.attributes().join(u',') + QLatin1String("\r\n");
    const int end = accessListEnd(grid, list);
    for (int r = 1; r < end; ++r) {
        fields.clear();
        for (int c = 1; c < s.columnCount; ++c)
            fields.append(csvField(grid.cell(r, c)));
        out += fields.join(u',') + QLatin1String("\r\n");
    }
    return kBom + out.toUtf8();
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
            texts.named("csv.error").arg(fileName, QString::number(line), reason));
    };

    QByteArray body = bytes.startsWith(kBom) ? bytes.mid(kBom.size()) : bytes;
    QStringDecoder decoder(QStringDecoder::Utf8);
    const QString text = decoder.decode(body);
    if (decoder.hasError() || text.contains(QChar(0)))
        throw refuse(1, texts.named("csv.error.text"));

    QList<Record> records;
    try {
        records = parseRecords(text, separatorOf(text), texts);
    } catch (const CsvError &e) {
        throw refuse(e.line, e.reason);
    }
    if (records.isEmpty())
        throw refuse(1, texts.named("csv.error.empty"));

    // Grid column of each file column (-1: ignored).
    const Record &header = records.first();
    QList<int> target;
    AccessListCsvImport result;
    QList<bool> present(s.columnCount, false);
    for (const QString &rawName : header.fields) {
        const QString name = rawName.trimmed();
        const int c = s.columnOf(name);
        if (c < 1) {
            if (!name.isEmpty())
                result.unknownColumns.append(name);
            target.append(-1);
            continue;
        }
        if (present[c])
            throw refuse(header.line, texts.named("csv.error.duplicate").arg(name));
        present[c] = true;
        target.append(c);
    }
    if (std::none_of(target.begin(), target.end(), [](int c) { return c > 0; }))
        throw refuse(header.line, texts.named("csv.error.nocolumn"));
    for (int c = 1; c < s.columnCount; ++c) {
        if (!present[c] && !s.column(c).absent)
            throw refuse(header.line, texts.named("csv.error.missing").arg(s.attribute(c)));
    }

    result.grid = grid;
    resetAccessRows(result.grid);
    const int capacity = grid.rowCount() - 1;
    for (qsizetype k = 1; k < records.size(); ++k) {
        const Record &record = records.at(k);
        if (k > capacity)
            throw refuse(record.line, texts.named("csv.error.toomany").arg(capacity));
        if (record.fields.size() > header.fields.size()) {
            throw refuse(record.line, texts.named("csv.error.cells")
                                          .arg(record.fields.size())
                                          .arg(header.fields.size()));
        }
        const int row = int(k);
        for (int c = 1; c < s.columnCount; ++c) {
            if (!present[c])
                result.grid.setCell(row, c, absentValue(s.column(c)));
        }
        for (qsizetype f = 0; f < target.size(); ++f) {
            const int c = target.at(f);
            if (c < 0)
                continue;
            // A record may stop early, as some spreadsheets write it.
            const QString value = f < record.fields.size() ? record.fields.at(f) : QString();
            // "y" and "n" stay as written: the S7comm checks take only "Y" as
            // enabled, so making "y" a "Y" would enable a row the list keeps off.
            const bool yesNo = value.compare(QLatin1String("Y"), Qt::CaseInsensitive) == 0
                               || value.compare(QLatin1String("N"), Qt::CaseInsensitive) == 0;
            const QString accepted = result.grid.isCheckBoxColumn(c) && yesNo
                                         ? value
                                         : acceptedCellValue(result.grid, c, value, false);
            if (accepted.isNull()) {
                throw refuse(record.line,
                             texts.named("csv.error.value").arg(s.attribute(c), value));
            }
            result.grid.setCell(row, c, accepted);
        }
        ++result.rows;
    }
    return result;
}
