#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

#include <array>
#include <optional>

// The 50 keys of the general parameters document (ParGen.xml): their order in
// the document, their value form, the longest text the editor lets the user
// type and the value a key takes when the document does not hold it. This
// table is the one description of the keys; the editor, the document reader
// and writer, the checks and the image compiler all take them from here.

// Element name of the document's root.
inline constexpr const char *kParGenRootName = "Par_Gen";
// Comment appended at document level after the root.
inline constexpr const char *kParGenVersionComment = "SW_VERSION = 1.000";

// The keys in document order; the underlying value is the key's position.
enum class ParGenKey : int {
    S7_Protocol_IP1,
    S7_Protocol_IP2,
    S7_Protocol_IP3,
    S7_Protocol_IP4,
    S7_Protocol_SM1,
    S7_Protocol_SM2,
    S7_Protocol_SM3,
    S7_Protocol_SM4,
    S7_Protocol_GAT1,
    S7_Protocol_GAT2,
    S7_Protocol_GAT3,
    S7_Protocol_GAT4,
    S7_Protocol_EN_GAT,
    Eth_Conn_Device_Name,
    Eth_Conn_DHCP_Cable,
    Eth_Conn_DHCP_WiFi,
    Eth_Conn_Enable_DNS,
    Eth_Conn_Primary_DNS1,
    Eth_Conn_Primary_DNS2,
    Eth_Conn_Primary_DNS3,
    Eth_Conn_Primary_DNS4,
    Eth_Conn_Secondary_DNS1,
    Eth_Conn_Secondary_DNS2,
    Eth_Conn_Secondary_DNS3,
    Eth_Conn_Secondary_DNS4,
    SNMP_Agent_IP1,
    SNMP_Agent_IP2,
    SNMP_Agent_IP3,
    SNMP_Agent_IP4,
    SNMP_Agent_SM1,
    SNMP_Agent_SM2,
    SNMP_Agent_SM3,
    SNMP_Agent_SM4,
    SNMP_Agent_GAT1,
    SNMP_Agent_GAT2,
    SNMP_Agent_GAT3,
    SNMP_Agent_GAT4,
    SNMP_Agent_EN_GAT,
    SNMP_Agent_Name_of_Station,
    SNMP_Agent_Contact,
    SNMP_Agent_Location,
    SNMP_Agent_VERSION1,
    SNMP_Agent_VERSION2,
    SNMP_Agent_VERSION3,
    SNMP_Agent_VER3_USER,
    SNMP_Agent_VER3_SECURITY_LEVEL,
    SNMP_Agent_VER3_AUTHORITY,
    SNMP_Agent_VER3_AUTHORITY_MODE,
    SNMP_Agent_VER3_PRIVACY,
    SNMP_Agent_VER3_PRIVACY_MODE,
};

inline constexpr int ParGenKeyCount = 50;

// How a key's text is interpreted.
//  Flag:   "1" is on, any other text off; written "1" or "0".
//  Octet:  one byte of a dotted IPv4 address, kept as typed (checked only by
//          the editor's checks, when its group is active).
//  Text:   free text, kept as typed.
//  Choice: the display text of one item of a fixed list (parGenChoiceItems).
enum class ParGenForm { Flag, Octet, Text, Choice };

struct ParGenKeyInfo
{
    ParGenKey key;
    const char *name;         // element name
    ParGenForm form;
    int limit;                // longest text the editor takes; 0 = no limit
    bool lowerCase;           // the editor turns typed letters to lower case
    const char *defaultValue; // value of a missing key, in document form
};

