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

} // namespace

ParGenCheckInput parGenCheckInput(const ParGenValues &values)
{
    ParGenCheckInput input;
    input.enableDns = values.flag(ParGenKey::Eth_Conn_Enable_DNS);
    input.s7GatewayEnabled = values.flag(ParGenKey::S7_Protocol_EN_GAT);
    input.snmpGatewayEnabled = values.flag(ParGenKey::SNMP_Agent_EN_GAT);
    for (const OctetGroup &group : kGroups)
        input.*group.fields = octetTexts(values, group.firstKey);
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
    return std::nullopt;
}

QString checkParGenFile(const QString &path, const TextTable &texts)
{
    const std::optional<ParGenCheckFailure> failure =
        checkParGenInput(parGenCheckInput(readParGen(path)), texts);
    return failure ? failure->message : QString();
}
