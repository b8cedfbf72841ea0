// The device check against a real SNMP agent: net-snmp's snmpd on a free port
// of 127.0.0.1, set up like a converter that loaded the configuration (or
// one that differs from it), asked in-process and through brevant-cli.

#include "CliRunner.h"
#include "SnmpAgent.h"
#include "TestFiles.h"

#include "base/BrevantError.h"
#include "lang/TextTable.h"
#include "snmp/MibOidReport.h"
#include "snmp/USNMP_MIB.h"
#include "update/DeviceCheck.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QUdpSocket>

namespace {

// A configuration as the tests vary it.
struct Config
{
    // Defaults: v2c and v3 on, v1 off, and a v3 user at authPriv with SHA/AES. The tests change
    // these fields and agentFor() copies them to the agent.
    bool v1 = false;
    bool v2 = true;
    bool v3 = true;
    QString user = QStringLiteral("admin");
    QString level = QStringLiteral("Authority Privacy");
    QString authMode = QStringLiteral("SHA");
    QString authKey = QStringLiteral("authpass1");
    QString privMode = QStringLiteral("AES");
    QString privKey = QStringLiteral("privpass1");
    QString name = QStringLiteral("station7");
    QString contact = QStringLiteral("ops");
    QString location = QStringLiteral("hall 3");

