// The main window: start-up, the workflow steps, creating and opening a
// configuration through its two dialogs, the settings kept at close, the
// update timer, language changes reaching every dialog, and what a user and a
// screen reader meet (texts that fit, centring, names of icon buttons).

#include "DialogChecks.h"
#include "LocalHttpServer.h"
#include "ProgramFolder.h"
#include "ScriptedPrompts.h"
#include "SettingsXml.h"
#include "TestFiles.h"

#include "app/Dialogs.h"
#include "app/UBrevanteFirmWare.h"
#include "project/UNew_Project.h"
#include "project/UOpenConf.h"
#include "shell/Shell.h"

#include <QAccessible>
#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QUrl>

#include <functional>
#include <memory>

// Receives the addresses the program asks the desktop to open, so a test
// starts no browser.
class UrlCatcher : public QObject
{
    Q_OBJECT

public:
    QList<QUrl> urls;

public slots:
    void open(const QUrl &url) { urls.append(url); }
};

class TestMainWindow : public QObject
{
    Q_OBJECT

private:
    // A fresh executable folder with a main window and its two dialogs.
    struct Program : ProgramFolder
    {
        std::unique_ptr<Dialogs> dialogs;
        TFBrevanteFirmWare *window = nullptr;
        TFNew_Project *newProject = nullptr;
        TFOpenConf *openConf = nullptr;

        void start()
        {
            shell.prompts = &prompts;
            dialogs.reset();
            dialogs = std::make_unique<Dialogs>(shell, dir.path());
            window = &dialogs->FBrevanteFirmWare;
            newProject = &dialogs->FNew_Project;
            openConf = &dialogs->FOpenConf;
        }
    };

    // Runs action once the next modal dialog is open.
    static void whenModal(std::function<void(QWidget *)> action)
    {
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
    void openDialogSelection();
    void openEmptyListLeavesNoConfiguration();
    void settingsWrittenAtClose();
    void settingsWriteFailureStillCloses();
    void languageFiles();
    void updateTimer();
    void languageChangeRetextsEveryDialog();
    void dialogsBuiltOnFirstUse();
    void iconButtonsNamedForScreenReaders_data();
    void iconButtonsNamedForScreenReaders();
    void linksReachableByKeyboard_data();
    void linksReachableByKeyboard();
    void textsFitAndWindowCentred_data();
    void textsFitAndWindowCentred();
    void longConfigurationNameElided();
};

void TestMainWindow::startupInEmptyFolder()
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

    if (qEnvironmentVariableIsSet("BREVANT_SHOT_DIR")) {
        p.window->show();
        p.window->grab().save(qEnvironmentVariable("BREVANT_SHOT_DIR") + "/main.png");
        p.newProject->grab().save(qEnvironmentVariable("BREVANT_SHOT_DIR") + "/new.png");
        p.openConf->grab().save(qEnvironmentVariable("BREVANT_SHOT_DIR") + "/open.png");
    }
}

void TestMainWindow::stepsRefuseWithoutConfiguration_data()
{
    QTest::addColumn<QString>("button");
    for (const char *b : {"Btn_Prm_Gen", "Btn_S7_Protocol_Access", "Btn_SNMP_Trap",
                          "Btn_SNMP_MIB", "Btn_CreateBin"})
        QTest::newRow(b) << QString::fromLatin1(b);
}

void TestMainWindow::stepsRefuseWithoutConfiguration()
{
    QFETCH(QString, button);
    Program p;
    p.start();
    auto *b = p.window->findChild<QPushButton *>(button);
    QVERIFY(b);
    b->click();
    QCOMPARE(p.prompts.log(), QStringList{QStringLiteral("error: Error! Project not Valid")});
}

void TestMainWindow::savedConfigurationMissingOnDisk()
{
    Program p;
    writeFileBytes(p.path("Brevant.xml"), settingsXml("Gone"));
    p.start();
    QVERIFY(p.shell.ProjectName.isEmpty());
    QVERIFY(p.shell.ProjectDir.isEmpty());
    QCOMPARE(p.window->L_Name_Conf->text(), QStringLiteral("None Configuration Opened "));
    p.window->Btn_SNMP_Trap->click();
    QCOMPARE(p.prompts.texts(ScriptedPrompts::Kind::Error),
             QStringList{QStringLiteral("Error! Project not Valid")});
}

