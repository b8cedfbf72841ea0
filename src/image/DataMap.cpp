#include "image/DataMap.h"

#include "base/UComon.h"
#include "grid/GridTable.h"
#include "lang/TextTable.h"
#include "project/ProjectStore.h"
#include "s7/S7Document.h"
#include "snmp/SnmpAccessList.h"

#include <QMap>

#include <algorithm>
#include <optional>

namespace {

int pageCaption(AccessList list)
{
    switch (list) {
    case AccessList::S7Read: return 1214;
    case AccessList::S7Write: return 1215;
    case AccessList::SnmpRead: return 2208;
    case AccessList::SnmpWrite: return 2209;
    }
    return 0;
}

// Bits of an S7comm Data Type; nullopt for a text that is no type.
std::optional<int> s7TypeBits(const QString &type)
{
    static const QMap<QString, int> sizes = {
        {QStringLiteral("Bit"), 1},   {QStringLiteral("Byte"), 8},  {QStringLiteral("Char"), 8},
        {QStringLiteral("Word"), 16}, {QStringLiteral("Int"), 16},  {QStringLiteral("DWord"), 32},
        {QStringLiteral("DInt"), 32}, {QStringLiteral("Real"), 32},
    };
    const auto it = sizes.find(type);
    if (it == sizes.end())
        return std::nullopt;
    return *it;
}

bool isS7(AccessList list)
{
    return list == AccessList::S7Read || list == AccessList::S7Write;
}

} // namespace

DataMap::DataMap(const GridTable &s7Read, const GridTable &s7Write, const GridTable &snmpRead,
                 const GridTable &snmpWrite)
{
    addList(s7Read, AccessList::S7Read);
    addList(snmpWrite, AccessList::SnmpWrite);
    addList(snmpRead, AccessList::SnmpRead);
    addList(s7Write, AccessList::S7Write);
    build();
}

DataMap DataMap::fromFolder(const QString &folder)
{
    const TextTable texts;
    const ProjectStore::DocumentPaths paths = ProjectStore::documentPaths(folder);
    GridTable s7Read = makeAccessGrid(AccessList::S7Read, texts);
    GridTable s7Write = makeAccessGrid(AccessList::S7Write, texts);
    GridTable snmpRead = makeAccessGrid(AccessList::SnmpRead, texts);
    GridTable snmpWrite = makeAccessGrid(AccessList::SnmpWrite, texts);
    readS7ProtocolFile(paths.S7ProtocolFile, s7Read, s7Write);
    readSnmpTrapFile(paths.SnmpTrapFile, snmpRead, snmpWrite);
    return DataMap(s7Read, s7Write, snmpRead, snmpWrite);
}

