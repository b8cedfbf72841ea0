// The main window's start-up and workflow steps, the configuration store and
// its two dialogs, the remembered settings, the version check and the
// program launcher.

#include "ScriptedPrompts.h"
#include "TestFiles.h"

#include "app/Dialogs.h"
#include "app/UBrevanteFirmWare.h"
#include "base/BrevantError.h"
#include "base/DocumentFiles.h"
#include "base/StartProgram.h"
#include "project/ProjectStore.h"
#include "project/UNew_Project.h"
#include "project/UOpenConf.h"
#include "shell/Settings.h"
#include "shell/Shell.h"
#include "shell/VersionCheck.h"

#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <memory>
#include <signal.h>
#include <sys/wait.h>

namespace {


QByteArray settingsXml(const QByteArray &project, const QByteArray &flags = QByteArray())
{
    return "<Conf_Settings><lastproj><projectname>" + project
        + "</projectname></lastproj><lastipadd><ipaddress>10.0.0.7</ipaddress></lastipadd>"
          "<lastlang><language>English</language></lastlang>"
        + flags + "</Conf_Settings>";
}

// A one-shot HTTP server on 127.0.0.1 answering every request with a fixed
// status and body; it records the request line of each query.
class LocalHttpServer : public QObject
{
public:
    // Sent as the status line after "HTTP/1.0"; the body follows, with its length given in
    // Content-Length.
    QByteArray status = "200 OK";
    QByteArray body;
    // The request line of each query, that is, the text up to the first CRLF.
    QList<QByteArray> requests;

    // Port 0 lets the system pick a free port, so url() is only meaningful after start() has
    // succeeded.
    bool start() { return m_server.listen(QHostAddress::LocalHost, 0); }
    QString url() const { return QStringLiteral("http://127.0.0.1:%1").arg(m_server.serverPort()); }
    // Stops listening; checkVersionServerDown relies on this to get a URL where no server is
    // listening.
    void stop() { m_server.close(); }

    LocalHttpServer()
    {
        connect(&m_server, &QTcpServer::newConnection, this, [this] {
            // Takes every pending connection, not just one, since several may arrive before the
            // signal is handled.
            while (QTcpSocket *s = m_server.nextPendingConnection()) {
                connect(s, &QTcpSocket::readyRead, s, [this, s] {
                    // Data collects per socket until the blank line that ends the headers, so a
                    // request split across reads is still seen whole. Any request body is ignored.
                    m_pending[s] += s->readAll();
                    if (!m_pending[s].contains("\r\n\r\n"))
                        return;
                    requests.append(m_pending[s].left(m_pending[s].indexOf("\r\n")));
                    // Connection: close and an exact Content-Length let the client read the whole
                    // body and then see the connection end.
                    s->write("HTTP/1.0 " + status + "\r\nContent-Type: text/html\r\n"
                             "Content-Length: " + QByteArray::number(body.size())
                             + "\r\nConnection: close\r\n\r\n" + body);
                    // The socket is closed after its one answer; the disconnected connection below
                    // then deletes it.
                    s->disconnectFromHost();
                });
                connect(s, &QTcpSocket::disconnected, s, &QObject::deleteLater);
            }
        });
    }

private:
    QTcpServer m_server;
    // The partial request of each open socket, keyed by the socket.
    QHash<QTcpSocket *, QByteArray> m_pending;
};

} // namespace

class TestApp : public QObject
{
    Q_OBJECT

private:
    // A fresh executable folder with a main window and its two dialogs.
    struct Program
    {
        // The temporary folder plays the part of the executable folder and is removed when the
        // Program ends.
        QTemporaryDir dir;
        Shell shell;
        ScriptedPrompts prompts;
        std::unique_ptr<Dialogs> dialogs;
        TFBrevanteFirmWare *window = nullptr;
        TFNew_Project *newProject = nullptr;
        TFOpenConf *openConf = nullptr;

        void start()
        {
            // The shell asks the scripted prompts instead of showing message boxes, so each test
            // can read the prompts that were asked.
            shell.prompts = &prompts;
            // The old dialogs are destroyed before the new ones are built, so a second start never
            // has two sets alive at once.
            dialogs.reset();
            dialogs = std::make_unique<Dialogs>(shell, dir.path());
            // These three point into dialogs and stay valid only until it is reset.
            window = &dialogs->FBrevanteFirmWare;
            newProject = &dialogs->FNew_Project;
            openConf = &dialogs->FOpenConf;
        }
        QString path(const QString &rel) const { return dir.filePath(rel); }
    };