    struct Row
    {
        QString community;
        QString type; // "Int" or "String"
        QString description;
        // A disabled row takes no object number; see agentFor() and oidOf().
        bool enabled = true;
    };
    // Read row 2 is disabled: it takes no object number, so "label" is read
    // object 2 although it is read row 3.
    QList<Row> read{{"public", "Int", "level"},
                    {"public", "Int", "unused", false},
                    {"public", "String", "label"},
                    {"plant", "Int", "speed"}};
    QList<Row> write{{"private", "Int", "setpoint"}};
};

// Text is escaped so "&" or "<" in a value keeps the XML well formed. The element name itself is
// written as given.
QByteArray element(const char *name, const QString &text)
{
    return "<" + QByteArray(name) + ">" + text.toHtmlEscaped().toUtf8() + "</" + name + ">";
}

void writeConfig(const QString &dir, const Config &c)
{
    QByteArray pargen = "<Par_Gen>";
    const char *ip[] = {"SNMP_Agent_IP1", "SNMP_Agent_IP2", "SNMP_Agent_IP3", "SNMP_Agent_IP4"};
    const QStringList octets{"127", "0", "0", "1"};
    for (int i = 0; i < 4; ++i)
        pargen += element(ip[i], octets.at(i));
    pargen += element("SNMP_Agent_Name_of_Station", c.name)
        + element("SNMP_Agent_Contact", c.contact) + element("SNMP_Agent_Location", c.location)
        + element("SNMP_Agent_VERSION1", c.v1 ? "1" : "0")
        + element("SNMP_Agent_VERSION2", c.v2 ? "1" : "0")
        + element("SNMP_Agent_VERSION3", c.v3 ? "1" : "0")
        + element("SNMP_Agent_VER3_USER", c.user)
        + element("SNMP_Agent_VER3_SECURITY_LEVEL", c.level)
        + element("SNMP_Agent_VER3_AUTHORITY", c.authKey)
        + element("SNMP_Agent_VER3_AUTHORITY_MODE", c.authMode)
        + element("SNMP_Agent_VER3_PRIVACY", c.privKey)
        + element("SNMP_Agent_VER3_PRIVACY_MODE", c.privMode) + "</Par_Gen>";
    writeFileBytes(QDir(dir).filePath("ParGen.xml"), pargen);

    // Read rows also carry the trap fields and IP_Address, which write rows lack. Every row sits
    // at Position 0, Bit 0 with 8 bits.
    auto rows = [](const QList<Config::Row> &list, bool write) {
        QByteArray out;
        for (const Config::Row &r : list) {
            out += "<row Enable=\"" + QByteArray(r.enabled ? "Y" : "N") + "\" Community_Name=\""
                + r.community.toUtf8() + "\" Type=\"" + r.type.toUtf8() + "\"";
            if (!write)
                out += " On_Change=\"N\" On_Command=\"N\" On_Timer=\"N\" Time=\"\"";
            out += " Position=\"0\" Bit=\"0\" NumBits=\"8\" Description=\""
                + r.description.toUtf8() + "\"";
            if (!write)
                out += " IP_Address=\"127.0.0.1\"";
            out += " Conversion=\"None\" Mnemonic=\"\"/>";
        }
        return out;
    };
    // Writes the read section, then the write section, followed by a trailing version comment.
    writeFileBytes(QDir(dir).filePath("SNMP_Trap.xml"),
                   "<SNMP_Trap><SNMP_Trap_Read>" + rows(c.read, false)
                       + "</SNMP_Trap_Read><SNMP_Trap_Write>" + rows(c.write, true)
                       + "</SNMP_Trap_Write></SNMP_Trap><!--SW_VERSION = 1.000-->");
}

// The value an agent serves for an object, by its description.
QString servedValue(const QString &description)
{
    // "label" is the only String row of the default configuration; every other object serves "42".
    return description == QLatin1String("label") ? QStringLiteral("Line A") : QStringLiteral("42");
}

// An agent that answers exactly as the configuration says.
SnmpAgent::Setup agentFor(const Config &c)
{
    SnmpAgent::Setup s;
    // Communities are collected once each, read rows before write rows. The default gives public,
    // plant, private.
    for (const QList<Config::Row> *list : {&c.read, &c.write}) {
        for (const Config::Row &r : *list) {
            if (!s.communities.contains(r.community))
                s.communities << r.community;
        }
    }
    s.user = c.user;
    s.authProtocol = c.authMode;
    s.authKey = c.authKey;
    s.privProtocol = c.privMode;
    s.privKey = c.privKey;
    s.sysName = c.name;
    s.sysContact = c.contact;
    s.sysLocation = c.location;
    // Objects are numbered per list over enabled rows only. Default read: level 1, unused skipped,
    // label 2, speed 3; write: setpoint 1. Each is served at its identifier plus ".0", typed by
    // the row's type.
    for (bool write : {false, true}) {
        int n = 0;
        for (const Config::Row &r : write ? c.write : c.read) {
            if (!r.enabled)
                continue;
            ++n;
            s.objects.insert(deviceObjectOid(write, n) + QStringLiteral(".0"),
                             {r.type == QLatin1String("Int") ? QStringLiteral("integer")
                                                             : QStringLiteral("string"),
                              servedValue(r.description)});
        }
    }
    return s;
}

// The served identifier of the object described so.
QString oidOf(const Config &c, const QString &description)
{
    // Uses the same numbering as agentFor(), so the tests can remove or retype the object a
    // description names.
    for (bool write : {false, true}) {
        int n = 0;
        for (const Config::Row &r : write ? c.write : c.read) {
            if (!r.enabled)
                continue;
            ++n;
            if (r.description == description)
                return deviceObjectOid(write, n) + QStringLiteral(".0");
        }
    }
    return QString();
}

// options.address is left unset; the port and time limit are the only options given.
DeviceCheckReport check(const QString &dir, quint16 port, int timeoutMs = 1000)
{
    const TextTable texts;
    DeviceCheckOptions options;
    options.port = port;
    options.timeoutMs = timeoutMs;
    return runDeviceCheck(planDeviceCheck(dir, options, texts), texts);
}

// One line per result, shown in failure messages.
QString describe(const DeviceCheckReport &report)
{
    QString text;
    for (const DeviceCheckResult &r : report.results)
        text += QStringLiteral("%1 | %2 | %3 | %4 | %5\n")
                    .arg(r.credential, r.name, deviceCheckStatusKey(r.status), r.value, r.cause);
    return text;
}

CliResult runCliIn(const QStringList &args)
{
    return runCli(args);
}

} // namespace

class TestDeviceCheck : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void objectsAtTheMibWritersIdentifiers();
    void credentials();
    void nothingToAsk_data();
    void nothingToAsk();
    void agent_data();
    void agent();
    void v3Protocols_data();
    void v3Protocols();
    void noAgent();
    void keysNotKeptBetweenChecks();
    void tooBigFallsBack();
    void largeConfiguration();
    void commandLine_data();
    void commandLine();
    void secretsNeverPrinted();
};

void TestDeviceCheck::initTestCase()
{
    // Runs once before every test of the class.
    initDeviceCheckLibrary();
}

