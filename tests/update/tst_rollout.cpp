// brevant-cli update: one configuration compiled once and sent to several
// devices at once, each a real TFTP server (tftpd-hpa) on its own port of
// 127.0.0.1, or a port where nothing listens.

#include "CliRunner.h"
#include "SnmpAgent.h"
#include "TestFiles.h"
#include "TftpServer.h"

#include "update/DeviceCheck.h"
#include "update/UpdateBatch.h"

#include <QDir>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QUdpSocket>

#include <memory>

namespace {

const QString kFullConfiguration = QStringLiteral(BREVANT_TEST_DATA "/image/full");

// Transfers to a device that does not answer end after three sends 100 ms
// apart, so a run with an absent device stays short.
const QString kShortTiming = QStringLiteral("100,2,5000");

// A UDP port on 127.0.0.1 that nothing uses right now.
quint16 freeUdpPort()
{
    // Port 0 asks the system for any free port; the socket closes when the function returns, so
    // nothing listens there afterwards, which is what the "absent" devices rely on.
    QUdpSocket s;
    s.bind(QHostAddress::LocalHost, 0);
    return s.localPort();
}

// Runs brevant-cli as a separate process with "update" put before args and BREVANT_TFTP_TIMING set
// in its environment, then returns its exit code and both output streams once it has ended.
CliResult runUpdate(const QStringList &args, const QString &timing = kShortTiming)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("BREVANT_TFTP_TIMING"), timing);
    p.setProcessEnvironment(env);
    p.start(cliPath(), QStringList{QStringLiteral("update")} + args);
    CliResult r;
    // If the program cannot start or runs past 120 s, the process is killed and only r.err is
    // filled; r.out stays empty and exitCode keeps whatever CliResult starts with.
    if (!p.waitForStarted() || !p.waitForFinished(120000)) {
        r.err = "brevant-cli did not run: " + p.errorString().toUtf8();
        p.kill();
        return r;
    }
    // A crash is reported as -1, so it never matches any exit code that a test row expects.
    r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    // Both streams are read only after the process has finished; QProcess keeps them buffered
    // until then.
    r.out = p.readAllStandardOutput();
    r.err = p.readAllStandardError();
    return r;
}

// A copy of the full configuration in its own folder.
void copyConfiguration(const QString &to)
{
    // The three files that make up a configuration. A failed copy records the test failure and
    // leaves this helper early.
    for (const char *name : {"ParGen.xml", "S7_Protocol.xml", "SNMP_Trap.xml"}) {
        QVERIFY(QFile::copy(kFullConfiguration + QLatin1Char('/') + QLatin1String(name),
                            QDir(to).filePath(QLatin1String(name))));
    }
}

// The summary row of a device: the line that starts with its label.
QString summaryRow(const QString &out, const QString &label)
{
    // The table is taken to start at the last line beginning with "Device ". Earlier log lines
    // also begin with a device label, but they cannot be mistaken for rows.
    const qsizetype table = out.lastIndexOf(QStringLiteral("\nDevice "));
    if (table < 0)
        return QString();
    for (const QString &line : out.mid(table + 1).split(QLatin1Char('\n'))) {
        if (line.startsWith(label + QLatin1Char(' ')))
            return line;
    }
    // An empty result, whether from no table or no row, is treated by the callers as a failure.
    return QString();
}

} // namespace

// A Qt Test case that drives brevant-cli update against local in.tftpd servers and an SNMP agent.
// Each slot with a _data twin runs once per row, and QFETCH reads that row's values.
class TestRollout : public QObject
{
    Q_OBJECT

private slots:
    void deviceAddresses_data();
    void deviceAddresses();
    void rollout_data();
    void rollout();
    void terminalProgress();
    void rolloutWithCheck_data();
    void rolloutWithCheck();
    void wrongCalls_data();
    void wrongCalls();
};

