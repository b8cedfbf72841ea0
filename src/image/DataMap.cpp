/*
 * Builds, from the four access lists, a bit-by-bit map of the converter's input and output arrays
 * and the warnings about how rows fill and read them. Construction first gathers row-level
 * warnings for every list, then turns each device row with a readable span into a DataMapValue.
 * build() then lays writers and readers into per-bit lists of value indexes and derives the value
 * warnings. byteState, valuesAt and summary only read those per-bit lists afterwards, and
 * describeWarning turns a warning into text through TextTable patterns.
 */
#include "image/DataMap.h"

#include "base/UComon.h"
#include "grid/AccessListModel.h"
#include "grid/GridTable.h"
#include "lang/TextTable.h"
#include "project/ProjectStore.h"

#include <QMap>

#include <algorithm>
#include <optional>

DataMap::DataMap(const GridTable &s7Read, const GridTable &s7Write, const GridTable &snmpRead,
                 const GridTable &snmpWrite)
    : DataMap(AccessListRows::fromGrid(s7Read, AccessList::S7Read),
              AccessListRows::fromGrid(s7Write, AccessList::S7Write),
              AccessListRows::fromGrid(snmpRead, AccessList::SnmpRead),
              AccessListRows::fromGrid(snmpWrite, AccessList::SnmpWrite))
{}

DataMap::DataMap(const AccessListRows &s7Read, const AccessListRows &s7Write,
                 const AccessListRows &snmpRead, const AccessListRows &snmpWrite)
{
    for (const AccessListRows *rows : {&s7Read, &s7Write, &snmpRead, &snmpWrite})
        addRowWarnings(*rows);
    // This order puts the writers of both arrays (S7 read, SNMP write) before the readers, and it
    // fixes the value indexes. Overlap warnings name earlier rows by these indexes, and their
    // sorted "others" lists follow it.
    addList(s7Read);
    addList(snmpWrite);
    addList(snmpRead);
    addList(s7Write);
    build();
    // Row warnings are put in front of the value warnings that build() produced.
    m_warnings = m_rowWarnings + m_warnings;
}

DataMap DataMap::fromFolder(const QString &folder)
{
    const ProjectStore::DocumentPaths paths = ProjectStore::documentPaths(folder);
    const AccessDocument s7 = readAccessDocument(paths.S7ProtocolFile,
                                                 AccessDocumentKind::S7Protocol);
    // Strays are allowed here so that the document still loads; addRowWarnings then reports each
    // stray as a Stray warning.
    requireEditable(s7, Strays::Allowed);
    const AccessDocument snmp = readAccessDocument(paths.SnmpTrapFile,
                                                   AccessDocumentKind::SnmpTrap);
    requireEditable(snmp, Strays::Allowed);
    return DataMap(s7.read, s7.write, snmp.read, snmp.write);
}

