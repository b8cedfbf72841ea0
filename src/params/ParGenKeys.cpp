/*
 * Maps keys to their element names and back, gives the item lists of the three choice keys with
 * the stored text to index conversion, and decides from the version-3 setting and security level
 * whether an SNMPv3 key takes effect.
 */
#include "params/ParGenKeys.h"

#include "base/UComon.h"

QString parGenKeyName(ParGenKey key)
{
    return QString::fromLatin1(parGenKeyInfo(key).name);
}

std::optional<ParGenKey> parGenKeyByName(QStringView name)
{
    // A linear scan of the table with an exact, case-sensitive comparison; the first matching name
    // wins.
    for (const ParGenKeyInfo &info : kParGenKeys) {
        if (name == QLatin1String(info.name))
            return info.key;
    }
    return std::nullopt;
}

QStringList parGenChoiceItems(ParGenKey key)
{
    // The item order is the index order that choiceIndex and setChoiceIndex use, so reordering
    // changes which item a stored text selects.
    switch (key) {
    case ParGenKey::SNMP_Agent_VER3_SECURITY_LEVEL:
        return {QStringLiteral("NoAuthority NoPrivacy"), QStringLiteral("Authority NoPrivacy"),
                QStringLiteral("Authority Privacy")};
    case ParGenKey::SNMP_Agent_VER3_AUTHORITY_MODE:
        return {QStringLiteral("MD5"), QStringLiteral("SHA")};
    case ParGenKey::SNMP_Agent_VER3_PRIVACY_MODE:
        return {QStringLiteral("DES"), QStringLiteral("AES")};
    default:
        return {};
    }
}

int parGenChoiceIndex(ParGenKey key, const QString &text)
{
    switch (key) {
    case ParGenKey::SNMP_Agent_VER3_SECURITY_LEVEL:
        return Security_Level_Index(text);
    case ParGenKey::SNMP_Agent_VER3_AUTHORITY_MODE:
        return Authority_Mode_Index(text);
    case ParGenKey::SNMP_Agent_VER3_PRIVACY_MODE:
        return Privacy_Mode_Index(text);
    default:
        return 0;
    }
}

namespace {

// The SNMPv3 keys and the lowest security level at which each applies.
struct SnmpV3Key
{
    ParGenKey key;
    int lowestLevel;
};

constexpr SnmpV3Key kSnmpV3Keys[] = {
    {ParGenKey::SNMP_Agent_VER3_USER, 0},
    {ParGenKey::SNMP_Agent_VER3_SECURITY_LEVEL, 0},
    {ParGenKey::SNMP_Agent_VER3_AUTHORITY, 1},
    {ParGenKey::SNMP_Agent_VER3_AUTHORITY_MODE, 1},
    {ParGenKey::SNMP_Agent_VER3_PRIVACY, 2},
    {ParGenKey::SNMP_Agent_VER3_PRIVACY_MODE, 2},
};

} // namespace

bool snmpV3KeyApplies(ParGenKey key, bool version3, int securityLevel)
{
    // A key absent from kSnmpV3Keys always applies. For example, SNMP_Agent_VER3_PRIVACY at level
    // 1 with version 3 on gives 1 >= 2, false, so its row is hidden.
    for (const SnmpV3Key &v3 : kSnmpV3Keys) {
        if (v3.key == key)
            return version3 && securityLevel >= v3.lowestLevel;
    }
    return true;
}