inline constexpr std::array<ParGenKeyInfo, ParGenKeyCount> kParGenKeys = {{
    {ParGenKey::S7_Protocol_IP1, "S7_Protocol_IP1", ParGenForm::Octet, 0, false, "192"},
    {ParGenKey::S7_Protocol_IP2, "S7_Protocol_IP2", ParGenForm::Octet, 0, false, "168"},
    {ParGenKey::S7_Protocol_IP3, "S7_Protocol_IP3", ParGenForm::Octet, 0, false, "0"},
    {ParGenKey::S7_Protocol_IP4, "S7_Protocol_IP4", ParGenForm::Octet, 0, false, "5"},
    {ParGenKey::S7_Protocol_SM1, "S7_Protocol_SM1", ParGenForm::Octet, 0, false, "255"},
    {ParGenKey::S7_Protocol_SM2, "S7_Protocol_SM2", ParGenForm::Octet, 0, false, "255"},
    {ParGenKey::S7_Protocol_SM3, "S7_Protocol_SM3", ParGenForm::Octet, 0, false, "255"},
    {ParGenKey::S7_Protocol_SM4, "S7_Protocol_SM4", ParGenForm::Octet, 0, false, "0"},
    {ParGenKey::S7_Protocol_GAT1, "S7_Protocol_GAT1", ParGenForm::Octet, 0, false, "192"},
    {ParGenKey::S7_Protocol_GAT2, "S7_Protocol_GAT2", ParGenForm::Octet, 0, false, "168"},
    {ParGenKey::S7_Protocol_GAT3, "S7_Protocol_GAT3", ParGenForm::Octet, 0, false, "0"},
    {ParGenKey::S7_Protocol_GAT4, "S7_Protocol_GAT4", ParGenForm::Octet, 0, false, "1"},
    {ParGenKey::S7_Protocol_EN_GAT, "S7_Protocol_EN_GAT", ParGenForm::Flag, 0, false, "0"},
    {ParGenKey::Eth_Conn_Device_Name, "Eth_Conn_Device_Name", ParGenForm::Text, 31, false, ""},
    {ParGenKey::Eth_Conn_DHCP_Cable, "Eth_Conn_DHCP_Cable", ParGenForm::Flag, 0, false, "0"},
    {ParGenKey::Eth_Conn_DHCP_WiFi, "Eth_Conn_DHCP_WiFi", ParGenForm::Flag, 0, false, "0"},
    {ParGenKey::Eth_Conn_Enable_DNS, "Eth_Conn_Enable_DNS", ParGenForm::Flag, 0, false, "0"},
    {ParGenKey::Eth_Conn_Primary_DNS1, "Eth_Conn_Primary_DNS1", ParGenForm::Octet, 0, false, "8"},
    {ParGenKey::Eth_Conn_Primary_DNS2, "Eth_Conn_Primary_DNS2", ParGenForm::Octet, 0, false, "8"},
    {ParGenKey::Eth_Conn_Primary_DNS3, "Eth_Conn_Primary_DNS3", ParGenForm::Octet, 0, false, "8"},
    {ParGenKey::Eth_Conn_Primary_DNS4, "Eth_Conn_Primary_DNS4", ParGenForm::Octet, 0, false, "8"},
    {ParGenKey::Eth_Conn_Secondary_DNS1, "Eth_Conn_Secondary_DNS1", ParGenForm::Octet, 0, false,
     "8"},
    {ParGenKey::Eth_Conn_Secondary_DNS2, "Eth_Conn_Secondary_DNS2", ParGenForm::Octet, 0, false,
     "8"},
    {ParGenKey::Eth_Conn_Secondary_DNS3, "Eth_Conn_Secondary_DNS3", ParGenForm::Octet, 0, false,
     "8"},
    {ParGenKey::Eth_Conn_Secondary_DNS4, "Eth_Conn_Secondary_DNS4", ParGenForm::Octet, 0, false,
     "8"},
    {ParGenKey::SNMP_Agent_IP1, "SNMP_Agent_IP1", ParGenForm::Octet, 0, false, "192"},
    {ParGenKey::SNMP_Agent_IP2, "SNMP_Agent_IP2", ParGenForm::Octet, 0, false, "168"},
    {ParGenKey::SNMP_Agent_IP3, "SNMP_Agent_IP3", ParGenForm::Octet, 0, false, "0"},
    {ParGenKey::SNMP_Agent_IP4, "SNMP_Agent_IP4", ParGenForm::Octet, 0, false, "5"},
    {ParGenKey::SNMP_Agent_SM1, "SNMP_Agent_SM1", ParGenForm::Octet, 0, false, "255"},
    {ParGenKey::SNMP_Agent_SM2, "SNMP_Agent_SM2", ParGenForm::Octet, 0, false, "255"},
    {ParGenKey::SNMP_Agent_SM3, "SNMP_Agent_SM3", ParGenForm::Octet, 0, false, "255"},
    {ParGenKey::SNMP_Agent_SM4, "SNMP_Agent_SM4", ParGenForm::Octet, 0, false, "0"},
    {ParGenKey::SNMP_Agent_GAT1, "SNMP_Agent_GAT1", ParGenForm::Octet, 0, false, "192"},
    {ParGenKey::SNMP_Agent_GAT2, "SNMP_Agent_GAT2", ParGenForm::Octet, 0, false, "168"},
    {ParGenKey::SNMP_Agent_GAT3, "SNMP_Agent_GAT3", ParGenForm::Octet, 0, false, "0"},
    {ParGenKey::SNMP_Agent_GAT4, "SNMP_Agent_GAT4", ParGenForm::Octet, 0, false, "1"},
    {ParGenKey::SNMP_Agent_EN_GAT, "SNMP_Agent_EN_GAT", ParGenForm::Flag, 0, false, "0"},
    {ParGenKey::SNMP_Agent_Name_of_Station, "SNMP_Agent_Name_of_Station", ParGenForm::Text, 15,
     true, "devicename1"},
    {ParGenKey::SNMP_Agent_Contact, "SNMP_Agent_Contact", ParGenForm::Text, 16, false, ""},
    {ParGenKey::SNMP_Agent_Location, "SNMP_Agent_Location", ParGenForm::Text, 16, false, ""},
    {ParGenKey::SNMP_Agent_VERSION1, "SNMP_Agent_VERSION1", ParGenForm::Flag, 0, false, "0"},
    {ParGenKey::SNMP_Agent_VERSION2, "SNMP_Agent_VERSION2", ParGenForm::Flag, 0, false, "0"},
    {ParGenKey::SNMP_Agent_VERSION3, "SNMP_Agent_VERSION3", ParGenForm::Flag, 0, false, "0"},
    {ParGenKey::SNMP_Agent_VER3_USER, "SNMP_Agent_VER3_USER", ParGenForm::Text, 19, false, ""},
    {ParGenKey::SNMP_Agent_VER3_SECURITY_LEVEL, "SNMP_Agent_VER3_SECURITY_LEVEL",
     ParGenForm::Choice, 0, false, "NoAuthority NoPrivacy"},
    {ParGenKey::SNMP_Agent_VER3_AUTHORITY, "SNMP_Agent_VER3_AUTHORITY", ParGenForm::Text, 15,
     false, ""},
    {ParGenKey::SNMP_Agent_VER3_AUTHORITY_MODE, "SNMP_Agent_VER3_AUTHORITY_MODE",
     ParGenForm::Choice, 0, false, "MD5"},
    {ParGenKey::SNMP_Agent_VER3_PRIVACY, "SNMP_Agent_VER3_PRIVACY", ParGenForm::Text, 15, false,
     ""},
    {ParGenKey::SNMP_Agent_VER3_PRIVACY_MODE, "SNMP_Agent_VER3_PRIVACY_MODE", ParGenForm::Choice,
     0, false, "DES"},
}};