void DataMap::addRowWarnings(const AccessListRows &rows)
{
    const AccessList list = rows.list();
    const bool write = list == AccessList::S7Write || list == AccessList::SnmpWrite;
    DataMapWarning base;
    base.list = list;
    // Read lists fall on the input array and write lists on the output array, the same split that
    // addList uses.
    base.array = write ? DataArray::Output : DataArray::Input;

    for (const AccessStray &stray : rows.strays()) {
        DataMapWarning w = base;
        w.rowKind = DataMapWarning::RowKind::Stray;
        w.row = stray.line;
        w.detail = stray.element;
        m_rowWarnings.append(w);
    }
    // Rows the checks take but the device does not get.
    const int end = rows.end();
    for (int i = 0; i < end; ++i) {
        if (!rows.enabledForChecks(i) || rows.enabledForDevice(i))
            continue;
        DataMapWarning w = base;
        w.rowKind = DataMapWarning::RowKind::CheckOnly;
        // Grid rows are numbered from 1, and the record index is 0-based.
        w.row = i + 1;
        w.name = rows.name(i);
        // A record without attribute 1 leaves detail null, and describeWarning then picks
        // "map.warn.noenable".
        w.detail = rows.record(i).attribute(1).value_or(QString());
        m_rowWarnings.append(w);
    }
    // Rows after the first row without a key: an editor checks and saves a
    // list only up to there, while the compiler takes every enabled row of a
    // file.
    const int count = int(rows.records().size());
    if (rows.lostRows() > 0) {
        DataMapWarning w = base;
        w.rowKind = DataMapWarning::RowKind::Unsaved;
        // Here row is the first row past the records, and lastRow takes the lostRows() figure.
        w.row = count + 1;
        w.lastRow = rows.lostRows();
        m_rowWarnings.append(w);
    } else if (end < count) {
        // The device gets the enabled ones; the editor would drop them all.
        bool sent = false;
        // Stops at the first row past the end that the device would still get.
        for (int i = end; i < count && !sent; ++i)
            sent = rows.enabledForDevice(i);
        // Example: end 5 and count 6, with row index 5 not sent, gives no warning.
        if (!sent && end + 1 == count)
            return; // only an empty last row
        DataMapWarning w = base;
        // Example: end 3 and count 7 gives row 4 and lastRow 7. The warning is AfterEnd if any of
        // those rows is sent, else Unsaved.
        w.rowKind = sent ? DataMapWarning::RowKind::AfterEnd : DataMapWarning::RowKind::Unsaved;
        w.row = end + 1;
        w.lastRow = count;
        w.name = rows.name(end);
        m_rowWarnings.append(w);
    }
}

void DataMap::addList(const AccessListRows &rows)
{
    const AccessList list = rows.list();
    const bool s7 = isS7List(list);
    const bool s7Write = list == AccessList::S7Write;
    const bool snmpWrite = list == AccessList::SnmpWrite;

    // Rows whose span cannot be read are skipped silently; the editor's own check reports them.
    for (int i : rows.deviceRecords()) {
        const std::optional<AccessSpan> span = rows.span(i);
        if (!span)
            continue;
        DataMapValue v;
        v.list = list;
        v.row = i + 1;
        v.name = rows.name(i);
        v.firstBit = span->firstBit;
        v.bitCount = span->bitCount;
        // For S7, read rows fill the input array and write rows read the output array. For SNMP it
        // is the other way round. Each list also brings its own byte limit.
        if (s7) {
            v.array = s7Write ? DataArray::Output : DataArray::Input;
            v.writer = !s7Write;
            v.limitBytes = S7DataArraySize;
        } else {
            v.array = snmpWrite ? DataArray::Output : DataArray::Input;
            v.writer = snmpWrite;
            v.limitBytes = SnmpDataArrayBytes;
        }
        m_values.append(v);
    }
}