void TestMainWindow::createConfiguration()
{
    Program p;
    p.start();
    whenModal([](QWidget *w) {
        auto *dlg = qobject_cast<TFNew_Project *>(w);
        QVERIFY(dlg);
        QVERIFY(dlg->E_New_Proj->text().isEmpty());
        QTest::keyClicks(dlg->E_New_Proj, QStringLiteral("MyConf"));
        QTest::keyClick(dlg->E_New_Proj, Qt::Key_Return);
    });
    p.window->Btn_New->click();
    QVERIFY(p.prompts.calls.isEmpty());
    QVERIFY(QFileInfo(p.path("PROJECTS/MyConf/bin")).isDir());
    QCOMPARE(p.shell.ProjectName, QStringLiteral("MyConf"));
    QCOMPARE(QFileInfo(p.shell.ParGenFile).absoluteFilePath(),
             QFileInfo(p.path("PROJECTS/MyConf/ParGen.xml")).absoluteFilePath());
    QCOMPARE(p.window->L_Name_Conf->text(),
             QStringLiteral("Opened Configuration of the Converter : "));
    QCOMPARE(p.window->L_Name_Conf_L2->text(), QStringLiteral("MyConf"));

    // The steps now go on without message 18: Set Communication opens its
    // dialog.
    whenModal([](QWidget *w) {
        QCOMPARE(w->objectName(), QStringLiteral("FParGen"));
        w->close();
    });
    p.window->Btn_Prm_Gen->click();
    QVERIFY(p.prompts.calls.isEmpty());

    // Closing writes the settings; the next start comes back with MyConf.
    p.window->close();
    Program again;
    QVERIFY(QDir().rename(p.path("PROJECTS"), again.path("PROJECTS")));
    QVERIFY(QFile::copy(p.path("Brevant.xml"), again.path("Brevant.xml")));
    again.start();
    QCOMPARE(again.shell.ProjectName, QStringLiteral("MyConf"));
    QCOMPARE(again.window->L_Name_Conf_L2->text(), QStringLiteral("MyConf"));
}

void TestMainWindow::openDialogSelection()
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
    p.window->Btn_Open->click();
    QCOMPARE(p.shell.ProjectName, QStringLiteral("Beta"));
}

void TestMainWindow::openEmptyListLeavesNoConfiguration()
{
    Program p;
    p.start();
    whenModal([](QWidget *w) { qobject_cast<TFOpenConf *>(w)->Btn_OK->click(); });
    p.window->Btn_Open->click();
    QVERIFY(p.shell.ProjectDir.isEmpty());
    QCOMPARE(p.window->L_Name_Conf->text(), QStringLiteral("None Configuration Opened "));

    // With an earlier choice, an empty list keeps it.
    QVERIFY(QDir(p.shell.ProjectsRoot).mkdir(QStringLiteral("Only")));
    whenModal([](QWidget *w) { qobject_cast<TFOpenConf *>(w)->Btn_OK->click(); });
    p.window->Btn_Open->click();
    QCOMPARE(p.shell.ProjectName, QStringLiteral("Only"));
    QVERIFY(QDir(p.shell.ProjectsRoot + "/Only").removeRecursively());
    whenModal([](QWidget *w) { qobject_cast<TFOpenConf *>(w)->Btn_OK->click(); });
    p.window->Btn_Open->click();
    QCOMPARE(p.shell.ProjectName, QStringLiteral("Only"));
}