// The table is indexed by key: entry i describes the key whose value is i.
consteval bool parGenKeyTableInOrder()
{
    for (int i = 0; i < ParGenKeyCount; ++i) {
        if (int(kParGenKeys[i].key) != i)
            return false;
    }
    return true;
}
static_assert(parGenKeyTableInOrder(), "kParGenKeys must list the keys in enum order");

inline const ParGenKeyInfo &parGenKeyInfo(ParGenKey key)
{
    return kParGenKeys[std::size_t(key)];
}

// The element name of a key.
QString parGenKeyName(ParGenKey key);

// The key with exactly this element name (letter case counts), if any.
std::optional<ParGenKey> parGenKeyByName(QStringView name);

// The item texts of a choice key's list, in index order (empty for other
// keys). The texts are stored as they stand, whatever the UI language.
QStringList parGenChoiceItems(ParGenKey key);

// The list index that a stored text selects in a choice key's list:
// Security_Level_Index, Authority_Mode_Index or Privacy_Mode_Index of the
// text (trimmed, letter case ignored; unknown texts give 0). 0 for other keys.
int parGenChoiceIndex(ParGenKey key, const QString &text);

// Whether a key's value takes effect with these SNMP settings (version 3 on
// or off, security level 0 "NoAuthority NoPrivacy", 1 "Authority NoPrivacy"
// or 2 "Authority Privacy"): the SNMPv3 user and security level only with
// version 3; the authentication key and mode also only at level 1 or 2; the
// privacy key and mode only at level 2. Every other key always applies. The
// editor shows exactly the rows whose keys apply, and the image compiler
// stores exactly their values.
bool snmpV3KeyApplies(ParGenKey key, bool version3, int securityLevel);