void DataMap::build()
{
    for (DataArray a : {DataArray::Input, DataArray::Output}) {
        Bits &b = bits(a);
        // One index list per bit and one mismatch flag per byte, for ArrayBytes bytes in each
        // array.
        b.writers.assign(std::size_t(ArrayBytes) * 8, {});
        b.readers.assign(std::size_t(ArrayBytes) * 8, {});
        b.mismatch.assign(std::size_t(ArrayBytes), false);
    }
    // Bit numbers become bytes by integer division. For example, bits 13 to 20 give bytes 1 to 2.
    const auto warn = [this](DataMapWarning::Kind kind, int value, QList<int> others,
                             qint64 firstBit, qint64 lastBit) {
        DataMapWarning w;
        w.kind = kind;
        w.array = m_values.at(value).array;
        w.value = value;
        w.list = m_values.at(value).list;
        w.row = m_values.at(value).row;
        w.name = m_values.at(value).name;
        w.others = std::move(others);
        w.firstByte = int(firstBit / 8);
        w.lastByte = int(lastBit / 8);
        m_warnings.append(w);
    };
    // The part of a value inside its list's array.
    const auto inside = [this](int i) {
        const DataMapValue &v = m_values.at(i);
        // The end is clamped to the list's limit. Example: limitBytes 4, firstBit 24 and bitCount
        // 16 give [24, 32). A value that starts past the limit gets an end below its start, so the
        // bit loops do not run.
        return std::make_pair(v.firstBit, std::min(v.endBit(), qint64(v.limitBytes) * 8));
    };

    // Writers first, in list order (each overlap is named once, on the later
    // row, which names every earlier row it overlaps), then readers against
    // the writers. Per value, the other values met are gathered in an array
    // indexed by value with the list of those touched, so a row over many
    // others costs a step per bit and other, and gives one warning.
    const qsizetype count = m_values.size();
    // These arrays are indexed by value, and only the entries listed in touched are ever
    // non-default. That lets forget reset them without clearing all count entries.
    std::vector<qint64> firstMet(std::size_t(count), -1); // first bit shared with it
    std::vector<qint64> lastMet(std::size_t(count), -1);  // last bit shared with it
    std::vector<qint64> bitsMet(std::size_t(count), 0);   // bits shared with it
    QList<int> touched;
    const auto meet = [&](int other, qint64 bit) {
        const std::size_t o = std::size_t(other);
        // A value is added to touched only on its first meeting, so touched holds each value at
        // most once.
        if (firstMet[o] < 0) {
            firstMet[o] = bit;
            touched.append(other);
        }
        lastMet[o] = bit;
        ++bitsMet[o];
    };
    const auto forget = [&] {
        for (int other : touched) {
            firstMet[std::size_t(other)] = -1;
            lastMet[std::size_t(other)] = -1;
            bitsMet[std::size_t(other)] = 0;
        }
        touched.clear();
    };
    // Writers of both arrays go in the first pass, so every reader is checked against all writers,
    // whatever the list order.
    for (int pass = 0; pass < 2; ++pass) {
        const bool writers = pass == 0;
        for (int i = 0; i < count; ++i) {
            const DataMapValue &v = m_values.at(i);
            if (v.writer != writers)
                continue;
            Bits &b = bits(v.array);
            const auto [first, end] = inside(i);
            // PastEnd uses the unclamped end. If the value starts past the limit, the reported
            // range shrinks to its first bit.
            if (v.endBit() > qint64(v.limitBytes) * 8)
                warn(DataMapWarning::Kind::PastEnd, i, {}, first, std::max(first, end - 1));
            if (writers) {
                for (qint64 bit = first; bit < end; ++bit) {
                    // The writers already on the bit are met before i joins the list, so each
                    // overlap is seen only by the later writer.
                    for (int other : b.writers[std::size_t(bit)])
                        meet(other, bit);
                    b.writers[std::size_t(bit)].append(i);
                }
                if (!touched.isEmpty()) {
                    std::sort(touched.begin(), touched.end());
                    // The range starts inverted so that the min and max over the met bits give the
                    // shared span. Example: meetings at bits 10–12 and 20–23 give bits 10 to 23,
                    // which is bytes 1 to 2.
                    qint64 from = end;
                    qint64 to = first;
                    for (int other : touched) {
                        from = std::min(from, firstMet[std::size_t(other)]);
                        to = std::max(to, lastMet[std::size_t(other)]);
                    }
                    warn(DataMapWarning::Kind::Overlap, i, touched, from, to);
                }
                forget();
                continue;
            }
            // Only the first and last unfed bits are kept. A reader of bits 0–15 whose writer
            // fills only 4–7 is warned about as bits 0–15, so bytes 0 to 1.
            qint64 unfedFirst = -1;
            qint64 unfedLast = -1;
            for (qint64 bit = first; bit < end; ++bit) {
                b.readers[std::size_t(bit)].append(i);
                const QList<int> &w = b.writers[std::size_t(bit)];
                if (w.isEmpty()) {
                    if (unfedFirst < 0)
                        unfedFirst = bit;
                    unfedLast = bit;
                }
                for (int other : w)
                    meet(other, bit);
            }
            if (unfedFirst >= 0)
                warn(DataMapWarning::Kind::Unfed, i, {}, unfedFirst, unfedLast);
            bool whole = true;  // every writer taken whole
            bool small = true;  // every writer at most one byte
            for (int other : touched) {
                const auto [wFirst, wEnd] = inside(other);
                // A writer counts as whole when the reader met every bit of its clamped span.
                whole = whole && bitsMet[std::size_t(other)] == wEnd - wFirst;
                small = small && wEnd - wFirst <= 8;
            }
            // Several whole values of at most a byte each (status bits packed
            // into a number, characters read as a string) are read together on
            // purpose.
            std::optional<DataMapWarning::Kind> mismatch;
            // Example: a Byte reader over a Word writer gives PartOf. Two Char writers read as one
            // two-byte string give no warning. Two Word writers read as one DWord give Spans,
            // because they are not small.
            if (touched.size() == 1 && !whole)
                mismatch = DataMapWarning::Kind::PartOf;
            else if (touched.size() > 1 && !(whole && small))
                mismatch = DataMapWarning::Kind::Spans;
            // An empty clamped range neither warns nor marks any byte.
            if (mismatch && end > first) {
                std::sort(touched.begin(), touched.end());
                warn(*mismatch, i, touched, first, end - 1);
                // Every byte the reader covers is flagged, and byteState reports it as Conflict.
                for (qint64 byte = first / 8; byte <= (end - 1) / 8; ++byte)
                    b.mismatch[std::size_t(byte)] = true;
            }
            forget();
        }
    }
}