    // Runs action once the next modal dialog is open.
    static void whenModal(std::function<void(QWidget *)> action)
    {
        // A zero-delay timer fires once the event loop runs again, which happens inside the modal
        // dialog's own loop started by the click that follows. whenModal must therefore be called
        // before that click. A failing QVERIFY here leaves only the lambda.
        QTimer::singleShot(0, [action] {
            QWidget *w = QApplication::activeModalWidget();
            QVERIFY(w);
            action(w);
        });
    }

private slots:
    void startupInEmptyFolder();
    void stepsRefuseWithoutConfiguration_data();
    void stepsRefuseWithoutConfiguration();
    void savedConfigurationMissingOnDisk();
    void createConfiguration();
    void newConfigurationNames_data();
    void newConfigurationNames();
    void openDialogSelection();
    void openEmptyListLeavesNoConfiguration();
    void settingsReading_data();
    void settingsReading();
    void settingsWrittenAtClose();
    void settingsWriteFailureStillCloses();
    void languageFiles();
    void convVersion_data();
    void convVersion();
    void checkVersion_data();
    void checkVersion();
    void checkVersionServerDown();
    void updateTimer();
    void startProgram();
    void charactersXmlCannotHold_data();
    void charactersXmlCannotHold();
};

void TestApp::startupInEmptyFolder()
{
    Program p;
    p.start();
    for (const char *sub : {"MASTER", "PROJECTS", "LANGUAGE"})
        QVERIFY2(QFileInfo(p.path(QLatin1String(sub))).isDir(), sub);
    QCOMPARE(p.window->windowTitle(),
             QStringLiteral("Vantrel - Configurator RI40913 - S7comm / SNMP Agent "));
    QCOMPARE(p.window->L_SW_Code->text(), QStringLiteral("RI40913"));
    QCOMPARE(p.window->L_SW_Desc->text(), QStringLiteral("S7comm / SNMP Agent - Converter"));
    QCOMPARE(p.window->L_Name_Conf->text(), QStringLiteral("None Configuration Opened "));
    QCOMPARE(p.window->L_Name_Conf_L2->text(),
             QStringLiteral("Use Step1 to open or create new configuration"));
    QCOMPARE(p.window->Btn_New->text(), QStringLiteral("New Configuration"));
    QCOMPARE(p.window->Btn_CreateBin->toolTip(),
             QStringLiteral("Update the actual Firmware and/or Configuration in the device"));
    QVERIFY(p.window->L_Step_7->isHidden());
    QVERIFY(p.window->LL_Update->isHidden());
    QVERIFY(!p.window->Timer_Update.isActive());
    QCOMPARE(p.shell.LastIpAddress, QStringLiteral("192.168.2.205"));
    QCOMPARE(p.shell.LanguageName, QStringLiteral("English"));
    QVERIFY(p.shell.ProjectDir.isEmpty());
    // The document paths are set even without a configuration.
    QVERIFY(p.shell.ParGenFile.endsWith(QLatin1String("ParGen.xml")));

    // Screenshots are taken only when the environment variable names a folder; the checks above do
    // not depend on them.
    if (qEnvironmentVariableIsSet("BREVANT_SHOT_DIR")) {
        p.window->show();
        p.window->grab().save(qEnvironmentVariable("BREVANT_SHOT_DIR") + "/main.png");
        p.newProject->grab().save(qEnvironmentVariable("BREVANT_SHOT_DIR") + "/new.png");
        p.openConf->grab().save(qEnvironmentVariable("BREVANT_SHOT_DIR") + "/open.png");
    }
}

void TestApp::stepsRefuseWithoutConfiguration_data()
{
    QTest::addColumn<QString>("button");
    for (const char *b : {"Btn_Prm_Gen", "Btn_S7_Protocol_Access", "Btn_SNMP_Trap",
                          "Btn_SNMP_MIB", "Btn_CreateBin"})
        QTest::newRow(b) << QString::fromLatin1(b);
}

void TestApp::stepsRefuseWithoutConfiguration()
{
    // Each step button, clicked with no configuration open, must ask exactly one error prompt;
    // log() gives each prompt as "kind: text".
    QFETCH(QString, button);
    Program p;
    p.start();
    auto *b = p.window->findChild<QPushButton *>(button);
    QVERIFY(b);
    b->click();
    QCOMPARE(p.prompts.log(), QStringList{QStringLiteral("error: Error! Project not Valid")});
}

