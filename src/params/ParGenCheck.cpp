#include "params/ParGenCheck.h"

#include "base/UComon.h"
#include "lang/TextTable.h"

namespace {

using Octets = std::array<QString, 4> ParGenCheckInput::*;

enum class Gate { Always, Dns, S7Gateway, SnmpGateway };

// One address group of four octet fields: checked in order, each with its
// own message (consecutive TextTable entries from firstMessage).
struct OctetGroup
{
    Gate gate;
    Octets fields;
    ParGenKey firstKey; // key of the first octet; the other three follow it
    int firstMessage;
};

// The checking order of the editor.
constexpr OctetGroup kGroups[] = {
    {Gate::Dns, &ParGenCheckInput::primaryDns, ParGenKey::Eth_Conn_Primary_DNS1, 948},
    {Gate::Dns, &ParGenCheckInput::secondaryDns, ParGenKey::Eth_Conn_Secondary_DNS1, 952},
    {Gate::Always, &ParGenCheckInput::s7Ip, ParGenKey::S7_Protocol_IP1, 451},
    {Gate::Always, &ParGenCheckInput::s7Mask, ParGenKey::S7_Protocol_SM1, 455},
    {Gate::S7Gateway, &ParGenCheckInput::s7Gateway, ParGenKey::S7_Protocol_GAT1, 459},
    {Gate::Always, &ParGenCheckInput::snmpIp, ParGenKey::SNMP_Agent_IP1, 573},
    {Gate::Always, &ParGenCheckInput::snmpMask, ParGenKey::SNMP_Agent_SM1, 577},
    {Gate::SnmpGateway, &ParGenCheckInput::snmpGateway, ParGenKey::SNMP_Agent_GAT1, 581},
};

bool gateOpen(Gate gate, const ParGenCheckInput &input)
{
    switch (gate) {
    case Gate::Always:
        return true;
    case Gate::Dns:
        return input.enableDns;
    case Gate::S7Gateway:
        return input.s7GatewayEnabled;
    case Gate::SnmpGateway:
        return input.snmpGatewayEnabled;
    }
    return true;
}

ParGenKey keyAt(ParGenKey first, int offset)
{
    return ParGenKey(int(first) + offset);
}

std::array<QString, 4> octetTexts(const ParGenValues &values, ParGenKey first)
{
    return {values.text(keyAt(first, 0)), values.text(keyAt(first, 1)),
            values.text(keyAt(first, 2)), values.text(keyAt(first, 3))};
}

// Four octet texts that the octet checks have passed, as one number, first
// octet in the high byte.
quint32 addressValue(const std::array<QString, 4> &octets)
{
    quint32 value = 0;
    for (const QString &o : octets)
        value = (value << 8) | octetValue(o).value_or(0);
    return value;
}

QString dotted(quint32 value)
{
    return QStringLiteral("%1.%2.%3.%4")
        .arg(value >> 24)
        .arg((value >> 16) & 0xFF)
        .arg((value >> 8) & 0xFF)
        .arg(value & 0xFF);
}

// The number of leading one bits of a mask.
int prefixLength(quint32 mask)
{
    int ones = 0;
    while (ones < 32 && (mask & (0x80000000u >> ones)))
        ++ones;
    return ones;
}

quint32 maskOfPrefix(int prefix)
{
    return prefix == 0 ? 0 : ~quint32(0) << (32 - prefix);
}

// An address with its mask, as one section of the editor holds them.
struct Interface
{
    std::array<QString, 4> ParGenCheckInput::*ip;
    std::array<QString, 4> ParGenCheckInput::*mask;
    ParGenKey firstIpKey;
    ParGenKey firstMaskKey;
    int sectionName; // the section's caption in the TextTable
};

constexpr Interface kInterfaces[] = {
    {&ParGenCheckInput::s7Ip, &ParGenCheckInput::s7Mask, ParGenKey::S7_Protocol_IP1,
     ParGenKey::S7_Protocol_SM1, 406},
    {&ParGenCheckInput::snmpIp, &ParGenCheckInput::snmpMask, ParGenKey::SNMP_Agent_IP1,
     ParGenKey::SNMP_Agent_SM1, 534},
};

ParGenCheckFailure ownFailure(ParGenKey key, QString message)
{
    return ParGenCheckFailure{key, -1, std::move(message)};
}

// A mask whose one bits do not all come before its zero bits (255.0.255.0):
// the device cannot tell its subnet. The failure points at the first octet
// that differs from the contiguous mask of the same leading ones.
std::optional<ParGenCheckFailure> checkMask(const Interface &i, const ParGenCheckInput &input,
                                            const TextTable &texts)
{
    const quint32 mask = addressValue(input.*i.mask);
    const quint32 contiguous = maskOfPrefix(prefixLength(mask));
    if (mask == contiguous)
        return std::nullopt;
    int octet = 0;
    while ((((mask ^ contiguous) >> (24 - 8 * octet)) & 0xFF) == 0)
        ++octet;
    return ownFailure(keyAt(i.firstMaskKey, octet),
                      texts.named("pargen.mask", {texts.get(i.sectionName), dotted(mask)}));
}

// An address that is its subnet's network address (host bits all zero) or
// broadcast address (all one): no host answers there. Masks that leave fewer
// than two host bits (/31, /32) have no such addresses. The failure points at
// the octet where the host bits begin.
std::optional<ParGenCheckFailure> checkHostAddress(const Interface &i,
                                                   const ParGenCheckInput &input,
                                                   const TextTable &texts)
{
    const quint32 mask = addressValue(input.*i.mask);
    const int prefix = prefixLength(mask);
    if (prefix > 30)
        return std::nullopt;
    const quint32 ip = addressValue(input.*i.ip);
    const quint32 network = ip & mask;
    const quint32 broadcast = network | ~mask;
    if (ip != network && ip != broadcast)
        return std::nullopt;
    const QString subnet = dotted(network) + QLatin1Char('/') + QString::number(prefix);
    const bool isNetwork = ip == network;
    const QString example = dotted(isNetwork ? network + 1 : broadcast - 1);
    return ownFailure(keyAt(i.firstIpKey, prefix / 8),
                      texts.named(isNetwork ? "pargen.network" : "pargen.broadcast",
                                  {texts.get(i.sectionName), dotted(ip), subnet, example}));
}

// The SNMPv3 settings the agent needs to answer at all.
std::optional<ParGenCheckFailure> checkSnmpV3(const ParGenCheckInput &input,
                                              const TextTable &texts)
{
    if (!snmpV3KeyApplies(ParGenKey::SNMP_Agent_VER3_USER, input.version3, input.securityLevel))
        return std::nullopt;
    // A user of blanks only is no user a manager can name.
    if (input.user.trimmed().isEmpty())
        return ownFailure(ParGenKey::SNMP_Agent_VER3_USER, texts.named("pargen.v3.user"));
    const struct
    {
        ParGenKey key;
        const QString &text;
        const char *message;
    } keys[] = {
        {ParGenKey::SNMP_Agent_VER3_AUTHORITY, input.authorityKey, "pargen.v3.authority"},
        {ParGenKey::SNMP_Agent_VER3_PRIVACY, input.privacyKey, "pargen.v3.privacy"},
    };
    for (const auto &k : keys) {
        if (snmpV3KeyApplies(k.key, input.version3, input.securityLevel)
            && k.text.size() < kSnmpV3MinKeyLength)
            return ownFailure(k.key,
                              texts.named(k.message, {QString::number(kSnmpV3MinKeyLength)}));
    }
    return std::nullopt;
}

} // namespace