DataMap::ByteState DataMap::byteState(DataArray array, int byte) const
{
    const Bits &b = bits(array);
    // A byte outside the array reads as Free instead of indexing past the vectors.
    if (byte < 0 || std::size_t(byte) >= b.mismatch.size())
        return ByteState::Free;
    bool written = false;
    bool read = false;
    bool unfed = false;
    bool conflict = b.mismatch[std::size_t(byte)];
    for (int bit = byte * 8; bit < byte * 8 + 8; ++bit) {
        const qsizetype writers = b.writers[std::size_t(bit)].size();
        const bool readBit = !b.readers[std::size_t(bit)].isEmpty();
        written = written || writers > 0;
        read = read || readBit;
        unfed = unfed || (readBit && writers == 0);
        // States are ranked in this order: Conflict (a mismatch flag or a bit with more than one
        // writer), then Unfed, then Both, then Written, then Free.
        conflict = conflict || writers > 1;
    }
    if (conflict)
        return ByteState::Conflict;
    if (unfed)
        return ByteState::Unfed;
    if (written && read)
        return ByteState::Both;
    return written ? ByteState::Written : ByteState::Free;
}

QList<int> DataMap::valuesAt(DataArray array, int byte) const
{
    const Bits &b = bits(array);
    QList<int> found;
    if (byte < 0 || std::size_t(byte) >= b.mismatch.size())
        return found;
    // Gathers writer and reader indexes from all eight bits. The sort and unique calls then leave
    // each value once, in index order.
    for (int bit = byte * 8; bit < byte * 8 + 8; ++bit)
        for (const auto *list : {&b.writers[std::size_t(bit)], &b.readers[std::size_t(bit)]})
            found += *list;
    std::sort(found.begin(), found.end());
    found.erase(std::unique(found.begin(), found.end()), found.end());
    return found;
}

DataMap::Summary DataMap::summary(DataArray array) const
{
    const Bits &b = bits(array);
    Summary s;
    // A byte can count as written and read at once, and it counts as free only when neither is
    // true.
    for (std::size_t byte = 0; byte < b.mismatch.size(); ++byte) {
        bool written = false;
        bool read = false;
        for (std::size_t bit = byte * 8; bit < byte * 8 + 8; ++bit) {
            written = written || !b.writers[bit].isEmpty();
            read = read || !b.readers[bit].isEmpty();
        }
        s.written += written ? 1 : 0;
        s.read += read ? 1 : 0;
        s.free += written || read ? 0 : 1;
    }
    return s;
}

