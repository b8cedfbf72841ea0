#include "s7/S7Document.h"

#include "base/BrevantError.h"
#include "base/DocumentFiles.h"
#include "grid/AccessListDocument.h"
#include "grid/GridTable.h"

#include <QXmlStreamWriter>

namespace {

const QString kRoot = QStringLiteral("S7_Protocol");
const QString kVersionComment = QStringLiteral("SW_VERSION = 1.003");

} // namespace

void readS7ProtocolFile(const QString &path, GridTable &readGrid, GridTable &writeGrid)
{
    Q_ASSERT(readGrid.columnCount() == accessSchema(AccessList::S7Read).columnCount);
    Q_ASSERT(writeGrid.columnCount() == accessSchema(AccessList::S7Write).columnCount);

    readAccessListPair(path, AccessList::S7Read, AccessList::S7Write, readGrid, writeGrid);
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
    writeAccessList(xml, AccessList::S7Read, readGrid, path);
    writeAccessList(xml, AccessList::S7Write, writeGrid, path);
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
