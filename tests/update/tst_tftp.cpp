// The update engine's TFTP transfers: the client against the real tftpd-hpa
// and against a TFTP server of our own that misbehaves on purpose, and the
// update runner that sends, reads back and compares.

#include "HostileTftpServer.h"
#include "TestFiles.h"
#include "TftpServer.h"

#include "lang/TextTable.h"
#include "update/TftpClient.h"
#include "update/UpdateRunner.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

using namespace EthernetUpdate;

namespace {

// Bytes that differ from block to block, so a block sent twice or out of
// order shows.
QByteArray pattern(int size, int seed = 1)
{
    QByteArray bytes(size, '\0');
    for (int i = 0; i < size; ++i)
        bytes[i] = char((i * 7 + seed + i / 251) & 0xff);
    return bytes;
}

// What one run of the update runner reported.
struct RunResult
{
    bool finished = false;
    bool ok = false;
    QString message;
    QStringList log;
    QList<int> failed;
};

RunResult runPlan(UpdateRunner &runner,
                  const std::function<void(const QString &)> &onLog = nullptr)
{
    RunResult r;
    QObject::connect(&runner, &UpdateRunner::logLine, [&r, &onLog](const QString &line) {
        r.log.append(line);
        if (onLog)
            onLog(line);
    });
    QObject::connect(&runner, &UpdateRunner::operationFailed,
                     [&r](int index) { r.failed.append(index); });
    QObject::connect(&runner, &UpdateRunner::finished, [&r](bool ok, const QString &message) {
        r.finished = true;
        r.ok = ok;
        r.message = message;
    });
    runner.run();
    return r;
}

UpdatePlan onePlan(const QString &file, quint16 port, bool readBack)
{
    UpdatePlan plan;
    plan.title = QStringLiteral("test");
    plan.deviceAddress = QStringLiteral("127.0.0.1");
    plan.operations.append({file, QStringLiteral("0x07000"), port, readBack});
    return plan;
}

TftpClient::Timing timing(const QString &text)
{
    TftpClient::Timing t;
    if (!t.parse(text))
        qFatal("bad timing %s", qPrintable(text));
    return t;
}

} // namespace

class TestTftp : public QObject
{
    Q_OBJECT

private slots:
    void realServer_data();
    void realServer();
    void realServerErrors_data();
    void realServerErrors();
    void hostileServer_data();
    void hostileServer();
    void fileReadWhenItsOperationStarts_data();
    void fileReadWhenItsOperationStarts();
    void stopRequested();
    void protocolTextsStayEnglish_data();
    void protocolTextsStayEnglish();
};

void TestTftp::realServer_data()
{
    QTest::addColumn<QStringList>("serverArgs");
    QTest::addColumn<int>("size");
    QTest::addColumn<int>("blockSize");

    // Sizes around the block boundaries: a file of whole blocks ends with an
    // empty block.
    for (int size : {0, 1, 1467, 1468, 1469, 2936, 10000, 300000})
        QTest::addRow("blksize 1468, %d bytes", size) << QStringList() << size << 1468;
    const QStringList lowered{QStringLiteral("-B"), QStringLiteral("1000")};
    for (int size : {999, 1000, 10000})
        QTest::addRow("server lowers blksize to 1000, %d bytes", size) << lowered << size << 1000;
    const QStringList refused{QStringLiteral("-r"), QStringLiteral("blksize")};
    for (int size : {0, 512, 513, 10000})
        QTest::addRow("server ignores blksize, %d bytes", size) << refused << size << 512;
}

// A write and a read of the same name against tftpd-hpa return the bytes
// sent, in the block size the server agreed to.
void TestTftp::realServer()
{
    QFETCH(QStringList, serverArgs);
    QFETCH(int, size);
    QFETCH(int, blockSize);
    REQUIRE_TFTPD();
    TftpServer server;
    const quint16 port = server.startOnFreePort({}, serverArgs);
    QVERIFY2(port != 0, "in.tftpd did not start");

    const TextTable english;
    TftpClient client(QHostAddress::LocalHost, port, english);
    const QByteArray sent = pattern(size);
    QString error;
    qint64 lastDone = -1;
    const auto progress = [&lastDone](qint64 done, qint64) { lastDone = done; };
    QVERIFY2(client.put(QStringLiteral("0x80000"), sent, progress, &error), qPrintable(error));
    QCOMPARE(client.lastBlockSize(), blockSize);
    QCOMPARE(lastDone, qint64(size));
    QCOMPARE(readFileBytes(server.filePath("0x80000")), sent);

    QByteArray back;
    QVERIFY2(client.get(QStringLiteral("0x80000"), size, size + blockSize, &back, progress,
                        &error),
             qPrintable(error));
    QCOMPARE(client.lastBlockSize(), blockSize);
    QCOMPARE(back.size(), sent.size());
    QVERIFY(back == sent);
}