void TestApp::savedConfigurationMissingOnDisk()
{
    Program p;
    // The settings name a configuration whose folder does not exist, so the start must drop the
    // name rather than open it.
    writeFileBytes(p.path("Brevant.xml"), settingsXml("Gone"));
    p.start();
    QVERIFY(p.shell.ProjectName.isEmpty());
    QVERIFY(p.shell.ProjectDir.isEmpty());
    QCOMPARE(p.window->L_Name_Conf->text(), QStringLiteral("None Configuration Opened "));
    p.window->Btn_SNMP_Trap->click();
    QCOMPARE(p.prompts.texts(ScriptedPrompts::Kind::Error),
             QStringList{QStringLiteral("Error! Project not Valid")});
}

void TestApp::createConfiguration()
{
    Program p;
    p.start();
    // Set up before the click that opens the dialog, as whenModal requires; the Return key accepts
    // the dialog.
    whenModal([](QWidget *w) {
        auto *dlg = qobject_cast<TFNew_Project *>(w);
        QVERIFY(dlg);
        QVERIFY(dlg->E_New_Proj->text().isEmpty());
        QTest::keyClicks(dlg->E_New_Proj, QStringLiteral("MyConf"));
        QTest::keyClick(dlg->E_New_Proj, Qt::Key_Return);
    });
    p.window->Btn_New->click();
    // No prompt at all means the name was accepted without any message.
    QVERIFY(p.prompts.calls.isEmpty());
    QVERIFY(QFileInfo(p.path("PROJECTS/MyConf/bin")).isDir());
    QCOMPARE(p.shell.ProjectName, QStringLiteral("MyConf"));
    QCOMPARE(QFileInfo(p.shell.ParGenFile).absoluteFilePath(),
             QFileInfo(p.path("PROJECTS/MyConf/ParGen.xml")).absoluteFilePath());
    QCOMPARE(p.window->L_Name_Conf->text(),
             QStringLiteral("Opened Configuration of the Converter : "));
    QCOMPARE(p.window->L_Name_Conf_L2->text(), QStringLiteral("MyConf"));

    // The steps now go on without message 18.
    p.window->Btn_Prm_Gen->click();
    // Step 2 asks no prompt now that a configuration is open.
    QVERIFY(p.prompts.calls.isEmpty());

    // Closing writes the settings; the next start comes back with MyConf.
    p.window->close();
    // A second program folder gets the first one's PROJECTS and Brevant.xml, so its start reads
    // the saved name with the folder present.
    Program again;
    QVERIFY(QDir().rename(p.path("PROJECTS"), again.path("PROJECTS")));
    QVERIFY(QFile::copy(p.path("Brevant.xml"), again.path("Brevant.xml")));
    again.start();
    QCOMPARE(again.shell.ProjectName, QStringLiteral("MyConf"));
    QCOMPARE(again.window->L_Name_Conf_L2->text(), QStringLiteral("MyConf"));
}

void TestApp::newConfigurationNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("message");

    // Three different messages: one for an empty name, one for a name whose folder exists, and one
    // for any other refused name.
    const QString empty = QStringLiteral("Error! Name Project is not valid");
    const QString exists =
        QStringLiteral("Error! Name project is not valid because directory already exists");
    const QString invalid = QStringLiteral("Error! Name project is not valid");
    QTest::newRow("empty") << QString() << empty;
    // The folder created by the test is "myconf", so the "MYCONF" row expects names to clash
    // regardless of letter case.
    QTest::newRow("same name") << QStringLiteral("myconf") << exists;
    QTest::newRow("other case") << QStringLiteral("MYCONF") << exists;
    QTest::newRow("colon") << QStringLiteral("a:b") << invalid;
    QTest::newRow("dot") << QStringLiteral(".") << invalid;
    QTest::newRow("dot dot") << QStringLiteral("..") << invalid;
    QTest::newRow("parent path") << QStringLiteral("../escape") << invalid;
    QTest::newRow("slash") << QStringLiteral("a/b") << invalid;
    QTest::newRow("backslash") << QStringLiteral("a\\b") << invalid;
    QTest::newRow("question mark") << QStringLiteral("what?") << invalid;
    QTest::newRow("control char") << QStringLiteral("a\tb") << invalid;
    QTest::newRow("trailing dot") << QStringLiteral("conf.") << invalid;
    QTest::newRow("trailing blank") << QStringLiteral("conf ") << invalid;
    // Reserved device names are refused with or without an extension and in any case, while
    // "COM10" below is allowed.
    QTest::newRow("device name") << QStringLiteral("con") << invalid;
    QTest::newRow("device with ext") << QStringLiteral("LPT1.txt") << invalid;
    QTest::newRow("com9") << QStringLiteral("Com9") << invalid;
    // The test writes a plain file named notes.txt into PROJECTS, and its name is refused as
    // invalid rather than as existing.
    QTest::newRow("a file of that name") << QStringLiteral("notes.txt") << invalid;
    // A leading blank is kept in the name; a trailing blank, as in the row above, is refused.
    QTest::newRow("ok: leading blank kept") << QStringLiteral(" Plant A") << QString();
    QTest::newRow("ok: COM10 is not reserved") << QStringLiteral("COM10") << QString();
}

