// The remembered settings (Brevant.xml) and the check for a newer version
// against a local HTTP server.

#include "LocalHttpServer.h"
#include "SettingsXml.h"
#include "TestFiles.h"

#include "shell/DataFolder.h"
#include "shell/Settings.h"
#include "shell/Shell.h"
#include "shell/VersionCheck.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>
#include <unistd.h>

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
    void writeTest_data();
    void writeTest();
    void layoutChoice_data();
    void layoutChoice();
    void installedStart();
};

void TestShell::settingsReading_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("ip");
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("flags"); // internet, update, jump, autosize as 0/1

    // Sets all four flags, so "all on" gives 1111; the declaration row reuses the same body to
    // show that only the leading declaration makes the difference.
    const QByteArray all = "<lastinternet><enable_internet>1</enable_internet>"
                           "<enable_update>1</enable_update>"
                           "<enable_jump_field_tables>1</enable_jump_field_tables>"
                           "<Double_Click_Auto_Size>1</Double_Click_Auto_Size></lastinternet>";
    // An empty file column means no Brevant.xml is written at all, not an empty one.
    QTest::newRow("no file") << QByteArray() << "192.168.2.205" << "English" << "0000";
    QTest::newRow("all on") << settingsXml("", all) << "10.0.0.7" << "English" << "1111";
    // Only enable_update has the exact text 1, so the flags read 0100.
    QTest::newRow("word true is off")
        << settingsXml("", "<lastinternet><enable_internet>true</enable_internet>"
                           "<enable_update>1</enable_update></lastinternet>")
        << "10.0.0.7" << "English" << "0100";
    // The blank before 1 switches internet off, while update and jump stay on: 0110.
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
    // The same body as "all on", yet every value is a default, address included.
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
    // The empty lastipadd gives the default address while the language from lastlang is still
    // taken.
    QTest::newRow("leaf missing takes default")
        << QByteArray("<Conf_Settings><lastipadd/><lastlang><language>Italiano</language>"
                      "</lastlang></Conf_Settings>")
        << "192.168.2.205" << "Italiano" << "0000";
    QTest::newRow("names are case-sensitive")
        << QByteArray("<Conf_Settings><LastIpAdd><ipaddress>9.9.9.9</ipaddress></LastIpAdd>"
                      "</Conf_Settings>")
        << "192.168.2.205" << "English" << "0000";
}

// Both fields are set to values no row expects, so each comparison shows that Settings::read
// overwrote them, also when it falls back to the defaults; e.g. "no file" must turn EnableUpdate
// back to 0.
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
    // Without a file the read must fall back to the defaults.
    if (!file.isEmpty())
        writeFileBytes(dir.filePath("Brevant.xml"), file);
    Settings::read(shell);
    QCOMPARE(shell.LastIpAddress, ip);
    QCOMPARE(shell.LanguageName, language);
    // QString::number of a bool gives "0" or "1"; e.g. internet on and the rest off gives "1000",
    // in the order of the flags column.
    const QString got = QString::number(shell.EnableInternet) + QString::number(shell.EnableUpdate)
        + QString::number(shell.EnableJumpFieldTables) + QString::number(shell.DoubleClickAutoSize);
    QCOMPARE(got, flags);
}

// The rows show the accepted form: an optional "VER." prefix and surrounding blanks, then one
// digit, a point and exactly three digits, read as one integer, e.g. "VER. 1.002" gives 1002.
// Anything else gives -1.
void TestShell::convVersion_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("value");
    QTest::newRow("prefixed") << "VER. 1.002" << 1002;
    QTest::newRow("bare") << "1.000" << 1000;
    // "12.34" has the point where the second digit should be, and only two digits after it.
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

// The rows imply that the running version counts as 1000: a reply of 1.001 or 2.000 is newer,
// while 1.000, 0.900 and 0.000 are not. The prefix is matched in any case, and blanks and a CR LF
// around the text are allowed.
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
    // A body that would be newer still counts for nothing when the status is not 200.
    QTest::newRow("error status") << QByteArray("404 Not Found") << QByteArray("VER. 9.999") << false;
    // The padding is blanks, which "blanks and line end" shows are otherwise ignored, so only the
    // body's length can make this row false.
    QTest::newRow("too long") << QByteArray("200 OK")
                              << QByteArray("VER. 9.999") + QByteArray(70000, ' ') << false;
}

