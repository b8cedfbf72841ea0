// The device update without its dialog: the update file, the ICMP echo
// client against 127.0.0.1, the program launcher, and the updater program
// (and brevant-cli update, which shares its engine) against a real TFTP
// server on 127.0.0.1.

#include "CliRunner.h"
#include "SettingsXml.h"
#include "TestFiles.h"
#include "TftpServer.h"

#include "base/BrevantError.h"
#include "base/IcmpEchoClient.h"
#include "base/DocumentFiles.h"
#include "base/ProgramLauncher.h"
#include "image/USaveBincc.h"
#include "lang/TextTable.h"
#include "project/ProjectStore.h"
#include "update/EthernetUpdateFile.h"

#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QProcess>
#include <QRect>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QUdpSocket>

#include <optional>
#include <utility>

using namespace EthernetUpdate;

namespace {

using Pairs = QList<std::pair<QString, QString>>;

// Name and text of every child element of e, in order.
Pairs childTexts(const QDomElement &e)
{
    Pairs out;
    // Only direct children are listed, and c.text() joins every text node below c. So a nested
    // element such as Protections yields the joined text of its own children, not their structure.
    for (QDomElement c = e.firstChildElement(); !c.isNull(); c = c.nextSiblingElement())
        out.append({c.tagName(), c.text()});
    return out;
}

// The 20 elements an operation of the given kind must hold.
Pairs expectedOperation(const QString &kind, const QString &file, bool readBack, bool last)
{
    // Any kind other than "firmware" or "bank1" gets the bank2 start address. For example, "bank2"
    // falls through both tests to "0x80000". The list is in document order because callers compare
    // it with childTexts output, where order counts.
    const bool firmware = kind == QLatin1String("firmware");
    const QString start = firmware ? QStringLiteral("0x8000")
        : kind == QLatin1String("bank1") ? QStringLiteral("0x07000")
                                         : QStringLiteral("0x80000");
    return {
        {"Ope_Protection_Enabled", ""},
        {"Ope_GoToBoot_Before", "0"},
        {"Ope_GoToApp_Before", "0"},
        {"Ope_IP_Address", ""},
        {"Ope_Port", "2008"},
        {"Ope_Port_Sec", "2007"},
        {"Ope_Erase_Memory", "0"},
        {"Ope_FileName", file},
        {"Ope_Start_Address", start},
        {"Ope_Memory_Type", "0"},
        {"Ope_Bank_Type", firmware ? "1" : "2"},
        {"Ope_Read_Back", readBack ? "1" : "0"},
        {"Ope_Write_CSS", firmware ? "1" : "0"},
        {"Ope_Address_CSS", "0x07A00"},
        {"Ope_Command_CSS", "0x02"},
        {"Ope_Write_Internal_Data", "0"},
        {"Ope_WID_Address", "0x07810"},
        {"Ope_WID_Command", "0x02"},
        {"Ope_WID_Data", "0x00, 0x00, 0x00, 0x01"},
        {"Ope_GoToApp_After", last ? "1" : "0"},
    };
}

// A UDP port on 127.0.0.1 that nothing uses right now.
quint16 freeUdpPort()
{
    // Binding to port 0 lets the system choose an unused port. The socket closes when it goes out
    // of scope on return, so the number names a port nothing is bound to, but nothing keeps it
    // reserved.
    QUdpSocket s;
    s.bind(QHostAddress::LocalHost, 0);
    return s.localPort();
}

// Points every operation of an update file at port of the device.
void setPorts(QDomDocument &doc, quint16 port)
{
    // Only Ope_Port elements are changed; Ope_Port_Sec, Boot_Port and the other settings keep
    // their values. Each Ope_Port is expected to hold a text node to overwrite, as the built
    // update file does with "2008".
    const QDomNodeList ports = doc.elementsByTagName(QStringLiteral("Ope_Port"));
    for (int i = 0; i < ports.size(); ++i)
        ports.at(i).firstChild().setNodeValue(QString::number(port));
}

// Runs the program with the transfers' time-outs BREVANT_TFTP_TIMING=timing.
void setTiming(QProcess &run, const QString &timing)
{
    // Starting from the system environment keeps PATH and the rest for the child. Only the timing
    // variable is added or replaced, in the "RETRANSMIT_MS,RETRIES,LIMIT_MS" form the updater
    // tests use.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("BREVANT_TFTP_TIMING"), timing);
    run.setProcessEnvironment(env);
}

// A line of the update engine as texts words it, from a spec: "name(a|b|…)"
// is the own text name filled with a, b, …, each a spec itself or a literal
// in which "$KEY" stands for values[KEY].
QString expand(const TextTable &texts, const QString &spec, const QHash<QString, QString> &values)
{
    // A spec is a call only if it is a lowercase dotted name with at least two parts and the whole
    // spec ends in ")". So "update.log.sent(1|1468)" is a call, while "0x07000" or "$DEV" is a
    // literal.
    static const QRegularExpression call(QStringLiteral("^([a-z]+(?:\\.[a-z0-9]+)+)\\((.*)\\)$"));
    const QRegularExpressionMatch m = call.match(spec);
    if (!m.hasMatch()) {
        QString literal = spec;
        // The values hash has no fixed order. No key may therefore start with another key, or the
        // result would depend on which is replaced first; BANK1, BANK2, SIZE1, SIZE2, DEV and PORT
        // keep this rule.
        for (auto it = values.cbegin(); it != values.cend(); ++it)
            literal.replace(QLatin1Char('$') + it.key(), it.value());
        return literal;
    }
    QStringList args;
    const QString inner = m.captured(2);
    int depth = 0;
    qsizetype start = 0;
    for (qsizetype i = 0; i <= inner.size(); ++i) {
        const QChar c = i < inner.size() ? inner.at(i) : QLatin1Char('|');
        if (c == QLatin1Char('('))
            ++depth;
        else if (c == QLatin1Char(')'))
            --depth;
        else if (c == QLatin1Char('|') && depth == 0 && (i < inner.size() || start < i)) {
            args << expand(texts, inner.mid(start, i - start), values);
            start = i + 1;
        }
    }
    const QByteArray name = m.captured(1).toLatin1();
    // A name the table does not know would come back as itself and
    // compare equal in every language.
    if (texts.named(name.constData()) == m.captured(1))
        qFatal("no own text %s", name.constData());
    // The arguments were expanded first, so nested texts are filled innermost-first before the
    // outer text receives them.
    return texts.named(name.constData(), args);
}

// The shipped texts of language, as the programs load them.
TextTable languageTexts(const QString &language)
{
    // English uses the table as constructed, with nothing loaded. Any other language is read from
    // BREVANT_BIN_DIR/LANGUAGE/<language>.lng, e.g. "Deutsch" from LANGUAGE/Deutsch.lng. If that
    // file cannot be loaded, qFatal stops the whole test program rather than failing one row.
    TextTable texts;
    if (language != QLatin1String("English")
        && !texts.loadLanguageFile(QStringLiteral(BREVANT_BIN_DIR "/LANGUAGE/") + language
                                   + QStringLiteral(".lng")))
        qFatal("no language file %s", qPrintable(language));
    return texts;
}

} // namespace

