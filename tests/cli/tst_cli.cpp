// brevant-cli as a user runs it: the output lines and exit codes of the
// commands over small configuration folders.

#include "CliRunner.h"
#include "TestFiles.h"

#include <QDir>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>

class TestCli : public QObject
{
    Q_OBJECT

private slots:
    void check_data();
    void check();
    void checkNeedsAFolder();
    void compileAndDump();
    void compileErrorKeepsImages();
    void wrongArguments_data();
    void wrongArguments();
};

void TestCli::check_data()
{
    QTest::addColumn<QByteArray>("parGen");
    QTest::addColumn<QByteArray>("s7");
    QTest::addColumn<QByteArray>("expected");
    QTest::addColumn<int>("exitCode");

    QTest::newRow("no documents")
        << QByteArray() << QByteArray()
        << QByteArray("ParGen.xml: OK\nS7_Protocol.xml: OK\nSNMP_Trap.xml: OK\n") << 0;
    QTest::newRow("bad octet")
        << QByteArray("<Par_Gen><S7_Protocol_IP1>300</S7_Protocol_IP1></Par_Gen>") << QByteArray()
        << QByteArray("ParGen.xml: Error S7comm!! IP Address 1 must be between 0 and 255\n"
                      "S7_Protocol.xml: OK\nSNMP_Trap.xml: OK\n")
        << 1;
    QTest::newRow("not well-formed")
        << QByteArray() << QByteArray("<S7_Protocol><S7_Protocol_Read>")
        << QByteArray("ParGen.xml: OK\nS7_Protocol.xml: error: ") << 1;
}

void TestCli::check()
{
    QFETCH(QByteArray, parGen);
    QFETCH(QByteArray, s7);
    QFETCH(QByteArray, expected);
    QFETCH(int, exitCode);
    QTemporaryDir dir;
    if (!parGen.isEmpty())
        writeFileBytes(dir.filePath("ParGen.xml"), parGen);
    if (!s7.isEmpty())
        writeFileBytes(dir.filePath("S7_Protocol.xml"), s7);
    const CliResult r = runCli({QStringLiteral("check"), dir.path()});
    QCOMPARE(r.exitCode, exitCode);
    if (expected.endsWith("error: ")) {
        // The reader's reason follows; the last document is still checked.
        QVERIFY2(r.out.startsWith(expected), r.out.constData());
        QVERIFY2(r.out.endsWith("\nSNMP_Trap.xml: OK\n"), r.out.constData());
        QCOMPARE(r.out.count('\n'), 3);
    } else {
        QCOMPARE(r.out, expected);
    }
}

void TestCli::checkNeedsAFolder()
{
    QTemporaryDir dir;
    const CliResult r = runCli({QStringLiteral("check"), dir.filePath("missing")});
    QCOMPARE(r.exitCode, 1);
    QVERIFY(r.out.isEmpty());
    QCOMPARE(r.err.count('\n'), 1);
}

void TestCli::compileAndDump()
{
    QTemporaryDir dir;
    const CliResult r = runCli({QStringLiteral("compile"), dir.path()});
    QCOMPARE(r.exitCode, 0);
    QCOMPARE(readFileBytes(dir.filePath("bin/bank1.bin")).size(), 2048);
    QCOMPARE(readFileBytes(dir.filePath("bin/bank2.bin")).size(), 53248);

    for (const char *bank : {"bin/bank1.bin", "bin/bank2.bin"}) {
        const CliResult d = runCli({QStringLiteral("dump"), dir.filePath(QLatin1String(bank))});
        QCOMPARE(d.exitCode, 0);
        QJsonParseError error;
        const QJsonDocument json = QJsonDocument::fromJson(d.out, &error);
        QVERIFY2(error.error == QJsonParseError::NoError, qPrintable(error.errorString()));
        QVERIFY(json.isObject());
    }

    // A file of the wrong size is not an image.
    writeFileBytes(dir.filePath("short.bin"), QByteArray(100, '\0'));
    QCOMPARE(runCli({QStringLiteral("dump"), dir.filePath("short.bin")}).exitCode, 1);
}

void TestCli::compileErrorKeepsImages()
{
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("bin")));
    writeFileBytes(dir.filePath("bin/bank1.bin"), "earlier one");
    writeFileBytes(dir.filePath("bin/bank2.bin"), "earlier two");
    writeFileBytes(dir.filePath("ParGen.xml"), "<Par_Gen><S7_Protocol_IP1>");
    const CliResult r = runCli({QStringLiteral("compile"), dir.path()});
    QCOMPARE(r.exitCode, 1);
    QCOMPARE(r.err.count('\n'), 1);
    QVERIFY2(r.err.contains("ParGen.xml"), r.err.constData());
    QCOMPARE(readFileBytes(dir.filePath("bin/bank1.bin")), QByteArray("earlier one"));
    QCOMPARE(readFileBytes(dir.filePath("bin/bank2.bin")), QByteArray("earlier two"));
}

void TestCli::wrongArguments_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::newRow("no command") << QStringList();
    QTest::newRow("unknown command") << QStringList{"frobnicate"};
    QTest::newRow("check without folder") << QStringList{"check"};
    QTest::newRow("compile without folder") << QStringList{"compile"};
    QTest::newRow("mib without output") << QStringList{"mib", "."};
    QTest::newRow("dump without file") << QStringList{"dump"};
    QTest::newRow("texts with two files") << QStringList{"texts", "a", "b"};
}

// A wrong call is an error like any other: exit 1, nothing on stdout, the
// reason on stderr.
void TestCli::wrongArguments()
{
    QFETCH(QStringList, args);
    const CliResult r = runCli(args);
    QCOMPARE(r.exitCode, 1);
    QVERIFY(r.out.isEmpty());
    QVERIFY(!r.err.isEmpty());
}

QTEST_MAIN(TestCli)
#include "tst_cli.moc"