// Every MIB object is asked at the identifier the MIB writer gives it, with
// ".0": the module's own text, read back by the OID report's parser, is the
// reference, disabled rows and empty descriptions included.
void TestDeviceCheck::objectsAtTheMibWritersIdentifiers()
{
    QTemporaryDir dir;
    Config c;
    // Adds an enabled read row without a description, a disabled write row, and a write String row
    // "mode".
    c.read.append({"public", "Int", ""});
    c.write.append({"private", "String", "", false});
    c.write.append({"private", "String", "mode"});
    writeConfig(dir.path(), c);
    const TextTable texts;
    const DeviceCheckPlan plan = planDeviceCheck(dir.path(), {}, texts);
    const QList<MibNamedOid> module =
        parseMibOids(mibModuleBytes(readMibObjects(dir.filePath("SNMP_Trap.xml"))));
    QHash<QString, QString> mib;
    for (const MibNamedOid &o : module)
        mib.insert(o.name, o.oid);

    // The v3 query is last and asks for every object, so it covers all rows.
    const DeviceCheckQuery &v3 = plan.queries.last();
    QCOMPARE(v3.credential.version, SnmpCredential::Version::V3);
    QStringList names;
    for (const DeviceObject &o : v3.objects) {
        names << o.name;
        // System-group objects are not in the module and are skipped.
        if (o.name.endsWith(QLatin1String(".0")))
            continue; // the system group
        QVERIFY2(mib.contains(o.name), qPrintable(o.name));
        QCOMPARE(o.oid, mib.value(o.name) + QStringLiteral(".0"));
    }
    // The read row without a description is enabled object 4 (level 1, label 2, speed 3), and its
    // name carries that number. The disabled write row is absent.
    QCOMPARE(names, (QStringList{"sysDescr.0", "sysContact.0", "sysName.0", "sysLocation.0",
                                 "level", "label", "speed", "bufferinval4", "setpoint", "mode"}));
}

// v1/v2c: one credential per community, each asking for the objects of its
// own rows, the read communities also for the system group; v3 asks for all.
void TestDeviceCheck::credentials()
{
    QTemporaryDir dir;
    Config c;
    // With v1 also on, each community is asked once per version, then v3 once: 7 queries.
    c.v1 = true;
    writeConfig(dir.path(), c);
    const TextTable texts;
    DeviceCheckOptions options;
    options.address = QStringLiteral("127.0.0.1");
    options.port = 1161;
    // 5 ms is below DeviceCheckMinTimeoutMs, and the plan raises it to that.
    options.timeoutMs = 5; // below the least: raised to it
    const DeviceCheckPlan plan = planDeviceCheck(dir.path(), options, texts);
    QCOMPARE(plan.address, QStringLiteral("127.0.0.1"));
    QCOMPARE(plan.port, quint16(1161));
    QCOMPARE(plan.timeoutMs, DeviceCheckMinTimeoutMs);
    QStringList seen;
    for (const DeviceCheckQuery &q : plan.queries) {
        QStringList objects;
        for (const DeviceObject &o : q.objects)
            objects << o.name;
        seen << q.credential.label + QStringLiteral(": ") + objects.join(QLatin1Char(' '));
    }
    const QString sys = QStringLiteral("sysDescr.0 sysContact.0 sysName.0 sysLocation.0");
    // Read rows 1 and 3 share "public", so one credential named after row 1 asks for both.
    // Disabled row 2 adds nothing. Write communities get no system group.
    QCOMPARE(seen, (QStringList{
                       "v1, community of read row 1: " + sys + " level label",
                       "v1, community of read row 4: " + sys + " speed",
                       "v1, community of write row 1: setpoint",
                       "v2c, community of read row 1: " + sys + " level label",
                       "v2c, community of read row 4: " + sys + " speed",
                       "v2c, community of write row 1: setpoint",
                       "v3, user of ParGen.xml, authPriv, SHA/AES: " + sys
                           + " level label speed setpoint",
                   }));
    QCOMPARE(plan.queries.at(0).credential.community, QByteArray("public"));
    QCOMPARE(plan.queries.at(1).credential.community, QByteArray("plant"));
    QCOMPARE(plan.queries.at(2).credential.community, QByteArray("private"));
    const SnmpCredential &v3 = plan.queries.last().credential;
    QCOMPARE(v3.user, QByteArray("admin"));
    // Level 2 is the plan's value for "Authority Privacy".
    QCOMPARE(v3.securityLevel, 2);
    QVERIFY(v3.authSha);
    QVERIFY(v3.privAes);
    QCOMPARE(v3.authKey, QByteArray("authpass1"));
    QCOMPARE(v3.privKey, QByteArray("privpass1"));
    // The configured texts are what the agent is compared with.
    const DeviceObject &name = plan.queries.at(0).objects.at(2);
    QCOMPARE(name.oid, QStringLiteral("1.3.6.1.2.1.1.5.0"));
    QCOMPARE(name.expected, QStringLiteral("station7"));
    QCOMPARE(name.setting, QStringLiteral("Name of Station"));
}