// A QtTest class: each slot runs as a test, and a slot ending in _data supplies the rows that the
// slot of the same name without the suffix fetches with QFETCH.
class TestUpdate : public QObject
{
    Q_OBJECT

private slots:
    void updateFile_data();
    void updateFile();
    void updateFileReadBack();
    void updateFileRefused_data();
    void updateFileRefused();
    void pingLoopback();
    void pingUnusableAddress_data();
    void pingUnusableAddress();
    void launcher();
    void updater_data();
    void updater();
    void updaterTimingFromEnvironment_data();
    void updaterTimingFromEnvironment();
    void updaterHelpWithoutDisplay();
    void updaterParameterNamesTheFile_data();
    void updaterParameterNamesTheFile();
    void centreArgumentReadBack_data();
    void centreArgumentReadBack();
    void updaterReadsTheNamedFile();
    void engineSpeaksCallersLanguage_data();
    void engineSpeaksCallersLanguage();
};

void TestUpdate::updateFile_data()
{
    // Each of the three options is paired with both read-back settings, giving six rows. kinds
    // lists, in the expected order, the operations the file must hold.
    QTest::addColumn<int>("option");
    QTest::addColumn<bool>("readBack");
    QTest::addColumn<QStringList>("kinds");
    const QStringList all{"firmware", "bank1", "bank2"};
    for (bool readBack : {true, false}) {
        const char *rb = readBack ? "read-back on" : "read-back off";
        QTest::addRow("Firmware + Configuration, %s", rb) << 0 << readBack << all;
        QTest::addRow("Firmware, %s", rb) << 1 << readBack << QStringList{"firmware"};
        QTest::addRow("Configuration, %s", rb)
            << 2 << readBack << QStringList{"bank1", "bank2"};
    }
}

// The element tree the updater reads: fixed settings in order, then one
// operation per file, the last one starting the device's application.
void TestUpdate::updateFile()
{
    QFETCH(int, option);
    QFETCH(bool, readBack);
    QFETCH(QStringList, kinds);
    // Only the temporary folder itself exists; MASTER and the project folder are never created.
    // The update file is written from the request's paths alone, without the images being present.
    QTemporaryDir dir;
    UpdateRequest request;
    request.deviceAddress = QStringLiteral("192.168.2.205");
    // The integer column is cast straight to UpdateOption, so the row values 0, 1 and 2 must match
    // that enumeration's order of firmware and configuration, firmware, configuration.
    request.option = UpdateOption(option);
    request.readBack = readBack;
    request.masterDir = dir.filePath(QStringLiteral("MASTER"));
    request.projectDir = dir.filePath(QStringLiteral("PROJECTS/Plant"));
    const QString path = dir.filePath(QLatin1String(UpdateFileName));
    writeUpdateFile(path, request);

    QDomDocument doc;
    // setContent fails on a document that is not well-formed, which ends the row here, before any
    // element is inspected.
    QVERIFY(doc.setContent(readFileBytes(path)));
    const QDomElement root = doc.documentElement();
    QCOMPARE(root.tagName(), QStringLiteral("Ethernet_Update"));
    QStringList names;
    for (const auto &[name, text] : childTexts(root))
        names.append(name);
    // The names are checked on their own because the value comparison below covers only the first
    // seven settings.
    QCOMPARE(names, (QStringList{"Version", "Title", "IP_Address_Dev", "Application_Port",
                                 "Boot_Port", "Boot_Port_Sec", "Address_Protection",
                                 "Protections", "Operations"}));
    const Pairs settings{
        {"Version", "1000"},
        {"Title", "Vantrel - RI40913 Ethernet Update"},
        {"IP_Address_Dev", "192.168.2.205"},
        {"Application_Port", "10000"},
        {"Boot_Port", "2008"},
        {"Boot_Port_Sec", "2007"},
        {"Address_Protection", "0x07800"},
    };
    // Protections and Operations are left out of this comparison because childTexts would give
    // only their joined inner text; each gets its own check.
    QCOMPARE(childTexts(root).mid(0, 7), settings);
    QCOMPARE(childTexts(root.firstChildElement("Protections")),
             (Pairs{{"Protection", "0x4B7"}}));

    // The expected file names are in native separators, as the update file stores them. The
    // firmware comes from the master folder and the banks from the project's bin folder.
    const QHash<QString, QString> files{
        {"firmware", QDir::toNativeSeparators(request.masterDir + "/Der40913.sim")},
        {"bank1", QDir::toNativeSeparators(request.projectDir + "/bin/bank1.bin")},
        {"bank2", QDir::toNativeSeparators(request.projectDir + "/bin/bank2.bin")},
    };
    QList<Pairs> operations;
    const QDomElement ops = root.firstChildElement("Operations");
    for (QDomElement op = ops.firstChildElement(); !op.isNull(); op = op.nextSiblingElement()) {
        QCOMPARE(op.tagName(), QStringLiteral("Operation"));
        operations.append(childTexts(op));
    }
    // The count check comes first so the loop below can index operations by kinds. Only the final
    // operation gets GoToApp_After "1"; for Configuration, bank1 gets "0" and bank2 gets "1".
    QCOMPARE(operations.size(), kinds.size());
    for (int i = 0; i < kinds.size(); ++i) {
        QCOMPARE(operations.at(i), expectedOperation(kinds.at(i), files.value(kinds.at(i)),
                                                     readBack, i == kinds.size() - 1));
    }
}

