/*
 * Converts S7 address texts such as DB5.DBW12 or I3.4 to and from the address cells of an S7
 * access-list row. parseS7Address normalizes a typed text, matches it against data-block, area and
 * timer/counter patterns, and reports a fault kind. formatS7Address writes an address back as
 * text. s7RowAddress reads an address from a row's DataType, PlcAdd, PlcBit, DataIdentifier,
 * DbNumber and PlcArea cells, and setS7RowAddress writes one into them. s7AddressRefusal turns a
 * fault into a message.
 */
#include "grid/S7Address.h"

#include "base/UComon.h"
#include "grid/AccessListCsv.h"
#include "grid/AccessValues.h"
#include "lang/TextTable.h"

#include <QRegularExpression>

namespace {

// The highest byte offset and data-block number, used both by parsing and when a row is read.
constexpr int kMaxByte = 65535;
constexpr int kMaxDb = 65535;

const QString kDb = QStringLiteral("DB");
// The identifier an area address takes when the row has none: the first item,
// whose code is also what the device assumes for an unknown text.
const QString kAreaIdentifier = QStringLiteral("OB");

// The PLC Area items carry the S7 area codes: 0x80 peripheral, 0x81 inputs,
// 0x82 outputs, 0x83 flags, in the order of S7Address::Area from Peripheral.
constexpr int kPeripheralCode = 0x80;

QString areaText(S7Address::Area area)
{
    // The offset from Peripheral is added to 0x80, so an area two places after Peripheral gives
    // 0x82.
    const int code = kPeripheralCode + int(area) - int(S7Address::Area::Peripheral);
    return accessValueName(ItemSet::PlcArea, quint8(code));
}

std::optional<S7Address::Area> areaOfText(const QString &text)
{
    // Only texts in the PLC Area list map to an area; any other text gives nullopt.
    if (!accessValueTexts(ItemSet::PlcArea).contains(text))
        return std::nullopt;
    const int code = accessValueCode(ItemSet::PlcArea, text);
    // The inverse of areaText: code 0x80 gives Peripheral.
    return S7Address::Area(int(S7Address::Area::Peripheral) + code - kPeripheralCode);
}

int sizeBits(QChar letter)
{
    switch (letter.unicode()) {
    case u'B': return 8;
    case u'W': return 16;
    case u'D': return 32;
    // Any letter but B, W or D counts as one bit, and sizeLetter writes every width but 8, 16 and
    // 32 as X.
    default: return 1; // X or none
    }
}

QChar sizeLetter(int bits)
{
    switch (bits) {
    case 8: return u'B';
    case 16: return u'W';
    case 32: return u'D';
    default: return u'X';
    }
}

// A cell as a number within 0..max, or nullopt.
std::optional<int> cellNumber(const QString &text, int max)
{
    const std::optional<qint32> n = parseNumber(text);
    // A text that is no number, or that lies outside 0..max, gives nullopt; "8" with max 7 is
    // refused.
    if (!n || *n < 0 || *n > max)
        return std::nullopt;
    return int(*n);
}

// Digits of at most six characters, so no number overflows before its range
// is checked.
const QRegularExpression &dbPattern()
{
    // Groups: 1 the DB number, 2 the size letter, 3 the byte, 4 the optional bit.
    static const QRegularExpression re(
        QStringLiteral("^DB(\\d{1,6})\\.DB([XBWD])(\\d{1,6})(?:\\.(\\d{1,6}))?$"));
    return re;
}

const QRegularExpression &areaPattern()
{
    static const QRegularExpression re(
        QStringLiteral("^(PI|PE|PQ|PA|I|E|Q|A|M)([XBWD]?)(\\d{1,6})(?:\\.(\\d{1,6}))?$"));
    return re;
}

const QRegularExpression &timerCounterPattern()
{
    // Matched only so that timers and counters get their own fault.
    static const QRegularExpression re(QStringLiteral("^[TCZ]\\d{1,6}$"));
    return re;
}

} // namespace

