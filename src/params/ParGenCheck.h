#pragma once

#include "params/ParGenDocument.h"
#include "params/ParGenKeys.h"

#include <QString>

#include <array>
#include <optional>

class TextTable;

// What the general-parameters checks look at: the texts of the octet fields,
// the boxes that switch groups of them on, and the SNMPv3 settings. The
// editor fills it from its controls; parGenCheckInput fills it from document
// values.
struct ParGenCheckInput
{
    bool dhcpCable = false;              // CB_EthConn_En_DHCP_Cable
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

    bool version3 = false;  // CB_SNMP_Agent_Version3
    int securityLevel = 0;  // CB_SNMP_Agent_SecurityLevel (0, 1, 2)
    QString user;           // E_SNMP_Agent_User
    QString authorityKey;   // E_SNMP_Agent_Authority
    QString privacyKey;     // E_SNMP_Agent_Privacy
};

// The shortest SNMPv3 pass phrase: the agent derives its keys from it (RFC
// 3414) and refuses a shorter one, so the device could not be reached.
inline constexpr int kSnmpV3MinKeyLength = 8;

// The first check that failed.
struct ParGenCheckFailure
{
    ParGenKey key;    // the key of the field to correct
    int messageIndex; // its message in the TextTable; -1 for a rule of our own
    QString message;  // the message as the editor shows it
};

// The fields as the editor's controls hold them after opening a document with
// these values.
ParGenCheckInput parGenCheckInput(const ParGenValues &values);

// The checks the editor runs on OK, in their fixed order, stopping at the
// first failure: the eight DNS octets (only while DNS is enabled), the S7
// address, mask and gateway (gateway only while its box is checked), then the
// SNMP agent's address, mask and gateway (likewise). An octet passes when its
// whole text is an integer from 0 to 255. Then the rules that keep the device
// reachable (own texts): while DHCP for the cable is off, the S7 mask, the S7
// address, the SNMP agent's mask and its address (a mask's ones come first
// without a gap; an address is not the network or broadcast address of its
// mask, unless the mask leaves fewer than two host bits); while SNMP version
// 3 is on, a user that is not blank and, where the security level uses them
// (snmpV3KeyApplies), an authentication and a privacy key of at least
// kSnmpV3MinKeyLength characters. Returns nothing when all pass.
std::optional<ParGenCheckFailure> checkParGenInput(const ParGenCheckInput &input,
                                                   const TextTable &texts);

// Loads ParGen.xml as the editor does when it opens (a missing file gives the
// editor's defaults) and runs the editor's checks. Returns an empty text when
// all pass, else the first failure's message as the editor shows it. Throws
// BrevantError when the document cannot be read.
QString checkParGenFile(const QString &path, const TextTable &texts);