void TestRollout::deviceAddresses_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("portAllowed");
    QTest::addColumn<QString>("expected"); // empty: refused

    QTest::newRow("plain") << "192.168.2.205" << true << "192.168.2.205";
    QTest::newRow("with a port") << "127.0.0.1:2008" << true << "127.0.0.1:2008";
    // A bare address passes even where ports are refused, so portAllowed only affects a ":port"
    // suffix.
    QTest::newRow("zeros") << "0.0.0.0" << false << "0.0.0.0";
    // The same text as the "with a port" row is refused once ports are not allowed.
    QTest::newRow("port where none is allowed") << "127.0.0.1:2008" << false << "";
    QTest::newRow("port 0") << "127.0.0.1:0" << true << "";
    QTest::newRow("port above 65535") << "127.0.0.1:65536" << true << "";
    QTest::newRow("octet above 255") << "192.168.2.256" << true << "";
    // "010" is refused outright rather than read as decimal 10 or octal 8.
    QTest::newRow("leading zero, read as octal elsewhere") << "192.168.2.010" << true << "";
    QTest::newRow("three parts") << "127.0.1" << true << "";
    QTest::newRow("a name") << "localhost" << true << "";
    QTest::newRow("blank after") << "127.0.0.1 " << true << "";
    QTest::newRow("line break after") << "127.0.0.1\n" << true << "";
    QTest::newRow("sign") << "+127.0.0.1" << true << "";
    QTest::newRow("empty") << "" << true << "";
}

// Only dotted IPv4 literals name a device: nothing that a resolver or an
// octal reading could turn into another address.
void TestRollout::deviceAddresses()
{
    QFETCH(QString, text);
    QFETCH(bool, portAllowed);
    QFETCH(QString, expected);
    // Comparing text() with the expected string also shows that accepted input comes back exactly
    // as written.
    const std::optional<DeviceAddress> device = parseDeviceAddress(text, portAllowed);
    QCOMPARE(device ? device->text() : QString(), expected);
}

void TestRollout::rollout_data()
{
    // One entry per device: "server" (in.tftpd), "absent" (nothing listens
    // on its port) or "wrong" (in.tftpd returning other data for bank2.bin).
    QTest::addColumn<QStringList>("devices");
    QTest::addColumn<QStringList>("extraArgs");
    QTest::addColumn<bool>("sendFirmware");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("lastLine");

    // Exit code 2 means some devices failed, and the summary counts only the ones updated.
    QTest::newRow("three devices, one absent")
        << QStringList{"server", "absent", "server"} << QStringList() << false << 2
        << "2 of 3 devices updated.";
    // With --parallel 1 the absent device comes first and runs alone. Its failure must still not
    // stop the two devices after it.
    QTest::newRow("three devices, one at a time")
        << QStringList{"absent", "server", "server"} << QStringList{"--parallel", "1"} << false
        << 2 << "2 of 3 devices updated.";
    QTest::newRow("two devices, both there")
        << QStringList{"server", "server"} << QStringList() << false << 0
        << "2 of 2 devices updated.";
    // The "wrong" server answers reads of 0x80000 with other bytes, so the comparison after upload
    // fails on that device only.
    QTest::newRow("read-back differs on one")
        << QStringList{"wrong", "server"} << QStringList() << false << 2
        << "1 of 2 devices updated.";
    // With --no-read-back nothing is read back, so the same "wrong" server counts as ok.
    QTest::newRow("no read-back: nothing compared")
        << QStringList{"wrong", "server"} << QStringList{"--no-read-back"} << false << 0
        << "2 of 2 devices updated.";
    QTest::newRow("firmware and configuration")
        << QStringList{"server", "server", "absent"} << QStringList() << true << 2
        << "2 of 3 devices updated.";
}