// The local server answers with the row's status and body; the check must send exactly one
// request, with this request line byte for byte.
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

// Starting and then stopping the server gives a URL with no listener behind it; an unreachable
// server must give false, not an error or a hang.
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
    // The name has a blank at both ends, and both must survive the read.
    writeFileBytes(dir.filePath("Brevant.xml"), settingsXml(" Plant A "));
    Settings::read(shell);
    QCOMPARE(shell.ProjectName, QStringLiteral(" Plant A "));
}

void TestShell::settingsThatAreNoDocument_data()
{
    QTest::addColumn<QString>("kind");
    // Opening a FIFO would wait for a writer: start-up would never finish.
    QTest::newRow("FIFO") << "fifo";
    // The path itself is a symlink, so the FIFO behind it must be caught by the type of its
    // target, not by that of the link.
    QTest::newRow("symlink to a FIFO") << "link";
    QTest::newRow("folder") << "dir";
    // The DOM parser needs minutes for this depth.
    QTest::newRow("100000 levels deep") << "deep";
    // The file starts with a valid settings document, yet the defaults are expected.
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
        // mkfifo returns 0 on success; 0600 gives the owner read and write access.
        QCOMPARE(mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    } else if (kind == QLatin1String("link")) {
        QCOMPARE(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
        QVERIFY(QFile::link(fifo, path));
    } else if (kind == QLatin1String("dir")) {
        QVERIFY(QDir().mkdir(path));
    } else if (kind == QLatin1String("deep")) {
        // The document is well formed, about 700000 bytes of nested <a> elements, so only its
        // depth makes it unusable.
        writeFileBytes(path, "<Conf_Settings>" + QByteArray("<a>").repeated(100000)
                                 + QByteArray("</a>").repeated(100000) + "</Conf_Settings>");
    } else {
        // Sparse: a valid settings file followed by a hole up to 64 MiB.
        writeFileBytes(path, settingsXml("Plant"));
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadWrite));
        // Growing the file with resize leaves the tail as a hole, so the test file takes little
        // real disk space.
        QVERIFY(f.resize(64 * 1024 * 1024));
    }
    Shell shell;
    shell.ExeDir = dir.path();
    // The expected empty name shows that falling back to the defaults also clears a name set
    // before the read.
    shell.ProjectName = QStringLiteral("stale");
    Settings::read(shell);
    QCOMPARE(shell.ProjectName, QString());
    QCOMPARE(shell.LastIpAddress, QStringLiteral("192.168.2.205"));
    QCOMPARE(shell.LanguageName, QStringLiteral("English"));
}

// Each language file holds one line for text 12 with a different text, so text12 tells which file
// was read; any refused name falls back to English and sets LanguageName back to English.
void TestShell::languageNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("text12");   // text 12 after loading
    QTest::addColumn<QString>("language"); // LanguageName after loading
    QTest::newRow("a language file") << "Deutsch" << "Info DE" << "Deutsch";
    QTest::newRow("missing file") << "Klingon" << "Info EN" << "English";
    // Brevant.xml may name a place outside LANGUAGE/: never read from there.
    QTest::newRow("parent folder") << "../evil" << "Info EN" << "English";
    // @DIR@ is replaced by the temporary folder at run time, where an evil.lng really exists.
    QTest::newRow("absolute path") << "@DIR@/evil" << "Info EN" << "English";
    // A file named exactly ..\evil.lng is created inside LANGUAGE, so this row is refused for its
    // name, not for a missing file.
    QTest::newRow("backslash") << "..\\evil" << "Info EN" << "English";
    QTest::newRow("hidden file") << ".hidden" << "Info EN" << "English";
    QTest::newRow("empty") << "" << "Info EN" << "English";
    // Fifo.lng is made a FIFO below; reading it would block until a writer appears.
    QTest::newRow("language file is a FIFO") << "Fifo" << "Info EN" << "English";
}