// The updater's reading of what the configurator wrote.
void TestUpdate::updateFileReadBack()
{
    QTemporaryDir dir;
    UpdateRequest request;
    request.deviceAddress = QStringLiteral("10.0.0.7");
    request.option = UpdateOption::FirmwareAndConfiguration;
    request.readBack = false;
    request.masterDir = dir.filePath(QStringLiteral("MASTER"));
    request.projectDir = dir.filePath(QStringLiteral("PROJECTS/Plant"));
    const QString path = dir.filePath(QLatin1String(UpdateFileName));
    writeUpdateFile(path, request);

    // An empty TextTable is enough here because only a successful read is checked; the table
    // supplies the wording of refusals.
    const UpdatePlan plan = readUpdateFile(path, TextTable());
    QCOMPARE(plan.title, QStringLiteral("Vantrel - RI40913 Ethernet Update"));
    QCOMPARE(plan.deviceAddress, QStringLiteral("10.0.0.7"));
    QCOMPARE(plan.operations.size(), 3);
    const QStringList files{request.masterDir + "/Der40913.sim",
                            request.projectDir + "/bin/bank1.bin",
                            request.projectDir + "/bin/bank2.bin"};
    // The remote name of each transfer is the operation's start address text. The port read is
    // Ope_Port (2008), not the secondary 2007.
    const QStringList remote{"0x8000", "0x07000", "0x80000"};
    for (int i = 0; i < 3; ++i) {
        QCOMPARE(plan.operations.at(i).fileName, files.at(i));
        QCOMPARE(plan.operations.at(i).remoteName, remote.at(i));
        QCOMPARE(plan.operations.at(i).port, quint16(2008));
        QCOMPARE(plan.operations.at(i).readBack, false);
    }
}

void TestUpdate::updateFileRefused_data()
{
    QTest::addColumn<QByteArray>("xml");
    QTest::addColumn<QString>("fault");
    // The smallest operation the reader takes: port, file and start address only. The rows below
    // each damage one part of it.
    const QByteArray op = "<Operation><Ope_Port>2008</Ope_Port><Ope_FileName>/f</Ope_FileName>"
                          "<Ope_Start_Address>0x07000</Ope_Start_Address></Operation>";
    // The lambda builds a document that holds just the device address and the operations. Each
    // row's refusal therefore comes from the one field the row changes.
    const auto file = [](const QByteArray &ip, const QByteArray &ops) {
        return "<Ethernet_Update><IP_Address_Dev>" + ip + "</IP_Address_Dev><Operations>" + ops
            + "</Operations></Ethernet_Update>";
    };
    QTest::newRow("not well-formed") << QByteArray("<Ethernet_Update>") << "not a well-formed";
    QTest::newRow("another root") << QByteArray("<Update/>") << "root element";
    QTest::newRow("address with a name")
        << file("device.local", op) << "\"device.local\" is not an IPv4 device address";
    QTest::newRow("octet above 255")
        << file("192.168.2.256", op) << "\"192.168.2.256\" is not an IPv4 device address";
    QTest::newRow("no operation") << file("10.0.0.7", "") << "lists no operation";
    // The sound operation goes first, so the refusal must count operations from 1 and name the
    // second.
    QByteArray noFile = op;
    noFile.replace("/f", "");
    QTest::newRow("no file name") << file("10.0.0.7", op + noFile)
                                  << "operation 2 names no file";
    QByteArray badPort = op;
    badPort.replace(">2008<", ">70000<");
    QTest::newRow("port above 65535") << file("10.0.0.7", badPort)
                                      << "operation 1 names no port";
    QByteArray portZero = op;
    portZero.replace(">2008<", ">0<");
    QTest::newRow("port 0") << file("10.0.0.7", portZero) << "operation 1 names no port";
    QByteArray noStart = op;
    // Replacing ">0x07000<" with "><" leaves an empty Ope_Start_Address element, not a missing
    // one.
    noStart.replace(">0x07000<", "><");
    QTest::newRow("empty start address") << file("10.0.0.7", noStart)
                                         << "operation 1 names no start address";
    // The address is taken as it stands: an embedded NUL (as a character
    // reference) is not cut off before parsing.
    QTest::newRow("address with a NUL") << file("10.0.0.7&#0;.9", op) << "not a well-formed";
    // &#9; is a tab, which XML allows, so the document parses and the address with the tab in it
    // is what gets refused.
    QTest::newRow("address with a control character")
        << file("10.0.0.7&#9;", op) << "is not an IPv4 device address";
}

// The updater never sends to an address it cannot use as it stands.
void TestUpdate::updateFileRefused()
{
    QFETCH(QByteArray, xml);
    QFETCH(QString, fault);
    QTemporaryDir dir;
    const QString path = dir.filePath(QLatin1String(UpdateFileName));
    writeFileBytes(path, xml);
    // QFAIL returns from the test function rather than throwing, so the catch below sees only
    // errors that readUpdateFile throws.
    try {
        readUpdateFile(path, TextTable());
        QFAIL("the file was accepted");
    } catch (const BrevantError &e) {
        // Every refusal starts with the update file's path in native separators, followed by a
        // text naming the fault.
        QVERIFY2(e.text().startsWith(QDir::toNativeSeparators(path)), qPrintable(e.text()));
        QVERIFY2(e.text().contains(fault), qPrintable(e.text()));
    }
}

// A real echo to this machine answers with the whole packet.
void TestUpdate::pingLoopback()
{
    // Two pings in a row also check that one client can be used again. OnReply gets the number of
    // bytes in each answer, and each answer must be the full 1024.
    IcmpEchoClient client;
    client.Host = QStringLiteral("127.0.0.1");
    QList<int> replies;
    client.OnReply = [&replies](int bytes) { replies.append(bytes); };
    for (int i = 0; i < 2; ++i) {
        try {
            client.Ping();
        } catch (const IcmpError &e) {
            // On Linux an unprivileged ICMP echo socket needs the user's group inside
            // net.ipv4.ping_group_range. The hint says so instead of reporting a bare failure.
            if (e.kind() == IcmpError::Kind::NoSocket)
                QFAIL(qPrintable(e.text() + " (this user may open no ICMP socket: run as root "
                                            "or allow the group in net.ipv4.ping_group_range)"));
            QFAIL(qPrintable(e.text()));
        }
    }
    QCOMPARE(replies, (QList<int>{1024, 1024}));
}