void TestDeviceCheck::nothingToAsk_data()
{
    QTest::addColumn<bool>("v2");
    QTest::addColumn<bool>("v3");
    QTest::addColumn<bool>("rows");
    QTest::addColumn<QString>("message"); // empty: a plan with a note
    // No version is refused. v2c without rows has no community to use and is refused. With v3 also
    // on, a plan is made with one query and a note.
    QTest::newRow("no version") << false << false << true << "enables no SNMP version";
    QTest::newRow("v2c without a community") << true << false << false << "names a community";
    QTest::newRow("v2c without a community, v3 on") << true << true << false << "";
}

// A configuration that gives the check nothing to ask is refused before
// anything is sent; one that leaves part unchecked says so.
void TestDeviceCheck::nothingToAsk()
{
    QFETCH(bool, v2);
    QFETCH(bool, v3);
    QFETCH(bool, rows);
    QFETCH(QString, message);
    QTemporaryDir dir;
    Config c;
    c.v2 = v2;
    c.v3 = v3;
    if (!rows) {
        c.read.clear();
        c.write.clear();
    }
    writeConfig(dir.path(), c);
    const TextTable texts;
    // The plan must be made only when no message is expected; otherwise BrevantError must carry
    // that message.
    try {
        const DeviceCheckPlan plan = planDeviceCheck(dir.path(), {}, texts);
        QVERIFY2(message.isEmpty(), "the plan was made");
        // The one query is v3's; the note says why v2c asks for nothing.
        QCOMPARE(plan.queries.size(), 1);
        QCOMPARE(plan.notes.size(), 1);
        QVERIFY2(plan.notes.first().contains("names a community"), qPrintable(plan.notes.first()));
    } catch (const BrevantError &e) {
        QVERIFY2(!message.isEmpty(), qPrintable(e.text()));
        QVERIFY2(e.text().contains(message), qPrintable(e.text()));
    }
}

void TestDeviceCheck::agent_data()
{
    // How the agent differs from the configuration, and what the check must
    // say: "credential prefix|object|status|part of the cause", object "*"
    // for every object of the credential; objects not named are ok.
    QTest::addColumn<QStringList>("agentCommunities"); // empty: the configuration's
    QTest::addColumn<QString>("agentUser");
    QTest::addColumn<QString>("agentAuthKey");
    QTest::addColumn<QString>("agentPrivKey");
    QTest::addColumn<QString>("agentName");
    QTest::addColumn<QStringList>("notServed");
    QTest::addColumn<QStringList>("servedAsText");
    QTest::addColumn<bool>("v1Only");
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<int>("warnings");

    const QString none;
    QTest::newRow("every object answered")
        << QStringList() << none << none << none << none << QStringList() << QStringList()
        << false << QStringList() << 0;
    QTest::newRow("a missing object")
        << QStringList() << none << none << none << none << QStringList{"label"} << QStringList()
        << false
        << QStringList{"v2c, community of read row 1|label|missing|configuration not loaded?",
                       "v3|label|missing|configuration not loaded?"}
        << 0;
    // The agent lacks "public", so only read row 1's credential goes unanswered. The plant and
    // private credentials still answer.
    QTest::newRow("wrong community")
        << QStringList{"other", "plant", "private"} << none << none << none << none
        << QStringList() << QStringList() << false
        << QStringList{"v2c, community of read row 1|*|no-answer|the community of read row 1"}
        << 0;
    // A wrong authentication key is refused, a wrong privacy key goes unanswered, and an unknown
    // user is refused.
    QTest::newRow("v3 wrong authentication key")
        << QStringList() << none << "otherpass1" << none << none << QStringList() << QStringList()
        << false << QStringList{"v3|*|refused|authentication key and protocol (SHA)"} << 0;
    QTest::newRow("v3 wrong privacy key")
        << QStringList() << none << none << "otherpriv1" << none << QStringList() << QStringList()
        << false << QStringList{"v3|*|no-answer|privacy key and protocol (AES)"} << 0;
    QTest::newRow("v3 unknown user")
        << QStringList() << "someone" << none << none << none << QStringList() << QStringList()
        << false << QStringList{"v3|*|refused|check the user of ParGen.xml"} << 0;
    // sysName differs for both read credentials and for v3, yet the report counts one warning.
    QTest::newRow("sysName differing")
        << QStringList() << none << none << none << "station9" << QStringList() << QStringList()
        << false
        << QStringList{"v2c, community of read row 1|sysName.0|different|Name of Station",
                       "v2c, community of read row 4|sysName.0|different|Name of Station",
                       "v3|sysName.0|different|Name of Station"}
        << 1;
    QTest::newRow("an integer served as text")
        << QStringList() << none << none << none << none << QStringList() << QStringList{"speed"}
        << false
        << QStringList{"v2c, community of read row 4|speed|different|The MIB describes INTEGER",
                       "v3|speed|different|The MIB describes INTEGER"}
        << 0;
    // v1 names one missing object per answer; the others are asked again.
    QTest::newRow("v1, two missing objects")
        << QStringList() << none << none << none << none << QStringList{"level", "label"}
        << QStringList() << true
        << QStringList{"v1, community of read row 1|level|missing|configuration not loaded?",
                       "v1, community of read row 1|label|missing|configuration not loaded?"}
        << 0;
}