QString DataMap::describeValue(int value, const TextTable &texts) const
{
    const DataMapValue &v = m_values.at(value);
    return describeRow(v.list, v.row, v.name, texts);
}

QString DataMap::describeRow(AccessList list, int row, const QString &name,
                             const TextTable &texts)
{
    return describeAccessRow(list, row, name, texts);
}

QString DataMap::describeWarning(const DataMapWarning &warning, const TextTable &texts) const
{
    // Row-level warnings return from this switch. Value warnings carry RowKind::None and fall
    // through to the code below.
    switch (warning.rowKind) {
    case DataMapWarning::RowKind::None:
        break;
    case DataMapWarning::RowKind::CheckOnly:
        if (warning.detail.isNull())
            return fillPattern(texts.named("map.warn.noenable"),
                               {describeRow(warning.list, warning.row, warning.name, texts)});
        return fillPattern(texts.named("map.warn.checkonly"),
                           {describeRow(warning.list, warning.row, warning.name, texts),
                            warning.detail});
    case DataMapWarning::RowKind::AfterEnd:
    case DataMapWarning::RowKind::Unsaved: {
        const AccessListSchema &s = accessSchema(warning.list);
        const QString key = texts.get(s.column(s.keyColumn).header);
        const QString end = describeRow(warning.list, warning.row, warning.name, texts);
        const char *pattern = "map.warn.afterend";
        if (warning.rowKind == DataMapWarning::RowKind::Unsaved)
            pattern = warning.lastRow == warning.row + 1 ? "map.warn.unsaved1"
                                                          : "map.warn.unsaved";
        return fillPattern(texts.named(pattern), {end, key, QString::number(warning.row + 1),
                                                  QString::number(warning.lastRow)});
    }
    case DataMapWarning::RowKind::Stray:
        return fillPattern(texts.named("map.warn.stray"),
                           {texts.get(accessPageCaption(warning.list)), warning.detail,
                            QString::number(warning.row)});
    }
    const DataMapValue &v = m_values.at(warning.value);
    // The first few others by name, then how many more.
    QStringList others;
    // Example: five others name three rows, and "map.andmore" adds 2.
    for (int o : warning.others.mid(0, NamedOthers))
        others << describeValue(o, texts);
    const QString array = texts.named(warning.array == DataArray::Input ? "map.array.input"
                                                                        : "map.array.output");
    const QString bytes
        = warning.firstByte == warning.lastByte
              ? fillPattern(texts.named("map.byte"), {QString::number(warning.firstByte)})
              : fillPattern(texts.named("map.bytes"), {QString::number(warning.firstByte),
                                                       QString::number(warning.lastByte)});
    const char *pattern = nullptr;
    QString second = others.join(texts.named("map.and"));
    if (warning.others.size() > NamedOthers)
        second += fillPattern(texts.named("map.andmore"),
                              {QString::number(warning.others.size() - NamedOthers)});
    switch (warning.kind) {
    case DataMapWarning::Kind::Overlap: pattern = "map.warn.overlap"; break;
    case DataMapWarning::Kind::Unfed: pattern = "map.warn.unfed"; break;
    case DataMapWarning::Kind::PastEnd:
        pattern = "map.warn.pastend";
        // For PastEnd, the second argument is the list's byte limit instead of other rows.
        second = QString::number(v.limitBytes);
        break;
    case DataMapWarning::Kind::PartOf: pattern = "map.warn.partof"; break;
    case DataMapWarning::Kind::Spans: pattern = "map.warn.spans"; break;
    }
    // Every value pattern receives the same four arguments in this order: the row itself, the
    // second argument, the array name and the byte range.
    return fillPattern(texts.named(pattern),
                       {describeValue(warning.value, texts), second, array, bytes});
}