void TestUpdate::pingUnusableAddress_data()
{
    QTest::addColumn<QString>("host");
    QTest::newRow("a letter in an octet") << QStringLiteral("192.168.2.x");
    QTest::newRow("octet above 255") << QStringLiteral("192.168.2.300");
    QTest::newRow("empty octet") << QStringLiteral("192.168..1");
    QTest::newRow("host name") << QStringLiteral("localhost");
    // The trailing blank makes the address differ from a usable literal by one character, so
    // nothing may trim it before checking.
    QTest::newRow("blank") << QStringLiteral("127.0.0.1 ");
    QTest::newRow("empty") << QString();
    // The C library would read only up to the NUL and ping another address.
    QTest::newRow("embedded NUL") << QStringLiteral("127.0.0.1") + QChar(0) + QStringLiteral(".5");
}

// An address that is not a dotted IPv4 literal is refused before anything is
// sent; no reply is reported.
void TestUpdate::pingUnusableAddress()
{
    QFETCH(QString, host);
    IcmpEchoClient client;
    client.Host = host;
    int replies = 0;
    client.OnReply = [&replies](int) { ++replies; };
    try {
        client.Ping();
        QFAIL("the address was used");
    } catch (const IcmpError &e) {
        QCOMPARE(e.kind(), IcmpError::Kind::UnusableAddress);
        // The host is quoted exactly as given, an embedded NUL included, so the refusal shows the
        // address as it stands.
        QVERIFY(e.text().contains(QLatin1Char('"') + host + QLatin1Char('"')));
    }
    QCOMPARE(replies, 0);
}

void TestUpdate::launcher()
{
    SystemProgramLauncher launcher;
    // The parameter is one string that the launcher splits like a command line. "-c \"exit 3\""
    // reaches /bin/sh as "-c" and "exit 3", so the shell ends with code 3.
    LaunchResult r = launcher.Start_Program(QStringLiteral("/bin/sh"),
                                            QStringLiteral("-c \"exit 3\""), 0);
    QCOMPARE(r.outcome, LaunchResult::Outcome::Ended);
    QCOMPARE(r.exitCode, 3);

    QTemporaryDir dir;
    const QString missing = dir.filePath(QStringLiteral("Ethernet_Update"));
    // A program path that does not exist is reported as NotStarted, with an error that starts with
    // the path, not as an Ended run with some exit code.
    r = launcher.Start_Program(missing, QString(), 0);
    QCOMPARE(r.outcome, LaunchResult::Outcome::NotStarted);
    QVERIFY2(r.error.startsWith(missing + QStringLiteral(": cannot be started: ")),
             qPrintable(r.error));
}

void TestUpdate::updater_data()
{
    QTest::addColumn<bool>("readBack");
    QTest::addColumn<QStringList>("serverRules");
    QTest::addColumn<QString>("device"); // "server", "silent" or "none"
    QTest::addColumn<bool>("firmware");  // also send the firmware, which MASTER lacks
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("message");

    // A server rule that answers read requests for 0x80000 with wrong.bin. Writes still reach
    // 0x80000, but a read-back returns wrong.bin's bytes instead.
    const QStringList wrongBank2{QStringLiteral("rG ^0x80000$ wrong.bin")};
    QTest::newRow("sent and read back") << true << QStringList() << "server" << false << 0
                                        << "The update is complete.";
    // wrong.bin holds 53248 zero bytes and bank2's first byte is 0*7+1 = 1, so the two differ at
    // byte 0. They are the same length, hence 53248 read and 53248 sent.
    QTest::newRow("read-back mismatch")
        << true << wrongBank2 << "server" << false << 1
        << "Update failed: The data read back from 127.0.0.1:%1 differ from %2: 53248 bytes "
           "read, 53248 sent, first difference at byte 0";
    // With read-back off the same rule does no harm, because nothing is read from the device.
    QTest::newRow("read-back off compares nothing")
        << false << wrongBank2 << "server" << false << 0 << "The update is complete.";
    QTest::newRow("device silent") << true << QStringList() << "silent" << false << 1
                                   << "failed: the device does not answer";
    // Only this row asks for the firmware, whose file is absent from the empty MASTER folder. No
    // server is started.
    QTest::newRow("no firmware in MASTER")
        << true << QStringList() << "none" << true << 1
        << "Update failed: %3: cannot be read: No such file or directory";
}

