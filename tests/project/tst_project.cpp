// The project store: which names become configurations, and finding them
// again the way the open dialog lists and searches them.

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
    void loadExistingConfiguration();
    void searchOpenConf_data();
    void searchOpenConf();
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

QTEST_MAIN(TestProject)
#include "tst_project.moc"
