/*
 * Turns one S7comm grid row into a plan for a single PLC read, and formats what the read returns.
 * planPlcRow checks the row's connection and address cells against the column items and ranges and
 * keeps only the first faulty cell. Once every cell is usable, it names the read through
 * notation(). plcTsaps and hex16 serve PlcConnection::label for the PLC types reached by TSAP
 * instead of rack and slot. plcValueText and plcRawText render the returned bytes, and plcFamilyOf
 * maps a module name or order code onto a PLC Type item.
 */
#include "plc/PlcRequest.h"

#include "base/UComon.h"
#include "grid/AccessListModel.h"
#include "grid/AccessValues.h"
#include "grid/S7Address.h"
#include "lang/TextTable.h"

#include <QRegularExpression>

#include <array>
#include <cstring>

namespace {

constexpr int kAreaDataBlock = 0x84;
// The largest byte address of a read: data blocks and areas of S7 CPUs end
// well below 64 KiB.
constexpr int kMaxByte = 65535;

// The read in S7 notation, written by the one formatter of S7 addresses.
QString notation(const PlcRead &r, AccessList list)
{
    S7Address a;
    // Maps the protocol area code onto the formatter's area; any code other than 0x80, 0x81, 0x82
    // and 0x84 is written as flags.
    switch (r.area) {
    case kAreaDataBlock: a.area = S7Address::Area::DataBlock; break;
    case 0x80: a.area = S7Address::Area::Peripheral; break;
    case 0x81: a.area = S7Address::Area::Inputs; break;
    case 0x82: a.area = S7Address::Area::Outputs; break;
    default: a.area = S7Address::Area::Flags; break;
    }
    a.dbNumber = r.dbNumber;
    a.byte = r.byte;
    // A Bit read (bit >= 0) names one bit; any other read names bytes * 8 bits from bit 0, so a
    // 2-byte read at byte 4 becomes a 16-bit address.
    a.bit = r.bit >= 0 ? r.bit : 0;
    a.bits = r.bit >= 0 ? 1 : r.bytes * 8;
    return formatS7Address(a, list);
}

// One entry of kTsaps: the PLC Type item text and the TSAP pair that takes the place of rack and
// slot for that type.
struct TsapEntry
{
    const char *plcType;
    PlcTsaps tsaps;
};

// S7-200: the CP 243-1's first server connection (local and remote TSAP
// 0x1100, as its wizard proposes); LOGO! 0BA8: the pair its server
// connection is given by default (local 0x0300, remote 0x0200).
constexpr TsapEntry kTsaps[] = {
    {"S7200", {0x1100, 0x1100}},
    {"Logo0BA8", {0x0300, 0x0200}},
};

} // namespace

QString hex16(quint16 value)
{
    // Upper-case hex padded to four digits: 0x300 gives "0x0300" and 0x1100 gives "0x1100".
    return QStringLiteral("0x") + QString::number(value, 16).toUpper().rightJustified(4, u'0');
}

QString PlcConnection::label() const
{
    const QString at = QStringLiteral("%1:%2 %3").arg(address).arg(port).arg(plcType);
    if (const std::optional<PlcTsaps> t = plcTsaps(plcType))
        return at + QStringLiteral(" TSAP %1/%2").arg(hex16(t->local), hex16(t->remote));
    return at + QStringLiteral(" rack %1 slot %2").arg(rack).arg(slot);
}

std::optional<PlcTsaps> plcTsaps(const QString &plcType)
{
    // Exact, case-sensitive match on the PLC Type item text; any other type yields nullopt and is
    // reached by rack and slot.
    for (const TsapEntry &e : kTsaps)
        if (plcType == QLatin1String(e.plcType))
            return e.tsaps;
    return std::nullopt;
}

