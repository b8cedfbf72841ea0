// brevant-cli as a user runs it: the output lines and exit codes of the
// commands over small configuration folders.

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {

struct Run
{
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};

Run cli(const QStringList &args)
{
    QProcess p;
    p.start(QStringLiteral(BREVANT_BIN_DIR "/brevant-cli"), args);
    Run r;
    if (!p.waitForFinished(60000))
        return r;
    r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.out = p.readAllStandardOutput();
    r.err = p.readAllStandardError();
    return r;
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    QVERIFY2(f.open(QIODevice::WriteOnly), qPrintable(path));
    f.write(bytes);
}

QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

class TestCli : public QObject
{
    Q_OBJECT

private slots:
    void check_data();
    void check();
    void checkNeedsAFolder();
    void compileAndDump();
    void compileErrorKeepsImages();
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
        writeFile(dir.filePath("ParGen.xml"), parGen);
    if (!s7.isEmpty())
        writeFile(dir.filePath("S7_Protocol.xml"), s7);
    const Run r = cli({QStringLiteral("check"), dir.path()});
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
    const Run r = cli({QStringLiteral("check"), dir.filePath("missing")});
    QCOMPARE(r.exitCode, 1);
    QVERIFY(r.out.isEmpty());
    QCOMPARE(r.err.count('\n'), 1);
}

void TestCli::compileAndDump()
{
    QTemporaryDir dir;
    const Run r = cli({QStringLiteral("compile"), dir.path()});
    QCOMPARE(r.exitCode, 0);
    QCOMPARE(readFile(dir.filePath("bin/bank1.bin")).size(), 2048);
    QCOMPARE(readFile(dir.filePath("bin/bank2.bin")).size(), 53248);

    for (const char *bank : {"bin/bank1.bin", "bin/bank2.bin"}) {
        const Run d = cli({QStringLiteral("dump"), dir.filePath(QLatin1String(bank))});
        QCOMPARE(d.exitCode, 0);
        QJsonParseError error;
        const QJsonDocument json = QJsonDocument::fromJson(d.out, &error);
        QVERIFY2(error.error == QJsonParseError::NoError, qPrintable(error.errorString()));
        QVERIFY(json.isObject());
    }

    // A file of the wrong size is not an image.
    writeFile(dir.filePath("short.bin"), QByteArray(100, '\0'));
    QCOMPARE(cli({QStringLiteral("dump"), dir.filePath("short.bin")}).exitCode, 1);
}

void TestCli::compileErrorKeepsImages()
{
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("bin")));
    writeFile(dir.filePath("bin/bank1.bin"), "earlier one");
    writeFile(dir.filePath("bin/bank2.bin"), "earlier two");
    writeFile(dir.filePath("ParGen.xml"), "<Par_Gen><S7_Protocol_IP1>");
    const Run r = cli({QStringLiteral("compile"), dir.path()});
    QCOMPARE(r.exitCode, 1);
    QCOMPARE(r.err.count('\n'), 1);
    QVERIFY2(r.err.contains("ParGen.xml"), r.err.constData());
    QCOMPARE(readFile(dir.filePath("bin/bank1.bin")), QByteArray("earlier one"));
    QCOMPARE(readFile(dir.filePath("bin/bank2.bin")), QByteArray("earlier two"));
}

QTEST_MAIN(TestCli)
#include "tst_cli.moc"