void TestApp::newConfigurationNames()
{
    QFETCH(QString, name);
    QFETCH(QString, message);
    Program p;
    p.start();
    QVERIFY(QDir(p.shell.ProjectsRoot).mkdir(QStringLiteral("myconf")));
    writeFileBytes(p.shell.ProjectsRoot + "/notes.txt", "x");
    // These listings are taken before the click so that a refusal can be shown to have created
    // nothing in either folder.
    const QStringList before = QDir(p.dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    const QStringList beforeProjects = QDir(p.shell.ProjectsRoot).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);

    p.newProject->show();
    p.newProject->E_New_Proj->setText(name);
    p.newProject->Btn_OK->click();

    if (message.isEmpty()) {
        QVERIFY(p.prompts.calls.isEmpty());
        // On success the dialog is accepted and the new name becomes the active configuration.
        QCOMPARE(p.newProject->result(), int(QDialog::Accepted));
        QVERIFY(QFileInfo(p.shell.ProjectsRoot + '/' + name + "/bin").isDir());
        QCOMPARE(p.shell.ProjectName, name);
        return;
    }
    QCOMPARE(p.prompts.log(), QStringList{"error: " + message});
    // On a refusal the dialog stays open with the name as typed, so the user can correct it.
    QVERIFY(p.newProject->isVisible());
    QCOMPARE(p.newProject->E_New_Proj->text(), name);
    QVERIFY(p.shell.ProjectDir.isEmpty());
    // Nothing was created, neither in PROJECTS nor beside it.
    QCOMPARE(QDir(p.dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), before);
    QCOMPARE(QDir(p.shell.ProjectsRoot).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
             beforeProjects);
}

void TestApp::openDialogSelection()
{
    Program p;
    p.start();
    for (const char *n : {"Alpha", "Beta", "Gamma"})
        QVERIFY(QDir(p.shell.ProjectsRoot).mkdir(QLatin1String(n)));

    // Opening Beta through the dialog makes it active.
    whenModal([](QWidget *w) {
        auto *dlg = qobject_cast<TFOpenConf *>(w);
        QVERIFY(dlg);
        QCOMPARE(dlg->ListBox1->count(), 3);
        const auto items = dlg->ListBox1->findItems(QStringLiteral("Beta"), Qt::MatchExactly);
        QCOMPARE(items.size(), 1);
        const QRect r = dlg->ListBox1->visualItemRect(items.first());
        // A click at the centre of the item selects it, and Name_Conf must follow the selection.
        QTest::mouseClick(dlg->ListBox1->viewport(), Qt::LeftButton, {}, r.center());
        QCOMPARE(dlg->Name_Conf, QStringLiteral("Beta"));
        dlg->Btn_OK->click();
    });
    p.window->Btn_Open->click();
    QCOMPARE(p.shell.ProjectName, QStringLiteral("Beta"));
    QCOMPARE(p.window->L_Name_Conf_L2->text(), QStringLiteral("Beta"));
    QVERIFY(p.shell.S7ProtocolFile.endsWith(QLatin1String("PROJECTS/Beta/S7_Protocol.xml")));

    // The next showing selects the active configuration.
    p.openConf->FormShow();
    QCOMPARE(p.openConf->ListBox1->currentItem()->text(), QStringLiteral("Beta"));
    QCOMPARE(p.openConf->Name_Conf, QStringLiteral("Beta"));

    // An active name no longer on disk: the first listed entry is chosen.
    QVERIFY(QDir(p.shell.ProjectDir).removeRecursively());
    p.openConf->FormShow();
    QCOMPARE(p.openConf->ListBox1->count(), 2);
    QCOMPARE(p.openConf->ListBox1->currentRow(), 0);
    QCOMPARE(p.openConf->Name_Conf, p.openConf->ListBox1->item(0)->text());

    // Cancel changes nothing.
    whenModal([](QWidget *w) { qobject_cast<TFOpenConf *>(w)->Btn_Cancel->click(); });
    // The Cancel click was queued by whenModal above; the active configuration must stay Beta.
    p.window->Btn_Open->click();
    QCOMPARE(p.shell.ProjectName, QStringLiteral("Beta"));
}