S7AddressParse parseS7Address(QStringView text)
{
    // Longer texts are no address; this also bounds the work on pasted text.
    if (text.size() > 64)
        return {std::nullopt, S7AddressFault::Syntax};
    // Spaces and tabs are dropped and ASCII lowercase is raised, so " db5.dbx 0.1" becomes
    // "DB5.DBX0.1".
    QString t;
    for (const QChar c : text) {
        if (c == u' ' || c == u'\t')
            continue;
        t += (c >= u'a' && c <= u'z') ? QChar(c.unicode() - 32) : c;
    }
    if (t.startsWith(u'%'))
        t.remove(0, 1);
    bool peripheralSuffix = false;
    // A DB address with ":P" matches neither address branch and ends as a syntax fault.
    if (t.endsWith(QLatin1String(":P"))) {
        peripheralSuffix = true;
        t.chop(2);
    }
    S7Address a;
    QRegularExpressionMatch m = dbPattern().match(t);
    QString bitText;
    QChar size;
    if (m.hasMatch() && !peripheralSuffix) {
        a.area = S7Address::Area::DataBlock;
        a.dbNumber = m.captured(1).toInt();
        size = m.captured(2).front();
        a.byte = m.captured(3).toInt();
        bitText = m.captured(4);
        // DB70000.DBB0 matches the pattern but is a Range fault.
        if (a.dbNumber > kMaxDb)
            return {std::nullopt, S7AddressFault::Range};
    } else if (m = areaPattern().match(t); m.hasMatch()) {
        const QString area = m.captured(1);
        // PI, PE, PQ and PA all become Peripheral; formatS7Address later writes PI or PQ according
        // to the list.
        if (area.startsWith(u'P'))
            a.area = S7Address::Area::Peripheral;
        else if (area == u"I" || area == u"E")
            a.area = S7Address::Area::Inputs;
        else if (area == u"Q" || area == u"A")
            a.area = S7Address::Area::Outputs;
        else
            a.area = S7Address::Area::Flags;
        // IW4:P becomes Peripheral, while MB0:P is a syntax fault.
        if (peripheralSuffix) {
            // ":P" reads inputs or outputs directly at the module.
            if (a.area != S7Address::Area::Inputs && a.area != S7Address::Area::Outputs)
                return {std::nullopt, S7AddressFault::Syntax};
            a.area = S7Address::Area::Peripheral;
        }
        const QString letter = m.captured(2);
        // No letter means a bit, so I3.4 parses, while I3 fails the bit check below.
        size = letter.isEmpty() ? QChar(u'X') : letter.front();
        a.byte = m.captured(3).toInt();
        bitText = m.captured(4);
    } else if (timerCounterPattern().match(t).hasMatch()) {
        return {std::nullopt, S7AddressFault::TimerCounter};
    } else {
        return {std::nullopt, S7AddressFault::Syntax};
    }
    a.bits = sizeBits(size);
    // A bit names its bit; a byte, word or double word names none.
    if ((a.bits == 1) == bitText.isEmpty())
        return {std::nullopt, S7AddressFault::Syntax};
    if (a.bits == 1) {
        a.bit = bitText.toInt();
        // I0.8 is a Range fault, not a syntax fault.
        if (a.bit > 7)
            return {std::nullopt, S7AddressFault::Range};
    }
    // Checked last, so MB70000 is a Range fault but MW70000.1 is already refused as Syntax.
    if (a.byte > kMaxByte)
        return {std::nullopt, S7AddressFault::Range};
    return {a, S7AddressFault::None};
}

QString formatS7Address(const S7Address &address, AccessList list)
{
    const bool bit = address.bits == 1;
    const QString byte = QString::number(address.byte);
    const QString bitSuffix = bit ? u'.' + QString::number(address.bit) : QString();
    if (address.area == S7Address::Area::DataBlock) {
        return kDb + QString::number(address.dbNumber) + QLatin1String(".DB")
               + sizeLetter(address.bits) + byte + bitSuffix;
    }
    QString prefix;
    switch (address.area) {
    case S7Address::Area::Peripheral:
        // Whichever peripheral prefix was typed, S7Write lists write PQ and every other list
        // writes PI.
        prefix = list == AccessList::S7Write ? QStringLiteral("PQ") : QStringLiteral("PI");
        break;
    case S7Address::Area::Inputs: prefix = QStringLiteral("I"); break;
    case S7Address::Area::Outputs: prefix = QStringLiteral("Q"); break;
    default: prefix = QStringLiteral("M"); break;
    }
    // A bit has no size letter (M3.4); other sizes put the letter before the byte (MW10, PIB0).
    return bit ? prefix + byte + bitSuffix : prefix + sizeLetter(address.bits) + byte;
}

