#include "grid/AccessListModel.h"

#include "base/BrevantError.h"
#include "base/DocumentFiles.h"
#include "base/UComon.h"
#include "grid/AccessValues.h"
#include "grid/GridTable.h"
#include "lang/TextTable.h"

#include <QFileInfo>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

namespace {

const QString kRow = QStringLiteral("row");

constexpr AccessDocumentForm kForms[] = {
    {"S7_Protocol", "SW_VERSION = 1.003", true, AccessList::S7Read, AccessList::S7Write},
    {"SNMP_Trap", "SW_VERSION = 1.000", false, AccessList::SnmpRead, AccessList::SnmpWrite},
};

int enableColumn()
{
    // Enable is column 1 of every list.
    return 1;
}

// The column of an attribute that every list of the kind has.
int columnOf(AccessList list, const char *attribute)
{
    return accessSchema(list).columnOf(QString::fromLatin1(attribute));
}

// The values of a list's columns for absent attributes, as texts, made once
// per read rather than once per cell.
QStringList absentCells(const AccessListSchema &s)
{
    QStringList cells(s.columnCount);
    for (int c = 1; c < s.columnCount; ++c)
        cells[c] = QLatin1String(s.column(c).absent);
    return cells;
}

// A `row` element as a record: each attribute of the schema as the file holds
// it, the others absent. The attributes of a row usually come in column
// order, so the column after the previous one is tried first. A value equal
// to the one the previous row held in its column shares that text (most
// columns repeat from row to row), which spares a copy per cell.
AccessRecord readRecord(const QXmlStreamReader &xml, const AccessListSchema &s,
                        const QStringList &absent, QStringList &previous)
{
    AccessRecord record(s.columnCount);
    record.line = int(xml.lineNumber());
    quint32 present = 0;
    int next = 1;
    for (const QXmlStreamAttribute &a : xml.attributes()) {
        const QStringView name = a.qualifiedName();
        const int c = next < s.columnCount && name == QLatin1String(s.column(next).attribute)
            ? next
            : s.columnOf(name);
        if (c < 1)
            continue;
        const QStringView value = a.value();
        if (value != previous.at(c) || value.isNull() != previous.at(c).isNull())
            previous[c] = value.toString();
        record.set(c, previous.at(c));
        present |= 1u << c;
        next = c + 1;
    }
    for (int c = 1; c < s.columnCount; ++c)
        if (!(present & (1u << c)))
            record.set(c, absent.at(c), false);
    return record;
}

// Reads both lists of a document in one pass of the streaming reader, which
// sees the bytes exactly as the DOM parser does (it parses with this reader,
// without namespace processing), so a document reads as the DOM would give
// it: the document's first node is the root (an XML declaration or a comment
// before the root is a node of its own, and then neither list is found);
// each list is the root's first child element of that name; every child
// element of a list is a row or, under another name, a stray. Returns false
// when the bytes are not well-formed, or (with limitDepth) when elements nest
// deeper than kMaxXmlDepth: the caller then lets the DOM parser give the
// error it always gave.
bool streamLists(const QByteArray &bytes, AccessDocument &doc, bool limitDepth)
{
    AccessListRows *lists[2] = {&doc.read, &doc.write};
    const AccessListSchema *schemas[2] = {&doc.read.schema(), &doc.write.schema()};
    const QString names[2] = {schemas[0]->elementName(), schemas[1]->elementName()};
    const QStringList absent[2] = {absentCells(*schemas[0]), absentCells(*schemas[1])};
    QStringList previous[2] = {QStringList(schemas[0]->columnCount),
                               QStringList(schemas[1]->columnCount)};
    for (AccessListRows *rows : lists)
        rows->setFound(false);

    QXmlStreamReader xml(bytes);
    xml.setNamespaceProcessing(false);
    bool nodeBeforeRoot = false;
    bool rootIsFirstNode = false;
    // The DOM parser takes a document type declaration only once and only in
    // the prolog (before anything but the declaration, comments and
    // processing instructions); elsewhere it refuses the document.
    bool prologEnded = false;
    bool typeDeclared = false;
    int depth = 0;
    int open = -1; // the list whose element is open, at depth 2
    while (!xml.atEnd()) {
        switch (xml.readNext()) {
        case QXmlStreamReader::StartDocument:
            // The DOM keeps an XML declaration as a processing instruction.
            if (!xml.documentVersion().isEmpty())
                nodeBeforeRoot = true;
            break;
        case QXmlStreamReader::DTD:
            if (prologEnded || typeDeclared)
                return false;
            typeDeclared = true;
            break;
        case QXmlStreamReader::Comment:
        case QXmlStreamReader::ProcessingInstruction:
            nodeBeforeRoot = true;
            break;
        case QXmlStreamReader::StartElement:
            prologEnded = true;
            if (++depth > kMaxXmlDepth && limitDepth)
                return false;
            if (depth == 1) {
                rootIsFirstNode = !nodeBeforeRoot;
            } else if (depth == 2 && rootIsFirstNode) {
                const QStringView name = xml.qualifiedName();
                for (int i = 0; i < 2; ++i) {
                    if (!lists[i]->found() && name == names[i]) {
                        lists[i]->setFound(true);
                        open = i;
                    }
                }
            } else if (depth == 3 && open >= 0) {
                if (xml.qualifiedName() == kRow)
                    lists[open]->append(readRecord(xml, *schemas[open], absent[open],
                                                        previous[open]));
                else
                    lists[open]->addStray(
                        {xml.qualifiedName().toString(), int(xml.lineNumber())});
            }
            break;
        case QXmlStreamReader::EndElement:
            if (depth == 2)
                open = -1;
            --depth;
            break;
        default:
            prologEnded = true;
            break;
        }
    }
    return !xml.hasError();
}

void requireEditableList(const QString &path, const AccessListRows &rows, Strays strays)
{
    const AccessListSchema &s = rows.schema();
    const QString name = s.elementName();
    if (!rows.found())
        throw BrevantError(
            QStringLiteral("%1: the element %2 is missing").arg(displayPath(path), name));
    if (rows.records().size() > s.rowCapacity)
        throw BrevantError(
            QStringLiteral("%1: the list %2 holds %3 rows; the editor holds at most %4 rows")
                .arg(displayPath(path), name)
                .arg(rows.records().size())
                .arg(s.rowCapacity));
    if (strays == Strays::Refused && !rows.strays().isEmpty()) {
        const AccessStray &stray = rows.strays().first();
        throw BrevantError(
            QStringLiteral("%1, line %2: the list %3 holds an element <%4> that is not a row")
                .arg(displayPath(path))
                .arg(stray.line)
                .arg(name, stray.element));
    }
    for (int i = 0; i < rows.records().size(); ++i) {
        const AccessRecord &r = rows.record(i);
        for (int c = 1; c < s.columnCount; ++c) {
            if (!r.has(c) && !s.column(c).absent)
                throw BrevantError(QStringLiteral("%1: row %2 of %3 has no attribute %4")
                                       .arg(displayPath(path))
                                       .arg(i + 1)
                                       .arg(name, s.attribute(c)));
        }
    }
}

// The k-th record into grid row k (with its row number), every row after the
// records back to its opening state.
void fillGrid(const AccessListRows &rows, GridTable &grid)
{
    const AccessListSchema &s = rows.schema();
    const int count = int(rows.records().size());
    for (int i = 0; i < count; ++i) {
        const AccessRecord &r = rows.record(i);
        grid.setCell(i + 1, 0, QString::number(i + 1));
        for (int c = 1; c < s.columnCount; ++c)
            grid.setCell(i + 1, c, r.cell(c));
    }
    resetAccessRows(grid, count + 1);
}

void writeList(QXmlStreamWriter &xml, AccessList list, const GridTable &grid, const QString &path)
{
    const AccessListSchema &s = accessSchema(list);
    const QString name = s.elementName();
    xml.writeStartElement(name);
    const int end = accessListEnd(grid, list);
    for (int r = 1; r < end; ++r) {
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

} // namespace

const AccessDocumentForm &accessDocumentForm(AccessDocumentKind kind)
{
    return kForms[int(kind)];
}

AccessDocumentKind documentOf(AccessList list)
{
    return isS7List(list) ? AccessDocumentKind::S7Protocol : AccessDocumentKind::SnmpTrap;
}

bool isEnabledForChecks(AccessList list, const QString &enableCell)
{
    if (isS7List(list))
        return trimBlank(enableCell) == QLatin1String("Y");
    return isEnabledMark(enableCell);
}

bool isEnabledForDevice(AccessList list, const std::optional<QString> &enableAttribute)
{
    if (!enableAttribute)
        return false;
    if (isS7List(list))
        return *enableAttribute == QLatin1String("Y");
    return isEnabledMark(*enableAttribute);
}

bool isKeyBlank(const QString &keyCell)
{
    return trimBlank(keyCell).isEmpty();
}

int lastRowWithContent(const GridTable &grid, AccessList list, int from)
{
    const int columns = accessSchema(list).columnCount;
    for (int r = grid.rowCount() - 1; r >= from && r >= 1; --r)
        for (int c = enableColumn() + 1; c < columns; ++c)
            if (!trimBlank(grid.cell(r, c)).isEmpty())
                return r;
    return 0;
}

int accessListEnd(const GridTable &grid, AccessList list)
{
    const int key = accessSchema(list).keyColumn;
    for (int r = 1; r < grid.rowCount(); ++r)
        if (isKeyBlank(grid.cell(r, key)))
            return r;
    return grid.rowCount();
}

std::optional<AccessFault> unsavedRowsFault(const GridTable &grid, AccessList list,
                                            const TextTable &texts)
{
    const int end = accessListEnd(grid, list);
    const int last = lastRowWithContent(grid, list, end + 1);
    if (last == 0)
        return std::nullopt;
    const AccessListSchema &s = accessSchema(list);
    AccessFault fault;
    fault.list = list;
    fault.row = end;
    fault.column = s.keyColumn;
    const QString key = texts.get(s.column(s.keyColumn).header);
    fault.message = last == end + 1
        ? texts.named("check.unsaved1", {QString::number(end), key, QString::number(last)})
        : texts.named("check.unsaved", {QString::number(end), key, QString::number(end + 1),
                                        QString::number(last)});
    return fault;
}

AccessRecord::AccessRecord(int columnCount)
{
    m_cells.resize(columnCount);
}

std::optional<QString> AccessRecord::attribute(int column) const
{
    if (!has(column))
        return std::nullopt;
    return m_cells.at(column);
}

void AccessRecord::set(int column, const QString &text, bool present)
{
    m_cells[column] = text;
    if (present)
        m_absent &= ~(1u << column);
    else
        m_absent |= 1u << column;
}

AccessListRows AccessListRows::fromGrid(const GridTable &grid, AccessList list)
{
    const AccessListSchema &s = accessSchema(list);
    const int end = accessListEnd(grid, list);
    AccessListRows rows(list);
    for (int r = 1; r < end; ++r) {
        AccessRecord record(s.columnCount);
        for (int c = 1; c < s.columnCount; ++c)
            record.set(c, grid.cell(r, c));
        rows.append(record);
    }
    rows.m_lastLostRow = lastRowWithContent(grid, list, end + 1);
    return rows;
}

int AccessListRows::end() const
{
    const int key = schema().keyColumn;
    for (int i = 0; i < m_records.size(); ++i)
        if (isKeyBlank(m_records.at(i).cell(key)))
            return i;
    return int(m_records.size());
}

bool AccessListRows::enabledForChecks(int i) const
{
    return isEnabledForChecks(m_list, m_records.at(i).cell(enableColumn()));
}

bool AccessListRows::enabledForDevice(int i) const
{
    return isEnabledForDevice(m_list, m_records.at(i).attribute(enableColumn()));
}

QList<int> AccessListRows::deviceRecords() const
{
    QList<int> out;
    for (int i = 0; i < m_records.size(); ++i)
        if (enabledForDevice(i))
            out.append(i);
    return out;
}

std::optional<AccessSpan> AccessListRows::span(int i) const
{
    const AccessRecord &r = m_records.at(i);
    const std::optional<qint32> position = parseNumber(r.cell(columnOf(m_list, "Position")));
    if (!position || *position < 0)
        return std::nullopt;
    const std::optional<qint32> startBit = parseNumber(trimBlank(r.cell(columnOf(m_list, "Bit"))));
    const bool bitValid = startBit && *startBit >= 0 && *startBit <= 7;

    AccessSpan span;
    span.firstBit = qint64(*position) * 8;
    if (isS7List(m_list)) {
        const std::optional<int> bits = s7DataTypeBits(r.cell(columnOf(m_list, "Data_Type")));
        if (!bits)
            return std::nullopt;
        if (*bits == 1) {
            if (!bitValid)
                return std::nullopt;
            span.firstBit += *startBit;
        }
        span.bitCount = *bits;
        return span;
    }
    const std::optional<qint32> size = parseNumber(r.cell(columnOf(m_list, "NumBits")));
    if (!size || *size <= 0)
        return std::nullopt;
    if (isIntType(r.cell(columnOf(m_list, "Type")))) {
        if (!bitValid)
            return std::nullopt;
        span.firstBit += *startBit;
        span.bitCount = *size;
    } else {
        span.bitCount = qint64(*size) * 8;
    }
    return span;
}

QString AccessListRows::name(int i) const
{
    return m_records.at(i).cell(columnOf(m_list, isS7List(m_list) ? "Mnemonic" : "Description"));
}

const AccessListRows &AccessDocument::rows(AccessList list) const
{
    return list == read.list() ? read : write;
}

AccessDocument readAccessDocument(const QString &path, AccessDocumentKind kind)
{
    const AccessDocumentForm &form = accessDocumentForm(kind);
    AccessDocument doc;
    doc.kind = kind;
    doc.path = path;
    doc.read = AccessListRows(form.readList);
    doc.write = AccessListRows(form.writeList);
    if (path.isEmpty() || !QFileInfo::exists(path))
        return doc;
    const QByteArray bytes = readWholeFile(path);
    doc.exists = true;
    AccessDocument streamed = doc;
    if (streamLists(bytes, streamed, true))
        return streamed;
    // Not well-formed, or nested too deep: the DOM parser's check gives the
    // error, with its text, line and column. A document the depth check of the
    // streaming pass refuses but that check takes (it stops at the first
    // namespace fault) is read without the depth limit, as before.
    parseXmlDocument(path, bytes);
    streamed = doc;
    if (streamLists(bytes, streamed, false))
        return streamed;
    throw BrevantError(QStringLiteral("%1: not a well-formed XML document").arg(displayPath(path)));
}

void requireEditable(const AccessDocument &doc, Strays strays)
{
    if (!doc.exists)
        return;
    requireEditableList(doc.path, doc.read, strays);
    requireEditableList(doc.path, doc.write, strays);
}

void readAccessGrids(const QString &path, AccessDocumentKind kind, GridTable &readGrid,
                     GridTable &writeGrid)
{
    const AccessDocument doc = readAccessDocument(path, kind);
    requireEditable(doc);
    // Copies, so that a document that cannot be read leaves the grids
    // exactly as they were.
    GridTable newRead = readGrid;
    GridTable newWrite = writeGrid;
    fillGrid(doc.read, newRead);
    fillGrid(doc.write, newWrite);
    readGrid = newRead;
    writeGrid = newWrite;
}

QByteArray accessDocumentBytes(AccessDocumentKind kind, const GridTable &readGrid,
                               const GridTable &writeGrid, const QString &path)
{
    const AccessDocumentForm &form = accessDocumentForm(kind);
    const QString root = QLatin1String(form.root);
    // Written with QXmlStreamWriter, which keeps the attributes in column
    // order (QDomDocument on this Qt writes them in hash order).
    QByteArray out;
    QXmlStreamWriter xml(&out);
    xml.setAutoFormatting(false);
    xml.writeStartElement(root);
    writeList(xml, form.readList, readGrid, path);
    writeList(xml, form.writeList, writeGrid, path);
    xml.writeEndElement();
    xml.writeComment(QLatin1String(form.versionComment));
    if (xml.hasError()) {
        QString text = QStringLiteral("%1: the document could not be encoded").arg(root);
        if (!path.isEmpty())
            text = displayPath(path) + QStringLiteral(": ") + text;
        throw BrevantError(text);
    }
    if (form.finalLineBreak)
        out.append('\n');
    requireReadableSize(path, out.size(), [&] {
        LargestValue largest;
        for (const auto &[list, grid] : {std::pair{form.readList, &readGrid},
                                         std::pair{form.writeList, &writeGrid}}) {
            const AccessListSchema &s = accessSchema(list);
            const int end = accessListEnd(*grid, list);
            for (int r = 1; r < end; ++r)
                for (int c = 1; c < s.columnCount; ++c)
                    largest.consider(listCellPlace(s.elementName(), r, s.attribute(c)),
                                     grid->cell(r, c));
        }
        return largest;
    });
    return out;
}

void writeAccessDocument(const QString &path, AccessDocumentKind kind, const GridTable &readGrid,
                         const GridTable &writeGrid)
{
    saveFileAtomically(path, accessDocumentBytes(kind, readGrid, writeGrid, path));
}
