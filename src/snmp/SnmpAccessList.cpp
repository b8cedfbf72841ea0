#include "snmp/SnmpAccessList.h"

#include "base/BrevantError.h"
#include "base/DocumentFiles.h"
#include "base/UComon.h"
#include "lang/TextTable.h"

#include <QDomDocument>
#include <QFile>
#include <QXmlStreamWriter>

namespace {

const QStringList kReadAttributes = {
    QStringLiteral("Enable"),     QStringLiteral("Community_Name"), QStringLiteral("Type"),
    QStringLiteral("On_Change"),  QStringLiteral("On_Command"),     QStringLiteral("On_Timer"),
    QStringLiteral("Time"),       QStringLiteral("Position"),       QStringLiteral("Bit"),
    QStringLiteral("NumBits"),    QStringLiteral("Description"),    QStringLiteral("IP_Address"),
    QStringLiteral("Conversion"), QStringLiteral("Mnemonic"),
};

const QStringList kWriteAttributes = {
    QStringLiteral("Enable"),      QStringLiteral("Community_Name"), QStringLiteral("Type"),
    QStringLiteral("Position"),    QStringLiteral("Bit"),            QStringLiteral("NumBits"),
    QStringLiteral("Description"), QStringLiteral("Conversion"),     QStringLiteral("Mnemonic"),
};

const QStringList kCommunityItems = {QStringLiteral("Harbor"), QStringLiteral("Meadows")};
const QStringList kTypeItems = {QStringLiteral("Int"), QStringLiteral("String")};
const QStringList kConversionItems = {
    QStringLiteral("None"),        QStringLiteral("Float"),      QStringLiteral("Float * 10"),
    QStringLiteral("Float * 100"), QStringLiteral("Float / 10"), QStringLiteral("Float / 100"),
};

// Text-table entries of the headers (columns 0..) and header hints
// (columns 1..) of both grids.
constexpr int kReadHeaders[SnmpReadCol::Count] = {2216, 2217, 2218, 2219, 2220, 2221, 2222, 2223,
                                                  2224, 2225, 2226, 2227, 2228, 2281, 2229};
constexpr int kReadHints[SnmpReadCol::Count - 1] = {2239, 2240, 2241, 2242, 2243, 2244, 2245,
                                                    2246, 2247, 2248, 2249, 2250, 2283, 2251};
constexpr int kWriteHeaders[SnmpWriteCol::Count] = {2230, 2231, 2232, 2233, 2234,
                                                    2235, 2236, 2237, 2282, 2238};
constexpr int kWriteHints[SnmpWriteCol::Count - 1] = {2252, 2253, 2254, 2255, 2256,
                                                      2257, 2258, 2284, 2259};

constexpr int kNameMaxLength = 15;

QStringList numberItems(int count)
{
    QStringList items;
    items.reserve(count);
    for (int i = 0; i < count; ++i)
        items.append(QString::number(i));
    return items;
}

GridTable::Column textColumn(int maxLength = 0)
{
    GridTable::Column c;
    c.kind = GridTable::Kind::Text;
    c.maxLength = maxLength;
    return c;
}

GridTable::Column checkColumn()
{
    GridTable::Column c;
    c.kind = GridTable::Kind::CheckBox;
    return c;
}

GridTable::Column listColumn(const QStringList &items)
{
    GridTable::Column c;
    c.kind = GridTable::Kind::FixedList;
    c.items = items;
    return c;
}

GridTable::Column communityColumn()
{
    GridTable::Column c;
    c.kind = GridTable::Kind::EditableList;
    c.items = kCommunityItems;
    c.maxLength = kNameMaxLength;
    return c;
}

// Opening state shared by both grids.
void resetRows(GridTable &grid)
{
    for (int r = 1; r < grid.rowCount(); ++r) {
        grid.setCell(r, 0, QString::number(r));
        grid.setCell(r, 1, QStringLiteral("Y"));
        for (int c = 2; c < grid.columnCount(); ++c)
            grid.setCell(r, c, QString());
    }
}

void setPositionItems(GridTable &grid, int column, int byteCount)
{
    GridTable::Column c = grid.column(column);
    c.items = numberItems(byteCount);
    grid.setColumn(column, c);
}

// The row elements of one list, as attribute maps.
QList<SnmpTrapRow> listRows(const QDomNode &root, const QString &tag, const QString &path)
{
    const QDomElement list = root.firstChildElement(tag);
    if (list.isNull())
        throw BrevantError(QStringLiteral("%1: the element %2 is missing")
                               .arg(displayPath(path), tag));
    QList<SnmpTrapRow> rows;
    for (QDomElement e = list.firstChildElement(QStringLiteral("row")); !e.isNull();
         e = e.nextSiblingElement(QStringLiteral("row"))) {
        if (rows.size() == SnmpListCapacity)
            throw BrevantError(QStringLiteral("%1: the list %2 has more than %3 rows, "
                                              "the most the editor holds")
                                   .arg(displayPath(path), tag)
                                   .arg(SnmpListCapacity));
        SnmpTrapRow row;
        const QDomNamedNodeMap attrs = e.attributes();
        for (int i = 0; i < attrs.count(); ++i) {
            const QDomAttr a = attrs.item(i).toAttr();
            row.insert(a.name(), a.value());
        }
        rows.append(row);
    }
    return rows;
}

// Fills grid rows 1.. from the list's rows; absent attributes take the
// defaults given by column.
void fillGrid(GridTable &grid, const QList<SnmpTrapRow> &rows, const QStringList &attributes,
              const QHash<QString, QString> &defaults)
{
    for (int k = 0; k < rows.size(); ++k) {
        const SnmpTrapRow &row = rows.at(k);
        for (int i = 0; i < attributes.size(); ++i) {
            const QString &name = attributes.at(i);
            const auto it = row.constFind(name);
            grid.setCell(k + 1, i + 1, it != row.constEnd() ? *it : defaults.value(name));
        }
    }
}

// path only names the file in the error for a cell that XML cannot hold.
void writeList(QXmlStreamWriter &xml, const QString &tag, const GridTable &grid,
               const QStringList &attributes, const QString &path)
{
    xml.writeStartElement(tag);
    for (int r = 1; r < grid.rowCount(); ++r) {
        if (trimBlank(grid.cell(r, 2)).isEmpty())
            break;
        xml.writeEmptyElement(QStringLiteral("row"));
        for (int i = 0; i < attributes.size(); ++i) {
            const QString value = grid.cell(r, i + 1);
            // A character XML cannot hold refuses the whole write: dropping it
            // would lose what the user typed without a word.
            requireXmlText(path, listCellPlace(tag, r, attributes.at(i)), value);
            xml.writeAttribute(attributes.at(i), value);
        }
    }
    xml.writeEndElement();
}

} // namespace