// Every device present gets the images compiled from the configuration (and
// the firmware), whatever happens to the others; the summary names each
// device's result, and the exit code is 0 only when all were updated.
void TestRollout::rollout()
{
    QFETCH(QStringList, devices);
    QFETCH(QStringList, extraArgs);
    QFETCH(bool, sendFirmware);
    QFETCH(int, exitCode);
    QFETCH(QString, lastLine);
    REQUIRE_TFTPD();

    QTemporaryDir project;
    QVERIFY(project.isValid());
    copyConfiguration(project.path());
    QTemporaryDir other;
    const QString firmwareFile = other.filePath(QStringLiteral("firmware.sim"));
    // A non-zero pattern, so an empty, zeroed or shortened copy cannot compare equal. The char
    // conversion wraps: i=0 gives 5, i=1 gives 18, i=20 gives 265, which wraps to 9.
    QByteArray firmware(5000, '\0');
    for (int i = 0; i < firmware.size(); ++i)
        firmware[i] = char(i * 13 + 5);
    writeFileBytes(firmwareFile, firmware);

    // Every device gets a TftpServer, started or not, so servers[i], devices[i] and labels[i] line
    // up. unique_ptr keeps each server alive until the test ends.
    std::vector<std::unique_ptr<TftpServer>> servers;
    QStringList args{project.path()};
    QStringList labels;
    for (const QString &kind : devices) {
        quint16 port = 0;
        servers.push_back(std::make_unique<TftpServer>());
        if (kind == QLatin1String("absent")) {
            port = freeUdpPort();
        } else {
            QStringList rules;
            if (kind == QLatin1String("wrong")) {
                // Same size as bank2, so only the contents differ, not the length.
                writeFileBytes(servers.back()->filePath("wrong.bin"), QByteArray(53248, 'w'));
                // In tftpd-hpa's remap syntax, r rewrites the file name and G limits the rule to
                // reads. Uploads to 0x80000 land as usual, while reading it back yields wrong.bin.
                rules << QStringLiteral("rG ^0x80000$ wrong.bin");
            }
            port = servers.back()->startOnFreePort(rules);
            // A port of 0 means in.tftpd did not start.
            QVERIFY2(port != 0, "in.tftpd did not start");
        }
        labels << QStringLiteral("127.0.0.1:%1").arg(port);
        args << QStringLiteral("--device") << labels.last();
    }
    // --firmware is given without --what. The firmware row still expects both bank images, so that
    // call sends firmware and configuration together.
    if (sendFirmware)
        args << QStringLiteral("--firmware") << firmwareFile;
    else
        args << QStringLiteral("--what") << QStringLiteral("configuration");
    args << extraArgs;

    const CliResult r = runUpdate(args);
    const QString out = QString::fromUtf8(r.out);
    QVERIFY2(r.exitCode == exitCode, qPrintable(out + QString::fromUtf8(r.err)));
    // Stderr must stay empty even when devices fail, because device failures are reported on
    // stdout.
    QVERIFY2(r.err.isEmpty(), r.err.constData());
    QVERIFY2(out.trimmed().endsWith(lastLine), qPrintable(out));

    // The images were compiled once into the configuration's bin/.
    const QByteArray bank1 = readFileBytes(project.filePath("bin/bank1.bin"));
    const QByteArray bank2 = readFileBytes(project.filePath("bin/bank2.bin"));
    QCOMPARE(bank1.size(), 2048);
    QCOMPARE(bank2.size(), 53248);

    for (qsizetype i = 0; i < devices.size(); ++i) {
        const QString &kind = devices.at(i);
        const QString row = summaryRow(out, labels.at(i));
        QVERIFY2(!row.isEmpty(), qPrintable(labels.at(i) + " has no summary row in:\n" + out));
        // A device counts as updated when its server was real, or when it was "wrong" but
        // read-back was switched off.
        const bool ok = kind == QLatin1String("server")
            || (kind == QLatin1String("wrong") && extraArgs.contains("--no-read-back"));
        const QStringList cells = row.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        QCOMPARE(cells.value(1), ok ? QStringLiteral("ok") : QStringLiteral("FAILED"));
        if (kind == QLatin1String("absent"))
            QVERIFY2(row.contains(QStringLiteral("the device does not answer")), qPrintable(row));
        if (kind == QLatin1String("wrong") && !ok)
            QVERIFY2(row.contains(QStringLiteral("differ from")), qPrintable(row));
        // Without a terminal every log line is led by its device.
        QVERIFY2(out.contains(labels.at(i) + QStringLiteral(": Operation 1 of ")),
                 qPrintable(out));
        // No server ran for an absent device, so there are no files to check.
        if (kind == QLatin1String("absent"))
            continue;
        const TftpServer &server = *servers.at(std::size_t(i));
        // Uploads are stored under the names 0x07000, 0x80000 and 0x8000. Without --firmware,
        // 0x8000 must read as an empty QByteArray.
        QCOMPARE(readFileBytes(server.filePath("0x07000")), bank1);
        QCOMPARE(readFileBytes(server.filePath("0x80000")), bank2);
        QCOMPARE(readFileBytes(server.filePath("0x8000")),
                 sendFirmware ? firmware : QByteArray());
    }
}