void TestTftp::realServerErrors_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("message");
    QTest::newRow("read of a missing file")
        << "get missing" << "the device reports TFTP error 1 (file not found): \"";
    QTest::newRow("write the server refuses")
        << "put denied" << "the device reports TFTP error 2 (access violation): \"";
    QTest::newRow("read longer than allowed")
        << "get long" << "the device sent more than 1000 bytes";
}

// The server's own ERROR, with its text, ends the transfer.
void TestTftp::realServerErrors()
{
    QFETCH(QString, action);
    QFETCH(QString, message);
    REQUIRE_TFTPD();
    TftpServer server;
    const quint16 port = server.startOnFreePort({QStringLiteral("a ^denied$")});
    QVERIFY2(port != 0, "in.tftpd did not start");
    writeFileBytes(server.filePath("long"), pattern(5000));

    const TextTable english;
    TftpClient client(QHostAddress::LocalHost, port, english);
    QString error;
    QByteArray back;
    const QString name = action.section(QLatin1Char(' '), 1);
    const bool ok = action.startsWith(QLatin1String("put"))
        ? client.put(name, pattern(100), nullptr, &error)
        : client.get(name, 1000, 1000, &back, nullptr, &error);
    QVERIFY(!ok);
    QVERIFY2(error.startsWith(message), qPrintable(error));
    // The server's text is shown, not only its code.
    if (message.endsWith(QLatin1Char('"')))
        QVERIFY2(error.size() > message.size() + 1, qPrintable(error));
}