void TestUpdate::updater()
{
    QFETCH(bool, readBack);
    QFETCH(QStringList, serverRules);
    QFETCH(QString, device);
    QFETCH(bool, firmware);
    QFETCH(int, exitCode);
    QFETCH(QString, message);
    REQUIRE_TFTPD();

    // The updater reads the update file from its own folder.
    QTemporaryDir exeDir;
    // The updater is run from a copy in a temporary folder, so the update file written there is
    // the one it finds; the built program is not touched.
    const QString updater = updaterProgramPath(exeDir.path());
    QVERIFY(QFile::copy(updaterProgramPath(QStringLiteral(BREVANT_BIN_DIR)), updater));
    const QString projectDir = exeDir.filePath(QStringLiteral("PROJECTS/Plant"));
    QVERIFY(QDir().mkpath(projectDir + "/bin"));
    // bank1 is zeros apart from byte 0, 'P'. bank2's bytes follow i*7+1 (1, 8, 15, …), so no byte
    // 0 can match wrong.bin's zero.
    QByteArray bank1(2048, '\0');
    QByteArray bank2(53248, '\0');
    for (int i = 0; i < bank2.size(); ++i)
        bank2[i] = char(i * 7 + 1);
    bank1[0] = 'P';
    writeFileBytes(projectDir + "/bin/bank1.bin", bank1);
    writeFileBytes(projectDir + "/bin/bank2.bin", bank2);

    TftpServer server;
    QUdpSocket silent;
    // With the "none" device this free port is used as it is, so nothing listens there.
    quint16 port = freeUdpPort();
    if (device == QLatin1String("server")) {
        // wrong.bin must be in the server's folder before it starts, for the read-back rule to
        // find it. startOnFreePort returns 0 when the server could not be started.
        writeFileBytes(server.filePath("wrong.bin"), QByteArray(53248, '\0'));
        port = server.startOnFreePort(serverRules);
        QVERIFY2(port != 0, "in.tftpd did not start");
    } else if (device == QLatin1String("silent")) {
        // Bound, so no port-unreachable notice comes back, and never read.
        QVERIFY(silent.bind(QHostAddress::LocalHost, 0));
        port = silent.localPort();
    }

    UpdateRequest request;
    request.deviceAddress = QStringLiteral("127.0.0.1");
    request.option = firmware ? UpdateOption::FirmwareAndConfiguration
                              : UpdateOption::Configuration;
    request.readBack = readBack;
    request.masterDir = exeDir.filePath(QStringLiteral("MASTER"));
    request.projectDir = projectDir;
    // The document is built in memory so the ports can be pointed at this run's device before it
    // is written. toByteArray(-1) writes it without any added whitespace.
    QDomDocument doc = buildUpdateFile(request);
    setPorts(doc, port);
    writeFileBytes(exeDir.filePath(QLatin1String(UpdateFileName)), doc.toByteArray(-1));

    QProcess run;
    // --exit-when-done makes the updater end by itself after the update, so waitForFinished can
    // return. The 60 s limit bounds a run that hangs.
    run.start(updater, {QStringLiteral("--exit-when-done")});
    QVERIFY(run.waitForFinished(60000));
    const QString out = QString::fromLocal8Bit(run.readAllStandardOutput());
    QCOMPARE(run.exitStatus(), QProcess::NormalExit);
    QVERIFY2(run.exitCode() == exitCode, qPrintable(out));
    // The placeholders are filled from this run: %1 with the device port, %2 with bank2's native
    // path, %3 with the firmware's native path.
    const QString expected =
        QString(message)
            .replace("%1", QString::number(port))
            .replace("%2", QDir::toNativeSeparators(projectDir + "/bin/bank2.bin"))
            .replace("%3", QDir::toNativeSeparators(request.masterDir + "/Der40913.sim"));
    QVERIFY2(out.trimmed().endsWith(expected), qPrintable(out));
    // On success the server's folder holds each image under its start address, the remote name of
    // its transfer, and each must match what was sent byte for byte.
    if (exitCode == 0) {
        QCOMPARE(readFileBytes(server.filePath("0x07000")), bank1);
        QCOMPARE(readFileBytes(server.filePath("0x80000")), bank2);
    }
    if (firmware) {
        // Nothing was sent before the missing file was found.
        QVERIFY(!out.contains(QStringLiteral("sending")));
    }
}

void TestUpdate::updaterTimingFromEnvironment_data()
{
    QTest::addColumn<QString>("timing");
    QTest::addColumn<QStringList>("logged");
    // "100,2,5000" means a 100 ms resend interval and 2 retries, so the request goes out 1 + 2 = 3
    // times before the operation gives up.
    QTest::newRow("three sends, 100 ms apart")
        << "100,2,5000"
        << QStringList{"Time-outs from BREVANT_TFTP_TIMING: 100,2,5000",
                       "Operation 1: The request was sent 3 times, every 100 ms, without an "
                       "answer"};
    // A value the updater cannot use leaves the usual time-outs (6 sends).
    QTest::newRow("unusable value")
        << "100,2"
        << QStringList{"BREVANT_TFTP_TIMING=\"100,2\" is not RETRANSMIT_MS,RETRIES,LIMIT_MS",
                       "Operation 1: The request was sent 6 times, every 1000 ms, without an "
                       "answer"};
}

// BREVANT_TFTP_TIMING replaces the transfers' time-outs; the updater says so
// in its log, and refuses a value it cannot use.
void TestUpdate::updaterTimingFromEnvironment()
{
    QFETCH(QString, timing);
    QFETCH(QStringList, logged);
    QTemporaryDir exeDir;
    const QString updater = updaterProgramPath(exeDir.path());
    QVERIFY(QFile::copy(updaterProgramPath(QStringLiteral(BREVANT_BIN_DIR)), updater));
    writeFileBytes(exeDir.filePath("bank1.bin"), QByteArray(100, 'x'));
    // Bound, so no port-unreachable notice comes back, and never read.
    QUdpSocket silent;
    QVERIFY(silent.bind(QHostAddress::LocalHost, 0));
    // The operation has only the three fields the reader needs. toHtmlEscaped keeps a temporary
    // path containing &, < or > from breaking the XML.
    const QByteArray xml =
        "<Ethernet_Update><IP_Address_Dev>127.0.0.1</IP_Address_Dev><Operations><Operation>"
        "<Ope_Port>" + QByteArray::number(silent.localPort()) + "</Ope_Port><Ope_FileName>"
        + exeDir.filePath("bank1.bin").toHtmlEscaped().toUtf8()
        + "</Ope_FileName><Ope_Start_Address>0x07000</Ope_Start_Address></Operation>"
          "</Operations></Ethernet_Update>";
    writeFileBytes(exeDir.filePath(QLatin1String(UpdateFileName)), xml);

    QProcess run;
    setTiming(run, timing);
    run.start(updater, {QStringLiteral("--exit-when-done")});
    QVERIFY(run.waitForFinished(60000));
    const QString out = QString::fromLocal8Bit(run.readAllStandardOutput());
    QCOMPARE(run.exitStatus(), QProcess::NormalExit);
    // A device that never answers ends the updater with exit code 1, whatever timing is used.
    QVERIFY2(run.exitCode() == 1, qPrintable(out));
    for (const QString &line : logged)
        QVERIFY2(out.contains(line), qPrintable(out));
    QVERIFY2(out.trimmed().endsWith(QStringLiteral("failed: the device does not answer")),
             qPrintable(out));
}

// The help is printed and the updater ends with 0 where there is no display
// at all (no X, no Wayland, no platform named).
void TestUpdate::updaterHelpWithoutDisplay()
{
    QProcess run;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // With no X or Wayland display and no platform named, --help must still print and end with 0.
    for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        env.remove(QLatin1String(name));
    run.setProcessEnvironment(env);
    run.start(updaterProgramPath(QStringLiteral(BREVANT_BIN_DIR)), {QStringLiteral("--help")});
    QVERIFY(run.waitForFinished(30000));
    const QString out = QString::fromLocal8Bit(run.readAllStandardOutput());
    const QString err = QString::fromLocal8Bit(run.readAllStandardError());
    QCOMPARE(run.exitStatus(), QProcess::NormalExit);
    // Standard error is added to the failure message only, to show why the updater failed to
    // start.
    QVERIFY2(run.exitCode() == 0, qPrintable(out + err));
    QVERIFY2(out.contains(QStringLiteral("--exit-when-done")), qPrintable(out));
    QVERIFY2(out.contains(QStringLiteral("Ethernet_Update.xml")), qPrintable(out));
}