void TestDeviceCheck::agent()
{
    QFETCH(QStringList, agentCommunities);
    QFETCH(QString, agentUser);
    QFETCH(QString, agentAuthKey);
    QFETCH(QString, agentPrivKey);
    QFETCH(QString, agentName);
    QFETCH(QStringList, notServed);
    QFETCH(QStringList, servedAsText);
    QFETCH(bool, v1Only);
    QFETCH(QStringList, expected);
    QFETCH(int, warnings);
    REQUIRE_SNMPD();

    QTemporaryDir dir;
    Config c;
    // v1Only turns v2c and v3 off, leaving the three v1 credentials.
    if (v1Only) {
        c.v1 = true;
        c.v2 = false;
        c.v3 = false;
    }
    writeConfig(dir.path(), c);
    SnmpAgent::Setup setup = agentFor(c);
    // Empty data values keep what agentFor() set from the configuration.
    if (!agentCommunities.isEmpty())
        setup.communities = agentCommunities;
    if (!agentUser.isEmpty())
        setup.user = agentUser;
    if (!agentAuthKey.isEmpty())
        setup.authKey = agentAuthKey;
    if (!agentPrivKey.isEmpty())
        setup.privKey = agentPrivKey;
    if (!agentName.isEmpty())
        setup.sysName = agentName;
    for (const QString &d : notServed)
        setup.objects.remove(oidOf(c, d));
    for (const QString &d : servedAsText)
        setup.objects[oidOf(c, d)].first = QStringLiteral("string");
    SnmpAgent agent;
    const quint16 port = agent.startOnFreePort(setup);
    QVERIFY2(port != 0, qPrintable("snmpd did not start: " + agent.log()));

    const DeviceCheckReport report = check(dir.path(), port, 600);
    const QString text = describe(report);
    QCOMPARE(report.agent, QStringLiteral("127.0.0.1:%1").arg(port));
    int credentials = 0;
    QString last;
    // Credentials are counted where r.credential changes, so each credential's results must be
    // consecutive.
    for (const DeviceCheckResult &r : report.results) {
        if (r.credential != last)
            ++credentials;
        last = r.credential;
        QString status = QStringLiteral("ok");
        QString cause;
        // A result with no matching expectation is "ok" with an empty cause, which every cause
        // contains. A later match overrides an earlier one.
        for (const QString &e : expected) {
            const QStringList p = e.split(QLatin1Char('|'));
            if (r.credential.startsWith(p.at(0))
                && (p.at(1) == QLatin1String("*") || p.at(1) == r.name)) {
                status = p.at(2);
                cause = p.at(3);
            }
        }
        const QString where = r.credential + QStringLiteral(", ") + r.name + QStringLiteral(":\n")
            + text;
        QVERIFY2(deviceCheckStatusKey(r.status) == status, qPrintable(where));
        QVERIFY2(r.cause.contains(cause), qPrintable(where));
        if (status == QLatin1String("ok")) {
            QVERIFY2(r.cause.isEmpty(), qPrintable(where));
            if (r.name == QLatin1String("sysName.0"))
                QCOMPARE(r.value, c.name);
            if (r.name == QLatin1String("label"))
                QCOMPARE(r.value, servedValue("label"));
            if (r.name == QLatin1String("level"))
                QCOMPARE(r.type, QStringLiteral("INTEGER"));
        }
    }
    // Three v2c communities plus v3 make 4 credentials; v1 alone makes 3.
    QCOMPARE(credentials, v1Only ? 3 : 4);
    QCOMPARE(report.allAsConfigured(), expected.isEmpty());
    QCOMPARE(report.warnings(TextTable()).size(), warnings);
    if (expected.isEmpty()) {
        // Each credential's objects in one request.
        QCOMPARE(report.requests, 4);
    }
}

