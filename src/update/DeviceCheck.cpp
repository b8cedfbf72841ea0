/*
 * Turns a project's configuration into a plan of SNMP GET queries and runs that plan through an
 * optionally loaded module. planDeviceCheck reads ParGen.xml for the address, versions and v3
 * credentials. It reads SNMP_Trap.xml twice, once as MIB objects and once as access rows, pairs
 * the two by position in rowObjects and groups the v1/v2c objects by community. runDeviceCheck
 * hands the plan to the module, which snmpModule loads at most once per process; without the
 * module, every object fails with the load error. The report helpers then count, word and
 * summarize the results.
 */
#include "update/DeviceCheck.h"

#include "base/BrevantError.h"
#include "base/DocumentFiles.h"
#include "base/OptionalModule.h"
#include "grid/AccessListModel.h"
#include "lang/TextTable.h"
#include "params/ParGenDocument.h"
#include "project/ProjectStore.h"
#include "snmp/USNMP_MIB.h"
#include "update/DeviceAddress.h"
#include "update/DeviceCheckModule.h"

#include <QSet>

#include <mutex>

namespace {

// The system group: sysDescr, sysContact, sysName, sysLocation.
constexpr const char *kSysDescr = "1.3.6.1.2.1.1.1.0";
constexpr const char *kSysContact = "1.3.6.1.2.1.1.4.0";
constexpr const char *kSysName = "1.3.6.1.2.1.1.5.0";
constexpr const char *kSysLocation = "1.3.6.1.2.1.1.6.0";

// Labels of the general-parameters dialog, so a difference names the
// setting as the user knows it.
constexpr int kNameOfStationLabel = 551;
constexpr int kContactLabel = 553;
constexpr int kLocationLabel = 555;

// The texts of the converter's parameter image are one byte a character (the
// low byte, as the compiler stores them) in a field of 16 bytes; the agent
// answers those bytes.
constexpr int kAgentTextBytes = 16;

// Mirrors what the agent answers: keeps the first 16 characters and only the low byte of each. For
// example, U+017D becomes U+007D '}', and a 20-character name is compared by its first 16
// characters.
QString asDeviceText(const QString &configured)
{
    QString out;
    for (qsizetype i = 0; i < configured.size() && i < kAgentTextBytes; ++i)
        out += QChar(char16_t(configured.at(i).unicode() & 0xFF));
    return out;
}

QString versionName(SnmpCredential::Version version)
{
    switch (version) {
    case SnmpCredential::Version::V1:
        return QStringLiteral("v1");
    case SnmpCredential::Version::V2c:
        return QStringLiteral("v2c");
    case SnmpCredential::Version::V3:
        // V3 breaks out of the switch, so every path, even an out-of-range value, reaches a
        // return.
        break;
    }
    return QStringLiteral("v3");
}

// Carries no expected value, so sysDescr is only checked for an answer.
DeviceObject systemObject(const char *name, const char *oid)
{
    DeviceObject o;
    o.name = QLatin1String(name);
    o.oid = QLatin1String(oid);
    o.syntax = DeviceObject::Syntax::Text;
    return o;
}

DeviceObject configuredObject(const char *name, const char *oid, const QString &setting,
                              const QString &value)
{
    DeviceObject o = systemObject(name, oid);
    o.hasExpected = true;
    o.setting = setting;
    // The expected value is stored as the device would hold it, so a long or non-Latin-1 setting
    // matches its truncated answer.
    o.expected = asDeviceText(value);
    return o;
}

// One enabled row of a list: its MIB object and its community.
struct RowObject
{
    DeviceObject object;
    QByteArray community;
    int row = 0; // 1-based row of its list
};

// Pairs the i-th MIB object with the i-th record the device gets, stopping at the shorter list.
// Both lists come from the same document's enabled rows, so the positions line up.
QList<RowObject> rowObjects(const QList<MibObject> &objects, const AccessListRows &rows,
                            bool write)
{
    QList<RowObject> out;
    const QList<int> records = rows.deviceRecords();
    const int communityColumn = rows.schema().columnOf(u"Community_Name");
    for (qsizetype i = 0; i < objects.size() && i < records.size(); ++i) {
        const int n = int(i) + 1;
        const MibObject &m = objects.at(i);
        RowObject r;
        // An empty description falls back to a numbered name; for example, the third write object
        // becomes bufferoutval3.
        r.object.name = m.description.isEmpty()
            ? (write ? QStringLiteral("bufferoutval%1") : QStringLiteral("bufferinval%1")).arg(n)
            : m.description;
        // For example, read object 2 is asked at 1.3.6.1.4.1.E.1.1.1.4.9.2.0.
        r.object.oid = deviceObjectOid(write, n) + QStringLiteral(".0");
        r.object.syntax = m.isInteger ? DeviceObject::Syntax::Integer : DeviceObject::Syntax::Text;
        // A row without a community attribute gets an empty community.
        r.community = rows.record(records.at(i)).attribute(communityColumn).value_or(QString())
                          .toUtf8();
        // The record index plus one gives the row number used in the credential's label; for
        // example, index 4 becomes "row 5".
        r.row = records.at(i) + 1;
        out.append(r);
    }
    return out;
}

} // namespace