void TestTftp::hostileServer_data()
{
    QTest::addColumn<QString>("scenario");
    // Time-outs; long retransmissions where a resent packet would be a fault.
    QTest::addColumn<QString>("timing");
    QTest::addColumn<bool>("ok");
    // %1: the device ("127.0.0.1:port"), %2: the file sent.
    QTest::addColumn<QString>("message");
    QTest::addColumn<QStringList>("events");   // in the server's EVENT lines
    QTest::addColumn<QStringList>("noEvents"); // in none of them
    QTest::addColumn<QStringList>("logged");   // in the runner's log

    const QString patient = QStringLiteral("3000,2,30000");
    const QString quick = QStringLiteral("100,2,20000");
    const QString done = QStringLiteral("The update is complete.");
    const QString stored1468 = QStringLiteral("stored 0x07000 10000 bytes in blocks of 1468");
    const QString served1468 = QStringLiteral("served 0x07000 10000 bytes in blocks of 1468");
    const QString stored512 = QStringLiteral("stored 0x07000 10000 bytes in blocks of 512");
    const QString served512 = QStringLiteral("served 0x07000 10000 bytes in blocks of 512");
    const QString sendFailed = QStringLiteral("Sending %2 to %1 failed: ");

    QTest::newRow("correct server")
        << "normal" << patient << true << done << QStringList{stored1468, served1468}
        << QStringList{"request 3"} << QStringList{"sent in blocks of 1468 bytes"};
    // Packets from another port are never taken for the server's: the
    // server would see a block sent before its ACK, or the read-back would
    // hold the injected bytes.
    QTest::newRow("ACKs injected from another port")
        << "inject-ack" << patient << true << done
        << QStringList{stored1468, served1468, "injected 5 packets", "answered with ERROR 5",
                       "injected packet refused"}
        << QStringList()
        << QStringList();
    QTest::newRow("DATA injected from another port")
        << "inject-data" << patient << true << done
        << QStringList{stored1468, served1468, "injected 3 packets", "answered with ERROR 5",
                       "injected packet refused"}
        << QStringList()
        << QStringList();
    // Each block goes out once however often it is acknowledged (the
    // server reports a block received twice as a fault).
    QTest::newRow("every ACK three times")
        << "dup-ack" << patient << true << done << QStringList{stored1468, served1468}
        << QStringList() << QStringList();
    QTest::newRow("earlier ACK repeated")
        << "stale-ack" << patient << true << done << QStringList{stored1468, served1468}
        << QStringList() << QStringList();
    QTest::newRow("every DATA twice")
        << "dup-data" << patient << true << done << QStringList{stored1468, served1468}
        << QStringList() << QStringList();
    QTest::newRow("ACK for a block never sent")
        << "ack-ahead" << patient << false
        << sendFailed + "the device broke the TFTP protocol: it acknowledged block 9, which "
                        "was never sent (the last block sent is 3)"
        << QStringList{"client answered ACK 9 with ERROR 4"} << QStringList() << QStringList();
    QTest::newRow("DATA ahead of the block due")
        << "data-ahead" << patient << false
        << "Reading 0x07000 back from %1 failed: the device broke the TFTP protocol: it sent "
           "block 5 where block 3 was due"
        << QStringList{"client answered DATA 5 with ERROR 4"} << QStringList() << QStringList();
    QTest::newRow("silence after the request")
        << "silent-request" << quick << false << sendFailed + "the device does not answer"
        << QStringList{"request 3 WRQ"} << QStringList{"request 4"}
        << QStringList{"The request was sent 3 times, every 100 ms, without an answer"};
    QTest::newRow("silence in the middle of a write")
        << "silent-mid" << quick << false
        << sendFailed + "the device stopped answering: block 4 was sent 3 times, every 100 ms, "
                        "without an acknowledgement"
        << QStringList{"DATA 4 received 3 times", "client sent ERROR 0 No answer"}
        << QStringList{"DATA 4 received 4 times"} << QStringList();
    QTest::newRow("slow device past the transfer limit")
        << "slow" << QStringLiteral("3000,2,100") << false
        << sendFailed + "the transfer did not end within its limit of 0.1 s ("
        << QStringList{"client sent ERROR 0 Transfer time limit reached"} << QStringList()
        << QStringList();
    // An option answer without blksize: 512-byte blocks in the same transfer.
    QTest::newRow("empty OACK")
        << "oack-empty" << patient << true << done << QStringList{stored512, served512}
        << QStringList{"request 2 WRQ", "request 3"}
        << QStringList{"declined the block-size option"};
    // An unusable blksize: ERROR 8, then the plain request, 512-byte blocks.
    for (const char *value : {"0", "1", "7", "1469", "65535", "99999", "12ab", ""}) {
        QTest::addRow("OACK blksize \"%s\"", value)
            << QStringLiteral("oack-blksize=%1").arg(QLatin1String(value)) << patient << true
            << done
            << QStringList{"client answered the option answer with ERROR 8",
                           "request 2 WRQ 0x07000 octet no-options", stored512,
                           "request 4 RRQ 0x07000 octet no-options", served512}
            << QStringList{"request 5"}
            << QStringList{QStringLiteral("it answered blksize \"%1\" to the 1468 offered. "
                                          "Asking again without options")
                               .arg(QLatin1String(value))};
    }
    QTest::newRow("ERROR 8 to the options")
        << "error8" << patient << true << done
        << QStringList{"request 2 WRQ 0x07000 octet no-options", stored512, served512}
        << QStringList() << QStringList{"Asking again without options"};
    QTest::newRow("device refuses the write")
        << "error-request" << patient << false
        << sendFailed + "the device reports TFTP error 2 (access violation): \"Flash is "
                        "write-protected\""
        << QStringList() << QStringList{"request 2"} << QStringList();
    QTest::newRow("device error in the middle of a write")
        << "error-mid" << patient << false
        << sendFailed + "the device reports TFTP error 3 (disk full or allocation exceeded): "
                        "\"Flash write failed at 0x8400\""
        << QStringList{"sent ERROR 3"} << QStringList() << QStringList();
    // A device that acknowledges before it has stored the data.
    QTest::newRow("short read-back once")
        << "short-once" << patient << true << done
        << QStringList{stored1468, "served 0x07000 5000 bytes", served1468}
        << QStringList{"request 4"}
        << QStringList{"the device returned 5000 of 10000 bytes; reading again in 200 ms",
                       "the data read back match"};
    QTest::newRow("short read-back always")
        << "short-always" << patient << false
        << "The data read back from %1 differ from %2: 9900 bytes read, 10000 sent, first "
           "difference at byte 9900"
        << QStringList{"request 3 RRQ"} << QStringList{"request 4"}
        << QStringList{"the device returned 9900 of 10000 bytes; reading again in 200 ms"};
}