void TestApp::openEmptyListLeavesNoConfiguration()
{
    Program p;
    p.start();
    // PROJECTS is empty here, so OK has nothing to choose and no configuration is opened.
    whenModal([](QWidget *w) { qobject_cast<TFOpenConf *>(w)->Btn_OK->click(); });
    p.window->Btn_Open->click();
    QVERIFY(p.shell.ProjectDir.isEmpty());
    QCOMPARE(p.window->L_Name_Conf->text(), QStringLiteral("None Configuration Opened "));

    // With an earlier choice, an empty list keeps it.
    QVERIFY(QDir(p.shell.ProjectsRoot).mkdir(QStringLiteral("Only")));
    whenModal([](QWidget *w) { qobject_cast<TFOpenConf *>(w)->Btn_OK->click(); });
    p.window->Btn_Open->click();
    QCOMPARE(p.shell.ProjectName, QStringLiteral("Only"));
    // After Only's folder is removed the list is empty again, and OK must keep the earlier choice
    // instead of clearing it.
    QVERIFY(QDir(p.shell.ProjectsRoot + "/Only").removeRecursively());
    whenModal([](QWidget *w) { qobject_cast<TFOpenConf *>(w)->Btn_OK->click(); });
    p.window->Btn_Open->click();
    QCOMPARE(p.shell.ProjectName, QStringLiteral("Only"));
}

void TestApp::settingsReading_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("ip");
    QTest::addColumn<QString>("language");
    // Four digits, one per flag in the order given, each 0 or 1.
    QTest::addColumn<QString>("flags"); // internet, update, jump, autosize as 0/1

    const QByteArray all = "<lastinternet><enable_internet>1</enable_internet>"
                           "<enable_update>1</enable_update>"
                           "<enable_jump_field_tables>1</enable_jump_field_tables>"
                           "<Double_Click_Auto_Size>1</Double_Click_Auto_Size></lastinternet>";
    // With no file every field takes its default, including the flag and the address that the test
    // sets beforehand.
    QTest::newRow("no file") << QByteArray() << "192.168.2.205" << "English" << "0000";
    QTest::newRow("all on") << settingsXml("", all) << "10.0.0.7" << "English" << "1111";
    // Only the exact text "1" turns a flag on: "true" and " 1" both read as off.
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
    // The same content preceded by an XML declaration gives all the defaults, as if there were no
    // file.
    QTest::newRow("declaration first gives defaults")
        << QByteArray("<?xml version=\"1.0\"?>" + settingsXml("", all)) << "192.168.2.205"
        << "English" << "0000";
    // A file that is not well formed counts as missing, even though its address text is present.
    QTest::newRow("malformed is missing")
        << QByteArray("<Conf_Settings><lastipadd><ipaddress>10.1.1.1</ipaddress>")
        << "192.168.2.205" << "English" << "0000";
    // The root element may have any name, and texts are taken as written, trailing blank included.
    QTest::newRow("any root name, texts untrimmed")
        << QByteArray("<Other><lastipadd><ipaddress>1.2.3.4 </ipaddress></lastipadd>"
                      "<lastlang><language>Deutsch</language></lastlang></Other>")
        << "1.2.3.4 " << "Deutsch" << "0000";
    QTest::newRow("leaf missing takes default")
        << QByteArray("<Conf_Settings><lastipadd/><lastlang><language>Italiano</language>"
                      "</lastlang></Conf_Settings>")
        << "192.168.2.205" << "Italiano" << "0000";
    // A wrongly cased element name is not found, so its value keeps the default.
    QTest::newRow("names are case-sensitive")
        << QByteArray("<Conf_Settings><LastIpAdd><ipaddress>9.9.9.9</ipaddress></LastIpAdd>"
                      "</Conf_Settings>")
        << "192.168.2.205" << "English" << "0000";
}

void TestApp::settingsReading()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, ip);
    QFETCH(QString, language);
    QFETCH(QString, flags);
    QTemporaryDir dir;
    Shell shell;
    shell.ExeDir = dir.path();
    // Set before reading so that each row proves read() overwrites the address and the flags, even
    // when there is no file.
    shell.LastIpAddress = QStringLiteral("stale");
    shell.EnableUpdate = true;
    if (!file.isEmpty())
        writeFileBytes(dir.filePath("Brevant.xml"), file);
    Settings::read(shell);
    QCOMPARE(shell.LastIpAddress, ip);
    QCOMPARE(shell.LanguageName, language);
    // Each bool becomes "0" or "1", giving a string such as "1010" to compare with the row's
    // flags.
    const QString got = QString::number(shell.EnableInternet) + QString::number(shell.EnableUpdate)
        + QString::number(shell.EnableJumpFieldTables) + QString::number(shell.DoubleClickAutoSize);
    QCOMPARE(got, flags);
}

