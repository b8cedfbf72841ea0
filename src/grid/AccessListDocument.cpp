/*
 * Reads and writes one list element of an access-list document with Qt's DOM and stream writer,
 * guided by the list's schema. accessListElement finds the element and checks its row count;
 * readAccessList and accessListRows read through it. readAccessListPair fills copies of both grids
 * and hands them back only once both lists have been read. writeAccessList emits rows up to the
 * first blank key. Grid row 0 and column 0 are never read or written.
 */
#include "grid/AccessListDocument.h"

#include "base/BrevantError.h"
#include "base/DocumentFiles.h"
#include "base/UComon.h"
#include "grid/GridTable.h"

#include <QDomDocument>
#include <QDomNamedNodeMap>
#include <QFileInfo>
#include <QDomNode>
#include <QXmlStreamWriter>

namespace {

// Only child elements with this name are rows; elements of any other name under a list are skipped
// by the sibling walks.
const QString kRow = QStringLiteral("row");

} // namespace

QDomElement accessListElement(const QString &path, const QDomNode &root, AccessList list)
{
    const AccessListSchema &s = accessSchema(list);
    const QString name = s.elementName();
    // Only the first child element with the list's name is used; any later one with the same name
    // is ignored.
    const QDomElement element = root.firstChildElement(name);
    if (element.isNull())
        throw BrevantError(
            QStringLiteral("%1: the element %2 is missing").arg(displayPath(path), name));

    // Rows are counted first, so that a list the grid cannot hold is refused
    // before anything is filled.
    int count = 0;
    for (QDomElement row = element.firstChildElement(kRow); !row.isNull();
         row = row.nextSiblingElement(kRow))
        ++count;
    // With a rowCapacity of 50, a list of 51 rows throws here, before any grid cell is touched.
    if (count > s.rowCapacity)
        throw BrevantError(
            QStringLiteral("%1: the list %2 holds %3 rows; the editor holds at most %4 rows")
                .arg(displayPath(path), name)
                .arg(count)
                .arg(s.rowCapacity));
    return element;
}

void readAccessList(const QString &path, const QDomNode &root, AccessList list, GridTable &grid)
{
    const AccessListSchema &s = accessSchema(list);
    const QDomElement element = accessListElement(path, root, list);
    // The k-th row element goes into grid row k, from 1. The same counter numbers the row in the
    // error message.
    int gridRow = 1;
    for (QDomElement row = element.firstChildElement(kRow); !row.isNull();
         row = row.nextSiblingElement(kRow), ++gridRow) {
        for (int c = 1; c < s.columnCount; ++c) {
            const AccessColumn &column = s.column(c);
            const QString name = QString::fromLatin1(column.attribute);
            QString value;
            // A present but empty attribute stays empty. The absent value is used only when the
            // attribute is missing and the column has one.
            if (row.hasAttribute(name)) {
                value = row.attribute(name);
            } else if (column.absent) {
                value = QString::fromLatin1(column.absent);
            } else {
                throw BrevantError(QStringLiteral("%1: row %2 of %3 has no attribute %4")
                                       .arg(displayPath(path))
                                       .arg(gridRow)
                                       .arg(s.elementName(), name));
            }
            grid.setCell(gridRow, c, value);
        }
    }
}

void readAccessListPair(const QString &path, AccessList readList, AccessList writeList,
                        GridTable &readGrid, GridTable &writeGrid)
{
    // Copies, so that a document that cannot be read leaves the grids
    // exactly as they were.
    GridTable newRead = readGrid;
    GridTable newWrite = writeGrid;
    // Reset first, so that a missing file gives both grids their opening state.
    resetAccessRows(newRead);
    resetAccessRows(newWrite);
    if (QFileInfo::exists(path)) {
        const QDomDocument doc = parseXmlDocument(path, readWholeFile(path));
        // This is firstChild, not the root element. A declaration or comment before the root
        // becomes the node searched, and the list is then reported missing.
        const QDomNode root = doc.firstChild();
        readAccessList(path, root, readList, newRead);
        readAccessList(path, root, writeList, newWrite);
    }
    // Reached only when both lists were read, so a throw above leaves the caller's grids as they
    // were.
    readGrid = newRead;
    writeGrid = newWrite;
}

QList<AccessRow> accessListRows(const QString &path, const QDomNode &root, AccessList list)
{
    const QDomElement element = accessListElement(path, root, list);
    QList<AccessRow> rows;
    for (QDomElement e = element.firstChildElement(kRow); !e.isNull();
         e = e.nextSiblingElement(kRow)) {
        AccessRow row;
        const QDomNamedNodeMap attrs = e.attributes();
        for (int i = 0; i < attrs.count(); ++i) {
            const QDomAttr a = attrs.item(i).toAttr();
            // Every attribute is kept, including names outside the schema.
            row.insert(a.name(), a.value());
        }
        rows.append(row);
    }
    return rows;
}

void writeAccessList(QXmlStreamWriter &xml, AccessList list, const GridTable &grid,
                     const QString &path)
{
    const AccessListSchema &s = accessSchema(list);
    const QString name = s.elementName();
    xml.writeStartElement(name);
    for (int r = 1; r < grid.rowCount(); ++r) {
        // The first blank key ends the list. If row 4's key is blank, rows 1 to 3 are written, and
        // any text in rows 5 and later is dropped.
        if (trimBlank(grid.cell(r, s.keyColumn)).isEmpty())
            break;
        xml.writeEmptyElement(kRow);
        for (int c = 1; c < s.columnCount; ++c) {
            const QString attribute = s.attribute(c);
            const QString value = grid.cell(r, c);
            // A character XML cannot hold refuses the whole write: dropping it
            // would lose what the user typed without a word.
            requireXmlText(path, listCellPlace(name, r, attribute), value);
            xml.writeAttribute(attribute, value);
        }
    }
    xml.writeEndElement();
}