PlcRowPlan planPlcRow(const AccessListRows &rows, int index, const TextTable &texts)
{
    const AccessList list = rows.list();
    const AccessListSchema &schema = accessSchema(list);
    const AccessRecord &record = rows.record(index);
    PlcRowPlan plan;
    plan.list = list;
    // Grid rows count from 1, record indices from 0.
    plan.row = index + 1;
    plan.mnemonic = rows.name(index);

    const auto header = [&](int column) { return texts.get(schema.column(column).header); };
    // Accepts a cell only as a number within [low, high]. Only the row's first fault is kept, with
    // its column, so the message names the earliest failing check in the order below. For example,
    // port 0 gives the plc.row.number text with the range 1 to 65535.
    const auto number = [&](int column, int low, int high) -> std::optional<int> {
        const QString cell = record.cell(column);
        const std::optional<qint32> n = parseNumber(cell);
        if (n && *n >= low && *n <= high)
            return int(*n);
        if (plan.fault.isEmpty()) {
            plan.fault = texts.named("plc.row.number", {header(column), cell,
                                                         QString::number(low),
                                                         QString::number(high)});
            plan.faultColumn = column;
        }
        return std::nullopt;
    };
    // Accepts a cell only when it is exactly one of the texts the column offers; the same
    // first-fault rule applies.
    const auto item = [&](int column, ItemSet items) -> std::optional<QString> {
        const QString cell = record.cell(column);
        if (accessValueTexts(items).contains(cell))
            return cell;
        if (plan.fault.isEmpty()) {
            plan.fault = texts.named("plc.row.item", {header(column), cell});
            plan.faultColumn = column;
        }
        return std::nullopt;
    };

    // The connection.
    std::array<QString, 4> parts;
    std::optional<QString> address;
    // The address check runs first, so its fault is assigned without testing; a valid address is
    // rebuilt from the four octet values joined by dots.
    if (Split_IP_Text(record.cell(S7Col::PlcAddress), parts)) {
        QStringList octets;
        for (const QString &p : parts)
            octets << QString::number(*octetValue(p));
        address = octets.join(u'.');
    } else {
        plan.fault = texts.named("plc.row.address",
                                 {header(S7Col::PlcAddress), record.cell(S7Col::PlcAddress)});
        plan.faultColumn = S7Col::PlcAddress;
    }
    const std::optional<int> port = number(S7Col::PlcPort, 1, 65535);
    const std::optional<QString> plcType = item(S7Col::PlcType, ItemSet::PlcType);
    // Rack and slot stay 0 and go unchecked for types with a TSAP pair; an invalid PLC Type skips
    // them too, since its fault is already set.
    std::optional<int> rack = 0;
    std::optional<int> slot = 0;
    if (plcType && !plcTsaps(*plcType)) {
        rack = number(S7Col::Rack, 0, 7);
        slot = number(S7Col::Slot, 0, 31);
    }
    // A connection is kept only when all five parts are usable; a later fault in the read cells
    // does not remove it.
    if (address && port && plcType && rack && slot)
        plan.connection = PlcConnection{*address, quint16(*port), *plcType, *rack, *slot};

    // The read.
    PlcRead read;
    const std::optional<QString> dataType = item(S7Col::DataType, ItemSet::DataType);
    const std::optional<QString> identifier = item(S7Col::DataIdentifier,
                                                   ItemSet::DataIdentifier);
    // Only DB reads take a DB Number; every other identifier reads from the PLC Area column's
    // code.
    if (identifier && *identifier == QLatin1String("DB")) {
        read.area = kAreaDataBlock;
        if (const std::optional<int> db = number(S7Col::DbNumber, 1, 65535))
            read.dbNumber = *db;
    } else if (identifier) {
        if (const std::optional<QString> area = item(S7Col::PlcArea, ItemSet::PlcArea))
            read.area = accessValueCode(ItemSet::PlcArea, *area);
    }
    if (const std::optional<int> byte = number(S7Col::PlcAdd, 0, kMaxByte))
        read.byte = *byte;
    if (dataType) {
        read.dataType = *dataType;
        // An unknown size counts as 8 bits. Word gives 16 bits and 2 bytes, and DWord gives 4
        // bytes. Bit gives 1 byte plus a PLC Bit checked in 0 to 7.
        const int bits = s7DataTypeBits(*dataType).value_or(8);
        read.bytes = bits == 1 ? 1 : bits / 8;
        if (bits == 1) {
            if (const std::optional<int> bit = number(S7Col::PlcBit, 0, 7))
                read.bit = *bit;
        }
    }
    // The read is kept only when no cell of the row failed, connection cells included, so a plan
    // that has a read always has a connection too.
    if (plan.fault.isEmpty()) {
        read.address = notation(read, list);
        plan.read = read;
    }
    return plan;
}