// The update runner against a server that misbehaves in one way each: the
// transfer succeeds with the right bytes where the protocol allows it, and
// ends with the reason otherwise; the server reports any protocol fault of
// the client.
void TestTftp::hostileServer()
{
    QFETCH(QString, scenario);
    QFETCH(QString, timing);
    QFETCH(bool, ok);
    QFETCH(QString, message);
    QFETCH(QStringList, events);
    QFETCH(QStringList, noEvents);
    QFETCH(QStringList, logged);

    HostileTftpServer server;
    QString why;
    QVERIFY2(server.start(scenario, &why), qPrintable(why));
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("bank1.bin"));
    const QByteArray sent = pattern(10000);
    writeFileBytes(file, sent);

    UpdateRunner runner(onePlan(file, server.port(), true), TextTable(), ::timing(timing));
    const RunResult r = runPlan(runner);
    const QStringList lines = server.stop();
    const QString report = QStringLiteral("%1\nlog:\n%2\nserver:\n%3\n%4")
                               .arg(r.message, r.log.join('\n'), lines.join('\n'),
                                    server.errors());

    QVERIFY(r.finished);
    QVERIFY2(r.ok == ok, qPrintable(report));
    const QString expected = QString(message)
                                 .replace("%1", QStringLiteral("127.0.0.1:%1").arg(server.port()))
                                 .replace("%2", QDir::toNativeSeparators(file));
    QVERIFY2(r.message.startsWith(expected), qPrintable(report));
    QCOMPARE(r.failed, ok ? QList<int>() : QList<int>{0});
    for (const QString &line : lines)
        QVERIFY2(!line.startsWith(QLatin1String("FAULT")), qPrintable(report));
    QVERIFY2(server.errors().isEmpty(), qPrintable(report));
    const QStringList serverEvents = lines.filter(QRegularExpression("^EVENT "));
    for (const QString &event : events)
        QVERIFY2(!serverEvents.filter(event).isEmpty(), qPrintable(event + "\n" + report));
    for (const QString &event : noEvents)
        QVERIFY2(serverEvents.filter(event).isEmpty(), qPrintable(event + "\n" + report));
    for (const QString &text : logged)
        QVERIFY2(!r.log.filter(text).isEmpty(), qPrintable(text + "\n" + report));
    if (ok)
        QCOMPARE(readFileBytes(server.filePath("0x07000")), sent);
}

void TestTftp::fileReadWhenItsOperationStarts_data()
{
    QTest::addColumn<QString>("change"); // what happens to the second file meanwhile
    QTest::newRow("rewritten") << "rewrite";
    QTest::newRow("removed") << "remove";
    QTest::newRow("replaced by a folder") << "folder";
}

// The second operation sends its file as it is when that operation starts,
// not as it was when the update began; a file gone by then ends the update
// with a message (the worker never throws).
void TestTftp::fileReadWhenItsOperationStarts()
{
    QFETCH(QString, change);
    REQUIRE_TFTPD();
    TftpServer server;
    const quint16 port = server.startOnFreePort();
    QVERIFY2(port != 0, "in.tftpd did not start");
    QTemporaryDir dir;
    const QString bank1 = dir.filePath(QStringLiteral("bank1.bin"));
    const QString bank2 = dir.filePath(QStringLiteral("bank2.bin"));
    writeFileBytes(bank1, pattern(2048));
    writeFileBytes(bank2, pattern(53248));

    UpdatePlan plan = onePlan(bank1, port, true);
    plan.operations.append({bank2, QStringLiteral("0x80000"), port, true});
    UpdateRunner runner(plan, TextTable());
    const QByteArray later = pattern(4000, 9);
    const RunResult r = runPlan(runner, [&](const QString &line) {
        if (line != QLatin1String("Operation 1: the data read back match"))
            return;
        if (change == QLatin1String("rewrite")) {
            writeFileBytes(bank2, later);
        } else {
            QFile::remove(bank2);
            if (change == QLatin1String("folder"))
                QDir().mkdir(bank2);
        }
    });

    QVERIFY(r.finished);
    QCOMPARE(readFileBytes(server.filePath("0x07000")), pattern(2048));
    if (change == QLatin1String("rewrite")) {
        QVERIFY2(r.ok, qPrintable(r.message));
        QCOMPARE(readFileBytes(server.filePath("0x80000")), later);
    } else {
        QVERIFY(!r.ok);
        QCOMPARE(r.failed, QList<int>{1});
        const QString reason = change == QLatin1String("remove")
            ? QStringLiteral("No such file or directory")
            : QStringLiteral("not a regular file");
        QCOMPARE(r.message, QStringLiteral("%1: cannot be read: %2")
                                .arg(QDir::toNativeSeparators(bank2), reason));
        QVERIFY(!QFile::exists(server.filePath("0x80000")));
    }
}