QStringList snmpReadAttributes()
{
    return kReadAttributes;
}

QStringList snmpWriteAttributes()
{
    return kWriteAttributes;
}

void setSnmpReadHeaders(GridTable &grid, const TextTable &texts)
{
    for (int c = 0; c < SnmpReadCol::Count; ++c)
        grid.setCell(0, c, texts.get(kReadHeaders[c]));
}

void setSnmpWriteHeaders(GridTable &grid, const TextTable &texts)
{
    for (int c = 0; c < SnmpWriteCol::Count; ++c)
        grid.setCell(0, c, texts.get(kWriteHeaders[c]));
}

QStringList snmpReadHints(const TextTable &texts)
{
    QStringList hints;
    for (int index : kReadHints)
        hints.append(texts.get(index));
    return hints;
}

QStringList snmpWriteHints(const TextTable &texts)
{
    QStringList hints;
    for (int index : kWriteHints)
        hints.append(texts.get(index));
    return hints;
}

GridTable createSnmpReadGrid(const TextTable &texts)
{
    using namespace SnmpReadCol;
    GridTable grid(SnmpListCapacity + 1, Count);
    grid.setColumn(Enable, checkColumn());
    grid.setColumn(Community_Name, communityColumn());
    grid.setColumn(Type, listColumn(kTypeItems));
    grid.setColumn(On_Change, checkColumn());
    grid.setColumn(On_Command, checkColumn());
    grid.setColumn(On_Timer, checkColumn());
    grid.setColumn(Time, textColumn());
    grid.setColumn(Position, listColumn({}));
    grid.setColumn(Bit, listColumn(numberItems(8)));
    grid.setColumn(NumBits, textColumn());
    grid.setColumn(Description, textColumn(kNameMaxLength));
    grid.setColumn(IP_Address, textColumn());
    grid.setColumn(Conversion, listColumn(kConversionItems));
    grid.setColumn(Mnemonic, textColumn());
    setSnmpReadHeaders(grid, texts);
    resetSnmpReadGrid(grid);
    return grid;
}