void TestShell::languageNames()
{
    QFETCH(QString, name);
    QFETCH(QString, text12);
    QFETCH(QString, language);
    QTemporaryDir dir;
    Shell shell;
    // prepareDirectories fills in shell.LanguageDir under the temporary folder, where the language
    // files are then written.
    ShellSetup::prepareDirectories(shell, dir.path());
    const QDir lang(shell.LanguageDir);
    writeFileBytes(lang.filePath("English.lng"), "STR 12 = Info EN\n");
    writeFileBytes(lang.filePath("Deutsch.lng"), "STR 12 = Info DE\n");
    // These decoys each carry their own text 12 (HIDDEN, EVIL), so any read of them would show in
    // the comparison.
    writeFileBytes(lang.filePath(".hidden.lng"), "STR 12 = HIDDEN\n");
    writeFileBytes(lang.filePath("..\\evil.lng"), "STR 12 = EVIL\n");
    writeFileBytes(dir.filePath("evil.lng"), "STR 12 = EVIL\n");
    QCOMPARE(mkfifo(QFile::encodeName(lang.filePath("Fifo.lng")).constData(), 0600), 0);

    shell.LanguageName = QString(name).replace(QLatin1String("@DIR@"), dir.path());
    ShellSetup::loadLanguage(shell);
    QCOMPARE(shell.TextTable.get(12), text12);
    QCOMPARE(shell.LanguageName, language);
}

// Every entry below dir, hidden ones included, relative to dir.
static QStringList entriesBelow(const QString &dir)
{
    QStringList found;
    // Hidden and System list dot files and FIFOs as well; NoDotAndDotDot leaves out . and ..;
    // Subdirectories walks the whole tree.
    QDirIterator it(dir, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        found << QDir(dir).relativeFilePath(it.next());
    // The iteration order is not fixed, so sorting lets callers compare with a literal list.
    found.sort();
    return found;
}

void TestShell::writeTest_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("writable");
    QTest::newRow("writable folder") << "dir" << true;
    QTest::newRow("symlink to a writable folder") << "link" << true;
    QTest::newRow("missing folder") << "missing" << false;
    QTest::newRow("a file, no folder") << "file" << false;
    // procfs takes no new file, not even from root: a read-only medium.
    QTest::newRow("folder of a file system without new files") << "/proc" << false;
    // The bits say no, but root writes past them: the test write decides.
    QTest::newRow("folder without write permission") << "0555" << (geteuid() == 0);
}