// Closing the window stops a transfer that waits for a silent device at
// once, not after its time-outs.
void TestTftp::stopRequested()
{
    HostileTftpServer server;
    QString why;
    QVERIFY2(server.start(QStringLiteral("silent-request"), &why), qPrintable(why));
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("bank1.bin"));
    writeFileBytes(file, pattern(100));
    UpdateRunner runner(onePlan(file, server.port(), false), TextTable(),
                        ::timing("1000,5,600000"));
    const RunResult r = runPlan(runner, [&](const QString &) { runner.requestStop(); });
    server.stop();
    QVERIFY(!r.ok);
    QCOMPARE(r.message, QStringLiteral("Sending %1 to 127.0.0.1:%2 failed: stopped by the user")
                            .arg(QDir::toNativeSeparators(file))
                            .arg(server.port()));
}

void TestTftp::protocolTextsStayEnglish_data()
{
    QTest::addColumn<QString>("scenario");
    QTest::addColumn<QString>("failed");  // the runner's text for the failed step
    QTest::addColumn<QString>("what");    // the own text of the protocol fault
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("answered"); // the server's event, before the ERROR it got
    QTest::newRow("ACK of a block never sent")
        << "ack-ahead" << "update.reason.send" << "update.tftp.fault.ack"
        << QStringList{"9", "3"} << "client answered ACK 9 with ";
    QTest::newRow("DATA ahead of the block due")
        << "data-ahead" << "update.reason.readback" << "update.tftp.fault.block"
        << QStringList{"5", "3"} << "client answered DATA 5 with ";
}

// A runner that speaks German reports a protocol fault of the device in
// German, but the ERROR packet it sends the device carries the English text:
// it is protocol data, read by the device's firmware and its logs.
void TestTftp::protocolTextsStayEnglish()
{
    QFETCH(QString, scenario);
    QFETCH(QString, failed);
    QFETCH(QString, what);
    QFETCH(QStringList, args);
    QFETCH(QString, answered);
    TextTable german;
    QVERIFY(german.loadLanguageFile(QStringLiteral(BREVANT_BIN_DIR "/LANGUAGE/Deutsch.lng")));
    const TextTable english;
    const QByteArray name = what.toLatin1();
    QVERIFY(german.named(name.constData(), args) != english.named(name.constData(), args));

    HostileTftpServer server;
    QString why;
    QVERIFY2(server.start(scenario, &why), qPrintable(why));
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("bank1.bin"));
    writeFileBytes(file, pattern(10000));
    UpdateRunner runner(onePlan(file, server.port(), true), german, ::timing("3000,2,30000"));
    const RunResult r = runPlan(runner);
    const QStringList lines = server.stop();
    const QString report = r.message + QStringLiteral("\nserver:\n") + lines.join('\n');

    QVERIFY(!r.ok);
    const QString device = QStringLiteral("127.0.0.1:%1").arg(server.port());
    const QString fault =
        german.named("update.tftp.fault", {german.named(name.constData(), args)});
    const QString step = failed == QLatin1String("update.reason.send")
        ? german.named("update.reason.send", {QDir::toNativeSeparators(file), device, fault})
        : german.named("update.reason.readback", {QStringLiteral("0x07000"), device, fault});
    QCOMPARE(r.message, step);
    const QString sent = QStringLiteral("EVENT ") + answered + QStringLiteral("ERROR 4 ")
        + english.named(name.constData(), args);
    QVERIFY2(lines.contains(sent), qPrintable(sent + QStringLiteral("\n") + report));
}

QTEST_GUILESS_MAIN(TestTftp)
#include "tst_tftp.moc"