void TestUpdate::updaterParameterNamesTheFile_data()
{
    QTest::addColumn<QString>("programDir");
    QTest::addColumn<QString>("updateFile");
    QTest::addColumn<QString>("language");
    QTest::addColumn<QStringList>("arguments");
    // Beside the updater: only the language, as before the data folder
    // could move.
    QTest::newRow("beside the updater")
        << "/opt/brevant" << "/opt/brevant/Ethernet_Update.xml" << "English"
        << QStringList{"--language", "English"};
    QTest::newRow("beside, spelt otherwise")
        << "/opt/brevant/" << "/opt/brevant/./Ethernet_Update.xml" << "Deutsch"
        << QStringList{"--language", "Deutsch"};
    // An update file anywhere else is passed as a third argument, after the language.
    QTest::newRow("data folder")
        << "/usr/lib/brevant" << "/home/ann/.local/share/Brevant/Ethernet_Update.xml" << "Italiano"
        << QStringList{"--language", "Italiano", "/home/ann/.local/share/Brevant/Ethernet_Update.xml"};
    // The launcher splits the parameter like a command line: blanks and
    // quotes in a home folder's or a language's name must reach the updater
    // as they are.
    QTest::newRow("blanks")
        << "/usr/lib/brevant" << "/home/Ann Lee/  x /Ethernet_Update.xml" << "My Plant"
        << QStringList{"--language", "My Plant", "/home/Ann Lee/  x /Ethernet_Update.xml"};
    // Quotes, doubled quotes and trailing blanks in the names must survive QProcess::splitCommand
    // unchanged; this row checks that the quoting is done for that splitter.
    QTest::newRow("quotes")
        << "/usr/lib/brevant" << "/home/a\"b\"\"c \"/Ethernet_Update.xml" << "x\"y"
        << QStringList{"--language", "x\"y", "/home/a\"b\"\"c \"/Ethernet_Update.xml"};
}

void TestUpdate::updaterParameterNamesTheFile()
{
    QFETCH(QString, programDir);
    QFETCH(QString, updateFile);
    QFETCH(QString, language);
    QFETCH(QStringList, arguments);
    // Only the round trip through splitCommand is checked, not the exact text of the parameter.
    QCOMPARE(QProcess::splitCommand(updaterParameter(programDir, updateFile, language)),
             arguments);
}

void TestUpdate::centreArgumentReadBack_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QRect>("rect"); // invalid: refused
    // The text is left,top,width,height, matching QRect's (x, y, width, height) constructor, so
    // "157,267,486,286" is a 486×286 rectangle at (157,267).
    QTest::newRow("as written") << "157,267,486,286" << QRect(157, 267, 486, 286);
    QTest::newRow("negative corner (a screen left of the first)")
        << "-800,10,400,300" << QRect(-800, 10, 400, 300);
    // Blanks around each number are allowed. Any other deviation, such as three values, a
    // non-number or empty text, must give an invalid rectangle.
    QTest::newRow("blanks") << " 1, 2 ,3,4 " << QRect(1, 2, 3, 4);
    QTest::newRow("three values") << "1,2,3" << QRect();
    QTest::newRow("not a number") << "1,2,x,4" << QRect();
    QTest::newRow("empty") << "" << QRect();
}

// The rectangle Brevant passes with --centre, written and read back by the
// one pair of functions; the full command line carries it and the result
// file after the update file.
void TestUpdate::centreArgumentReadBack()
{
    QFETCH(QString, text);
    QFETCH(QRect, rect);
    const QRect read = rectangleOfCentreArgument(text);
    // For refused texts only invalidity is required, so the test stops before comparing any
    // values.
    QCOMPARE(read.isValid(), rect.isValid());
    if (!rect.isValid())
        return;
    QCOMPARE(read, rect);
    // centreArgument and rectangleOfCentreArgument must invert each other for every accepted
    // rectangle.
    QCOMPARE(rectangleOfCentreArgument(centreArgument(rect)), rect);
    // With a result file and a rectangle, the parameter holds, in this order: language, update
    // file, --result with its path, and --centre with the rectangle's text.
    QCOMPARE(QProcess::splitCommand(updaterParameter("/usr/lib/brevant", "/home/a b/Ethernet_Update.xml",
                                                     "Deutsch", "/tmp/x \"y\"", rect)),
             (QStringList{"--language", "Deutsch", "/home/a b/Ethernet_Update.xml", "--result",
                          "/tmp/x \"y\"", "--centre", centreArgument(rect)}));
}

