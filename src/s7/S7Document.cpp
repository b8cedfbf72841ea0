#include "s7/S7Document.h"

#include "app/BrevantError.h"
#include "grid/GridTable.h"
#include "s7/S7Grids.h"

#include <QDir>
#include <QDomDocument>
#include <QDomElement>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QXmlStreamWriter>

namespace {

const QString kRoot = QStringLiteral("S7_Protocol");
const QString kRow = QStringLiteral("row");
const QString kVersionComment = QStringLiteral("SW_VERSION = 1.003");

QString shown(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

// Fills one grid from its list element. Rows are counted first so that a
// list the grid cannot hold is refused before anything is filled.
void readList(const QString &path, const QDomNode &root, S7List list, GridTable &grid)
{
    const QString listName = s7ListElement(list);
    const QDomElement listElement = root.firstChildElement(listName);
    if (listElement.isNull())
        throw BrevantError(QStringLiteral("%1: the element %2 is missing")
                               .arg(shown(path), listName));

    int count = 0;
    for (QDomElement row = listElement.firstChildElement(kRow); !row.isNull();
         row = row.nextSiblingElement(kRow))
        ++count;
    const int capacity = grid.rowCount() - 1;
    if (count > capacity)
        throw BrevantError(
            QStringLiteral("%1: the list %2 holds %3 rows; the editor holds at most %4 rows")
                .arg(shown(path), listName)
                .arg(count)
                .arg(capacity));

    const QStringList attributes = s7Attributes(list);
    int gridRow = 1;
    for (QDomElement row = listElement.firstChildElement(kRow); !row.isNull();
         row = row.nextSiblingElement(kRow), ++gridRow) {
        for (int i = 0; i < attributes.size(); ++i) {
            const QString &name = attributes.at(i);
            const int column = i + 1;
            QString value;
            if (row.hasAttribute(name)) {
                value = row.attribute(name);
            } else if (column == S7Col::Enable) {
                value = QStringLiteral("Y");
            } else if (column == S7Col::Rack || column == S7Col::Slot) {
                value = QStringLiteral("0");
            } else {
                throw BrevantError(
                    QStringLiteral("%1: row %2 of %3 has no attribute %4")
                        .arg(shown(path))
                        .arg(gridRow)
                        .arg(listName, name));
            }
            grid.setCell(column, gridRow, value);
        }
    }
}

// True when every character can stand in an XML 1.0 document.
bool isXmlText(const QString &text, qsizetype *badIndex)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text.at(i).unicode();
        bool ok;
        if (QChar::isHighSurrogate(c)) {
            ok = i + 1 < text.size() && QChar::isLowSurrogate(text.at(i + 1).unicode());
            if (ok)
                ++i;
        } else if (QChar::isLowSurrogate(c)) {
            ok = false;
        } else {
            ok = c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xFFFD);
        }
        if (!ok) {
            *badIndex = i;
            return false;
        }
    }
    return true;
}

void writeList(QXmlStreamWriter &xml, S7List list, const GridTable &grid)
{
    const QString listName = s7ListElement(list);
    const QStringList attributes = s7Attributes(list);
    xml.writeStartElement(listName);
    for (int r = 1; r < grid.rowCount(); ++r) {
        if (s7Trim(grid.cell(S7Col::PlcAddress, r)).isEmpty())
            break;
        xml.writeEmptyElement(kRow);
        for (int i = 0; i < attributes.size(); ++i) {
            const QString value = grid.cell(i + 1, r);
            qsizetype bad = 0;
            if (!isXmlText(value, &bad))
                throw BrevantError(
                    QStringLiteral("%1, row %2, %3: the character U+%4 cannot be saved")
                        .arg(listName)
                        .arg(r)
                        .arg(attributes.at(i))
                        .arg(uint(value.at(bad).unicode()), 4, 16, QLatin1Char('0')));
            xml.writeAttribute(attributes.at(i), value);
        }
    }
    xml.writeEndElement();
}

} // namespace

void readS7ProtocolFile(const QString &path, GridTable &readGrid, GridTable &writeGrid)
{
    Q_ASSERT(readGrid.columnCount() == s7ColumnCount(S7List::Read));
    Q_ASSERT(writeGrid.columnCount() == s7ColumnCount(S7List::Write));

    // Work on copies so that a document that cannot be read leaves the grids
    // exactly as they were.
    GridTable newRead = readGrid;
    GridTable newWrite = writeGrid;
    resetS7Grid(newRead);
    resetS7Grid(newWrite);

    if (QFileInfo::exists(path)) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            throw BrevantError(QStringLiteral("%1: %2").arg(shown(path), file.errorString()));
        const QByteArray bytes = file.readAll();
        file.close();

        QDomDocument doc;
        QString message;
        int line = 0;
        int column = 0;
        if (!doc.setContent(bytes, &message, &line, &column))
            throw BrevantError(QStringLiteral("%1: line %2, column %3: %4")
                                   .arg(shown(path))
                                   .arg(line)
                                   .arg(column)
                                   .arg(message));

        // The root is the document's first node; its name is not checked.
        const QDomNode root = doc.firstChild();
        readList(path, root, S7List::Read, newRead);
        readList(path, root, S7List::Write, newWrite);
    }

    readGrid = newRead;
    writeGrid = newWrite;
}

QByteArray s7ProtocolBytes(const GridTable &readGrid, const GridTable &writeGrid)
{
    // QDomDocument on this Qt keeps attributes in hash order, so the document
    // is written with QXmlStreamWriter in the same form (no declaration, no
    // indentation, UTF-8, a line break after the closing comment) with the
    // attributes in column order.
    QByteArray out;
    QXmlStreamWriter xml(&out);
    xml.setAutoFormatting(false);
    xml.writeStartElement(kRoot);
    writeList(xml, S7List::Read, readGrid);
    writeList(xml, S7List::Write, writeGrid);
    xml.writeEndElement();
    xml.writeComment(kVersionComment);
    if (xml.hasError())
        throw BrevantError(QStringLiteral("%1: the document could not be encoded").arg(kRoot));
    out.append('\n');
    return out;
}

void writeS7ProtocolFile(const QString &path, const GridTable &readGrid,
                         const GridTable &writeGrid)
{
    QByteArray bytes;
    try {
        bytes = s7ProtocolBytes(readGrid, writeGrid);
    } catch (const BrevantError &e) {
        throw BrevantError(QStringLiteral("%1: %2").arg(shown(path), e.text()));
    }
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)
        || file.write(bytes) != bytes.size()
        || !file.commit())
        throw BrevantError(QStringLiteral("%1: %2").arg(shown(path), file.errorString()));
}
