/*
 * Thin S7 wrappers over the generic access-document code; each one passes
 * AccessDocumentKind::S7Protocol along with the read and write grids.
 */
#include "s7/S7Document.h"

#include "grid/AccessListModel.h"
#include "grid/GridTable.h"

void readS7ProtocolFile(const QString &path, GridTable &readGrid, GridTable &writeGrid)
{
    // Each grid must have its own list schema's column count, which catches a grid built for the
    // other list.
    Q_ASSERT(readGrid.columnCount() == accessSchema(AccessList::S7Read).columnCount);
    Q_ASSERT(writeGrid.columnCount() == accessSchema(AccessList::S7Write).columnCount);
    readAccessGrids(path, AccessDocumentKind::S7Protocol, readGrid, writeGrid);
}

QByteArray s7ProtocolBytes(const GridTable &readGrid, const GridTable &writeGrid)
{
    return accessDocumentBytes(AccessDocumentKind::S7Protocol, readGrid, writeGrid);
}

void writeS7ProtocolFile(const QString &path, const GridTable &readGrid,
                         const GridTable &writeGrid)
{
    writeAccessDocument(path, AccessDocumentKind::S7Protocol, readGrid, writeGrid);
}