void TestApp::settingsWrittenAtClose()
{
    Program p;
    p.start();
    p.shell.LastIpAddress = QStringLiteral("10.1.2.3");
    p.shell.EnableJumpFieldTables = true;
    p.window->close();

    const QByteArray bytes = readFileBytes(p.path("Brevant.xml"));
    // The file is written without an XML declaration, and the empty project name is written as an
    // empty element.
    QVERIFY(!bytes.startsWith("<?xml"));
    QCOMPARE(bytes,
             QByteArray("<Conf_Settings><lastproj><projectname/></lastproj>"
                        "<lastipadd><ipaddress>10.1.2.3</ipaddress></lastipadd>"
                        "<lastlang><language>English</language></lastlang>"
                        "<lastinternet><enable_internet>0</enable_internet>"
                        "<enable_update>0</enable_update>"
                        "<enable_jump_field_tables>1</enable_jump_field_tables>"
                        "<Double_Click_Auto_Size>0</Double_Click_Auto_Size></lastinternet>"
                        "</Conf_Settings>"));
}

void TestApp::settingsWriteFailureStillCloses()
{
    Program p;
    p.start();
    // A folder where the file should be: the file cannot be written.
    QVERIFY(QDir(p.dir.path()).mkdir(QStringLiteral("Brevant.xml")));
    p.window->show();
    // A failed write still lets the window close; the user is told once, with an error that names
    // the file.
    QVERIFY(p.window->close());
    QVERIFY(!p.window->isVisible());
    QCOMPARE(p.prompts.calls.size(), 1);
    QCOMPARE(p.prompts.calls.first().kind, ScriptedPrompts::Kind::Error);
    QVERIFY2(p.prompts.calls.first().text.contains(QLatin1String("Brevant.xml")),
             qPrintable(p.prompts.calls.first().text));
}

void TestApp::languageFiles()
{
    {
        // The chosen language overrides the English defaults entry by entry.
        Program p;
        QVERIFY(QDir(p.dir.path()).mkdir(QStringLiteral("LANGUAGE")));
        // The file begins with a UTF-8 byte order mark, and each text is enclosed by marker bytes
        // that the expected labels show are stripped, while the blank at the end of entry 9 is
        // kept. Entry 16 is absent, so Btn_Open keeps its English text.
        writeFileBytes(p.path("LANGUAGE/Deutsch.lng"),
                       "\xEF\xBB\xBFSTR 15 = \xC2\xB6Neue Konfiguration\xC2\xB6\r\n"
                       "STR 9 = \xC2\xB6Keine Konfiguration \xC2\xB6\r\n");
        writeFileBytes(p.path("Brevant.xml"),
                       "<Conf_Settings><lastlang><language>Deutsch</language></lastlang>"
                       "</Conf_Settings>");
        p.start();
        QCOMPARE(p.shell.LanguageName, QStringLiteral("Deutsch"));
        QCOMPARE(p.window->Btn_New->text(), QStringLiteral("Neue Konfiguration"));
        QCOMPARE(p.window->L_Name_Conf->text(), QStringLiteral("Keine Konfiguration "));
        QCOMPARE(p.window->Btn_Open->text(), QStringLiteral("Open Configuration"));
    }
    {
        // A missing language falls back to English.lng.
        Program p;
        QVERIFY(QDir(p.dir.path()).mkdir(QStringLiteral("LANGUAGE")));
        // Entry 16 is written without the enclosing bytes and is still read.
        writeFileBytes(p.path("LANGUAGE/English.lng"), "STR 16 = Open it\r\n");
        writeFileBytes(p.path("Brevant.xml"),
                       "<Conf_Settings><lastlang><language>Klingon</language></lastlang>"
                       "</Conf_Settings>");
        p.start();
        // The unknown language is replaced by English, and its file supplies the texts.
        QCOMPARE(p.shell.LanguageName, QStringLiteral("English"));
        QCOMPARE(p.window->Btn_Open->text(), QStringLiteral("Open it"));

        // A language change re-applies the texts in every dialog.
        p.shell.TextTable.set(100, QStringLiteral("Neu"));
        // The table is changed directly; Change_Language on the main window must carry entries 100
        // and 203 into the other two dialogs, as the expectations below show.
        p.shell.TextTable.set(203, QStringLiteral("Los"));
        p.window->Change_Language();
        QCOMPARE(p.newProject->windowTitle(), QStringLiteral("Neu"));
        QCOMPARE(p.openConf->Btn_OK->text(), QStringLiteral("Los"));
    }
}

