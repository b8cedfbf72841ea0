#include "image/ImageDump.h"

#include "image/AccessEntries.h"
#include "image/ParameterBlock.h"

#include <QJsonArray>

namespace {

QString dotted(const std::array<quint8, 4> &o)
{
    return QStringLiteral("%1.%2.%3.%4").arg(o[0]).arg(o[1]).arg(o[2]).arg(o[3]);
}

QString hex(quint32 v)
{
    return QLatin1String("0x") + QString::number(v, 16).toUpper();
}

QJsonObject code(quint8 value, const QString &name)
{
    QJsonObject o{{QStringLiteral("code"), int(value)}};
    o.insert(QStringLiteral("name"), name.isEmpty() ? QJsonValue() : QJsonValue(name));
    return o;
}

struct Bit
{
    quint32 mask;
    const char *name;
};

template <std::size_t N>
QJsonObject bits(quint32 value, const Bit (&names)[N])
{
    QJsonObject o{{QStringLiteral("value"), qint64(value)}};
    for (const Bit &b : names)
        o.insert(QLatin1String(b.name), (value & b.mask) != 0);
    return o;
}

template <typename Entry, int Count>
QJsonObject table(const quint8 *base, QJsonObject (*decode)(const Entry &))
{
    std::array<Entry, Count> entries;
    int used = 0;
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

QJsonObject decodeSnmp(const SnmpAccessEntry &e)
{
    using F = SnmpAccessEntry;
    static constexpr Bit flagNames[] = {{F::TrapOnChange, "On_Change"},
                                        {F::TrapOnCommand, "On_Command"},
                                        {F::TrapOnTimer, "On_Timer"},
                                        {F::TypeInt, "Int"}};
    return QJsonObject{
        {QStringLiteral("Position"), e.get(F::Position)},
        {QStringLiteral("Bit"), e.get(F::Bit)},
        {QStringLiteral("NumBits"), e.get(F::NumBits)},
        {QStringLiteral("Conversion"),
         code(e.get(F::Conversion), conversionName(e.get(F::Conversion)))},
        {QStringLiteral("Flags"), bits(e.get(F::Flags), flagNames)},
        {QStringLiteral("Time"), qint64(e.get(F::Time))},
        {QStringLiteral("Community_Name"), e.get(F::Community_Name)},
        {QStringLiteral("Description"), e.get(F::Description)},
        {QStringLiteral("IP_Address"), imagebytes::ipNumberText(e.get(F::IP_Address))},
    };
}

QJsonObject decodeS7(const S7AccessEntry &e)
{
    using F = S7AccessEntry;
    static constexpr Bit flagNames[] = {{F::WriteOnChange, "OnChange"},
                                        {F::Swap, "Swap"},
                                        {F::SwapWord, "SwapWord"},
                                        {F::WriteOnCommand, "OnCMD"},
                                        {F::WriteRequest, "Write"}};
    const quint8 rackSlot = e.get(F::RackSlot);
    return QJsonObject{
        {QStringLiteral("PLC_Address"), imagebytes::ipNumberText(e.get(F::PLC_Address))},
        {QStringLiteral("PollTime"), qint64(e.get(F::PollTime))},
        {QStringLiteral("PLC_Add"), e.get(F::PLC_Add)},
        {QStringLiteral("DB_Number"), e.get(F::DB_Number)},
        {QStringLiteral("PLC_Port"), e.get(F::PLC_Port)},
        {QStringLiteral("Position"), e.get(F::Position)},
        {QStringLiteral("Bit"), e.get(F::Bit)},
        {QStringLiteral("PLC_Type"), code(e.get(F::PLC_Type), plcTypeName(e.get(F::PLC_Type)))},
        {QStringLiteral("Data_Type"), code(e.get(F::Data_Type), dataTypeName(e.get(F::Data_Type)))},
        {QStringLiteral("Data_Identifier"),
         code(e.get(F::Data_Identifier), dataIdentifierName(e.get(F::Data_Identifier)))},
        {QStringLiteral("Flags"), bits(e.get(F::Flags), flagNames)},
        {QStringLiteral("PLC_Bit"), e.get(F::PLC_Bit)},
        {QStringLiteral("PLC_Area"), code(e.get(F::PLC_Area), plcAreaName(e.get(F::PLC_Area)))},
        {QStringLiteral("RackSlot"), QJsonObject{{QStringLiteral("value"), rackSlot},
                                                 {QStringLiteral("Rack"), rackSlot >> 5},
                                                 {QStringLiteral("Slot"), rackSlot & 0x1F}}},
    };
}

} // namespace

QJsonObject decodeParameterImage(const QByteArray &image)
{
    using P = ParameterBlock;
    Q_ASSERT(image.size() == P::Size);
    P b;
    b.assign(reinterpret_cast<const quint8 *>(image.constData()));

    static constexpr Bit ethNames[]
        = {{P::EthDhcpCable, "DHCP_Cable"}, {P::EthDhcpWiFi, "DHCP_WiFi"}};
    static constexpr Bit snmpNames[] = {
        {P::SnmpVersion1, "VERSION1"}, {P::SnmpVersion2, "VERSION2"},
        {P::SnmpVersion3, "VERSION3"}, {P::SnmpV3Authentication, "Authentication"},
        {P::SnmpV3Privacy, "Privacy"}, {P::SnmpV3AuthMd5, "AuthMD5"},
        {P::SnmpV3AuthSha, "AuthSHA"}, {P::SnmpV3PrivDes, "PrivDES"},
        {P::SnmpV3PrivAes, "PrivAES"},
    };

    QJsonArray fixed1B4;
    for (int i = 0; i < P::Fixed1B4Count; ++i)
        fixed1B4.append(b.get(U8Field{P::Fixed1B4Offset + i}));

    // Bytes outside the named fields must be zero.
    int reservedNonZero = 0;
    std::array<bool, P::Size> isNamed{};
    const LayoutSpan namedSpans[] = {
        {P::Fixed000.offset, 4},
        {P::Fixed004.offset, 4},
        {P::Fixed00C.offset, 4},
        {P::SNMP_Agent_IP.offset, 4},
        {P::SNMP_Agent_SM.offset, 4},
        {P::SNMP_Agent_GAT.offset, 4},
        {P::Fixed034.offset, 2},
        {P::Fixed036.offset, 2},
        {P::Fixed038.offset, 2},
        {P::SNMP_Agent_Name_of_Station.offset, P::SNMP_Agent_Name_of_Station.size},
        {P::S7_Protocol_IP.offset, 4},
        {P::S7_Protocol_SM.offset, 4},
        {P::S7_Protocol_GAT.offset, 4},
        {P::Fixed1B4Offset, P::Fixed1B4Count},
        {P::AccessImageAddress.offset, 4},
        {P::Eth_Conn_Flags.offset, 2},
        {P::Eth_Conn_Device_Name.offset, P::Eth_Conn_Device_Name.size},
        {P::Eth_Conn_Secondary_DNS.offset, 4},
        {P::Eth_Conn_Primary_DNS.offset, 4},
        {P::SnmpReadCount.offset, 4},
        {P::SnmpWriteCount.offset, 4},
        {P::SnmpReadTableAddress.offset, 4},
        {P::SnmpWriteTableAddress.offset, 4},
        {P::SNMP_Agent_Flags.offset, 4},
        {P::SNMP_Agent_VER3_USER.offset, P::SNMP_Agent_VER3_USER.size},
        {P::SNMP_Agent_VER3_AUTHORITY.offset, P::SNMP_Agent_VER3_AUTHORITY.size},
        {P::SNMP_Agent_VER3_PRIVACY.offset, P::SNMP_Agent_VER3_PRIVACY.size},
        {P::S7TableAddress.offset, 4},
        {P::S7EntryCount.offset, 4},
        {P::ConfigVersion.offset, P::ConfigVersion.size},
        {P::SNMP_Agent_Contact.offset, P::SNMP_Agent_Contact.size},
        {P::SNMP_Agent_Location.offset, P::SNMP_Agent_Location.size},
        {P::Checksum.offset, 4},
    };
    for (const LayoutSpan &s : namedSpans)
        for (int i = 0; i < s.size; ++i)
            isNamed[s.offset + i] = true;
    for (int i = 0; i < P::Size; ++i)
        if (!isNamed[i] && b.data()[i] != 0)
            ++reservedNonZero;

    const quint32 stored = b.get(P::Checksum);
    const quint32 computed = b.computeChecksum();

    return QJsonObject{
        {QStringLiteral("image"), QStringLiteral("bank1.bin")},
        {QStringLiteral("size"), P::Size},
        {QStringLiteral("Fixed_0x000"), qint64(b.get(P::Fixed000))},
        {QStringLiteral("Fixed_0x004"), qint64(b.get(P::Fixed004))},
        {QStringLiteral("Fixed_0x00C"), qint64(b.get(P::Fixed00C))},
        {QStringLiteral("Fixed_0x034"), b.get(P::Fixed034)},
        {QStringLiteral("Fixed_0x036"), b.get(P::Fixed036)},
        {QStringLiteral("Fixed_0x038"), b.get(P::Fixed038)},
        {QStringLiteral("Fixed_0x1B4"), fixed1B4},
        {QStringLiteral("SNMP_Agent_IP"), dotted(b.get(P::SNMP_Agent_IP))},
        {QStringLiteral("SNMP_Agent_SM"), dotted(b.get(P::SNMP_Agent_SM))},
        {QStringLiteral("SNMP_Agent_GAT"), dotted(b.get(P::SNMP_Agent_GAT))},
        {QStringLiteral("SNMP_Agent_Name_of_Station"), b.get(P::SNMP_Agent_Name_of_Station)},
        {QStringLiteral("S7_Protocol_IP"), dotted(b.get(P::S7_Protocol_IP))},
        {QStringLiteral("S7_Protocol_SM"), dotted(b.get(P::S7_Protocol_SM))},
        {QStringLiteral("S7_Protocol_GAT"), dotted(b.get(P::S7_Protocol_GAT))},
        {QStringLiteral("AccessImageAddress"), hex(b.get(P::AccessImageAddress))},
        {QStringLiteral("Eth_Conn_Flags"), bits(b.get(P::Eth_Conn_Flags), ethNames)},
        {QStringLiteral("Eth_Conn_Device_Name"), b.get(P::Eth_Conn_Device_Name)},
        {QStringLiteral("Eth_Conn_Secondary_DNS"), dotted(b.get(P::Eth_Conn_Secondary_DNS))},
        {QStringLiteral("Eth_Conn_Primary_DNS"), dotted(b.get(P::Eth_Conn_Primary_DNS))},
        {QStringLiteral("SnmpReadCount"), qint64(b.get(P::SnmpReadCount))},
        {QStringLiteral("SnmpWriteCount"), qint64(b.get(P::SnmpWriteCount))},
        {QStringLiteral("SnmpReadTableAddress"), hex(b.get(P::SnmpReadTableAddress))},
        {QStringLiteral("SnmpWriteTableAddress"), hex(b.get(P::SnmpWriteTableAddress))},
        {QStringLiteral("SNMP_Agent_Flags"), bits(b.get(P::SNMP_Agent_Flags), snmpNames)},
        {QStringLiteral("SNMP_Agent_VER3_USER"), b.get(P::SNMP_Agent_VER3_USER)},
        {QStringLiteral("SNMP_Agent_VER3_AUTHORITY"), b.get(P::SNMP_Agent_VER3_AUTHORITY)},
        {QStringLiteral("SNMP_Agent_VER3_PRIVACY"), b.get(P::SNMP_Agent_VER3_PRIVACY)},
        {QStringLiteral("S7TableAddress"), hex(b.get(P::S7TableAddress))},
        {QStringLiteral("S7EntryCount"), qint64(b.get(P::S7EntryCount))},
        {QStringLiteral("ConfigVersion"), b.get(P::ConfigVersion)},
        {QStringLiteral("SNMP_Agent_Contact"), b.get(P::SNMP_Agent_Contact)},
        {QStringLiteral("SNMP_Agent_Location"), b.get(P::SNMP_Agent_Location)},
        {QStringLiteral("Checksum"), qint64(stored)},
        {QStringLiteral("ChecksumComputed"), qint64(computed)},
        {QStringLiteral("ChecksumValid"), stored == computed},
        {QStringLiteral("ReservedNonZeroBytes"), reservedNonZero},
    };
}

QJsonObject decodeAccessImage(const QByteArray &image)
{
    Q_ASSERT(image.size() == AccessImage::Size);
    const auto *base = reinterpret_cast<const quint8 *>(image.constData());
    return QJsonObject{
        {QStringLiteral("image"), QStringLiteral("bank2.bin")},
        {QStringLiteral("size"), AccessImage::Size},
        {QStringLiteral("SnmpReadTable"), table<SnmpAccessEntry, AccessImage::SnmpTableEntries>(
                                              base + AccessImage::SnmpReadOffset, decodeSnmp)},
        {QStringLiteral("SnmpWriteTable"), table<SnmpAccessEntry, AccessImage::SnmpTableEntries>(
                                               base + AccessImage::SnmpWriteOffset, decodeSnmp)},
        {QStringLiteral("S7AccessTable"),
         table<S7AccessEntry, AccessImage::S7TableEntries>(base + AccessImage::S7Offset, decodeS7)},
    };
}