// The program's folder counts as writable only when a file can really be
// created there; the test write leaves nothing behind.
void TestShell::writeTest()
{
    // The program folder is always created; the other kinds point dir somewhere else, but the
    // leftover check below still looks inside program.
    QFETCH(QString, kind);
    QFETCH(bool, writable);
    QTemporaryDir tmp;
    QString dir = tmp.filePath("program");
    QVERIFY(QDir().mkdir(dir));
    if (kind == QLatin1String("link")) {
        QVERIFY(QFile::link(dir, tmp.filePath("link")));
        dir = tmp.filePath("link");
    } else if (kind == QLatin1String("missing")) {
        dir = tmp.filePath("missing");
    } else if (kind == QLatin1String("file")) {
        writeFileBytes(tmp.filePath("file"), "x");
        dir = tmp.filePath("file");
    } else if (kind == QLatin1String("/proc")) {
        dir = kind;
    } else if (kind == QLatin1String("0555")) {
        // Only read and execute for the owner remain, the same as 0500 in octal.
        QVERIFY(QFile::setPermissions(dir, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    }
    QCOMPARE(DataFolder::canWriteInto(dir), writable);
    // Restores the owner's write bit taken by the 0555 row, so the temporary folder can be removed
    // when tmp goes out of scope.
    QFile::setPermissions(tmp.filePath("program"), QFileDevice::ReadOwner
                              | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    // Shows that any probe file the check made is gone again; the link row points at this same
    // folder, so it is covered too.
    QCOMPARE(entriesBelow(tmp.filePath("program")), QStringList());
}

// portable means data stays beside the executable; shipped is the expected shippedLanguageDir,
// left empty when there is none.
void TestShell::layoutChoice_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("portable");
    QTest::addColumn<QString>("shipped"); // relative to the temporary folder, or absolute
    // Today's layout, byte for byte: everything beside the executable.
    QTest::newRow("writable folder") << "portable" << true << "";
    // An installed package's program folder is recognised by the package's
    // shared folder, also by root, who could write into /usr/lib.
    QTest::newRow("package layout, writable") << "package" << false
                                              << "usr/share/brevant/LANGUAGE";
    QTest::newRow("package layout, read-only") << "package-ro" << false
                                               << "usr/share/brevant/LANGUAGE";
    // A shared brevant folder without LANGUAGE below it does not count as a package: the layout
    // stays portable.
    QTest::newRow("shared folder without languages") << "share-only" << true << "";
    // A portable copy on a read-only medium ships its languages beside it.
    QTest::newRow("read-only medium") << "/proc" << false << "/proc/LANGUAGE";
}

void TestShell::layoutChoice()
{
    QFETCH(QString, kind);
    QFETCH(bool, portable);
    QFETCH(QString, shipped);
    QTemporaryDir tmp;
    // The program folder sits at usr/lib/brevant so that the package rows can put the shared
    // folder at usr/share/brevant inside the same temporary folder.
    QString programDir = tmp.filePath("usr/lib/brevant");
    QVERIFY(QDir().mkpath(programDir));
    if (kind.startsWith(QLatin1String("package")))
        QVERIFY(QDir().mkpath(tmp.filePath("usr/share/brevant/LANGUAGE")));
    if (kind == QLatin1String("share-only"))
        QVERIFY(QDir().mkpath(tmp.filePath("usr/share/brevant")));
    if (kind == QLatin1String("package-ro"))
        QVERIFY(QFile::setPermissions(programDir, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    if (kind == QLatin1String("/proc"))
        programDir = kind;
    const QString user = tmp.filePath("home/.local/share/Brevant");

    // A trailing slash is added, and programDir is then compared without it, so choose must drop
    // it; e.g. "/proc/" gives "/proc".
    const DataLayout layout = DataFolder::choose(programDir + "/", user);
    // Gives back the write bit taken in the package-ro row, so the checks below can run and the
    // temporary folder can be removed.
    QFile::setPermissions(tmp.filePath("usr/lib/brevant"), QFileDevice::ReadOwner
                              | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QCOMPARE(layout.programDir, programDir);
    QCOMPARE(layout.portable(), portable);
    QCOMPARE(layout.dataDir, portable ? programDir : user);
    QCOMPARE(layout.shippedLanguageDir,
             shipped.isEmpty() || shipped.startsWith('/') ? shipped : tmp.filePath(shipped));
    // Choosing creates nothing.
    QVERIFY(!QFileInfo::exists(tmp.filePath("home")));
    QCOMPARE(entriesBelow(tmp.filePath("usr/lib/brevant")), QStringList());
}

// The first start of an installed program: the per-user data folder is
// created with its folders and a copy of each shipped language file and
// flag; the program's folder stays untouched. A later start copies only what
// is missing and keeps what the user changed.
void TestShell::installedStart()
{
    QTemporaryDir tmp;
    const QString programDir = tmp.filePath("usr/lib/brevant");
    const QString shipped = tmp.filePath("usr/share/brevant/LANGUAGE");
    QVERIFY(QDir().mkpath(programDir));
    QVERIFY(QDir().mkpath(shipped));
    // A UTF-8 byte order mark and a CR LF line end; the copy is later compared byte for byte, so
    // the copy must not change either.
    const QByteArray italiano = "\xEF\xBB\xBFSTR 12 = Info IT\r\n";
    writeFileBytes(shipped + "/Italiano.lng", italiano);
    writeFileBytes(shipped + "/Italiano.bmp", "BM-it");
    writeFileBytes(shipped + "/English.lng", "STR 12 = Info EN\n");
    writeFileBytes(shipped + "/DefaultFlag.bmp", "BM-default");
    // Not a language file: the expected listing below leaves it out, so it is not copied.
    writeFileBytes(shipped + "/notes.txt", "not a language");
    const QString user = tmp.filePath("home/.local/share/Brevant");
    // What a power cut in the middle of an earlier copy leaves: the temporary
    // file of the atomic write, never a half Italiano.lng.
    QVERIFY(QDir().mkpath(user + "/LANGUAGE"));
    // The leftover temporary file stays where it is, and Italiano.lng is still copied next to it.
    writeFileBytes(user + "/LANGUAGE/Italiano.lng.a1B2c3", "STR 1");

    Shell shell;
    DataFolder::prepare(shell, DataFolder::choose(programDir, user));
    // ExeDir, where the settings and data are looked for, becomes the user's data folder, while
    // ProgramDir keeps the executable's folder.
    QCOMPARE(shell.ExeDir, user);
    QCOMPARE(shell.ProgramDir, programDir);
    QCOMPARE(shell.programDir(), programDir);
    QCOMPARE(shell.ProjectsRoot, user + "/PROJECTS");
    QCOMPARE(shell.ShippedLanguageDir, shipped);
    // MASTER and PROJECTS are created empty beside the language copies.
    QCOMPARE(entriesBelow(user),
             (QStringList{"LANGUAGE", "LANGUAGE/DefaultFlag.bmp", "LANGUAGE/English.lng",
                          "LANGUAGE/Italiano.bmp", "LANGUAGE/Italiano.lng",
                          "LANGUAGE/Italiano.lng.a1B2c3", "MASTER", "PROJECTS"}));
    QCOMPARE(readFileBytes(user + "/LANGUAGE/Italiano.lng"), italiano);
    QCOMPARE(entriesBelow(programDir), QStringList());

    // The settings live in the data folder.
    shell.LanguageName = QStringLiteral("Italiano");
    // Writing after prepare puts Brevant.xml in ExeDir, the data folder, as the check of
    // programDir after it confirms.
    Settings::write(shell);
    QVERIFY(QFileInfo::exists(user + "/Brevant.xml"));
    QCOMPARE(entriesBelow(programDir), QStringList());

    // The user's own edit stays; a language the package gained is copied.
    writeFileBytes(user + "/LANGUAGE/Italiano.lng", "STR 12 = Mine\n");
    writeFileBytes(shipped + "/Deutsch.lng", "STR 12 = Info DE\n");
    // A new Shell stands for a later start of the program over the same folders.
    Shell again;
    DataFolder::prepare(again, DataFolder::choose(programDir, user));
    QCOMPARE(readFileBytes(user + "/LANGUAGE/Italiano.lng"), QByteArray("STR 12 = Mine\n"));
    QCOMPARE(readFileBytes(user + "/LANGUAGE/Deutsch.lng"), QByteArray("STR 12 = Info DE\n"));
    Settings::read(again);
    QCOMPARE(again.LanguageName, QStringLiteral("Italiano"));
    ShellSetup::loadLanguage(again);
    // The user's edited copy is read, not the shipped Italiano.lng.
    QCOMPARE(again.TextTable.get(12), QStringLiteral("Mine"));

    // A shipped language that is not (yet) copied is read where it is.
    writeFileBytes(shipped + "/Francais.lng", "STR 12 = Info FR\n");
    // Francais.lng exists only in the shipped folder: prepare is not run again, so nothing copies
    // it.
    again.LanguageName = QStringLiteral("Francais");
    ShellSetup::loadLanguage(again);
    QCOMPARE(again.TextTable.get(12), QStringLiteral("Info FR"));
    // languageFile gives the user's copy when one exists, and the shipped file otherwise.
    QCOMPARE(ShellSetup::languageFile(again, "Italiano.bmp"), user + "/LANGUAGE/Italiano.bmp");
    QCOMPARE(ShellSetup::languageFile(again, "Francais.lng"), shipped + "/Francais.lng");
}

// QTEST_MAIN builds main, which creates the application object and runs every private slot in
// turn; the .moc include is needed because Q_OBJECT is declared in this .cpp file.
QTEST_MAIN(TestShell)
#include "tst_shell.moc"
