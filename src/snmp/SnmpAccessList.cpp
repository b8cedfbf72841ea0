#include "snmp/SnmpAccessList.h"

#include "base/DocumentFiles.h"
#include "grid/GridTable.h"

#include <QDomDocument>
#include <QXmlStreamWriter>

namespace {

const QString kRoot = QStringLiteral("SNMP_Trap");
const QString kVersionComment = QStringLiteral("SW_VERSION = 1.000");

// The document's bytes; path only names the file in the error for a cell that
// XML cannot hold (empty: no file named).
QByteArray documentBytes(const GridTable &read, const GridTable &write, const QString &path)
{
    QByteArray bytes;
    QXmlStreamWriter xml(&bytes);
    xml.setAutoFormatting(false);
    xml.writeStartElement(kRoot);
    writeAccessList(xml, AccessList::SnmpRead, read, path);
    writeAccessList(xml, AccessList::SnmpWrite, write, path);
    xml.writeEndElement();
    xml.writeComment(kVersionComment);
    return bytes;
}

} // namespace

void Index_Row_Build(GridTable &app_SGA)
{
    int counter = 1;
    for (int r = 1; r < app_SGA.rowCount(); ++r) {
        if (isEnabledMark(app_SGA.cell(r, 1)))
            app_SGA.setCell(r, 0, QString::number(counter++));
        else
            app_SGA.setCell(r, 0, QString());
    }
}

SnmpTrapRows loadSnmpTrapRows(const QString &path)
{
    const QDomDocument doc = parseXmlDocument(path, readWholeFile(path));
    // The document's first node is the root.
    const QDomNode root = doc.firstChild();
    SnmpTrapRows rows;
    rows.read = accessListRows(path, root, AccessList::SnmpRead);
    rows.write = accessListRows(path, root, AccessList::SnmpWrite);
    return rows;
}

void readSnmpTrapFile(const QString &path, GridTable &read, GridTable &write)
{
    readAccessListPair(path, AccessList::SnmpRead, AccessList::SnmpWrite, read, write);
    Index_Row_Build(read);
    Index_Row_Build(write);
}

QByteArray snmpTrapDocument(const GridTable &read, const GridTable &write)
{
    return documentBytes(read, write, QString());
}

void writeSnmpTrapFile(const QString &path, const GridTable &read, const GridTable &write)
{
    saveFileAtomically(path, documentBytes(read, write, path));
}
