// The project store: which names become configurations, and finding them
// again the way the open dialog lists and searches them; the one name rule
// and the one name comparison that configurations and languages share.

#include "TestFiles.h"

#include "base/PortableNames.h"
#include "project/ProjectStore.h"
#include "shell/Shell.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

// A Shell over a fresh executable folder with PROJECTS beside it.
struct Store
{
    QTemporaryDir dir;
    Shell shell;

    Store() { ShellSetup::prepareDirectories(shell, dir.path()); }

    // Everything in PROJECTS, hidden entries included.
    QStringList projectsEntries() const
    {
        return QDir(shell.ProjectsRoot)
            .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    }
};

} // namespace

class TestProject : public QObject
{
    Q_OBJECT

private slots:
    void createdNamesAreListed_data();
    void createdNamesAreListed();
    void newConfigurationUntilAStepIsSaved();
    void loadExistingConfiguration();
    void searchOpenConf_data();
    void searchOpenConf();
    void namesRefusedAlike_data();
    void namesRefusedAlike();
    void namesComparedAlike_data();
    void namesComparedAlike();
};

void TestProject::createdNamesAreListed_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("message"); // 0: created

    QTest::newRow("leading dot") << QStringLiteral(".hidden") << 105;
    QTest::newRow("two leading dots") << QStringLiteral("..conf") << 105;
    QTest::newRow("dot and blank") << QStringLiteral(". conf") << 105;
    QTest::newRow("dot") << QStringLiteral(".") << 105;
    QTest::newRow("dot dot") << QStringLiteral("..") << 105;
    QTest::newRow("dot inside") << QStringLiteral("plant.v2") << 0;
    QTest::newRow("dots inside") << QStringLiteral("a..b") << 0;
    QTest::newRow("leading blank") << QStringLiteral(" Plant A") << 0;
}

// A configuration the store creates must be one the open dialog can list and
// find again; a name starting with a dot gave a hidden folder that was made
// active once and never listed afterwards.
void TestProject::createdNamesAreListed()
{
    QFETCH(QString, name);
    QFETCH(int, message);
    Store s;
    QCOMPARE(ProjectStore::createConfiguration(s.shell, name), message);
    if (message != 0) {
        QCOMPARE(s.projectsEntries(), QStringList());
        QVERIFY(s.shell.ProjectDir.isEmpty());
        QVERIFY(s.shell.ProjectName.isEmpty());
        return;
    }
    const QStringList listed = ProjectStore::Load_Existing_Configuration(s.shell.ProjectsRoot);
    QCOMPARE(listed, QStringList{name});
    QCOMPARE(ProjectStore::Search_Open_Conf(listed, ProjectStore::activeName(s.shell)), 0);
    QCOMPARE(s.shell.ProjectName, name);
    QVERIFY(QFileInfo(s.shell.ProjectDir + QStringLiteral("/bin")).isDir());
}

// A created configuration holds bin/ alone until a step saves a document:
// brevant-cli compile takes it (the images of the defaults), the commands
// that read documents do not. Once any one document is there it is a
// configuration like any other.
void TestProject::newConfigurationUntilAStepIsSaved()
{
    for (const char *document : {"ParGen.xml", "S7_Protocol.xml", "SNMP_Trap.xml"}) {
        Store s;
        QCOMPARE(ProjectStore::createConfiguration(s.shell, QStringLiteral("Plant")), 0);
        const QString dir = s.shell.ProjectDir;
        QVERIFY(ProjectStore::isNewConfiguration(dir));
        QVERIFY(!ProjectStore::holdsConfigurationDocument(dir));
        writeFileBytes(QDir(dir).filePath(QLatin1String(document)), "<x/>");
        QVERIFY2(ProjectStore::holdsConfigurationDocument(dir), document);
        QVERIFY2(!ProjectStore::isNewConfiguration(dir), document);
    }
    // A folder without bin/ and without documents is neither.
    QTemporaryDir other;
    QVERIFY(!ProjectStore::isNewConfiguration(other.path()));
    QVERIFY(!ProjectStore::holdsConfigurationDocument(other.path()));
}