// On a terminal each device has one line, redrawn in place, ending in its
// result; the summary follows. The terminal is a pseudo-terminal of
// util-linux's script.
void TestRollout::terminalProgress()
{
    REQUIRE_TFTPD();
    const QString script = QStandardPaths::findExecutable(QStringLiteral("script"));
    if (script.isEmpty())
        QFAIL("script (util-linux, Debian bsdutils) is not installed");
    QTemporaryDir project;
    QVERIFY(project.isValid());
    copyConfiguration(project.path());
    TftpServer server;
    const quint16 port = server.startOnFreePort();
    QVERIFY2(port != 0, "in.tftpd did not start");
    const QString present = QStringLiteral("127.0.0.1:%1").arg(port);
    const QString absent = QStringLiteral("127.0.0.1:%1").arg(freeUdpPort());

    QStringList command{cliPath(), "update", project.path(), "--what", "configuration",
                        "--device", present, "--device", absent};
    // script -c hands one string to a shell, so each word is single-quoted to keep paths and
    // labels whole.
    for (QString &word : command)
        word = QLatin1Char('\'') + word + QLatin1Char('\'');
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("BREVANT_TFTP_TIMING"), kShortTiming);
    env.insert(QStringLiteral("TERM"), QStringLiteral("xterm"));
    p.setProcessEnvironment(env);
    // -q suppresses script's own messages, -e passes on the command's exit code, -c gives the
    // command, and /dev/null discards the typescript file.
    p.start(script, {"-qec", command.join(QLatin1Char(' ')), "/dev/null"});
    QVERIFY(p.waitForFinished(120000));
    // 2 comes from the absent device failing, passed through by script's -e.
    QCOMPARE(p.exitCode(), 2);
    // The pseudo-terminal turns each "\n" into "\r\n", so the carriage returns are removed before
    // lines are searched.
    const QString out = QString::fromUtf8(p.readAllStandardOutput()).remove(QLatin1Char('\r'));

    // Two lines drawn, then redrawn from two lines up.
    QVERIFY2(out.contains(QStringLiteral("\x1b[2A")), qPrintable(out));
    QVERIFY2(out.contains(QStringLiteral("\x1b[2K") + present + QStringLiteral("  waiting")),
             qPrintable(out));
    // The last drawing: each device's result, then the summary.
    const qsizetype last = out.lastIndexOf(QStringLiteral("\x1b[2A"));
    const QString final = out.mid(last);
    auto stateOf = [&final](const QString &label) {
        const qsizetype at = final.indexOf(QStringLiteral("\x1b[2K") + label);
        return at < 0 ? QString()
                      : final.mid(at).section(QLatin1Char('\n'), 0, 0).split(
                            QLatin1Char(' '), Qt::SkipEmptyParts).value(1);
    };
    QCOMPARE(stateOf(present), QStringLiteral("ok"));
    QCOMPARE(stateOf(absent), QStringLiteral("FAILED"));
    QVERIFY2(final.trimmed().endsWith(QStringLiteral("1 of 2 devices updated.")),
             qPrintable(final));
    // No log line of the transfers: those are for logs and pipes.
    QVERIFY2(!out.contains(present + QStringLiteral(": Operation")), qPrintable(out));
}