void TestMainWindow::settingsWrittenAtClose()
{
    Program p;
    p.start();
    p.shell.LastIpAddress = QStringLiteral("10.1.2.3");
    p.shell.EnableJumpFieldTables = true;
    p.window->close();

    const QByteArray bytes = readFileBytes(p.path("Brevant.xml"));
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

void TestMainWindow::settingsWriteFailureStillCloses()
{
    Program p;
    p.start();
    // A folder where the file should be: the file cannot be written.
    QVERIFY(QDir(p.dir.path()).mkdir(QStringLiteral("Brevant.xml")));
    p.window->show();
    QVERIFY(p.window->close());
    QVERIFY(!p.window->isVisible());
    QCOMPARE(p.prompts.calls.size(), 1);
    QCOMPARE(p.prompts.calls.first().kind, ScriptedPrompts::Kind::Error);
    QVERIFY2(p.prompts.calls.first().text.contains(QLatin1String("Brevant.xml")),
             qPrintable(p.prompts.calls.first().text));
}

void TestMainWindow::languageFiles()
{
    {
        // The chosen language overrides the English defaults entry by entry.
        Program p;
        QVERIFY(QDir(p.dir.path()).mkdir(QStringLiteral("LANGUAGE")));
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
        writeFileBytes(p.path("LANGUAGE/English.lng"), "STR 16 = Open it\r\n");
        writeFileBytes(p.path("Brevant.xml"),
                       "<Conf_Settings><lastlang><language>Klingon</language></lastlang>"
                       "</Conf_Settings>");
        p.start();
        QCOMPARE(p.shell.LanguageName, QStringLiteral("English"));
        QCOMPARE(p.window->Btn_Open->text(), QStringLiteral("Open it"));

        // A language change re-applies the texts in every dialog.
        p.shell.TextTable.set(100, QStringLiteral("Neu"));
        p.shell.TextTable.set(203, QStringLiteral("Los"));
        p.window->Change_Language();
        QCOMPARE(p.newProject->windowTitle(), QStringLiteral("Neu"));
        QCOMPARE(p.openConf->Btn_OK->text(), QStringLiteral("Los"));
    }
}

void TestMainWindow::updateTimer()
{
    Program p;
    writeFileBytes(p.path("Brevant.xml"),
                   settingsXml("", "<lastinternet><enable_internet>1</enable_internet>"
                                   "<enable_update>1</enable_update></lastinternet>"));
    p.start();
    QVERIFY(p.window->Timer_Update.isActive());
    QCOMPARE(p.window->Timer_Update.interval(), 60000);

    LocalHttpServer server;
    QVERIFY(server.start());
    server.body = "VER. 1.001";
    p.window->setSiteUrl(server.url());
    p.window->Timer_UpdateTimer();
    QCOMPARE(server.requests.size(), 1);
    QVERIFY(!p.window->LL_Update->isHidden());
    QCOMPARE(p.window->LL_Update->text(),
             QString("<a href=\"" + server.url()
                     + "/Home/download/download.asp#DI40913\">New Version Available. "
                       "Click Here for more Details</a>"));
    QVERIFY(p.window->Timer_Update.isActive());
    QCOMPARE(p.window->Timer_Update.interval(), 7200000);

    server.body = "VER. 1.000";
    p.window->Timer_UpdateTimer();
    QVERIFY(p.window->LL_Update->isHidden());

    // Turning the update option off stops the timer; the check never runs.
    p.shell.EnableUpdate = false;
    p.window->applyTimerOptions();
    QVERIFY(!p.window->Timer_Update.isActive());
}

// The start builds the main window only: every dialog exists, in the
// registry's order, but builds its controls when it is first shown or when
// code reads one of them, with the texts of the language then current. A
// dialog that built its controls when created again would make every start
// pay for all nine windows; one that missed a language change before its
// first opening would show the old language.
void TestMainWindow::dialogsBuiltOnFirstUse()
{
    Program p;
    p.start();
    Dialogs &d = *p.dialogs;
    const std::initializer_list<LazyDialog *> dialogs = {
        &d.FAbout, &d.FNew_Project, &d.FOpenConf, &d.FSoftOptions,
        &d.FParGen, &d.FBoot, &d.FS7_Protocol_Set_Access, &d.FSNMP_Trap_Access};
    for (LazyDialog *dialog : dialogs) {
        QVERIFY2(!dialog->isBuilt(), qPrintable(dialog->objectName()));
        QVERIFY2(dialog->findChildren<QWidget *>().isEmpty(), qPrintable(dialog->objectName()));
    }

    // A language change before the first opening: the title follows at
    // once, the controls take the new texts when the dialog is shown.
    p.shell.TextTable.set(100, QStringLiteral("Neu"));
    p.shell.TextTable.set(103, QStringLiteral("Los"));
    p.window->Change_Language();
    QVERIFY(!p.newProject->isBuilt());
    QCOMPARE(p.newProject->windowTitle(), QStringLiteral("Neu"));
    p.newProject->show();
    QVERIFY(p.newProject->isBuilt());
    QCOMPARE(p.newProject->Btn_OK->text(), QStringLiteral("Los"));
    p.newProject->hide();

    // Reading a control builds its dialog, with the pages the registry adds
    // (read list, write list, data map; the S7comm editor also PLC check).
    QVERIFY(!d.FS7_Protocol_Set_Access.isBuilt());
    QCOMPARE(d.FS7_Protocol_Set_Access.PageControl1->count(), 4);
    QVERIFY(d.FS7_Protocol_Set_Access.isBuilt());
    QVERIFY(!d.FSNMP_Trap_Access.isBuilt());
    QCOMPARE(d.FSNMP_Trap_Access.PageControl1->count(), 3);
}

// The registry's language change must reach the main window and both
// configuration dialogs: a window missing it keeps showing the old language.
void TestMainWindow::languageChangeRetextsEveryDialog()
{
    Program p;
    p.start();
    useLanguageFixture(p.shell, QStringLiteral("LongTexts.lng"));
    p.window->Change_Language();
    QCOMPARE(p.window->Btn_New->text(), QStringLiteral("Neue Konfiguration anlegen"));
    QCOMPARE(p.window->L_Name_Conf->text(), QStringLiteral("Keine Konfiguration geöffnet "));
    QCOMPARE(p.newProject->windowTitle(), QStringLiteral("Neue Konfiguration anlegen"));
    QCOMPARE(p.newProject->Btn_OK->text(), QStringLiteral("Bestätigen"));
    QCOMPARE(p.openConf->windowTitle(), QStringLiteral("Konfiguration öffnen"));
    QCOMPARE(p.openConf->Label1->text(),
             QStringLiteral("Liste der verfügbaren Konfigurationen im Ordner PROJECTS"));
}

void TestMainWindow::iconButtonsNamedForScreenReaders_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("english");
    QTest::newRow("Btn_Info") << "Btn_Info" << 12 << "Information";
    QTest::newRow("Btn_Opz") << "Btn_Opz" << 13 << "Options";
    QTest::newRow("Btn_Close") << "Btn_Close" << 14 << "Close Configurator";
}

