/*
 * Turns raw bank images into JSON for inspection. decodeParameterImage walks
 * ParameterBlock::Layout field by field and renders each field by its kind. decodeAccessImage
 * splits the access image into the SNMP read, SNMP write and S7 tables and decodes each entry.
 * Small helpers format dotted addresses, hex numbers, coded values with their names, and flag
 * bits. Secrets (SNMP community names and the two SNMPv3 key fields) go through secretText, which
 * masks them unless DumpSecrets::Shown is passed.
 */
#include "image/ImageDump.h"

#include "grid/AccessValues.h"
#include "params/ParGenKeys.h"

#include "image/AccessEntries.h"
#include "image/ParameterBlock.h"
#include "project/ProjectFiles.h"

#include <QJsonArray>

#include <algorithm>

namespace {

QString dotted(const std::array<quint8, 4> &o)
{
    // The four bytes in order, first byte at the left.
    return QStringLiteral("%1.%2.%3.%4").arg(o[0]).arg(o[1]).arg(o[2]).arg(o[3]);
}

QString hex(quint32 v)
{
    // Upper-case digits after a lower-case prefix: 255 gives "0xFF".
    return QLatin1String("0x") + QString::number(v, 16).toUpper();
}

QJsonObject code(quint8 value, const QString &name)
{
    QJsonObject o{{QStringLiteral("code"), int(value)}};
    // A value with no name gets a JSON null as its name.
    o.insert(QStringLiteral("name"), name.isEmpty() ? QJsonValue() : QJsonValue(name));
    return o;
}

// A secret's text as the dump shows it.
QString secretText(const QString &text, DumpSecrets secrets)
{
    // An empty secret stays empty, so the dump tells an unset secret from a masked one.
    if (secrets == DumpSecrets::Shown || text.isEmpty())
        return text;
    return QLatin1String(kMaskedSecret);
}

// The parameter-image fields that hold SNMPv3 keys: those named after the
// two key parameters.
bool isSecretField(const QString &name)
{
    return name == parGenKeyName(ParGenKey::SNMP_Agent_VER3_AUTHORITY)
        || name == parGenKeyName(ParGenKey::SNMP_Agent_VER3_PRIVACY);
}

// The whole value, plus one boolean for each named flag. Set bits without a name show only in the
// value.
QJsonObject bits(quint32 value, std::span<const FlagBit> names)
{
    // qint64 keeps a 32-bit value above the int range exact and positive.
    QJsonObject o{{QStringLiteral("value"), qint64(value)}};
    for (const FlagBit &b : names)
        o.insert(QLatin1String(b.name), (value & b.mask) != 0);
    return o;
}

// Decodes Count entries of Entry::Size bytes each, laid out back to back from base.
template <typename Entry, int Count, typename Decode>
QJsonObject table(const quint8 *base, Decode decode)
{
    std::array<Entry, Count> entries;
    int used = 0;
    // used ends as one more than the index of the last entry that is not all zero. Zero entries
    // before it are still listed, so each index matches its slot: with only slots 0 and 3 set,
    // used is 4.
    for (int i = 0; i < Count; ++i) {
        entries[i].assign(base + i * Entry::Size);
        if (!entries[i].isZero())
            used = i + 1;
    }
    QJsonArray list;
    for (int i = 0; i < used; ++i) {
        QJsonObject o = decode(entries[i]);
        o.insert(QStringLiteral("index"), i);
        list.append(o);
    }
    return QJsonObject{{QStringLiteral("usedEntries"), used}, {QStringLiteral("entries"), list}};
}

QJsonObject decodeSnmp(const SnmpAccessEntry &e, DumpSecrets secrets)
{
    using F = SnmpAccessEntry;
    static constexpr FlagBit flagNames[] = {{F::TrapOnChange, "On_Change"},
                                        {F::TrapOnCommand, "On_Command"},
                                        {F::TrapOnTimer, "On_Timer"},
                                        {F::TypeInt, "Int"}};
    return QJsonObject{
        {QStringLiteral("Position"), e.get(F::Position)},
        {QStringLiteral("Bit"), e.get(F::Bit)},
        {QStringLiteral("NumBits"), e.get(F::NumBits)},
        {QStringLiteral("Conversion"),
         code(e.get(F::Conversion), accessValueName(ItemSet::Conversion, e.get(F::Conversion)))},
        {QStringLiteral("Flags"), bits(e.get(F::Flags), flagNames)},
        {QStringLiteral("Time"), qint64(e.get(F::Time))},
        {QStringLiteral("Community_Name"), secretText(e.get(F::Community_Name), secrets)},
        {QStringLiteral("Description"), e.get(F::Description)},
        {QStringLiteral("IP_Address"), imagebytes::ipNumberText(e.get(F::IP_Address))},
    };
}

QJsonObject decodeS7(const S7AccessEntry &e)
{
    using F = S7AccessEntry;
    static constexpr FlagBit flagNames[] = {{F::WriteOnChange, "OnChange"},
                                        {F::Swap, "Swap"},
                                        {F::SwapWord, "SwapWord"},
                                        {F::WriteOnCommand, "OnCMD"},
                                        {F::WriteRequest, "Write"}};
    // Upper three bits are the rack, lower five the slot: 0x22 gives rack 1, slot 2.
    const quint8 rackSlot = e.get(F::RackSlot);
    return QJsonObject{
        {QStringLiteral("PLC_Address"), imagebytes::ipNumberText(e.get(F::PLC_Address))},
        {QStringLiteral("PollTime"), qint64(e.get(F::PollTime))},
        {QStringLiteral("PLC_Add"), e.get(F::PLC_Add)},
        {QStringLiteral("DB_Number"), e.get(F::DB_Number)},
        {QStringLiteral("PLC_Port"), e.get(F::PLC_Port)},
        {QStringLiteral("Position"), e.get(F::Position)},
        {QStringLiteral("Bit"), e.get(F::Bit)},
        {QStringLiteral("PLC_Type"), code(e.get(F::PLC_Type), accessValueName(ItemSet::PlcType, e.get(F::PLC_Type)))},
        {QStringLiteral("Data_Type"), code(e.get(F::Data_Type), accessValueName(ItemSet::DataType, e.get(F::Data_Type)))},
        {QStringLiteral("Data_Identifier"),
         code(e.get(F::Data_Identifier), accessValueName(ItemSet::DataIdentifier, e.get(F::Data_Identifier)))},
        {QStringLiteral("Flags"), bits(e.get(F::Flags), flagNames)},
        {QStringLiteral("PLC_Bit"), e.get(F::PLC_Bit)},
        {QStringLiteral("PLC_Area"), code(e.get(F::PLC_Area), accessValueName(ItemSet::PlcArea, e.get(F::PLC_Area)))},
        {QStringLiteral("RackSlot"), QJsonObject{{QStringLiteral("value"), rackSlot},
                                                 {QStringLiteral("Rack"), rackSlot >> 5},
                                                 {QStringLiteral("Slot"), rackSlot & 0x1F}}},
    };
}

} // namespace