void TestDeviceCheck::v3Protocols_data()
{
    QTest::addColumn<QString>("level"); // as ParGen.xml stores it
    QTest::addColumn<QString>("authMode");
    QTest::addColumn<QString>("privMode");
    QTest::addColumn<QString>("agentLevel"); // "noauth", "auth" or "priv"
    QTest::addColumn<QString>("cause");      // empty: every object answered
    QTest::newRow("authPriv, MD5/DES") << "Authority Privacy" << "MD5" << "DES" << "priv" << "";
    QTest::newRow("authPriv, SHA/DES") << "Authority Privacy" << "SHA" << "DES" << "priv" << "";
    QTest::newRow("authNoPriv, MD5") << "Authority NoPrivacy" << "MD5" << "AES" << "auth" << "";
    QTest::newRow("noAuthNoPriv") << "NoAuthority NoPrivacy" << "SHA" << "AES" << "noauth" << "";
    // The configuration says authNoPriv but the agent's user needs privacy, so every object is
    // refused with this cause.
    QTest::newRow("a level below the user's")
        << "Authority NoPrivacy" << "SHA" << "AES" << "priv"
        << "at the security level authNoPriv: check the security level";
}

// Each security level, authentication and privacy protocol of ParGen.xml
// reaches the agent as configured.
void TestDeviceCheck::v3Protocols()
{
    QFETCH(QString, level);
    QFETCH(QString, authMode);
    QFETCH(QString, privMode);
    QFETCH(QString, agentLevel);
    QFETCH(QString, cause);
    REQUIRE_SNMPD();
    QTemporaryDir dir;
    Config c;
    c.v2 = false;
    c.level = level;
    c.authMode = authMode;
    c.privMode = privMode;
    writeConfig(dir.path(), c);
    SnmpAgent::Setup setup = agentFor(c);
    // The agent's user is created with the keys left set: no keys gives noauth, and the
    // authentication key alone gives auth.
    if (agentLevel == QLatin1String("noauth"))
        setup.authKey.clear();
    if (agentLevel != QLatin1String("priv"))
        setup.privKey.clear();
    SnmpAgent agent;
    const quint16 port = agent.startOnFreePort(setup);
    QVERIFY2(port != 0, qPrintable("snmpd did not start: " + agent.log()));

    const DeviceCheckReport report = check(dir.path(), port, 600);
    // 8 results come from v3 alone: four system objects plus level, label, speed and setpoint.
    QCOMPARE(report.results.size(), 8);
    QVERIFY2(report.allAsConfigured() == cause.isEmpty(), qPrintable(describe(report)));
    for (const DeviceCheckResult &r : report.results) {
        if (!cause.isEmpty()) {
            QCOMPARE(r.status, DeviceCheckResult::Status::Refused);
            QVERIFY2(r.cause.contains(cause), qPrintable(r.cause));
        }
    }
}

// With no agent the check ends after the time limit of each credential's
// first request, which is sent twice: a silent socket (bound, so no
// port-unreachable notice ends it sooner) counts the datagrams.
void TestDeviceCheck::noAgent()
{
    QTemporaryDir dir;
    Config c;
    // v3 off and one community: a single v2c credential with 4 system objects plus 2 rows, giving
    // 6 results.
    c.v3 = false;
    c.read = {{"public", "Int", "level"}, {"public", "Int", "speed"}};
    c.write.clear();
    writeConfig(dir.path(), c);
    QUdpSocket silent;
    // The socket is bound but never answers, so the check waits the full time limit.
    QVERIFY(silent.bind(QHostAddress::LocalHost, 0));

    const DeviceCheckReport report = check(dir.path(), silent.localPort(), 300);
    QCOMPARE(report.results.size(), 6);
    for (const DeviceCheckResult &r : report.results) {
        QCOMPARE(r.status, DeviceCheckResult::Status::NoAnswer);
        QVERIFY2(r.cause.startsWith(QStringLiteral("No answer within 300 ms")), qPrintable(r.cause));
        QVERIFY2(r.cause.contains(QStringLiteral("127.0.0.1:%1").arg(silent.localPort())),
                 qPrintable(r.cause));
    }
    // One request, sent twice; no more objects are asked once it stays
    // unanswered.
    QCOMPARE(report.requests, 1);
    int datagrams = 0;
    char buffer[2048];
    // Reads every datagram already received without waiting.
    while (silent.waitForReadyRead(0) || silent.hasPendingDatagrams()) {
        if (silent.readDatagram(buffer, sizeof buffer) < 0)
            break;
        ++datagrams;
    }
    // 2 is the request plus its one resend.
    QCOMPARE(datagrams, 2);
}