std::optional<S7Address> s7RowAddress(const GridTable &grid, int row)
{
    // Every cell involved must be valid; one bad cell leaves the row without an address and its
    // address text empty.
    const std::optional<int> bits = s7DataTypeBits(grid.cell(row, S7Col::DataType));
    const std::optional<int> byte = cellNumber(grid.cell(row, S7Col::PlcAdd), kMaxByte);
    if (!bits || !byte)
        return std::nullopt;
    S7Address a;
    a.bits = *bits;
    a.byte = *byte;
    if (a.bits == 1) {
        const std::optional<int> bit = cellNumber(grid.cell(row, S7Col::PlcBit), 7);
        if (!bit)
            return std::nullopt;
        a.bit = *bit;
    }
    const QString identifier = grid.cell(row, S7Col::DataIdentifier);
    // A DB row takes its area from DbNumber and ignores the PLC Area cell.
    if (identifier == kDb) {
        const std::optional<int> db = cellNumber(grid.cell(row, S7Col::DbNumber), kMaxDb);
        if (!db)
            return std::nullopt;
        a.area = S7Address::Area::DataBlock;
        a.dbNumber = *db;
        return a;
    }
    // Any other identifier must be a listed one, and the PLC Area cell then decides the area.
    if (!accessValueTexts(ItemSet::DataIdentifier).contains(identifier))
        return std::nullopt;
    const std::optional<S7Address::Area> area = areaOfText(grid.cell(row, S7Col::PlcArea));
    if (!area)
        return std::nullopt;
    a.area = *area;
    return a;
}

QString s7RowAddressText(const GridTable &grid, int row, AccessList list)
{
    const std::optional<S7Address> a = s7RowAddress(grid, row);
    return a ? formatS7Address(*a, list) : QString();
}

QString s7DataTypeFor(int bits, const QString &current)
{
    // The row's own type stays when it already has the requested width; otherwise the plain name
    // is used, and any width but 1, 8 and 16 gives DWord.
    if (s7DataTypeBits(current) == bits)
        return current;
    switch (bits) {
    case 1: return QStringLiteral("Bit");
    case 8: return QStringLiteral("Byte");
    case 16: return QStringLiteral("Word");
    default: return QStringLiteral("DWord");
    }
}

void setS7RowAddress(GridTable &grid, int row, const S7Address &address)
{
    const QString identifier = grid.cell(row, S7Col::DataIdentifier);
    // A DB address keeps a valid PLC Area cell and fills an invalid one with the peripheral item.
    if (address.area == S7Address::Area::DataBlock) {
        grid.setCell(row, S7Col::DataIdentifier, kDb);
        grid.setCell(row, S7Col::DbNumber, QString::number(address.dbNumber));
        if (!areaOfText(grid.cell(row, S7Col::PlcArea)))
            grid.setCell(row, S7Col::PlcArea, areaText(S7Address::Area::Peripheral));
    } else {
        // A listed identifier other than DB is kept; otherwise kAreaIdentifier is used.
        const bool keep = identifier != kDb
                          && accessValueTexts(ItemSet::DataIdentifier).contains(identifier);
        grid.setCell(row, S7Col::DataIdentifier, keep ? identifier : kAreaIdentifier);
        grid.setCell(row, S7Col::DbNumber, QStringLiteral("0"));
        grid.setCell(row, S7Col::PlcArea, areaText(address.area));
    }
    grid.setCell(row, S7Col::PlcAdd, QString::number(address.byte));
    // Byte, word and double-word addresses store bit 0.
    grid.setCell(row, S7Col::PlcBit, QString::number(address.bits == 1 ? address.bit : 0));
    // The type is chosen after the bits are known, so a Word row given DB1.DBX0.3 becomes Bit.
    grid.setCell(row, S7Col::DataType,
                 s7DataTypeFor(address.bits, grid.cell(row, S7Col::DataType)));
}

QString s7AddressRefusal(const QString &text, S7AddressFault fault, const TextTable &texts)
{
    // At most 64 characters on one line are shown, the same length parseS7Address accepts.
    const QString shown = oneLineText(text.left(64));
    switch (fault) {
    case S7AddressFault::Range:
        return texts.named("s7addr.refused.range", {shown});
    case S7AddressFault::TimerCounter:
        return texts.named("s7addr.refused.timer", {shown});
    default:
        return texts.named("s7addr.refused", {shown});
    }
}

bool isS7AddressColumnName(const QString &name, const TextTable &texts)
{
    // Matches, case-insensitively, the fixed name S7_Address, the column name in texts, or the
    // column name in a default TextTable.
    return name.compare(QLatin1String("S7_Address"), Qt::CaseInsensitive) == 0
           || name.compare(texts.named("s7addr.column"), Qt::CaseInsensitive) == 0
           || name.compare(TextTable().named("s7addr.column"), Qt::CaseInsensitive) == 0;
}