void TestRollout::rolloutWithCheck_data()
{
    QTest::addColumn<QStringList>("devices"); // "server" or "absent"
    QTest::addColumn<QString>("agentName");   // sysName of the SNMP agent
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("summaryLine");
    QTest::addColumn<QStringList>("checks"); // the Check cell of each device

    // The Check cell of a device whose every answer matched.
    const QString all = QStringLiteral("12 of 12 answers as configured");
    QTest::newRow("updated and as configured")
        << QStringList{"server", "server"} << "station7" << 0
        << "2 of 2 devices updated, 2 answering as configured." << QStringList{all, all};
    // The absent device was never updated, so it is not checked and its cell shows "-".
    QTest::newRow("one absent: not checked")
        << QStringList{"absent", "server"} << "station7" << 2
        << "1 of 2 devices updated, 1 answering as configured." << QStringList{"-", all};
    // The only change is sysName, and that alone gives exit code 3 and fewer matching answers.
    QTest::newRow("updated, but sysName differs")
        << QStringList{"server"} << "elsewhere" << 3
        << "1 of 1 device updated, 0 answering as configured."
        << QStringList{"10 of 12 answers as configured"};
}

// --check asks each updated device's SNMP agent whether it answers as the
// configuration says; a device that was not updated is not asked.
void TestRollout::rolloutWithCheck()
{
    QFETCH(QStringList, devices);
    QFETCH(QString, agentName);
    QFETCH(int, exitCode);
    QFETCH(QString, summaryLine);
    QFETCH(QStringList, checks);
    REQUIRE_TFTPD();
    REQUIRE_SNMPD();

    QTemporaryDir project;
    QVERIFY(project.isValid());
    copyConfiguration(project.path());
    // The agent of a converter that loaded the full configuration: v2c with
    // the communities of its rows, v3 with its user, one read and one write
    // object.
    SnmpAgent::Setup setup;
    setup.communities = QStringList{"public", "private"};
    setup.user = QStringLiteral("admin");
    setup.authKey = QStringLiteral("authpass1");
    setup.privKey = QStringLiteral("privpass1");
    setup.sysName = agentName;
    setup.sysContact = QStringLiteral("ops");
    setup.sysLocation = QStringLiteral("hall 3");
    // The ".0" suffix addresses the scalar instance of each object that the agent serves.
    setup.objects.insert(deviceObjectOid(false, 1) + ".0", {"integer", "3"});
    setup.objects.insert(deviceObjectOid(true, 1) + ".0", {"integer", "4"});
    SnmpAgent agent;
    const quint16 snmpPort = agent.startOnFreePort(setup);
    QVERIFY2(snmpPort != 0, qPrintable("snmpd did not start: " + agent.log()));

    std::vector<std::unique_ptr<TftpServer>> servers;
    // All devices are checked through the one agent on snmpPort, with each SNMP request limited to
    // 1000 ms.
    QStringList args{project.path(), "--what", "configuration", "--check", "--snmp-port",
                     QString::number(snmpPort), "--timeout", "1000"};
    QStringList labels;
    for (const QString &kind : devices) {
        servers.push_back(std::make_unique<TftpServer>());
        // An absent device still gets an unstarted TftpServer so that indices stay aligned.
        // freeUdpPort never returns 0 after a successful bind, so the check below holds for it
        // too.
        const quint16 port = kind == QLatin1String("absent") ? freeUdpPort()
                                                             : servers.back()->startOnFreePort();
        QVERIFY2(port != 0, "in.tftpd did not start");
        labels << QStringLiteral("127.0.0.1:%1").arg(port);
        args << QStringLiteral("--device") << labels.last();
    }

    const CliResult r = runUpdate(args);
    const QString out = QString::fromUtf8(r.out);
    QVERIFY2(r.exitCode == exitCode, qPrintable(out + QString::fromUtf8(r.err)));
    QVERIFY2(r.err.isEmpty(), r.err.constData());
    QVERIFY2(out.contains(summaryLine), qPrintable(out));
    for (qsizetype i = 0; i < devices.size(); ++i) {
        const QString row = summaryRow(out, labels.at(i));
        // Two spaces on each side make checks.at(i) match a whole cell, not part of a longer one.
        QVERIFY2(row.contains(QStringLiteral("  ") + checks.at(i) + QStringLiteral("  ")),
                 qPrintable(row));
    }
    // Exit code 3 belongs only to the sysName row, so only there is the named difference and
    // warning expected.
    if (exitCode == 3) {
        // What differs is named, after the summary, led by the device.
        QVERIFY2(out.contains(labels.first() + QStringLiteral(": v2c, community of read row 1: "
                                                              "sysName.0")),
                 qPrintable(out));
        QVERIFY2(out.contains(QStringLiteral("warning: sysName.0 answers \"elsewhere\"")),
                 qPrintable(out));
    }
}