void TestProject::loadExistingConfiguration()
{
    Store s;
    QDir root(s.shell.ProjectsRoot);
    for (const char *d : {"Alpha", "beta", ".hidden"})
        QVERIFY(root.mkdir(QLatin1String(d)));
    QFile file(root.filePath(QStringLiteral("notes.txt")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();

    QStringList listed = ProjectStore::Load_Existing_Configuration(s.shell.ProjectsRoot);
    listed.sort(); // the file system's order is not fixed
    QCOMPARE(listed, (QStringList{QStringLiteral("Alpha"), QStringLiteral("beta")}));

    // A missing PROJECTS folder lists nothing.
    QVERIFY(root.removeRecursively());
    QCOMPARE(ProjectStore::Load_Existing_Configuration(s.shell.ProjectsRoot), QStringList());
}

void TestProject::searchOpenConf_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("index");

    // The list searched: "Alpha", "beta", "Straße", "alpha".
    QTest::newRow("exact") << QStringLiteral("beta") << 1;
    QTest::newRow("other case, first equal entry") << QStringLiteral("ALPHA") << 0;
    QTest::newRow("non-ASCII letters compared as they are") << QStringLiteral("STRAßE") << 2;
    QTest::newRow("no sharp s to SS") << QStringLiteral("STRASSE") << -1;
    QTest::newRow("absent") << QStringLiteral("Gamma") << -1;
    QTest::newRow("empty") << QString() << -1;
}

void TestProject::searchOpenConf()
{
    QFETCH(QString, name);
    QFETCH(int, index);
    const QStringList list{QStringLiteral("Alpha"), QStringLiteral("beta"),
                           QStringLiteral("Straße"), QStringLiteral("alpha")};
    QCOMPARE(ProjectStore::Search_Open_Conf(list, name), index);
}

void TestProject::namesRefusedAlike_data()
{
    QTest::addColumn<QString>("name");

    // Names a language could carry while a configuration could not: the
    // characters Windows forbids, its device names, a trailing dot or blank.
    QTest::newRow("less than") << QStringLiteral("a<b");
    QTest::newRow("greater than") << QStringLiteral("a>b");
    QTest::newRow("quote") << QStringLiteral("say \"hi\"");
    QTest::newRow("bar") << QStringLiteral("a|b");
    QTest::newRow("question mark") << QStringLiteral("why?");
    QTest::newRow("star") << QStringLiteral("all*");
    QTest::newRow("device name") << QStringLiteral("CON");
    QTest::newRow("device name in lower case") << QStringLiteral("nul");
    QTest::newRow("device name with extension") << QStringLiteral("Com1.txt");
    QTest::newRow("device name, blank before the extension") << QStringLiteral("lpt9 .x");
    QTest::newRow("trailing dot") << QStringLiteral("plant.");
    QTest::newRow("trailing blank") << QStringLiteral("plant ");
}

// One rule decides which names become a folder entry: a name refused as a
// configuration is refused as a language too (the two were checked by two
// rules, and a language file could carry a name no configuration could).
void TestProject::namesRefusedAlike()
{
    QFETCH(QString, name);
    QVERIFY(!isPortableName(name));

    Store s;
    QCOMPARE(ProjectStore::createConfiguration(s.shell, name), 105);
    QCOMPARE(s.projectsEntries(), QStringList());
    QVERIFY(s.shell.ProjectDir.isEmpty());

    // The language file exists (this system allows the name), yet it is
    // never read: the language falls back to English.
    const QDir lang(s.shell.LanguageDir);
    writeFileBytes(lang.filePath(QStringLiteral("English.lng")), "STR 12 = Info EN\n");
    writeFileBytes(lang.filePath(name + QStringLiteral(".lng")), "STR 12 = REFUSED\n");
    s.shell.LanguageName = name;
    ShellSetup::loadLanguage(s.shell);
    QCOMPARE(s.shell.TextTable.get(12), QStringLiteral("Info EN"));
    QCOMPARE(s.shell.LanguageName, QStringLiteral("English"));
}

void TestProject::namesComparedAlike_data()
{
    QTest::addColumn<QString>("existing");
    QTest::addColumn<QString>("typed");

    // Names that differ only in the case of letters outside ASCII: creating
    // one found the other, while the open dialog's search did not.
    QTest::newRow("umlaut") << QStringLiteral("über") << QStringLiteral("Über");
    QTest::newRow("accents") << QStringLiteral("été") << QStringLiteral("ÉTÉ");
    QTest::newRow("greek") << QStringLiteral("ωmega") << QStringLiteral("Ωmega");
    QTest::newRow("ascii") << QStringLiteral("myconf") << QStringLiteral("MyConf");
}

// One comparison decides whether two names are the same configuration: the
// store refuses to create a second folder for it, and the open dialog finds
// the existing one under the other spelling.
void TestProject::namesComparedAlike()
{
    QFETCH(QString, existing);
    QFETCH(QString, typed);
    QVERIFY(sameName(existing, typed));

    Store s;
    QVERIFY(QDir(s.shell.ProjectsRoot).mkdir(existing));
    QCOMPARE(ProjectStore::createConfiguration(s.shell, typed), 106);
    QCOMPARE(s.projectsEntries(), QStringList{existing});
    const QStringList listed = ProjectStore::Load_Existing_Configuration(s.shell.ProjectsRoot);
    QCOMPARE(ProjectStore::Search_Open_Conf(listed, typed), 0);
}

QTEST_MAIN(TestProject)
#include "tst_project.moc"
