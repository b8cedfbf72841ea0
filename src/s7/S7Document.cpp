#include "s7/S7Document.h"

#include "base/BrevantError.h"
#include "base/DocumentFiles.h"
#include "base/UComon.h"
#include "grid/GridTable.h"
#include "s7/S7Grids.h"

#include <QDomDocument>
#include <QDomElement>
#include <QFileInfo>
#include <QXmlStreamWriter>

namespace {

const QString kRoot = QStringLiteral("S7_Protocol");
const QString kRow = QStringLiteral("row");
const QString kVersionComment = QStringLiteral("SW_VERSION = 1.003");

// Fills one grid from its list element. Rows are counted first so that a
// list the grid cannot hold is refused before anything is filled.
void readList(const QString &path, const QDomNode &root, S7List list, GridTable &grid)
{
    const QString listName = s7ListElement(list);
    const QDomElement listElement = root.firstChildElement(listName);
    if (listElement.isNull())
        throw BrevantError(QStringLiteral("%1: the element %2 is missing")
                               .arg(displayPath(path), listName));

    int count = 0;
    for (QDomElement row = listElement.firstChildElement(kRow); !row.isNull();
         row = row.nextSiblingElement(kRow))
        ++count;
    const int capacity = grid.rowCount() - 1;
    if (count > capacity)
        throw BrevantError(
            QStringLiteral("%1: the list %2 holds %3 rows; the editor holds at most %4 rows")
                .arg(displayPath(path), listName)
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
                        .arg(displayPath(path))
                        .arg(gridRow)
                        .arg(listName, name));
            }
            grid.setCell(gridRow, column, value);
        }
    }
}

// path only names the file in the error for a cell that XML cannot hold.
void writeList(QXmlStreamWriter &xml, S7List list, const GridTable &grid, const QString &path)
{
    const QString listName = s7ListElement(list);
    const QStringList attributes = s7Attributes(list);
    xml.writeStartElement(listName);
    for (int r = 1; r < grid.rowCount(); ++r) {
        if (trimBlank(grid.cell(r, S7Col::PlcAddress)).isEmpty())
            break;
        xml.writeEmptyElement(kRow);
        for (int i = 0; i < attributes.size(); ++i) {
            const QString value = grid.cell(r, i + 1);
            requireXmlText(path, listCellPlace(listName, r, attributes.at(i)), value);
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
        const QDomDocument doc = parseXmlDocument(path, readWholeFile(path));

        // The root is the document's first node; its name is not checked.
        const QDomNode root = doc.firstChild();
        readList(path, root, S7List::Read, newRead);
        readList(path, root, S7List::Write, newWrite);
    }

    readGrid = newRead;
    writeGrid = newWrite;
}

namespace {

// The document's bytes; path only names the file in the error for a cell that
// XML cannot hold (empty: no file named).
QByteArray documentBytes(const GridTable &readGrid, const GridTable &writeGrid,
                         const QString &path)
{
    // QDomDocument on this Qt keeps attributes in hash order, so the document
    // is written with QXmlStreamWriter in the same form (no declaration, no
    // indentation, UTF-8, a line break after the closing comment) with the
    // attributes in column order.
    QByteArray out;
    QXmlStreamWriter xml(&out);
    xml.setAutoFormatting(false);
    xml.writeStartElement(kRoot);
    writeList(xml, S7List::Read, readGrid, path);
    writeList(xml, S7List::Write, writeGrid, path);
    xml.writeEndElement();
    xml.writeComment(kVersionComment);
    if (xml.hasError()) {
        QString text = QStringLiteral("%1: the document could not be encoded").arg(kRoot);
        if (!path.isEmpty())
            text = displayPath(path) + QStringLiteral(": ") + text;
        throw BrevantError(text);
    }
    out.append('\n');
    return out;
}

} // namespace

QByteArray s7ProtocolBytes(const GridTable &readGrid, const GridTable &writeGrid)
{
    return documentBytes(readGrid, writeGrid, QString());
}

void writeS7ProtocolFile(const QString &path, const GridTable &readGrid,
                         const GridTable &writeGrid)
{
    saveFileAtomically(path, documentBytes(readGrid, writeGrid, path));
}