// net-snmp keeps SNMPv3 users and their keys for the whole process: a check
// after one with other keys must still use its own, in both orders.
void TestDeviceCheck::keysNotKeptBetweenChecks()
{
    REQUIRE_SNMPD();
    QTemporaryDir right;
    QTemporaryDir wrong;
    Config c;
    c.v2 = false;
    writeConfig(right.path(), c);
    SnmpAgent agent;
    const quint16 port = agent.startOnFreePort(agentFor(c));
    QVERIFY2(port != 0, qPrintable("snmpd did not start: " + agent.log()));
    // The second configuration differs only in its authentication key.
    c.authKey = QStringLiteral("otherpass1");
    writeConfig(wrong.path(), c);

    // Right and wrong keys alternate, so a key kept from an earlier check would show up as a wrong
    // result.
    const QList<std::pair<QString, bool>> order{{right.path(), true},
                                                {wrong.path(), false},
                                                {right.path(), true},
                                                {right.path(), true},
                                                {wrong.path(), false}};
    for (const auto &[path, ok] : order) {
        const DeviceCheckReport report = check(path, port, 600);
        QVERIFY2(report.allAsConfigured() == ok, qPrintable(describe(report)));
        if (!ok)
            QCOMPARE(report.results.first().status, DeviceCheckResult::Status::Refused);
    }
}

// Many objects go in one request; an agent whose answer would exceed what
// the manager takes answers tooBig, and the check asks again in parts.
void TestDeviceCheck::tooBigFallsBack()
{
    REQUIRE_SNMPD();
    QTemporaryDir dir;
    Config c;
    c.v2 = false;
    c.read.clear();
    c.write.clear();
    // 36 String rows under v3 alone: 4 system objects + 36 = 40 results.
    for (int i = 1; i <= 36; ++i)
        c.read.append({"public", "String", QStringLiteral("text%1").arg(i)});
    writeConfig(dir.path(), c);
    SnmpAgent::Setup setup = agentFor(c);
    // Every value is 16 characters long, to make the answer large.
    for (auto &object : setup.objects)
        object.second = QStringLiteral("sixteen chars 16");
    SnmpAgent agent;
    const quint16 port = agent.startOnFreePort(setup);
    QVERIFY2(port != 0, qPrintable("snmpd did not start: " + agent.log()));

    const TextTable texts;
    DeviceCheckOptions options;
    options.port = port;
    options.timeoutMs = 1000;
    DeviceCheckPlan plan = planDeviceCheck(dir.path(), options, texts);
    DeviceCheckReport report = runDeviceCheck(plan, texts);
    QVERIFY2(report.allAsConfigured(), qPrintable(describe(report)));
    QCOMPARE(report.results.size(), 40);
    QCOMPARE(report.requests, 1);

    // Room for the request (a tooBig answer repeats its objects), not for
    // the answer with its values.
    plan.maxMessageSize = 1200;
    report = runDeviceCheck(plan, texts);
    QVERIFY2(report.allAsConfigured(), qPrintable(describe(report)));
    QVERIFY2(report.requests >= 3, qPrintable(QString::number(report.requests)));
}

// A configuration with more objects than one frame holds is asked in a few
// requests, each within the frame, all of them answered.
void TestDeviceCheck::largeConfiguration()
{
    REQUIRE_SNMPD();
    QTemporaryDir dir;
    Config c;
    c.v2 = false;
    c.read.clear();
    c.write.clear();
    // 256 read and 256 write rows under v3 alone: 4 + 512 = 516 results.
    for (int i = 1; i <= 256; ++i) {
        c.read.append({"public", "Int", QStringLiteral("in%1").arg(i)});
        c.write.append({"private", "Int", QStringLiteral("out%1").arg(i)});
    }
    writeConfig(dir.path(), c);
    SnmpAgent agent;
    const quint16 port = agent.startOnFreePort(agentFor(c));
    QVERIFY2(port != 0, qPrintable("snmpd did not start: " + agent.log()));
    const DeviceCheckReport report = check(dir.path(), port, 2000);
    QVERIFY2(report.allAsConfigured(), qPrintable(describe(report)));
    QCOMPARE(report.results.size(), 516);
    // About 60 objects a request.
    QVERIFY2(report.requests >= 8 && report.requests <= 12,
             qPrintable(QString::number(report.requests)));
}

