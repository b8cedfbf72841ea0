#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

class TextTable;

// The device check: asks the converter's SNMP agent, as a manager would, for
// the system group and every object of the configuration's MIB, with each
// SNMP version and credential the configuration enables, and tells per
// object whether it answers as configured and, when it does not, why in
// words. It only reads (GET), never writes.
//
// SNMP itself is net-snmp's library; this file decides what to ask and how to
// read the answers. Communities and keys stay inside the plan: no text this
// check produces holds one (a community is named "community of read row N").

// One way of asking: an SNMP version and its credential.
struct SnmpCredential
{
    enum class Version { V1, V2c, V3 };
    Version version = Version::V2c;
    // How the report names the credential ("v2c, community of read row 3"),
    // and its secret part alone ("community of read row 3").
    QString label;
    QString secretName;

    // v1 and v2c.
    QByteArray community;
    // v3: user, security level (0 noAuthNoPriv, 1 authNoPriv, 2 authPriv),
    // protocols and pass phrases.
    QByteArray user;
    int securityLevel = 0;
    bool authSha = false; // MD5 otherwise
    bool privAes = false; // DES otherwise
    QByteArray authKey;
    QByteArray privKey;
};

// One object to ask for.
struct DeviceObject
{
    enum class Syntax { Text, Integer };
    QString name; // "sysName.0", or the MIB's name of the object
    QString oid;  // dotted, with the instance (".0")
    Syntax syntax = Syntax::Text;
    // What the configuration says the answer is, when it says (sysName,
    // sysContact, sysLocation), and the name of that setting.
    bool hasExpected = false;
    QString expected;
    QString setting; // "Name of Station"
};

struct DeviceCheckQuery
{
    SnmpCredential credential;
    QList<DeviceObject> objects;
};

struct DeviceCheckOptions
{
    QString address;      // empty: the SNMP agent's address in ParGen.xml
    quint16 port = 161;
    int timeoutMs = 2000; // per request; the request is sent twice in that time
};

inline constexpr int DeviceCheckMinTimeoutMs = 100;
inline constexpr int DeviceCheckMaxTimeoutMs = 60000;

struct DeviceCheckPlan
{
    QString address;
    quint16 port = 161;
    int timeoutMs = 2000;
    QList<DeviceCheckQuery> queries;
    // What the configuration leaves unchecked, in words ("SNMP v1 and v2c are
    // enabled, but no enabled row names a community").
    QStringList notes;
    // Only for tests: the largest message the manager says it takes (v3),
    // which makes an agent answer tooBig sooner; 0 for the library's own.
    int maxMessageSize = 0;
};

// The objects and credentials of the configuration in projectDir:
//  - the agent at options.address, or the SNMP agent's address of ParGen.xml;
//  - for v1 and for v2c, when enabled: each distinct community of the enabled
//    rows of SNMP_Trap.xml (read rows first) asks for the objects of its own
//    rows, a community of the read list also for the system group
//    (sysDescr.0, sysContact.0, sysName.0, sysLocation.0);
//  - for v3, when enabled: the user, security level, protocols and keys of
//    ParGen.xml ask for the system group and every object;
//  - the objects of the MIB module the MIB writer makes (readMibObjects), each
//    at its identifier with ".0": read object n under
//    1.3.6.1.4.1.E.1.1.1.4.9.n, write object n under 1.3.6.1.4.1.E.1.1.1.5.9.n.
// Throws BrevantError when a document cannot be read, ParGen.xml is missing,
// the address is no dotted IPv4 address, or nothing can be asked (no version
// enabled, or only v1/v2c without a community).
DeviceCheckPlan planDeviceCheck(const QString &projectDir, const DeviceCheckOptions &options,
                                const TextTable &texts);

// The identifier of read object n (1-based) or write object n, without ".0".
QString deviceObjectOid(bool write, int n);

// What became of one object asked with one credential.
struct DeviceCheckResult
{
    enum class Status {
        Ok,        // answered, and as configured where the configuration says
        Different, // answered, but not as configured (value or syntax)
        Missing,   // the agent does not offer the object
        NoAnswer,  // no answer within the time limit
        Refused,   // the agent refused the credential or the object
        Failed,    // the request could not be made, or another error
    };
    QString credential; // the credential's label
    QString name;
    QString oid;
    Status status = Status::Failed;
    QString type;     // the answer's syntax ("OCTET STRING", "INTEGER", ...)
    QString value;    // the answer as text
    QString expected; // the configured value, when there is one (else null)
    QString setting;  // the setting that holds it ("Name of Station")
    QString cause;    // why the object is not ok, in words
};

struct DeviceCheckReport
{
    QString agent; // "10.1.2.3:161"
    QStringList notes;
    QList<DeviceCheckResult> results;
    int requests = 0; // GET requests sent (retries not counted)

    bool allAsConfigured() const;
    int okCount() const;
    // One line per system object that differs from its setting.
    QStringList warnings(const TextTable &texts) const;
};

// The status as a fixed word for machines ("ok", "different", "missing",
// "no-answer", "refused", "failed") and as a text of the text table.
QString deviceCheckStatusKey(DeviceCheckResult::Status status);
QString deviceCheckStatusText(DeviceCheckResult::Status status, const TextTable &texts);

// "N of M answers as configured".
QString deviceCheckSummary(const DeviceCheckReport &report, const TextTable &texts);

// Prepares net-snmp once per process: no configuration or MIB files read,
// nothing persisted outside a private temporary folder, no log output. Call
// it on the main thread before any check runs on another thread;
// runDeviceCheck calls it too.
void initDeviceCheckLibrary();

// Asks the agent. Blocks until every query has ended; each request waits at
// most plan.timeoutMs. Checks run one at a time in a process (net-snmp keeps
// its SNMPv3 users for the whole process; each v3 query starts and ends with
// an empty user table, so a wrong key never leaves a user behind that a
// later check would reuse). Never throws.
DeviceCheckReport runDeviceCheck(const DeviceCheckPlan &plan, const TextTable &texts);
