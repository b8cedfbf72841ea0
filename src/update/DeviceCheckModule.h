#pragma once

#include "update/DeviceCheck.h"

#include <QString>
#include <QStringList>

// The device check's SNMP part lives in a module of its own
// (lib/libbrevant_snmp.so beside the programs, src/update/DeviceCheckSnmp.cpp),
// which alone links net-snmp and, through it, OpenSSL and Kerberos. The
// programs load it on the first check, so starting them loads none of these
// libraries. This header is the interface between the two sides; both are
// built from the same sources, so the module's version only guards against a
// stale file.

inline constexpr int DeviceCheckModuleVersion = 1;

// The texts the module words its causes with: the caller's TextTable,
// reached through the caller's code, so the module links no text code.
struct DeviceCheckTexts
{
    const TextTable *table = nullptr;
    QString (*plain)(const TextTable &table, const char *name) = nullptr;
    QString (*filled)(const TextTable &table, const char *name, const QStringList &args) = nullptr;

    QString named(const char *name) const { return plain(*table, name); }
    QString named(const char *name, const QStringList &args) const
    {
        return filled(*table, name, args);
    }
};

struct DeviceCheckModule
{
    int version = DeviceCheckModuleVersion;
    void (*init)() = nullptr;
    DeviceCheckReport (*run)(const DeviceCheckPlan &plan, const DeviceCheckTexts &texts) = nullptr;
};

// The module's one exported symbol.
#define BREVANT_SNMP_MODULE_SYMBOL "brevant_snmp_module"
extern "C" const DeviceCheckModule *brevant_snmp_module();

// "noAuthNoPriv", "authNoPriv", "authPriv" for security level 0, 1, 2.
inline QString deviceCheckLevelName(int level)
{
    switch (level) {
    case 1:
        return QStringLiteral("authNoPriv");
    case 2:
        return QStringLiteral("authPriv");
    default:
        return QStringLiteral("noAuthNoPriv");
    }
}