// Given a file, the updater reads that one, not the (here unreadable) one
// beside itself: the configurator of an installed package writes it into
// the per-user data folder.
void TestUpdate::updaterReadsTheNamedFile()
{
    QTemporaryDir exeDir;
    QTemporaryDir dataDir;
    const QString updater = updaterProgramPath(exeDir.path());
    QVERIFY(QFile::copy(updaterProgramPath(QStringLiteral(BREVANT_BIN_DIR)), updater));
    // The file beside the updater is not well-formed, so reading it would end in a different
    // failure than the unanswered device the test expects.
    writeFileBytes(exeDir.filePath(QLatin1String(UpdateFileName)), "<not a document");
    // A folder name with a blank and quotes checks that the named path reaches the updater whole.
    const QString folder = dataDir.filePath(QStringLiteral("Ann \"Lee\" data"));
    QVERIFY(QDir().mkpath(folder));
    writeFileBytes(folder + "/bank1.bin", QByteArray(100, 'x'));
    QUdpSocket silent;
    QVERIFY(silent.bind(QHostAddress::LocalHost, 0));
    const QByteArray xml =
        "<Ethernet_Update><IP_Address_Dev>127.0.0.1</IP_Address_Dev><Operations><Operation>"
        "<Ope_Port>" + QByteArray::number(silent.localPort()) + "</Ope_Port><Ope_FileName>"
        + QString(folder + "/bank1.bin").toHtmlEscaped().toUtf8()
        + "</Ope_FileName><Ope_Start_Address>0x07000</Ope_Start_Address></Operation>"
          "</Operations></Ethernet_Update>";
    const QString updateFile = folder + QLatin1Char('/') + QLatin1String(UpdateFileName);
    writeFileBytes(updateFile, xml);

    QProcess run;
    // "50,1,5000" sends twice at 50 ms, so the unanswered device fails the run quickly.
    setTiming(run, QStringLiteral("50,1,5000"));
    QTemporaryDir resultDir;
    const QString resultFile = resultDir.filePath(QStringLiteral("outcome"));
    // The fixed options come first, followed by the split parameter that Brevant would pass; that
    // parameter names the update file because it is not beside this updater.
    run.start(updater, QStringList{QStringLiteral("--exit-when-done"), QStringLiteral("--result"),
                                   resultFile, QStringLiteral("--centre"),
                                   QStringLiteral("100,100,400,300")}
                           + QProcess::splitCommand(
                               updaterParameter(exeDir.path(), updateFile, QStringLiteral("English"))));
    QVERIFY(run.waitForFinished(60000));
    const QString out = QString::fromLocal8Bit(run.readAllStandardOutput());
    QCOMPARE(run.exitStatus(), QProcess::NormalExit);
    QVERIFY2(run.exitCode() == 1, qPrintable(out));
    QVERIFY2(out.trimmed().endsWith(QStringLiteral("failed: the device does not answer")),
             qPrintable(out));
    // The message, whole, for the configurator to show.
    const QString message = QString::fromUtf8(readFileBytes(resultFile));
    QVERIFY2(message.endsWith(QStringLiteral("the device does not answer")), qPrintable(message));
    // The result file holds the message on a single line, with no newline, and the same text
    // appears in the updater's output.
    QVERIFY(!message.contains(QLatin1Char('\n')));
    QVERIFY2(out.contains(message), qPrintable(message));
}

void TestUpdate::engineSpeaksCallersLanguage_data()
{
    QTest::addColumn<QString>("program");   // "updater" or "cli"
    QTest::addColumn<QString>("language");  // whose words the output holds
    QTest::addColumn<QString>("absent");    // whose words it must not hold
    QTest::addColumn<QString>("device");    // "absent" (nothing listens) or in.tftpd's rules
    // Lines of the log and the reason, as expand() reads them; $BANK1,
    // $BANK2, $SIZE1, $SIZE2 (the images), $DEV ("127.0.0.1:PORT"), $PORT.
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QString>("reason");

    // $SIZE1 and $DEV are filled in per run. The sending line names operation 1 of 2, the image,
    // its size, the device and its start address.
    const QString sending1 = QStringLiteral("update.log.sending(1|2|$BANK1|$SIZE1|$DEV|0x07000)");
    const QString sent1 = QStringLiteral("update.log.sent(1|1468)");
    const QString reading1 = QStringLiteral("update.log.reading(1|0x07000|$DEV)");
    struct Case
    {
        const char *name;
        QString device;
        QStringList lines;
        QString reason;
    };
    const Case cases[] = {
        {"nothing listens", QStringLiteral("absent"),
         {sending1, QStringLiteral("update.log.note(1|update.tftp.unanswered(2|50|127.0.0.1|$PORT))")},
         QStringLiteral("update.reason.send($BANK1|$DEV|update.tftp.silent())")},
        // The first image goes through, read back and matching; the
        // device refuses the second.
        {"second write refused", QStringLiteral("a ^0x80000$"),
         {sending1, sent1, reading1, QStringLiteral("update.log.match(1)"),
          QStringLiteral("update.log.sending(2|2|$BANK2|$SIZE2|$DEV|0x80000)")},
         QStringLiteral("update.reason.send($BANK2|$DEV|update.tftp.error.named.text("
                        "2|update.tftp.code.2()|Access denied))")},
        {"read-back of a missing file", QStringLiteral("rG ^0x07000$ missing"),
         {sending1, sent1, reading1},
         QStringLiteral("update.reason.readback(0x07000|$DEV|update.tftp.error.named.text("
                        "1|update.tftp.code.1()|File not found))")},
        // wrong.bin: the first image with byte 100 changed.
        {"read-back differs", QStringLiteral("rG ^0x07000$ wrong.bin"),
         {sending1, sent1, reading1},
         QStringLiteral("update.reason.differ($DEV|$BANK1|$SIZE1|$SIZE1|100)")},
    };
    // Each case runs twice: the updater told to speak German, and the CLI, which must print
    // English although its folder's settings choose German.
    for (const Case &c : cases) {
        QTest::addRow("Ethernet_Update --language Deutsch, %s", c.name)
            << "updater" << "Deutsch" << "English" << c.device << c.lines << c.reason;
        QTest::addRow("brevant-cli update, %s", c.name)
            << "cli" << "English" << "Deutsch" << c.device << c.lines << c.reason;
    }
}

