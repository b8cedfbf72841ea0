// The remembered settings (Brevant.xml) and the check for a newer version
// against a local HTTP server.

#include "LocalHttpServer.h"
#include "SettingsXml.h"
#include "TestFiles.h"

#include "shell/Settings.h"
#include "shell/Shell.h"
#include "shell/VersionCheck.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

class TestShell : public QObject
{
    Q_OBJECT

private slots:
    void settingsReading_data();
    void settingsReading();
    void settingsKeepProjectNameUntrimmed();
    void settingsThatAreNoDocument_data();
    void settingsThatAreNoDocument();
    void languageNames_data();
    void languageNames();
    void convVersion_data();
    void convVersion();
    void checkVersion_data();
    void checkVersion();
    void checkVersionServerDown();
};

void TestShell::settingsReading_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("ip");
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("flags"); // internet, update, jump, autosize as 0/1

    const QByteArray all = "<lastinternet><enable_internet>1</enable_internet>"
                           "<enable_update>1</enable_update>"
                           "<enable_jump_field_tables>1</enable_jump_field_tables>"
                           "<Double_Click_Auto_Size>1</Double_Click_Auto_Size></lastinternet>";
    QTest::newRow("no file") << QByteArray() << "192.168.2.205" << "English" << "0000";
    QTest::newRow("all on") << settingsXml("", all) << "10.0.0.7" << "English" << "1111";
    QTest::newRow("word true is off")
        << settingsXml("", "<lastinternet><enable_internet>true</enable_internet>"
                           "<enable_update>1</enable_update></lastinternet>")
        << "10.0.0.7" << "English" << "0100";
    QTest::newRow("blank before 1 is off")
        << settingsXml("", "<lastinternet><enable_internet> 1</enable_internet>"
                           "<enable_update>1</enable_update>"
                           "<enable_jump_field_tables>1</enable_jump_field_tables>"
                           "</lastinternet>")
        << "10.0.0.7" << "English" << "0110";
    QTest::newRow("autosize missing")
        << settingsXml("", "<lastinternet><enable_internet>1</enable_internet>"
                           "<enable_update>0</enable_update>"
                           "<enable_jump_field_tables>1</enable_jump_field_tables>"
                           "</lastinternet>")
        << "10.0.0.7" << "English" << "1010";
    QTest::newRow("declaration first gives defaults")
        << QByteArray("<?xml version=\"1.0\"?>" + settingsXml("", all)) << "192.168.2.205"
        << "English" << "0000";
    QTest::newRow("malformed is missing")
        << QByteArray("<Conf_Settings><lastipadd><ipaddress>10.1.1.1</ipaddress>")
        << "192.168.2.205" << "English" << "0000";
    QTest::newRow("any root name, texts untrimmed")
        << QByteArray("<Other><lastipadd><ipaddress>1.2.3.4 </ipaddress></lastipadd>"
                      "<lastlang><language>Deutsch</language></lastlang></Other>")
        << "1.2.3.4 " << "Deutsch" << "0000";
    QTest::newRow("leaf missing takes default")
        << QByteArray("<Conf_Settings><lastipadd/><lastlang><language>Italiano</language>"
                      "</lastlang></Conf_Settings>")
        << "192.168.2.205" << "Italiano" << "0000";
    QTest::newRow("names are case-sensitive")
        << QByteArray("<Conf_Settings><LastIpAdd><ipaddress>9.9.9.9</ipaddress></LastIpAdd>"
                      "</Conf_Settings>")
        << "192.168.2.205" << "English" << "0000";
}