// Every field of the layout table under its name, shown by its kind; the
// reserved gaps only as the count of their bytes that are not zero.
QJsonObject decodeParameterImage(const QByteArray &image, DumpSecrets secrets)
{
    using P = ParameterBlock;
    // The block copies P::Size bytes, so the image must be exactly that long.
    Q_ASSERT(image.size() == P::Size);
    P b;
    b.assign(reinterpret_cast<const quint8 *>(image.constData()));

    QJsonObject json{
        {QStringLiteral("image"), QLatin1String(ProjectFiles::Bank1FileName)},
        {QStringLiteral("size"), P::Size},
    };
    int reservedNonZero = 0;
    for (const LayoutField &f : P::Layout) {
        const quint8 *p = b.data() + f.offset;
        const QString name = QLatin1String(f.name);
        switch (f.kind) {
        case FieldKind::Reserved:
            // Reserved gaps are not listed; only their nonzero bytes are counted.
            reservedNonZero += int(std::count_if(p, p + f.size, [](quint8 v) { return v != 0; }));
            break;
        case FieldKind::Number:
            json.insert(name, qint64(imagebytes::getUnsigned(p, f.size)));
            break;
        case FieldKind::Address:
            json.insert(name, hex(imagebytes::getUnsigned(p, f.size)));
            break;
        case FieldKind::Flags:
            json.insert(name, bits(imagebytes::getUnsigned(p, f.size), f.bits));
            break;
        case FieldKind::DottedIp:
            // A dotted field is shown from its first four bytes.
            json.insert(name, dotted({p[0], p[1], p[2], p[3]}));
            break;
        case FieldKind::Text: {
            const QString text = imagebytes::getText(p, f.size);
            // Only the two SNMPv3 key fields are masked; other text is shown as stored.
            json.insert(name, isSecretField(name) ? secretText(text, secrets) : text);
            break;
        }
        case FieldKind::Bytes: {
            QJsonArray values;
            for (int i = 0; i < f.size; ++i)
                values.append(p[i]);
            json.insert(name, values);
            break;
        }
        case FieldKind::Checksum: {
            // Emits the stored checksum, one recomputed over the block, and whether they match,
            // under three keys.
            const quint32 stored = imagebytes::getUnsigned(p, f.size);
            const quint32 computed = b.computeChecksum();
            json.insert(name, qint64(stored));
            json.insert(name + QLatin1String("Computed"), qint64(computed));
            json.insert(name + QLatin1String("Valid"), stored == computed);
            break;
        }
        }
    }
    // One total across all reserved gaps.
    json.insert(QStringLiteral("ReservedNonZeroBytes"), reservedNonZero);
    return json;
}

QJsonObject decodeAccessImage(const QByteArray &image, DumpSecrets secrets)
{
    Q_ASSERT(image.size() == AccessImage::Size);
    const auto *base = reinterpret_cast<const quint8 *>(image.constData());
    // Binds secrets, so the table helper gets a decoder that takes only the entry.
    const auto decodeSnmpEntry = [secrets](const SnmpAccessEntry &e) {
        return decodeSnmp(e, secrets);
    };
    // S7 entries have no secret fields, so decodeS7 takes no secrets setting.
    return QJsonObject{
        {QStringLiteral("image"), QLatin1String(ProjectFiles::Bank2FileName)},
        {QStringLiteral("size"), AccessImage::Size},
        {QStringLiteral("SnmpReadTable"), table<SnmpAccessEntry, AccessImage::SnmpTableEntries>(
                                              base + AccessImage::SnmpReadOffset, decodeSnmpEntry)},
        {QStringLiteral("SnmpWriteTable"), table<SnmpAccessEntry, AccessImage::SnmpTableEntries>(
                                               base + AccessImage::SnmpWriteOffset, decodeSnmpEntry)},
        {QStringLiteral("S7AccessTable"),
         table<S7AccessEntry, AccessImage::S7TableEntries>(base + AccessImage::S7Offset, decodeS7)},
    };
}