QString plcValueText(const QString &dataType, const QByteArray &raw)
{
    const auto byteAt = [&raw](int i) { return quint32(quint8(raw.at(i))); };
    // Folds up to the first four bytes big-endian: 41 AC 00 00 gives 0x41AC0000, and any bytes
    // past the fourth are ignored.
    quint32 u = 0;
    for (qsizetype i = 0; i < raw.size() && i < 4; ++i)
        u = (u << 8) | byteAt(int(i));
    if (raw.isEmpty())
        return QString();
    // Bit takes the lowest bit of the folded value, that is, of the last byte read.
    if (dataType == QLatin1String("Bit"))
        return QString::number(u & 1u);
    if (dataType == QLatin1String("Char")) {
        const quint8 c = quint8(u);
        // Printable ASCII is shown as itself; byte 0x0A is shown as "\x0A".
        if (c >= 0x20 && c < 0x7F)
            return QString(QChar(c));
        return QStringLiteral("\\x") + QString::number(c, 16).toUpper().rightJustified(2, u'0');
    }
    // Int and DInt are signed only at their full length: FF FE gives -2. Any other length falls
    // through to the unsigned value.
    if (dataType == QLatin1String("Int") && raw.size() == 2)
        return QString::number(qint16(quint16(u)));
    if (dataType == QLatin1String("DInt") && raw.size() == 4)
        return QString::number(qint32(u));
    if (dataType == QLatin1String("Real") && raw.size() == 4) {
        float f = 0;
        // The folded integer already holds the IEEE bits in value order, so the copy does not
        // depend on host byte order: 0x41AC0000 gives 21.5.
        std::memcpy(&f, &u, sizeof f);
        return QString::number(double(f), 'g', 7);
    }
    return QString::number(u);
}

QString plcRawText(const QByteArray &raw)
{
    // Upper-case hex pairs separated by single spaces.
    return QString::fromLatin1(raw.toHex(' ').toUpper());
}

QString plcFamilyOf(const QString &moduleName, const QString &orderCode)
{
    static const QRegularExpression cpu(QStringLiteral("CPU\\s*(\\d+)"),
                                        QRegularExpression::CaseInsensitiveOption);
    // LOGO anywhere in the module name wins before any CPU number is looked at.
    if (moduleName.contains(QLatin1String("LOGO"), Qt::CaseInsensitive))
        return QStringLiteral("Logo0BA8");
    // The digits after CPU decide by their count and first digit. "CPU 315-2 PN/DP" captures 315,
    // three digits starting with 3, which gives S7300; "CPU 1214C" captures 1214, which gives
    // S71200.
    const QRegularExpressionMatch m = cpu.match(moduleName);
    if (m.hasMatch()) {
        const QString n = m.captured(1);
        if (n.size() == 4 && n.startsWith(QLatin1String("15")))
            return QStringLiteral("S71500");
        if (n.size() == 4 && n.startsWith(QLatin1String("12")))
            return QStringLiteral("S71200");
        if (n.size() == 3 && n.startsWith(u'3'))
            return QStringLiteral("S7300");
        if (n.size() == 3 && n.startsWith(u'4'))
            return QStringLiteral("S7400");
        if (n.size() == 3 && n.startsWith(u'2'))
            return QStringLiteral("S7200");
    }
    QString code = orderCode;
    // Dropping spaces makes "6ES7 315-2EH14-0AB0" compare as "6ES7315-...", which matches 6ES73
    // and gives S7300.
    code.remove(u' ');
    if (code.startsWith(QLatin1String("6ED1")))
        return QStringLiteral("Logo0BA8");
    if (code.startsWith(QLatin1String("6ES75")))
        return QStringLiteral("S71500");
    if (code.startsWith(QLatin1String("6ES73")))
        return QStringLiteral("S7300");
    if (code.startsWith(QLatin1String("6ES74")))
        return QStringLiteral("S7400");
    // 6ES721x is an S7-200 or an S7-1200: only the module name tells.
    return QString();
}