void TestApp::convVersion_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("value");
    // As these rows expect, the text must be one digit, a point and three digits, optionally after
    // "VER." and blanks and before trailing blanks; the digits are read without the point, so
    // 1.002 gives 1002. Anything else gives -1.
    QTest::newRow("prefixed") << "VER. 1.002" << 1002;
    QTest::newRow("bare") << "1.000" << 1000;
    QTest::newRow("point in place of digit") << "VER. 12.34" << -1;
    QTest::newRow("too short") << "VER. 1.0" << -1;
    QTest::newRow("blanks around") << "VER.   2.345  " << 2345;
    QTest::newRow("letters") << "VER. a.bcd" << -1;
    QTest::newRow("empty") << "" << -1;
}

void TestApp::convVersion()
{
    QFETCH(QString, text);
    QFETCH(int, value);
    QCOMPARE(VersionCheck::Conv_Version(text), value);
}

void TestApp::checkVersion_data()
{
    QTest::addColumn<QByteArray>("status");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<bool>("newer");
    // As these rows expect, only a 200 answer holding a version above 1.000 counts as newer. The
    // prefix may be in lower case, or missing, and blanks and a line end around it are allowed.
    QTest::newRow("newer") << QByteArray("200 OK") << QByteArray("VER. 1.001") << true;
    QTest::newRow("lower case") << QByteArray("200 OK") << QByteArray("ver. 1.001") << true;
    QTest::newRow("blanks and line end") << QByteArray("200 OK") << QByteArray("  VER. 2.000\r\n") << true;
    QTest::newRow("no prefix") << QByteArray("200 OK") << QByteArray("1.001") << true;
    QTest::newRow("equal") << QByteArray("200 OK") << QByteArray("VER. 1.000") << false;
    QTest::newRow("older") << QByteArray("200 OK") << QByteArray("VER. 0.900") << false;
    QTest::newRow("no information") << QByteArray("200 OK") << QByteArray("VER. 0.000") << false;
    QTest::newRow("empty") << QByteArray("200 OK") << QByteArray() << false;
    QTest::newRow("error status") << QByteArray("404 Not Found") << QByteArray("VER. 9.999") << false;
    // The same version padded with 70000 blanks counts as no newer version.
    QTest::newRow("too long") << QByteArray("200 OK")
                              << QByteArray("VER. 9.999") + QByteArray(70000, ' ') << false;
}

void TestApp::checkVersion()
{
    QFETCH(QByteArray, status);
    QFETCH(QByteArray, body);
    QFETCH(bool, newer);
    LocalHttpServer server;
    QVERIFY(server.start());
    server.status = status;
    server.body = body;
    QCOMPARE(VersionCheck::Check_Version(server.url()), newer);
    // Each check must send exactly one request, with the program's code in the query and HTTP/1.1
    // in the request line.
    QCOMPARE(server.requests.size(), 1);
    QCOMPARE(server.requests.first(),
             QByteArray("GET /home/download/GetversionSW.asp?nomesw=RI40913 HTTP/1.1"));
}

void TestApp::checkVersionServerDown()
{
    LocalHttpServer server;
    QVERIFY(server.start());
    const QString url = server.url();
    // The server stops before the check, so nothing answers; the check must return false rather
    // than fail the test.
    server.stop();
    QVERIFY(!VersionCheck::Check_Version(url));
}

void TestApp::updateTimer()
{
    Program p;
    // With internet and update both on, the start must arm the timer with a 60000 interval.
    writeFileBytes(p.path("Brevant.xml"),
                   settingsXml("", "<lastinternet><enable_internet>1</enable_internet>"
                                   "<enable_update>1</enable_update></lastinternet>"));
    p.start();
    QVERIFY(p.window->Timer_Update.isActive());
    QCOMPARE(p.window->Timer_Update.interval(), 60000);

    LocalHttpServer server;
    QVERIFY(server.start());
    server.body = "VER. 1.001";
    // The check then asks the local server, and the expected link is built from the same base URL.
    p.window->setSiteUrl(server.url());
    p.window->Timer_UpdateTimer();
    QCOMPARE(server.requests.size(), 1);
    QVERIFY(!p.window->LL_Update->isHidden());
    QCOMPARE(p.window->LL_Update->text(),
             QString("<a href=\"" + server.url()
                     + "/Home/download/download.asp#DI40913\">New Version Available. "
                       "Click Here for more Details</a>"));
    QVERIFY(p.window->Timer_Update.isActive());
    // After a newer version has been found the timer keeps running, now with a 7200000 interval.
    QCOMPARE(p.window->Timer_Update.interval(), 7200000);

    // An equal version hides the link again.
    server.body = "VER. 1.000";
    p.window->Timer_UpdateTimer();
    QVERIFY(p.window->LL_Update->isHidden());

    // Turning the update option off stops the timer; the check never runs.
    p.shell.EnableUpdate = false;
    // applyTimerOptions applies the changed option, so the timer stops and no further check runs.
    p.window->applyTimerOptions();
    QVERIFY(!p.window->Timer_Update.isActive());
}