ParGenCheckInput parGenCheckInput(const ParGenValues &values)
{
    ParGenCheckInput input;
    input.dhcpCable = values.flag(ParGenKey::Eth_Conn_DHCP_Cable);
    input.enableDns = values.flag(ParGenKey::Eth_Conn_Enable_DNS);
    input.s7GatewayEnabled = values.flag(ParGenKey::S7_Protocol_EN_GAT);
    input.snmpGatewayEnabled = values.flag(ParGenKey::SNMP_Agent_EN_GAT);
    for (const OctetGroup &group : kGroups)
        input.*group.fields = octetTexts(values, group.firstKey);
    input.version3 = values.flag(ParGenKey::SNMP_Agent_VERSION3);
    input.securityLevel = values.choiceIndex(ParGenKey::SNMP_Agent_VER3_SECURITY_LEVEL);
    input.user = values.text(ParGenKey::SNMP_Agent_VER3_USER);
    input.authorityKey = values.text(ParGenKey::SNMP_Agent_VER3_AUTHORITY);
    input.privacyKey = values.text(ParGenKey::SNMP_Agent_VER3_PRIVACY);
    return input;
}

std::optional<ParGenCheckFailure> checkParGenInput(const ParGenCheckInput &input,
                                                   const TextTable &texts)
{
    for (const OctetGroup &group : kGroups) {
        if (!gateOpen(group.gate, input))
            continue;
        const std::array<QString, 4> &fields = input.*group.fields;
        for (int i = 0; i < 4; ++i) {
            if (!octetValue(fields[i])) {
                const int index = group.firstMessage + i;
                return ParGenCheckFailure{keyAt(group.firstKey, i), index, texts.get(index)};
            }
        }
    }
    // Every address and mask octet has passed. With DHCP the device takes its
    // address and mask from the server, and the editor disables these fields,
    // so they are not held against the user.
    if (!input.dhcpCable) {
        for (const Interface &i : kInterfaces) {
            if (auto failure = checkMask(i, input, texts))
                return failure;
            if (auto failure = checkHostAddress(i, input, texts))
                return failure;
        }
    }
    return checkSnmpV3(input, texts);
}

QString checkParGenFile(const QString &path, const TextTable &texts)
{
    const std::optional<ParGenCheckFailure> failure =
        checkParGenInput(parGenCheckInput(readParGen(path)), texts);
    return failure ? failure->message : QString();
}
