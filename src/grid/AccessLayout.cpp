#include "grid/AccessLayout.h"

#include "base/UComon.h"
#include "grid/AccessListModel.h"
#include "grid/AccessValues.h"
#include "grid/GridTable.h"
#include "lang/TextTable.h"

#include <QSet>

#include <optional>
#include <vector>

namespace {

// Both arrays are this large; each list uses the part its schema allows.
constexpr int kArrayBits = S7DataArraySize * 8;

bool inInputArray(AccessList list)
{
    return list == AccessList::S7Read || list == AccessList::SnmpRead;
}

int columnOf(AccessList list, const char *attribute)
{
    return accessSchema(list).columnOf(QString::fromLatin1(attribute));
}

int nameColumn(AccessList list)
{
    return columnOf(list, isS7List(list) ? "Mnemonic" : "Description");
}

// The size in bits of the value a row describes, within the ranges the
// editors' checks take (SNMP Int 1 to 64 bits, String 1 to 16 bytes);
// nullopt when its type cells give none.
std::optional<int> valueBits(AccessList list, const AccessRecord &r)
{
    if (isS7List(list))
        return s7DataTypeBits(r.cell(columnOf(list, "Data_Type")));
    const QString type = r.cell(columnOf(list, "Type"));
    if (trimBlank(type).isEmpty())
        return std::nullopt;
    const std::optional<qint32> n = parseNumber(r.cell(columnOf(list, "NumBits")));
    if (!n || *n < 1)
        return std::nullopt;
    if (isIntType(type))
        return *n <= 64 ? std::optional<int>(*n) : std::nullopt;
    return *n <= 16 ? std::optional<int>(*n * 8) : std::nullopt;
}

// The used bits of one array.
class Occupancy
{
public:
    Occupancy()
        : m_used(std::size_t(kArrayBits), false)
    {}

    void take(qint64 first, qint64 count)
    {
        for (qint64 b = qMax<qint64>(first, 0); b < first + count && b < kArrayBits; ++b)
            m_used[std::size_t(b)] = true;
    }

    // The bits record i of rows uses: its span, or, when that cannot be
    // read, the whole bytes its Position and size name (a byte when the size
    // is unknown too).
    void take(const AccessListRows &rows, int i)
    {
        if (const std::optional<AccessSpan> span = rows.span(i)) {
            take(span->firstBit, span->bitCount);
            return;
        }
        const AccessRecord &r = rows.record(i);
        const std::optional<qint32> position =
            parseNumber(r.cell(columnOf(rows.list(), "Position")));
        if (!position || *position < 0)
            return;
        const int bits = valueBits(rows.list(), r).value_or(8);
        take(qint64(*position) * 8, qint64((bits + 7) / 8) * 8);
    }

    bool free(qint64 first, qint64 count) const
    {
        for (qint64 b = first; b < first + count; ++b)
            if (m_used[std::size_t(b)])
                return false;
        return true;
    }

    // The lowest place for a value of bits bits inside limitBytes bytes:
    // (byte, start bit), or nullopt when none is free. Values under a byte
    // stay inside one byte; the others take whole bytes from bit 0, values
    // of two bytes and more from an even byte.
    std::optional<std::pair<int, int>> place(int bits, int limitBytes) const
    {
        if (bits < 8) {
            for (int p = 0; p < limitBytes; ++p)
                for (int s = 0; s + bits <= 8; ++s)
                    if (free(qint64(p) * 8 + s, bits))
                        return std::make_pair(p, s);
            return std::nullopt;
        }
        const int bytes = (bits + 7) / 8;
        const int step = bytes >= 2 ? 2 : 1;
        for (int p = 0; p + bytes <= limitBytes; p += step)
            if (free(qint64(p) * 8, qint64(bytes) * 8))
                return std::make_pair(p, 0);
        return std::nullopt;
    }

private:
    std::vector<bool> m_used;
};

} // namespace

QList<int> rowsWithoutPosition(const GridTable &grid, AccessList list)
{
    const int end = accessListEnd(grid, list);
    const int position = columnOf(list, "Position");
    QList<int> rows;
    for (int r = 1; r < end; ++r)
        if (isEnabledForChecks(list, grid.cell(r, 1)) && trimBlank(grid.cell(r, position)).isEmpty())
            rows.append(r);
    return rows;
}

