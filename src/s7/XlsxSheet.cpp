// The reader of .xlsx workbooks: the module libbrevant_xlsx.so, which alone
// links QuaZip (and through it Qt Core5Compat); XlsxModule.cpp loads it.
#include "s7/XlsxSheet.h"

#include <quazip.h>
#include <quazipfile.h>

#include <QBuffer>
#include <QHash>
#include <QXmlStreamReader>

namespace {

// These caps bound memory for any input: cells from column 65 on are dropped, and a sheet over
// 20000 non-empty rows is refused.
constexpr int kMaxColumns = 64;
constexpr int kMaxRows = 20000;

QByteArray readEntry(QuaZip &zip, const QString &name, qint64 maxBytes, bool required)
{
    if (!zip.setCurrentFile(name)) {
        if (required)
            throw XlsxError{QStringLiteral("it holds no %1").arg(name)};
        return QByteArray();
    }
    QuaZipFile file(&zip);
    if (!file.open(QIODevice::ReadOnly))
        throw XlsxError{QStringLiteral("%1 cannot be unpacked").arg(name)};
    QByteArray out;
    // The entry is read in chunks and checked against maxBytes before each append, so the limit
    // holds whatever uncompressed size the zip header claims.
    char chunk[16384];
    for (;;) {
        const qint64 n = file.read(chunk, sizeof chunk);
        if (n < 0)
            throw XlsxError{QStringLiteral("%1 cannot be unpacked").arg(name)};
        if (n == 0)
            break;
        if (out.size() + n > maxBytes)
            throw XlsxError{QStringLiteral("%1 unpacks to more than %2 bytes")
                                .arg(name)
                                .arg(maxBytes)};
        out.append(chunk, n);
    }
    file.close();
    // Errors that QuaZip only reports once the entry is closed are caught here, so the bytes are
    // not returned as good.
    if (file.getZipError() != UNZ_OK)
        throw XlsxError{QStringLiteral("%1 is damaged").arg(name)};
    return out;
}

void requireWellFormed(const QXmlStreamReader &xml, const QString &name)
{
    if (xml.hasError())
        throw XlsxError{QStringLiteral("%1: %2").arg(name, xml.errorString())};
}

// The text of every <t> inside the current element (rich text runs joined;
// phonetic runs left out), up to its end.
QString textInside(QXmlStreamReader &xml)
{
    QString text;
    // Depth counts open elements below the current one, so the loop stops at the matching end tag
    // of the element it started in.
    int depth = 1;
    bool phonetic = false;
    while (depth > 0 && !xml.atEnd()) {
        const QXmlStreamReader::TokenType token = xml.readNext();
        if (token == QXmlStreamReader::StartElement) {
            if (xml.name() == u"t" && !phonetic) {
                // Reads up to the end of <t>.
                text += xml.readElementText(QXmlStreamReader::IncludeChildElements);
                continue;
            }
            ++depth;
            // Text inside <rPh> is skipped until its end tag clears the flag, so phonetic guides
            // do not merge into the cell text.
            if (xml.name() == u"rPh")
                phonetic = true;
        } else if (token == QXmlStreamReader::EndElement) {
            --depth;
            if (xml.name() == u"rPh")
                phonetic = false;
        }
    }
    return text;
}

QStringList sharedStrings(const QByteArray &bytes)
{
    QStringList strings;
    // A workbook of numbers alone has no shared strings.
    if (bytes.isEmpty())
        return strings;
    QXmlStreamReader xml(bytes);
    while (!xml.atEnd()) {
        if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == u"si") {
            strings.append(textInside(xml));
            // The number of strings is capped at the largest cell count a sheet can hold here
            // (20000 × 64).
            if (strings.size() > kMaxRows * kMaxColumns)
                throw XlsxError{QStringLiteral("too many texts")};
        }
    }
    requireWellFormed(xml, QStringLiteral("xl/sharedStrings.xml"));
    return strings;
}

// The entry of the tag sheet: workbook.xml names the sheets and their
// relationship ids, workbook.xml.rels the entries.
QString sheetEntry(QuaZip &zip, qint64 maxBytes)
{
    QString id;
    {
        QXmlStreamReader xml(readEntry(zip, QStringLiteral("xl/workbook.xml"), maxBytes, true));
        while (!xml.atEnd()) {
            if (xml.readNext() != QXmlStreamReader::StartElement || xml.name() != u"sheet")
                continue;
            QString rid;
            // The relationship id is matched by local name, so any namespace prefix on it is
            // ignored.
            for (const QXmlStreamAttribute &a : xml.attributes()) {
                if (a.name() == u"id")
                    rid = a.value().toString();
            }
            const bool tags = xml.attributes().value(QLatin1String("name")) == u"PLC Tags";
            // The first sheet's id is kept unless a sheet named "PLC Tags" appears. For example,
            // with "Data" as rId1 and "PLC Tags" as rId3, id ends as rId3.
            if (id.isEmpty() || tags)
                id = rid;
            if (tags)
                break;
        }
        requireWellFormed(xml, QStringLiteral("xl/workbook.xml"));
    }
    if (id.isEmpty())
        throw XlsxError{QStringLiteral("it holds no sheet")};
    QXmlStreamReader xml(
        readEntry(zip, QStringLiteral("xl/_rels/workbook.xml.rels"), maxBytes, true));
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement || xml.name() != u"Relationship")
            continue;
        if (xml.attributes().value(QLatin1String("Id")) != id)
            continue;
        QString target = xml.attributes().value(QLatin1String("Target")).toString();
        // A target starting with a slash is already rooted at the package and loses only the
        // slash; any other target is taken relative to xl/, so "worksheets/sheet1.xml" becomes
        // "xl/worksheets/sheet1.xml".
        if (target.startsWith(u'/'))
            return target.mid(1);
        return QStringLiteral("xl/") + target;
    }
    requireWellFormed(xml, QStringLiteral("xl/_rels/workbook.xml.rels"));
    throw XlsxError{QStringLiteral("the sheet %1 is not in the workbook").arg(id)};
}

