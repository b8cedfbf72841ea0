#pragma once

#include "params/ParGenDocument.h"
#include "params/ParGenKeys.h"

#include <QString>

#include <array>
#include <optional>

class TextTable;

// What the general-parameters checks look at: the texts of the octet fields
// and the three boxes that switch groups of them on. The editor fills it from
// its controls; parGenCheckInput fills it from document values.
struct ParGenCheckInput
{
    bool enableDns = false;              // CB_EthConn_Enable_DNS
    std::array<QString, 4> primaryDns;   // E_EthConn_Pri_DNS_IP1 .. 4
    std::array<QString, 4> secondaryDns; // E_EthConn_Sec_DNS_IP1 .. 4

    std::array<QString, 4> s7Ip;      // E_S7_Protocol_IP1 .. 4
    std::array<QString, 4> s7Mask;    // E_S7_Protocol_SM1 .. 4
    bool s7GatewayEnabled = false;    // CB_S7_Protocol_En_GAT
    std::array<QString, 4> s7Gateway; // E_S7_Protocol_GAT1 .. 4

    std::array<QString, 4> snmpIp;      // E_SNMP_Agent_IP1 .. 4
    std::array<QString, 4> snmpMask;    // E_SNMP_Agent_SM1 .. 4
    bool snmpGatewayEnabled = false;    // CB_SNMP_Agent_GAT
    std::array<QString, 4> snmpGateway; // E_SNMP_Agent_GAT1 .. 4
};

// The first check that failed.
struct ParGenCheckFailure
{
    ParGenKey key;    // the key of the field whose text failed
    int messageIndex; // its message in the TextTable
    QString message;  // texts.get(messageIndex)
};

// The fields as the editor's controls hold them after opening a document with
// these values.
ParGenCheckInput parGenCheckInput(const ParGenValues &values);

// The checks the editor runs on OK, in their fixed order, stopping at the
// first failure: the eight DNS octets (only while DNS is enabled), the S7
// address, mask and gateway (gateway only while its box is checked), then the
// SNMP agent's address, mask and gateway (likewise). An octet passes when its
// whole text is an integer from 0 to 255. Returns nothing when all pass.
std::optional<ParGenCheckFailure> checkParGenInput(const ParGenCheckInput &input,
                                                   const TextTable &texts);

// Loads ParGen.xml as the editor does when it opens (a missing file gives the
// editor's defaults) and runs the editor's checks. Returns an empty text when
// all pass, else the first failure's message as the editor shows it. Throws
// BrevantError when the document cannot be read.
QString checkParGenFile(const QString &path, const TextTable &texts);