// The engine's log lines and the reason an update fails are the updater's
// words in the language it is given (also in the message it leaves for the
// configurator), while brevant-cli update, over the same engine, prints
// them in English, whatever language its installation shows.
void TestUpdate::engineSpeaksCallersLanguage()
{
    QFETCH(QString, program);
    QFETCH(QString, language);
    QFETCH(QString, absent);
    QFETCH(QString, device);
    QFETCH(QStringList, lines);
    QFETCH(QString, reason);
    REQUIRE_TFTPD();

    // A program folder whose user chose German: its language file and its
    // settings.
    QTemporaryDir exeDir;
    // Both programs are copied into a folder whose settings choose German and that holds the
    // German language file. The CLI therefore has German available and must still not use it.
    QVERIFY(QDir().mkpath(exeDir.filePath(QStringLiteral("LANGUAGE"))));
    QVERIFY(QFile::copy(QStringLiteral(BREVANT_BIN_DIR "/LANGUAGE/Deutsch.lng"),
                        exeDir.filePath(QStringLiteral("LANGUAGE/Deutsch.lng"))));
    writeFileBytes(exeDir.filePath(QStringLiteral("Brevant.xml")),
                   settingsXml("Plant").replace("<language>English<", "<language>Deutsch<"));
    const bool updater = program == QLatin1String("updater");
    const QString executable = updater ? updaterProgramPath(exeDir.path())
                                       : exeDir.filePath(QStringLiteral("brevant-cli"));
    QVERIFY(QFile::copy(updater ? updaterProgramPath(QStringLiteral(BREVANT_BIN_DIR)) : cliPath(),
                        executable));

    // The images, compiled as brevant-cli compiles them again.
    const QString projectDir = exeDir.filePath(QStringLiteral("PROJECTS/Plant"));
    QVERIFY(QDir().mkpath(projectDir));
    for (const char *doc : {"ParGen.xml", "S7_Protocol.xml", "SNMP_Trap.xml"}) {
        QVERIFY(QFile::copy(QStringLiteral(BREVANT_TEST_DATA "/image/full/") + doc,
                            projectDir + QLatin1Char('/') + doc));
    }
    const ProjectStore::DocumentPaths paths = ProjectStore::documentPaths(projectDir);
    ImageCompiler compiler;
    // The images are compiled from the test data into the project's bin folder, giving the
    // bank1.bin and bank2.bin the update sends.
    ImageCompiler::writeImageFiles(projectDir,
                                   compiler.CompileImages(paths.ParGenFile, paths.S7ProtocolFile,
                                                          paths.SnmpTrapFile));
    const QString bank1 = projectDir + QStringLiteral("/bin/bank1.bin");
    const QString bank2 = projectDir + QStringLiteral("/bin/bank2.bin");
    QByteArray wrong = readFileBytes(bank1);
    QVERIFY(wrong.size() > 100);
    // Inverting byte 100 always changes it, since ~x never equals x. This is the difference at
    // byte 100 that the "read-back differs" case expects. The size check keeps byte 100 inside the
    // image.
    wrong[100] = char(~wrong.at(100));

    TftpServer server;
    quint16 port = freeUdpPort();
    // The "absent" device keeps the free port with nothing listening. Every other row starts the
    // server with its single rule.
    if (device != QLatin1String("absent")) {
        writeFileBytes(server.filePath("wrong.bin"), wrong);
        port = server.startOnFreePort({device});
        QVERIFY2(port != 0, "in.tftpd did not start");
    }

    QProcess run;
    setTiming(run, QStringLiteral("50,1,5000"));
    QTemporaryDir resultDir;
    const QString resultFile = resultDir.filePath(QStringLiteral("outcome"));
    // The updater reads a Configuration-only update file placed beside its copy, so it runs just
    // the two bank operations, and --language Deutsch chooses its words.
    if (updater) {
        UpdateRequest request;
        request.deviceAddress = QStringLiteral("127.0.0.1");
        request.option = UpdateOption::Configuration;
        request.projectDir = projectDir;
        QDomDocument doc = buildUpdateFile(request);
        setPorts(doc, port);
        writeFileBytes(exeDir.filePath(QLatin1String(UpdateFileName)), doc.toByteArray(-1));
        run.start(executable, {QStringLiteral("--exit-when-done"), QStringLiteral("--language"),
                               QStringLiteral("Deutsch"), QStringLiteral("--result"),
                               resultFile});
    } else {
        // The CLI gets the same device and the configuration images on its command line, with no
        // update file.
        run.start(executable, {QStringLiteral("update"), projectDir, QStringLiteral("--device"),
                               QStringLiteral("127.0.0.1:%1").arg(port),
                               QStringLiteral("--what"), QStringLiteral("configuration")});
    }
    QVERIFY(run.waitForFinished(60000));
    const QString out = QString::fromUtf8(run.readAllStandardOutput());
    QCOMPARE(run.exitStatus(), QProcess::NormalExit);
    // The two programs end an update that fails with different codes: 1 for the updater, 2 for the
    // CLI.
    QVERIFY2(run.exitCode() == (updater ? 1 : 2), qPrintable(out));

    const QString dev = QStringLiteral("127.0.0.1:%1").arg(port);
    // displayPath gives the images' paths in the form the engine prints. The sizes come from the
    // compiled files, so the expected lines match these exact images.
    const QHash<QString, QString> values{
        {QStringLiteral("BANK1"), displayPath(bank1)},
        {QStringLiteral("BANK2"), displayPath(bank2)},
        {QStringLiteral("SIZE1"), QString::number(QFileInfo(bank1).size())},
        {QStringLiteral("SIZE2"), QString::number(QFileInfo(bank2).size())},
        {QStringLiteral("DEV"), dev},
        {QStringLiteral("PORT"), QString::number(port)},
    };
    // The updater prints its log lines as they are; brevant-cli leads each
    // with the device and the reason with "FAILED: ".
    const QString lead = updater ? QString() : dev + QStringLiteral(": ");
    const QStringList printed = out.split(QLatin1Char('\n'));
    const TextTable shown = languageTexts(language);
    const TextTable other = languageTexts(absent);
    for (const QString &spec : lines) {
        const QString line = expand(shown, spec, values);
        // Each expected line must be a whole printed line, with the CLI's device prefix, while the
        // other language's wording of the same spec must not appear anywhere in the output.
        QVERIFY2(printed.contains(lead + line), qPrintable(line + QStringLiteral("\n") + out));
        const QString elsewise = expand(other, spec, values);
        QVERIFY2(!out.contains(elsewise), qPrintable(elsewise + QStringLiteral("\n") + out));
    }
    const QString message = expand(shown, reason, values);
    // The reason must not appear in the other language either, so a fallback to English in the
    // updater, or to German in the CLI, fails here.
    QVERIFY2(!out.contains(expand(other, reason, values)), qPrintable(out));
    if (updater) {
        // The updater's last line is the reason wrapped in the failed-result text of its own
        // language, and the result file holds exactly the bare reason.
        QCOMPARE(out.trimmed().section(QLatin1Char('\n'), -1),
                 shown.named("updater.result.failed", {message}));
        // What the configurator shows after the run.
        QCOMPARE(QString::fromUtf8(readFileBytes(resultFile)), message);
    } else {
        // The CLI reports the reason on a line of its own, led by the device and "FAILED: ".
        QVERIFY2(printed.contains(lead + QStringLiteral("FAILED: ") + message), qPrintable(out));
    }
}

// QTEST_GUILESS_MAIN runs the tests under a QCoreApplication, so the test program needs no
// display.
QTEST_GUILESS_MAIN(TestUpdate)
#include "tst_update.moc"