// The column (from 0) of a cell reference such as "C7"; -1 for none.
int columnOf(QStringView reference)
{
    int column = 0;
    qsizetype i = 0;
    // At most three leading capital letters are read as base-26 digits. "C7" gives 3, returned as
    // column 2; "AB12" gives 1×26+2=28, returned as 27.
    for (; i < reference.size() && reference.at(i).isUpper() && i < 3; ++i)
        column = column * 26 + (reference.at(i).unicode() - u'A' + 1);
    return i == 0 ? -1 : column - 1;
}

QList<std::pair<int, QStringList>> readSheet(const QByteArray &bytes, qint64 maxEntryBytes)
{
    // The bytes are copied because QBuffer needs a non-const array to wrap.
    QByteArray data = bytes;
    QBuffer buffer(&data);
    QuaZip zip(&buffer);
    if (!zip.open(QuaZip::mdUnzip))
        throw XlsxError{QStringLiteral("it is not a workbook (no zip file)")};
    const QString sheet = sheetEntry(zip, maxEntryBytes);
    const QStringList strings = sharedStrings(
        readEntry(zip, QStringLiteral("xl/sharedStrings.xml"), maxEntryBytes, false));

    QList<std::pair<int, QStringList>> rows;
    QXmlStreamReader xml(readEntry(zip, sheet, maxEntryBytes, true));
    int rowNumber = 0;
    QStringList cells;
    while (!xml.atEnd()) {
        const QXmlStreamReader::TokenType token = xml.readNext();
        if (token == QXmlStreamReader::StartElement && xml.name() == u"row") {
            const int r = xml.attributes().value(QLatin1String("r")).toInt();
            // A row without a usable r attribute is numbered one past the previous row.
            rowNumber = r > 0 ? r : rowNumber + 1;
            cells.clear();
        } else if (token == QXmlStreamReader::EndElement && xml.name() == u"row") {
            // Rows with no cells are dropped, and the row cap is checked after each append, so the
            // 20001st kept row throws.
            if (!cells.isEmpty())
                rows.append({rowNumber, cells});
            if (rows.size() > kMaxRows)
                throw XlsxError{QStringLiteral("more than %1 rows").arg(kMaxRows)};
        } else if (token == QXmlStreamReader::StartElement && xml.name() == u"c") {
            const QXmlStreamAttributes a = xml.attributes();
            int column = columnOf(a.value(QLatin1String("r")));
            // A cell without a column reference goes into the next free position of its row.
            if (column < 0)
                column = int(cells.size());
            const QString type = a.value(QLatin1String("t")).toString();
            QString value;
            QString inlineText;
            int depth = 1;
            // The cell's children are walked to its end tag; <v> and <is> are read whole, and any
            // other element only changes depth.
            while (depth > 0 && !xml.atEnd()) {
                const QXmlStreamReader::TokenType t = xml.readNext();
                if (t == QXmlStreamReader::StartElement) {
                    if (xml.name() == u"v") {
                        value = xml.readElementText();
                    } else if (xml.name() == u"is") {
                        inlineText = textInside(xml);
                    } else {
                        ++depth;
                    }
                } else if (t == QXmlStreamReader::EndElement) {
                    --depth;
                }
            }
            QString text = value;
            if (type == u"s") {
                // A shared-string index outside the table gives an empty cell rather than an
                // error.
                const int index = value.toInt();
                text = index >= 0 && index < strings.size() ? strings.at(index) : QString();
            } else if (type == u"inlineStr") {
                text = inlineText;
            }
            if (column < kMaxColumns) {
                // Missing cells before this column are filled with empty texts, so each cell's
                // list index equals its column.
                while (cells.size() <= column)
                    cells.append(QString());
                cells[column] = text;
            }
        }
    }
    requireWellFormed(xml, sheet);
    return rows;
}

} // namespace

// Only XlsxError is caught and returned as the reason; the caller turns a false result back into a
// thrown XlsxError.
extern "C" Q_DECL_EXPORT bool brevant_xlsx_read(const QByteArray *bytes, qint64 maxEntryBytes,
                                                QList<std::pair<int, QStringList>> *rows,
                                                QString *reason)
{
    try {
        *rows = readSheet(*bytes, maxEntryBytes);
        return true;
    } catch (const XlsxError &e) {
        *reason = e.reason;
        return false;
    }
}