QString deviceObjectOid(bool write, int n)
{
    // Read objects sit under branch 4 and write objects under branch 5; n is the 1-based position.
    return QStringLiteral("1.3.6.1.4.1.%1.1.1.1.%2.9.%3")
        .arg(MibMaker::EnterpriseNumber)
        .arg(write ? 5 : 4)
        .arg(n);
}

DeviceCheckPlan planDeviceCheck(const QString &projectDir, const DeviceCheckOptions &options,
                                const TextTable &texts)
{
    const ProjectStore::DocumentPaths paths = ProjectStore::documentPaths(projectDir);
    const ParGenDocument document = loadParGenDocument(paths.ParGenFile);
    if (!document.exists)
        throw BrevantError(texts.named("device.error.nopargen", {displayPath(paths.ParGenFile)}));
    const ParGenValues values = parGenValuesFromDocument(document);
    using K = ParGenKey;

    DeviceCheckPlan plan;
    plan.port = options.port;
    // The timeout is clamped to 100..60000 ms; for example, 0 becomes 100.
    plan.timeoutMs = qBound(DeviceCheckMinTimeoutMs, options.timeoutMs, DeviceCheckMaxTimeoutMs);
    const QString address = options.address.isEmpty()
        ? QStringList{values.text(K::SNMP_Agent_IP1), values.text(K::SNMP_Agent_IP2),
                      values.text(K::SNMP_Agent_IP3), values.text(K::SNMP_Agent_IP4)}
              .join(QLatin1Char('.'))
        : options.address;
    const std::optional<DeviceAddress> parsed = parseDeviceAddress(address, false);
    if (!parsed)
        throw BrevantError(texts.named("device.error.address", {address}));
    plan.address = parsed->address;

    // The document is read twice: once for the MIB names and types, and once for the rows'
    // communities.
    const MibObjectLists mib = readMibObjects(paths.SnmpTrapFile);
    const AccessDocument access =
        readAccessDocument(paths.SnmpTrapFile, AccessDocumentKind::SnmpTrap);
    const QList<RowObject> readRows = rowObjects(mib.read, access.read, false);
    const QList<RowObject> writeRows = rowObjects(mib.write, access.write, true);

    const QList<DeviceObject> system{
        systemObject("sysDescr.0", kSysDescr),
        configuredObject("sysContact.0", kSysContact, texts.get(kContactLabel),
                         values.text(K::SNMP_Agent_Contact)),
        configuredObject("sysName.0", kSysName, texts.get(kNameOfStationLabel),
                         values.text(K::SNMP_Agent_Name_of_Station)),
        configuredObject("sysLocation.0", kSysLocation, texts.get(kLocationLabel),
                         values.text(K::SNMP_Agent_Location)),
    };

    // v1 and v2c: one credential per community, named after its first row.
    struct Community
    {
        QByteArray community;
        QString label;
        bool read = false;
        QList<DeviceObject> objects;
    };
    // Communities are merged by exact bytes in first-seen order. Read rows are added first, so if
    // read row 2 and write row 1 share a community, there is one credential labelled after read
    // row 2 that asks for both objects and the system group.
    QList<Community> communities;
    auto add = [&communities, &texts](const RowObject &r, bool write) {
        for (Community &c : communities) {
            if (c.community == r.community) {
                c.objects.append(r.object);
                return;
            }
        }
        communities.append({r.community,
                            texts.named(write ? "device.credential.write" : "device.credential.read",
                                        {QString::number(r.row)}),
                            !write,
                            {r.object}});
    };
    for (const RowObject &r : readRows)
        add(r, false);
    for (const RowObject &r : writeRows)
        add(r, true);

    const bool v1 = values.flag(K::SNMP_Agent_VERSION1);
    const bool v2 = values.flag(K::SNMP_Agent_VERSION2);
    const bool v3 = values.flag(K::SNMP_Agent_VERSION3);
    // Each enabled version gets one query per community; for example, two communities with v1 and
    // v2c enabled give four queries.
    for (auto [enabled, version] : {std::pair{v1, SnmpCredential::Version::V1},
                                    std::pair{v2, SnmpCredential::Version::V2c}}) {
        if (!enabled)
            continue;
        for (const Community &c : std::as_const(communities)) {
            DeviceCheckQuery q;
            q.credential.version = version;
            q.credential.community = c.community;
            q.credential.secretName = c.label;
            q.credential.label = versionName(version) + QStringLiteral(", ") + c.label;
            // Only a community first met on the read list also asks for the system group.
            if (c.read)
                q.objects = system;
            q.objects += c.objects;
            plan.queries.append(q);
        }
    }
    // This is a note rather than an error; it becomes the thrown message below only when v3 adds
    // no query.
    if ((v1 || v2) && communities.isEmpty())
        plan.notes << texts.named("device.note.nocommunity");

    if (v3) {
        DeviceCheckQuery q;
        SnmpCredential &c = q.credential;
        c.version = SnmpCredential::Version::V3;
        c.user = values.text(K::SNMP_Agent_VER3_USER).toUtf8();
        c.securityLevel = values.choiceIndex(K::SNMP_Agent_VER3_SECURITY_LEVEL);
        // Choice 1 selects SHA and AES; any other index leaves MD5 and DES.
        c.authSha = values.choiceIndex(K::SNMP_Agent_VER3_AUTHORITY_MODE) == 1;
        c.privAes = values.choiceIndex(K::SNMP_Agent_VER3_PRIVACY_MODE) == 1;
        c.authKey = values.text(K::SNMP_Agent_VER3_AUTHORITY).toUtf8();
        c.privKey = values.text(K::SNMP_Agent_VER3_PRIVACY).toUtf8();
        QString protocols;
        // For example, level 2 with SHA and AES adds ", SHA/AES" to the level name, while level 0
        // adds nothing.
        if (c.securityLevel >= 1)
            protocols += c.authSha ? QStringLiteral(", SHA") : QStringLiteral(", MD5");
        if (c.securityLevel >= 2)
            protocols += c.privAes ? QStringLiteral("/AES") : QStringLiteral("/DES");
        c.label = texts.named("device.credential.v3", {deviceCheckLevelName(c.securityLevel) + protocols});
        c.secretName = texts.named("device.credential.user");
        // v3 asks for every object in a single query, whatever the rows' communities.
        q.objects = system;
        for (const RowObject &r : readRows)
            q.objects.append(r.object);
        for (const RowObject &r : writeRows)
            q.objects.append(r.object);
        plan.queries.append(q);
    }
    // Checked before the empty-plan case, which can then only mean v1/v2c without a community and
    // throws the notes collected above.
    if (!v1 && !v2 && !v3)
        throw BrevantError(texts.named("device.error.noversion"));
    if (plan.queries.isEmpty())
        throw BrevantError(plan.notes.join(QLatin1Char(' ')));
    return plan;
}