void TestDeviceCheck::commandLine_data()
{
    QTest::addColumn<QStringList>("args"); // after "device-check DIR"
    QTest::addColumn<bool>("agentKnowsLabel");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("output"); // a text on stdout, or on stderr for exit 1
    // 20 answers: v2c public 6 (system + level, label), plant 5, private 1, and v3 8. Without
    // label, one answer fails in v2c public and one in v3, leaving 18.
    QTest::newRow("as configured") << QStringList() << true << 0
                                   << "20 of 20 answers as configured.";
    QTest::newRow("an object missing") << QStringList() << false << 3
                                       << "18 of 20 answers as configured.";
    QTest::newRow("JSON") << QStringList{"--json"} << false << 3 << "\"status\": \"missing\"";
    QTest::newRow("address given") << QStringList{"--address", "127.0.0.1"} << true << 0
                                   << "Agent 127.0.0.1:";
    // Invalid options end with exit code 1 before anything is asked.
    QTest::newRow("a host name") << QStringList{"--address", "localhost"} << true << 1
                                 << "\"localhost\" is not a dotted IPv4 address";
    QTest::newRow("time limit too short") << QStringList{"--timeout", "50"} << true << 1
                                          << "--timeout \"50\" is not a number from 100 to 60000";
    QTest::newRow("port 0") << QStringList{"--port", "0"} << true << 1
                            << "--port \"0\" is not a number from 1 to 65535";
}

// The command's exit code says whether the converter answers as configured
// (0), not quite (3), or nothing could be asked (1).
void TestDeviceCheck::commandLine()
{
    QFETCH(QStringList, args);
    QFETCH(bool, agentKnowsLabel);
    QFETCH(int, exitCode);
    QFETCH(QString, output);
    REQUIRE_SNMPD();
    QTemporaryDir dir;
    Config c;
    writeConfig(dir.path(), c);
    SnmpAgent::Setup setup = agentFor(c);
    if (!agentKnowsLabel)
        setup.objects.remove(oidOf(c, "label"));
    SnmpAgent agent;
    const quint16 port = agent.startOnFreePort(setup);
    QVERIFY2(port != 0, qPrintable("snmpd did not start: " + agent.log()));

    QStringList all{"device-check", dir.path()};
    // The agent's port is added unless the row passes its own.
    if (!args.contains("--port"))
        all << "--port" << QString::number(port);
    all << args;
    const CliResult r = runCliIn(all);
    const QString out = QString::fromUtf8(r.out);
    const QString err = QString::fromUtf8(r.err);
    QVERIFY2(r.exitCode == exitCode, qPrintable(out + err));
    // On exit 1 stdout stays empty and the error comes with the command's prefix.
    if (exitCode == 1) {
        QVERIFY(out.isEmpty());
        QVERIFY2(err.startsWith("brevant-cli device-check: ") && err.contains(output),
                 qPrintable(err));
        return;
    }
    QVERIFY2(err.isEmpty(), qPrintable(err));
    QVERIFY2(out.contains(output), qPrintable(out));
    if (args.contains("--json")) {
        const QJsonObject json = QJsonDocument::fromJson(r.out).object();
        // The JSON result carries the same verdict as the exit code, and all 20 results.
        QCOMPARE(json.value("asConfigured").toBool(), exitCode == 0);
        QCOMPARE(json.value("results").toArray().size(), 20);
    }
}

// Communities and keys never appear in what the check prints, also when they
// are the reason it fails.
void TestDeviceCheck::secretsNeverPrinted()
{
    REQUIRE_SNMPD();
    QTemporaryDir dir;
    Config c;
    // v1 on and a wrong authentication key. The agent knows only harbor7, so two communities fail
    // as well and the exit code is 3.
    c.v1 = true;
    c.authKey = QStringLiteral("wrongauth9");
    c.privKey = QStringLiteral("secretpriv9");
    c.read = {{"harbor7", "Int", "level"}, {"meadows7", "Int", "speed"}};
    c.write = {{"quay7", "Int", "setpoint"}};
    writeConfig(dir.path(), c);
    SnmpAgent::Setup setup = agentFor(c);
    setup.communities = QStringList{"harbor7"};
    setup.authKey = QStringLiteral("rightauth9");
    SnmpAgent agent;
    const quint16 port = agent.startOnFreePort(setup);
    QVERIFY2(port != 0, qPrintable("snmpd did not start: " + agent.log()));

    for (const QStringList &extra : {QStringList(), QStringList{"--json"}}) {
        const CliResult r = runCliIn(QStringList{"device-check", dir.path(), "--port",
                                                 QString::number(port), "--timeout", "300"}
                                     + extra);
        QCOMPARE(r.exitCode, 3);
        const QByteArray all = r.out + r.err;
        // No community or key of either side may appear on stdout or stderr.
        for (const char *secret :
             {"harbor7", "meadows7", "quay7", "wrongauth9", "secretpriv9", "rightauth9"})
            QVERIFY2(!all.contains(secret), all.constData());
        // Failures are named by their row instead of their community.
        QVERIFY2(all.contains("community of read row 2"), all.constData());
    }
}

QTEST_GUILESS_MAIN(TestDeviceCheck)
#include "tst_devicecheck.moc"