// The header buttons show only an icon: without an accessible name a screen
// reader announces a nameless button. The name follows the language.
void TestMainWindow::iconButtonsNamedForScreenReaders()
{
    QFETCH(QString, button);
    QFETCH(int, index);
    QFETCH(QString, english);
    Program p;
    p.start();
    auto *b = p.window->findChild<QToolButton *>(button);
    QVERIFY(b);
    QVERIFY(b->text().isEmpty());
    const auto spoken = [b] {
        return QAccessible::queryAccessibleInterface(b)->text(QAccessible::Name);
    };
    QCOMPARE(spoken(), english);

    p.shell.TextTable.set(index, QStringLiteral("Übersetzt"));
    p.window->Change_Language();
    QCOMPARE(spoken(), QStringLiteral("Übersetzt"));
    QCOMPARE(b->toolTip(), QStringLiteral("Übersetzt"));
}

void TestMainWindow::linksReachableByKeyboard_data()
{
    QTest::addColumn<QString>("link");
    QTest::newRow("maker's site") << "L_Vantrel";
    QTest::newRow("new version") << "LL_Update";
}

// A link in a label answers only the mouse unless told otherwise: a keyboard
// user could neither reach the maker's site nor the new-version notice. Tab
// must reach each label, a further Tab its link, and Enter open it.
void TestMainWindow::linksReachableByKeyboard()
{
    QFETCH(QString, link);
    Program p;
    p.start();
    LocalHttpServer server;
    QVERIFY(server.start());
    server.body = "VER. 1.001";
    p.window->setSiteUrl(server.url());
    p.window->Timer_UpdateTimer();
    auto *label = p.window->findChild<QLabel *>(link);
    QVERIFY(label);
    p.window->show();
    QVERIFY(QTest::qWaitForWindowActive(p.window));
    QVERIFY(label->isVisible());

    p.window->Btn_Info->setFocus(Qt::TabFocusReason);
    for (int i = 0; i < 20 && QApplication::focusWidget() != label; ++i)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), label);
    // The next Tab stays in the label and selects its link.
    QTest::keyClick(label, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), label);

    UrlCatcher catcher;
    QDesktopServices::setUrlHandler(QStringLiteral("http"), &catcher, "open");
    QTest::keyClick(label, Qt::Key_Return);
    QDesktopServices::unsetUrlHandler(QStringLiteral("http"));
    QCOMPARE(catcher.urls.size(), 1);
    QVERIFY2(catcher.urls.first().toString().startsWith(server.url()),
             qPrintable(catcher.urls.first().toString()));
}