bool DeviceCheckReport::allAsConfigured() const
{
    // An empty result list counts as all as configured (0 of 0).
    return okCount() == results.size();
}

int DeviceCheckReport::okCount() const
{
    int n = 0;
    for (const DeviceCheckResult &r : results)
        n += r.status == DeviceCheckResult::Status::Ok ? 1 : 0;
    return n;
}

QStringList DeviceCheckReport::warnings(const TextTable &texts) const
{
    QStringList out;
    for (const DeviceCheckResult &r : results) {
        // Only results that carry an expected value can warn. removeDuplicates merges lines for
        // the same object differing the same way under several credentials, because the line does
        // not name the credential.
        if (r.status == DeviceCheckResult::Status::Different && !r.expected.isNull())
            out << texts.named("device.warning.different", {r.name, r.value, r.setting, r.expected});
    }
    out.removeDuplicates();
    return out;
}

QString deviceCheckStatusKey(DeviceCheckResult::Status status)
{
    using S = DeviceCheckResult::Status;
    switch (status) {
    case S::Ok:
        return QStringLiteral("ok");
    case S::Different:
        return QStringLiteral("different");
    case S::Missing:
        return QStringLiteral("missing");
    case S::NoAnswer:
        return QStringLiteral("no-answer");
    case S::Refused:
        return QStringLiteral("refused");
    case S::Failed:
        // Failed and any out-of-range value both give "failed".
        break;
    }
    return QStringLiteral("failed");
}