void TestRollout::wrongCalls_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("message");
    // Nothing listens on dev, and none of these calls should get as far as sending.
    const QString dev = QStringLiteral("127.0.0.1:%1").arg(freeUdpPort());
    const QStringList configuration{"--what", "configuration"};
    QTest::newRow("no device") << configuration << "name the devices with --device ADDR";
    QTest::newRow("a host name")
        << QStringList{"--device", "localhost"} + configuration
        << "--device \"localhost\" is not a dotted IPv4 address";
    QTest::newRow("octet above 255")
        << QStringList{"--device", "127.0.0.256"} + configuration
        << "--device \"127.0.0.256\" is not a dotted IPv4 address";
    // The same address given twice must be refused, not sent to twice.
    QTest::newRow("a device twice")
        << QStringList{"--device", dev, "--device", dev} + configuration
        << "--device " + dev + " is named twice";
    QTest::newRow("parallel 0") << QStringList{"--device", dev, "--parallel", "0"} + configuration
                                << "--parallel \"0\" is not a number from 1 to 64";
    // The device carries no port, so --port applies and its range is checked.
    QTest::newRow("port above 65535")
        << QStringList{"--device", "127.0.0.1", "--port", "70000"} + configuration
        << "--port \"70000\" is not a number from 1 to 65535";
    // This row and "empty part" leave out the configuration arguments, because their own --what
    // value is the one being tested.
    QTest::newRow("unknown part")
        << QStringList{"--device", dev, "--what", "everything"}
        << "--what \"everything\" is not firmware, configuration or both";
    // @NOSNMP@ is not passed on; wrongCalls swaps it for an empty ParGen.xml.
    QTest::newRow("check without an SNMP version")
        << QStringList{"--device", dev, "--check", "--what", "configuration", "--parallel", "2",
                       "@NOSNMP@"}
        << "ParGen.xml enables no SNMP version";
    QTest::newRow("check time limit too short")
        << QStringList{"--device", dev, "--check", "--timeout", "10"} + configuration
        << "--timeout \"10\" is not a number from 100 to 60000";
    QTest::newRow("empty part")
        << QStringList{"--device", dev, "--what", ""}
        << "--what \"\" is not firmware, configuration or both";
    // @DIR@ becomes the project folder, so the missing file sits in a real folder.
    QTest::newRow("firmware missing")
        << QStringList{"--device", dev, "--firmware", "@DIR@/none.sim"}
        << "none.sim: cannot be read";
}

// A wrong call sends nothing and compiles nothing: exit 1, one line on
// stderr, no bin/ folder.
void TestRollout::wrongCalls()
{
    QFETCH(QStringList, args);
    QFETCH(QString, message);
    QTemporaryDir project;
    QVERIFY(project.isValid());
    copyConfiguration(project.path());
    QStringList all{project.path()};
    for (const QString &a : std::as_const(args)) {
        if (a == QLatin1String("@NOSNMP@")) {
            // A configuration whose agent answers no version at all.
            writeFileBytes(project.filePath("ParGen.xml"), "<Par_Gen/>");
            continue;
        }
        // a is const, so a copy is made before @DIR@ is replaced.
        all << QString(a).replace(QStringLiteral("@DIR@"), project.path());
    }
    const CliResult r = runUpdate(all);
    QCOMPARE(r.exitCode, 1);
    QVERIFY2(r.out.isEmpty(), r.out.constData());
    const QString err = QString::fromUtf8(r.err);
    QVERIFY2(err.startsWith(QStringLiteral("brevant-cli update: ")), qPrintable(err));
    QVERIFY2(err.contains(message), qPrintable(err));
    // Exactly one newline means the error is a single line.
    QCOMPARE(err.count(QLatin1Char('\n')), 1);
    // A missing bin/ shows that nothing was compiled before the call was refused.
    QVERIFY(!QFile::exists(project.filePath("bin")));
}

// Runs every private slot under a QCoreApplication, without a GUI.
QTEST_GUILESS_MAIN(TestRollout)
#include "tst_rollout.moc"