LayoutResult assignPositions(const QList<LayoutList> &lists,
                             const QList<const AccessListRows *> &fixed)
{
    Occupancy input;
    Occupancy output;
    const auto arrayOf = [&](AccessList list) -> Occupancy & {
        return inInputArray(list) ? input : output;
    };
    for (const AccessListRows *rows : fixed)
        for (int i = 0; i < rows->records().size(); ++i)
            arrayOf(rows->list()).take(*rows, i);
    // Grid row r is record r - 1 of the list the grid's save writes.
    QList<AccessListRows> gridRows;
    for (const LayoutList &l : lists) {
        gridRows.append(AccessListRows::fromGrid(*l.grid, l.list));
        const QSet<int> moving(l.rows.cbegin(), l.rows.cend());
        const AccessListRows &rows = gridRows.last();
        for (int i = 0; i < rows.records().size(); ++i)
            if (!moving.contains(i + 1))
                arrayOf(l.list).take(rows, i);
    }

    LayoutResult result;
    for (qsizetype k = 0; k < lists.size(); ++k) {
        const LayoutList &l = lists.at(k);
        const AccessListRows &rows = gridRows.at(k);
        const int positionColumn = columnOf(l.list, "Position");
        const int bitColumn = columnOf(l.list, "Bit");
        Occupancy &array = arrayOf(l.list);
        for (int r : l.rows) {
            if (r < 1 || r > rows.records().size())
                continue; // not a row of the list
            const AccessRecord &record = rows.record(r - 1);
            const QString name = l.grid->cell(r, nameColumn(l.list));
            const std::optional<int> bits = valueBits(l.list, record);
            if (!bits) {
                result.skipped.append({l.list, r, name, LayoutSkip::Reason::NoSize});
                continue;
            }
            const auto place = array.place(*bits, accessSchema(l.list).positionBytes);
            if (!place) {
                result.skipped.append({l.list, r, name, LayoutSkip::Reason::NoRoom});
                continue;
            }
            const auto [byte, bit] = *place;
            // A value under a byte takes its bits, a larger one whole bytes.
            if (*bits < 8)
                array.take(qint64(byte) * 8 + bit, *bits);
            else
                array.take(qint64(byte) * 8, qint64((*bits + 7) / 8) * 8);
            LayoutChange change{l.list, r, name,
                                l.grid->cell(r, positionColumn), l.grid->cell(r, bitColumn),
                                QString::number(byte), QString::number(bit)};
            if (change.oldPosition == change.newPosition && change.oldBit == change.newBit)
                continue;
            l.grid->setCell(r, positionColumn, change.newPosition);
            l.grid->setCell(r, bitColumn, change.newBit);
            result.changes.append(change);
        }
    }
    return result;
}

QStringList describeLayout(const LayoutResult &result, const TextTable &texts, int maxLines)
{
    QStringList lines;
    const qsizetype total = result.changes.size() + result.skipped.size();
    for (const LayoutChange &c : result.changes) {
        if (lines.size() >= maxLines)
            break;
        const QString row = describeAccessRow(c.list, c.row, c.name, texts);
        lines << (trimBlank(c.oldPosition).isEmpty()
                      ? texts.named("layout.placed", {row, c.newPosition, c.newBit})
                      : texts.named("layout.moved", {row, c.newPosition, c.newBit,
                                                     c.oldPosition, c.oldBit}));
    }
    for (const LayoutSkip &s : result.skipped) {
        if (lines.size() >= maxLines)
            break;
        const QString row = describeAccessRow(s.list, s.row, s.name, texts);
        lines << (s.reason == LayoutSkip::Reason::NoSize
                      ? texts.named("layout.nosize", {row})
                      : texts.named("layout.noroom",
                                    {row, texts.named(inInputArray(s.list) ? "map.array.input"
                                                                           : "map.array.output")}));
    }
    if (total > lines.size())
        lines << texts.named("layout.more", {QString::number(total - lines.size())});
    return lines;
}