QString deviceCheckStatusText(DeviceCheckResult::Status status, const TextTable &texts)
{
    // The key is built from the fixed words; for example, NoAnswer looks up
    // "device.status.no-answer".
    const QByteArray name = "device.status." + deviceCheckStatusKey(status).toLatin1();
    return texts.named(name.constData());
}

QString deviceCheckSummary(const DeviceCheckReport &report, const TextTable &texts)
{
    return texts.named("device.summary", {QString::number(report.okCount()),
                                          QString::number(report.results.size())});
}

// ---------------------------------------------------------------------------
// Asking the agent: the module with net-snmp (DeviceCheckSnmp.cpp), loaded on
// the first check.

namespace {

struct LoadedSnmpModule
{
    const DeviceCheckModule *module = nullptr;
    QString error; // why it could not be loaded
};

const LoadedSnmpModule &snmpModule()
{
    // call_once loads the module once, even with checks on several threads. A failed load is kept
    // along with its error and is never retried.
    static LoadedSnmpModule loaded;
    static std::once_flag once;
    std::call_once(once, [] {
        loaded.module = loadOptionalModuleInterface<DeviceCheckModule>(
            "brevant_snmp", BREVANT_SNMP_MODULE_SYMBOL, DeviceCheckModuleVersion, &loaded.error);
    });
    return loaded;
}

// Plain functions passed in DeviceCheckTexts, so the module reaches the text table through
// function pointers.
QString plainText(const TextTable &table, const char *name)
{
    return table.named(name);
}

QString filledText(const TextTable &table, const char *name, const QStringList &args)
{
    return table.named(name, args);
}

} // namespace

void initDeviceCheckLibrary()
{
    // Nothing is prepared when the module could not be loaded.
    if (const DeviceCheckModule *module = snmpModule().module)
        module->init();
}

DeviceCheckReport runDeviceCheck(const DeviceCheckPlan &plan, const TextTable &texts)
{
    const LoadedSnmpModule &loaded = snmpModule();
    if (loaded.module)
        return loaded.module->run(plan, DeviceCheckTexts{&texts, &plainText, &filledText});
    // Without the module no request can be made: every object fails with
    // the reason.
    DeviceCheckReport report;
    // The fallback report is shaped like a real one; requests stays 0 because nothing was sent.
    report.agent = QStringLiteral("%1:%2").arg(plan.address).arg(plan.port);
    report.notes = plan.notes;
    // Every failure carries the load error as its cause.
    const QString cause = texts.named("device.cause.library", {loaded.error});
    for (const DeviceCheckQuery &query : plan.queries) {
        for (const DeviceObject &o : query.objects) {
            DeviceCheckResult r;
            r.credential = query.credential.label;
            r.name = o.name;
            r.oid = o.oid;
            // Otherwise expected stays null, which warnings() relies on to skip the object.
            if (o.hasExpected) {
                r.expected = o.expected;
                r.setting = o.setting;
            }
            r.status = DeviceCheckResult::Status::Failed;
            r.cause = cause;
            report.results.append(r);
        }
    }
    return report;
}