void TestShell::settingsReading()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, ip);
    QFETCH(QString, language);
    QFETCH(QString, flags);
    QTemporaryDir dir;
    Shell shell;
    shell.ExeDir = dir.path();
    shell.LastIpAddress = QStringLiteral("stale");
    shell.EnableUpdate = true;
    if (!file.isEmpty())
        writeFileBytes(dir.filePath("Brevant.xml"), file);
    Settings::read(shell);
    QCOMPARE(shell.LastIpAddress, ip);
    QCOMPARE(shell.LanguageName, language);
    const QString got = QString::number(shell.EnableInternet) + QString::number(shell.EnableUpdate)
        + QString::number(shell.EnableJumpFieldTables) + QString::number(shell.DoubleClickAutoSize);
    QCOMPARE(got, flags);
}

void TestShell::convVersion_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("value");
    QTest::newRow("prefixed") << "VER. 1.002" << 1002;
    QTest::newRow("bare") << "1.000" << 1000;
    QTest::newRow("point in place of digit") << "VER. 12.34" << -1;
    QTest::newRow("too short") << "VER. 1.0" << -1;
    QTest::newRow("blanks around") << "VER.   2.345  " << 2345;
    QTest::newRow("letters") << "VER. a.bcd" << -1;
    QTest::newRow("empty") << "" << -1;
}

void TestShell::convVersion()
{
    QFETCH(QString, text);
    QFETCH(int, value);
    QCOMPARE(VersionCheck::Conv_Version(text), value);
}

void TestShell::checkVersion_data()
{
    QTest::addColumn<QByteArray>("status");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<bool>("newer");
    QTest::newRow("newer") << QByteArray("200 OK") << QByteArray("VER. 1.001") << true;
    QTest::newRow("lower case") << QByteArray("200 OK") << QByteArray("ver. 1.001") << true;
    QTest::newRow("blanks and line end") << QByteArray("200 OK") << QByteArray("  VER. 2.000\r\n") << true;
    QTest::newRow("no prefix") << QByteArray("200 OK") << QByteArray("1.001") << true;
    QTest::newRow("equal") << QByteArray("200 OK") << QByteArray("VER. 1.000") << false;
    QTest::newRow("older") << QByteArray("200 OK") << QByteArray("VER. 0.900") << false;
    QTest::newRow("no information") << QByteArray("200 OK") << QByteArray("VER. 0.000") << false;
    QTest::newRow("empty") << QByteArray("200 OK") << QByteArray() << false;
    QTest::newRow("error status") << QByteArray("404 Not Found") << QByteArray("VER. 9.999") << false;
    QTest::newRow("too long") << QByteArray("200 OK")
                              << QByteArray("VER. 9.999") + QByteArray(70000, ' ') << false;
}

void TestShell::checkVersion()
{
    QFETCH(QByteArray, status);
    QFETCH(QByteArray, body);
    QFETCH(bool, newer);
    LocalHttpServer server;
    QVERIFY(server.start());
    server.status = status;
    server.body = body;
    QCOMPARE(VersionCheck::Check_Version(server.url()), newer);
    QCOMPARE(server.requests.size(), 1);
    QCOMPARE(server.requests.first(),
             QByteArray("GET /home/download/GetversionSW.asp?nomesw=RI40913 HTTP/1.1"));
}

void TestShell::checkVersionServerDown()
{
    LocalHttpServer server;
    QVERIFY(server.start());
    const QString url = server.url();
    server.stop();
    QVERIFY(!VersionCheck::Check_Version(url));
}

// The configuration name is stored as the user typed it; a blank at its
// start belongs to the name.
void TestShell::settingsKeepProjectNameUntrimmed()
{
    QTemporaryDir dir;
    Shell shell;
    shell.ExeDir = dir.path();
    writeFileBytes(dir.filePath("Brevant.xml"), settingsXml(" Plant A "));
    Settings::read(shell);
    QCOMPARE(shell.ProjectName, QStringLiteral(" Plant A "));
}