void TestApp::startProgram()
{
    // A quick program: the wait ends when it ends.
    QVERIFY(Start_Program(QStringLiteral("/bin/sh"), QStringLiteral("-c true"), 1));

    // The arguments reach the program.
    QTemporaryDir dir;
    const QString marker = dir.filePath("marker");
    // The quoted part must reach the shell as one argument, so the arguments are split with double
    // quotes respected; the marker file proves the command ran.
    QVERIFY(Start_Program(QStringLiteral("/bin/sh"),
                          QStringLiteral("-c \"echo started > '%1'\"").arg(marker), 0));
    QVERIFY(QFile::exists(marker));

    // A program that runs past the limit is left running.
    const QString pidFile = dir.filePath("pid");
    // Given a fourth argument, the wait ends before the 30 s sleep does and the call returns
    // false; exec keeps the shell's process id for sleep.
    QVERIFY(!Start_Program(QStringLiteral("/bin/sh"),
                           QStringLiteral("-c \"echo $$ > '%1'; exec sleep 30\"").arg(pidFile), 1,
                           300));
    const pid_t pid = readFileBytes(pidFile).trimmed().toInt();
    QVERIFY(pid > 0);
    // Signal 0 only checks that the process exists, proving it was left running. It is then killed
    // and reaped so the test leaves no process behind.
    QCOMPARE(::kill(pid, 0), 0);
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);

    // A program that does not exist is not started.
    QVERIFY(!Start_Program(dir.filePath("missing-program"), QString(), 0));
}

void TestApp::charactersXmlCannotHold_data()
{
    QTest::addColumn<QString>("text");
    // The expected index is the UTF-16 position of the first refused character.
    QTest::addColumn<int>("position"); // -1: XML holds every character

    // Tab, line feed and carriage return are accepted, and so are the markup characters < & >.
    QTest::newRow("plain, tab, line feed, carriage return")
        << QStringLiteral("a\tb\nc\rd <&>") << -1;
    QTest::newRow("empty") << QString() << -1;
    // U+FFFD and a character beyond U+FFFF, written as a surrogate pair, are both accepted.
    QTest::newRow("U+FFFD and a character beyond U+FFFF")
        << (QString(QChar(0xFFFD)) + QString::fromUtf8("\xF0\x9F\x98\x80")) << -1;
    QTest::newRow("NUL") << QString(QChar(0)) << 0;
    QTest::newRow("U+001F after text") << (QStringLiteral("ab") + QChar(0x1F)) << 2;
    QTest::newRow("U+FFFE") << (QStringLiteral("a") + QChar(0xFFFE)) << 1;
    QTest::newRow("U+FFFF") << QString(QChar(0xFFFF)) << 0;
    // A surrogate without its partner is refused at its own position, whether it stands at the end
    // or before an ordinary letter.
    QTest::newRow("high surrogate at the end") << (QStringLiteral("ab") + QChar(0xD83D)) << 2;
    QTest::newRow("high surrogate before a letter")
        << (QString(QChar(0xD83D)) + QStringLiteral("x")) << 0;
    QTest::newRow("low surrogate alone") << (QStringLiteral("a") + QChar(0xDE00)) << 1;
    // The pair fills positions 0 and 1, so the control character after it is reported at 2.
    QTest::newRow("pair, then a control character")
        << (QString::fromUtf8("\xF0\x9F\x98\x80") + QChar(0x08)) << 2;
}

// The rule all document writers refuse a value by: a character outside it
// gives a file no reader accepts, a character inside it must never be refused.
void TestApp::charactersXmlCannotHold()
{
    QFETCH(QString, text);
    QFETCH(int, position);
    // The cast matches the function's return type, which QCOMPARE requires.
    QCOMPARE(firstCharXmlCannotHold(text), qsizetype(position));
    if (position < 0) {
        // Accepted text must pass requireXmlText without throwing; refused text must make it throw
        // BrevantError.
        requireXmlText(QStringLiteral("doc.xml"), QStringLiteral("here"), text);
    } else {
        QVERIFY_THROWS_EXCEPTION(BrevantError, requireXmlText(QStringLiteral("doc.xml"),
                                                              QStringLiteral("here"), text));
    }
}

// QTEST_MAIN supplies main() and the application object, and the moc include is needed because
// TestApp is declared in this .cpp file.
QTEST_MAIN(TestApp)
#include "tst_app.moc"