GridTable createSnmpWriteGrid(const TextTable &texts)
{
    using namespace SnmpWriteCol;
    GridTable grid(SnmpListCapacity + 1, Count);
    grid.setColumn(Enable, checkColumn());
    grid.setColumn(Community_Name, communityColumn());
    grid.setColumn(Type, listColumn(kTypeItems));
    grid.setColumn(Position, listColumn({}));
    grid.setColumn(Bit, listColumn(numberItems(8)));
    grid.setColumn(NumBits, textColumn());
    grid.setColumn(Description, textColumn(kNameMaxLength));
    grid.setColumn(Conversion, listColumn(kConversionItems));
    grid.setColumn(Mnemonic, textColumn());
    setSnmpWriteHeaders(grid, texts);
    resetSnmpWriteGrid(grid);
    return grid;
}

void resetSnmpReadGrid(GridTable &grid, int byteCount)
{
    resetRows(grid);
    setPositionItems(grid, SnmpReadCol::Position, byteCount);
}

void resetSnmpWriteGrid(GridTable &grid, int byteCount)
{
    resetRows(grid);
    setPositionItems(grid, SnmpWriteCol::Position, byteCount);
}

void Index_Row_Build(GridTable &app_SGA)
{
    int counter = 1;
    for (int r = 1; r < app_SGA.rowCount(); ++r) {
        if (asciiUpper(app_SGA.cell(r, 1)) == QLatin1String("Y"))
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
    rows.read = listRows(root, QString::fromLatin1(SnmpTrapReadTag), path);
    rows.write = listRows(root, QString::fromLatin1(SnmpTrapWriteTag), path);
    return rows;
}

void readSnmpTrapFile(const QString &path, GridTable &read, GridTable &write)
{
    GridTable newRead = read;
    GridTable newWrite = write;
    resetSnmpReadGrid(newRead);
    resetSnmpWriteGrid(newWrite);
    if (QFile::exists(path)) {
        const SnmpTrapRows rows = loadSnmpTrapRows(path);
        const QString y = QStringLiteral("Y");
        const QString n = QStringLiteral("N");
        const QString none = QStringLiteral("None");
        fillGrid(newRead, rows.read, kReadAttributes,
                 {{QStringLiteral("Enable"), y},
                  {QStringLiteral("On_Change"), n},
                  {QStringLiteral("On_Command"), n},
                  {QStringLiteral("On_Timer"), n},
                  {QStringLiteral("Conversion"), none}});
        fillGrid(newWrite, rows.write, kWriteAttributes,
                 {{QStringLiteral("Enable"), y}, {QStringLiteral("Conversion"), none}});
    }
    Index_Row_Build(newRead);
    Index_Row_Build(newWrite);
    read = newRead;
    write = newWrite;
}

namespace {

// The document's bytes; path only names the file in the error for a cell that
// XML cannot hold (empty: no file named).
QByteArray documentBytes(const GridTable &read, const GridTable &write, const QString &path)
{
    QByteArray bytes;
    QXmlStreamWriter xml(&bytes);
    xml.setAutoFormatting(false);
    xml.writeStartElement(QString::fromLatin1(SnmpTrapRootTag));
    writeList(xml, QString::fromLatin1(SnmpTrapReadTag), read, kReadAttributes, path);
    writeList(xml, QString::fromLatin1(SnmpTrapWriteTag), write, kWriteAttributes, path);
    xml.writeEndElement();
    xml.writeComment(QString::fromLatin1(SnmpTrapVersionComment));
    return bytes;
}

} // namespace

QByteArray snmpTrapDocument(const GridTable &read, const GridTable &write)
{
    return documentBytes(read, write, QString());
}

void writeSnmpTrapFile(const QString &path, const GridTable &read, const GridTable &write)
{
    saveFileAtomically(path, documentBytes(read, write, path));
}