void TestShell::settingsThatAreNoDocument_data()
{
    QTest::addColumn<QString>("kind");
    // Opening a FIFO would wait for a writer: start-up would never finish.
    QTest::newRow("FIFO") << "fifo";
    QTest::newRow("symlink to a FIFO") << "link";
    QTest::newRow("folder") << "dir";
    // The DOM parser needs minutes for this depth.
    QTest::newRow("100000 levels deep") << "deep";
    QTest::newRow("larger than any settings file") << "huge";
}

// A Brevant.xml that is not a readable document gives the defaults, at once.
void TestShell::settingsThatAreNoDocument()
{
    QFETCH(QString, kind);
    QTemporaryDir dir;
    const QString path = dir.filePath("Brevant.xml");
    const QString fifo = dir.filePath("fifo");
    if (kind == QLatin1String("fifo")) {
        QCOMPARE(mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    } else if (kind == QLatin1String("link")) {
        QCOMPARE(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
        QVERIFY(QFile::link(fifo, path));
    } else if (kind == QLatin1String("dir")) {
        QVERIFY(QDir().mkdir(path));
    } else if (kind == QLatin1String("deep")) {
        writeFileBytes(path, "<Conf_Settings>" + QByteArray("<a>").repeated(100000)
                                 + QByteArray("</a>").repeated(100000) + "</Conf_Settings>");
    } else {
        // Sparse: a valid settings file followed by a hole up to 64 MiB.
        writeFileBytes(path, settingsXml("Plant"));
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadWrite));
        QVERIFY(f.resize(64 * 1024 * 1024));
    }
    Shell shell;
    shell.ExeDir = dir.path();
    shell.ProjectName = QStringLiteral("stale");
    Settings::read(shell);
    QCOMPARE(shell.ProjectName, QString());
    QCOMPARE(shell.LastIpAddress, QStringLiteral("192.168.2.205"));
    QCOMPARE(shell.LanguageName, QStringLiteral("English"));
}

void TestShell::languageNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("text12");   // text 12 after loading
    QTest::addColumn<QString>("language"); // LanguageName after loading
    QTest::newRow("a language file") << "Deutsch" << "Info DE" << "Deutsch";
    QTest::newRow("missing file") << "Klingon" << "Info EN" << "English";
    // Brevant.xml may name a place outside LANGUAGE/: never read from there.
    QTest::newRow("parent folder") << "../evil" << "Info EN" << "English";
    QTest::newRow("absolute path") << "@DIR@/evil" << "Info EN" << "English";
    QTest::newRow("backslash") << "..\\evil" << "Info EN" << "English";
    QTest::newRow("hidden file") << ".hidden" << "Info EN" << "English";
    QTest::newRow("empty") << "" << "Info EN" << "English";
    QTest::newRow("language file is a FIFO") << "Fifo" << "Info EN" << "English";
}

void TestShell::languageNames()
{
    QFETCH(QString, name);
    QFETCH(QString, text12);
    QFETCH(QString, language);
    QTemporaryDir dir;
    Shell shell;
    ShellSetup::prepareDirectories(shell, dir.path());
    const QDir lang(shell.LanguageDir);
    writeFileBytes(lang.filePath("English.lng"), "STR 12 = Info EN\n");
    writeFileBytes(lang.filePath("Deutsch.lng"), "STR 12 = Info DE\n");
    writeFileBytes(lang.filePath(".hidden.lng"), "STR 12 = HIDDEN\n");
    writeFileBytes(lang.filePath("..\\evil.lng"), "STR 12 = EVIL\n");
    writeFileBytes(dir.filePath("evil.lng"), "STR 12 = EVIL\n");
    QCOMPARE(mkfifo(QFile::encodeName(lang.filePath("Fifo.lng")).constData(), 0600), 0);

    shell.LanguageName = QString(name).replace(QLatin1String("@DIR@"), dir.path());
    ShellSetup::loadLanguage(shell);
    QCOMPARE(shell.TextTable.get(12), text12);
    QCOMPARE(shell.LanguageName, language);
}

QTEST_MAIN(TestShell)
#include "tst_shell.moc"