void DataMap::addList(const GridTable &grid, AccessList list)
{
    const AccessListSchema &schema = accessSchema(list);
    const bool s7 = isS7(list);
    const bool s7Write = list == AccessList::S7Write;
    const bool snmpWrite = list == AccessList::SnmpWrite;
    const auto col = [&schema](const char *attribute) {
        return schema.columnOf(QString::fromLatin1(attribute));
    };
    const int enableCol = col("Enable");
    const int posCol = col("Position");
    const int bitCol = col("Bit");
    const int nameCol = col(s7 ? "Mnemonic" : "Description");
    const int typeCol = col(s7 ? "Data_Type" : "Type");
    const int sizeCol = s7 ? -1 : col("NumBits");

    for (int r = 1; r < grid.rowCount(); ++r) {
        if (trimBlank(grid.cell(r, schema.keyColumn)).isEmpty())
            break;
        const QString enable = grid.cell(r, enableCol);
        if (!isRowEnabled(schema.list, enable))
            continue;
        const std::optional<qint32> position = parseNumber(grid.cell(r, posCol));
        if (!position || *position < 0)
            continue;
        const std::optional<qint32> startBit = parseNumber(trimBlank(grid.cell(r, bitCol)));
        const bool bitValid = startBit && *startBit >= 0 && *startBit <= 7;

        DataMapValue v;
        v.list = list;
        v.row = r;
        v.name = grid.cell(r, nameCol);
        v.firstBit = qint64(*position) * 8;
        if (s7) {
            const std::optional<int> size = s7TypeBits(grid.cell(r, typeCol));
            if (!size)
                continue;
            if (*size == 1) {
                if (!bitValid)
                    continue;
                v.firstBit += *startBit;
            }
            v.bitCount = *size;
            v.array = s7Write ? DataArray::Output : DataArray::Input;
            v.writer = !s7Write;
            v.limitBytes = S7DataArraySize;
        } else {
            const std::optional<qint32> size = parseNumber(grid.cell(r, sizeCol));
            if (!size || *size <= 0)
                continue;
            if (isIntType(grid.cell(r, typeCol))) {
                if (!bitValid)
                    continue;
                v.firstBit += *startBit;
                v.bitCount = *size;
            } else {
                v.bitCount = qint64(*size) * 8;
            }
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
        b.writers.assign(std::size_t(ArrayBytes) * 8, {});
        b.readers.assign(std::size_t(ArrayBytes) * 8, {});
        b.mismatch.assign(std::size_t(ArrayBytes), false);
    }
    const auto warn = [this](DataMapWarning::Kind kind, int value, QList<int> others,
                             qint64 firstBit, qint64 lastBit) {
        DataMapWarning w;
        w.kind = kind;
        w.array = m_values.at(value).array;
        w.value = value;
        w.others = std::move(others);
        w.firstByte = int(firstBit / 8);
        w.lastByte = int(lastBit / 8);
        m_warnings.append(w);
    };
    // The part of a value inside its list's array.
    const auto inside = [this](int i) {
        const DataMapValue &v = m_values.at(i);
        return std::make_pair(v.firstBit, std::min(v.endBit(), qint64(v.limitBytes) * 8));
    };

    // Writers first, in list order (each overlap is named once, on the later
    // row), then readers against the writers.
    for (int pass = 0; pass < 2; ++pass) {
        const bool writers = pass == 0;
        for (int i = 0; i < m_values.size(); ++i) {
            const DataMapValue &v = m_values.at(i);
            if (v.writer != writers)
                continue;
            Bits &b = bits(v.array);
            const auto [first, end] = inside(i);
            if (v.endBit() > qint64(v.limitBytes) * 8)
                warn(DataMapWarning::Kind::PastEnd, i, {}, first, std::max(first, end - 1));
            if (writers) {
                QMap<int, std::pair<qint64, qint64>> overlaps; // earlier writer: bit range
                for (qint64 bit = first; bit < end; ++bit) {
                    for (int other : b.writers[std::size_t(bit)]) {
                        auto it = overlaps.find(other);
                        if (it == overlaps.end())
                            overlaps.insert(other, {bit, bit});
                        else
                            it->second = bit;
                    }
                    b.writers[std::size_t(bit)].append(i);
                }
                for (auto it = overlaps.cbegin(); it != overlaps.cend(); ++it)
                    warn(DataMapWarning::Kind::Overlap, i, {it.key()}, it->first, it->second);
                continue;
            }
            qint64 unfedFirst = -1;
            qint64 unfedLast = -1;
            QMap<int, qint64> taken; // writer: bits of it this reader takes
            for (qint64 bit = first; bit < end; ++bit) {
                b.readers[std::size_t(bit)].append(i);
                const QList<int> &w = b.writers[std::size_t(bit)];
                if (w.isEmpty()) {
                    if (unfedFirst < 0)
                        unfedFirst = bit;
                    unfedLast = bit;
                }
                for (int other : w)
                    ++taken[other];
            }
            if (unfedFirst >= 0)
                warn(DataMapWarning::Kind::Unfed, i, {}, unfedFirst, unfedLast);
            bool whole = true;  // every writer taken whole
            bool small = true;  // every writer at most one byte
            for (auto it = taken.cbegin(); it != taken.cend(); ++it) {
                const auto [wFirst, wEnd] = inside(it.key());
                whole = whole && *it == wEnd - wFirst;
                small = small && wEnd - wFirst <= 8;
            }
            // Several whole values of at most a byte each (status bits packed
            // into a number, characters read as a string) are read together on
            // purpose.
            std::optional<DataMapWarning::Kind> mismatch;
            if (taken.size() == 1 && !whole)
                mismatch = DataMapWarning::Kind::PartOf;
            else if (taken.size() > 1 && !(whole && small))
                mismatch = DataMapWarning::Kind::Spans;
            if (mismatch && end > first) {
                warn(*mismatch, i, taken.keys(), first, end - 1);
                for (qint64 byte = first / 8; byte <= (end - 1) / 8; ++byte)
                    b.mismatch[std::size_t(byte)] = true;
            }
        }
    }
}

DataMap::ByteState DataMap::byteState(DataArray array, int byte) const
{
    const Bits &b = bits(array);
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
    for (int bit = byte * 8; bit < byte * 8 + 8; ++bit)
        for (const auto *list : {&b.writers[std::size_t(bit)], &b.readers[std::size_t(bit)]})
            for (int v : *list)
                if (!found.contains(v))
                    found.append(v);
    std::sort(found.begin(), found.end());
    return found;
}

DataMap::Summary DataMap::summary(DataArray array) const
{
    const Bits &b = bits(array);
    Summary s;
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
    QString text = fillPattern(texts.named("map.row"),
                               {texts.get(pageCaption(v.list)), QString::number(v.row)});
    if (!trimBlank(v.name).isEmpty())
        text += QStringLiteral(" (") + v.name + QLatin1Char(')');
    return text;
}

QString DataMap::describeWarning(const DataMapWarning &warning, const TextTable &texts) const
{
    const DataMapValue &v = m_values.at(warning.value);
    QStringList others;
    for (int o : warning.others)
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
    switch (warning.kind) {
    case DataMapWarning::Kind::Overlap: pattern = "map.warn.overlap"; break;
    case DataMapWarning::Kind::Unfed: pattern = "map.warn.unfed"; break;
    case DataMapWarning::Kind::PastEnd:
        pattern = "map.warn.pastend";
        second = QString::number(v.limitBytes);
        break;
    case DataMapWarning::Kind::PartOf: pattern = "map.warn.partof"; break;
    case DataMapWarning::Kind::Spans: pattern = "map.warn.spans"; break;
    }
    return fillPattern(texts.named(pattern),
                       {describeValue(warning.value, texts), second, array, bytes});
}

QString fillPattern(const QString &pattern, const QStringList &values)
{
    QString text;
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        const int n = i + 1 < pattern.size() ? pattern.at(i + 1).digitValue() : -1;
        if (pattern.at(i) == QLatin1Char('%') && n >= 1 && n <= values.size()) {
            text += values.at(n - 1);
            ++i;
        } else {
            text += pattern.at(i);
        }
    }
    return text;
}