void TestMainWindow::textsFitAndWindowCentred_data()
{
    QTest::addColumn<QString>("language"); // empty: the built-in English texts
    QTest::newRow("English") << QString();
    QTest::newRow("long texts") << QStringLiteral("LongTexts.lng");
}

// A fixed window size cut translated texts; the window also stayed where it
// was created (the top-left corner) when no window manager placed it.
void TestMainWindow::textsFitAndWindowCentred()
{
    QFETCH(QString, language);
    Program p;
    QVERIFY(QDir(p.dir.path()).mkpath(QStringLiteral("PROJECTS/MyConf")));
    writeFileBytes(p.path("Brevant.xml"), settingsXml("MyConf"));
    p.start();
    if (!language.isEmpty()) {
        useLanguageFixture(p.shell, language);
        p.window->Change_Language();
    }
    p.window->show();
    QVERIFY(QTest::qWaitForWindowExposed(p.window));
    QCOMPARE(cutControls(p.window), QStringList());
    QCOMPARE(offCentre(p.window), QPoint());
    // The user cannot resize it.
    QCOMPARE(p.window->minimumSize(), p.window->maximumSize());
    saveShot(p.window, QStringLiteral("main-") + QTest::currentDataTag());
}

// A long configuration name neither widens the window nor is cut off at an
// arbitrary point: it is elided, and its tooltip gives it whole.
void TestMainWindow::longConfigurationNameElided()
{
    const QString longName = QStringLiteral("Plant_North_Building_7_Line_3_") + QString(80, u'x')
        + QStringLiteral("_final");
    int shortWidth = 0;
    for (const QString &name : {QStringLiteral("Short"), longName}) {
        Program p;
        QVERIFY(QDir(p.dir.path()).mkpath(QStringLiteral("PROJECTS/") + name));
        writeFileBytes(p.path("Brevant.xml"), settingsXml(name.toUtf8()));
        p.start();
        p.window->show();
        QVERIFY(QTest::qWaitForWindowExposed(p.window));
        QCOMPARE(p.shell.ProjectName, name);
        QLabel *label = p.window->L_Name_Conf_L2;
        QCOMPARE(label->toolTip(), name);
        if (name == QLatin1String("Short")) {
            QCOMPARE(label->text(), name);
            shortWidth = p.window->width();
            continue;
        }
        QCOMPARE(p.window->width(), shortWidth);
        QVERIFY(label->text() != name);
        QVERIFY2(label->text().contains(QChar(0x2026)), qPrintable(label->text()));
        QVERIFY2(label->text().startsWith(QLatin1String("Plant_North")), qPrintable(label->text()));
        QVERIFY(label->text().endsWith(QLatin1String("_final")));
        QVERIFY(label->fontMetrics().horizontalAdvance(label->text())
                <= label->contentsRect().width());
        saveShot(p.window, QStringLiteral("main-long-name"));
    }
}

QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
