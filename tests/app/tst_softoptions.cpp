// The header and step buttons that are not editors: the software options
// (language pages, the language switch across every window, the update
// options and the manual check, OK and Cancel), the about box, and the SNMP
// MIB step with its save prompt and overwrite question.

#include "DialogChecks.h"
#include "LocalHttpServer.h"
#include "ScriptedPrompts.h"
#include "SettingsXml.h"
#include "TestFiles.h"

#include "app/Dialogs.h"
#include "app/UAbout.h"
#include "app/UBrevanteFirmWare.h"
#include "app/USoftOptions.h"
#include "params/UParGen.h"
#include "project/ProjectStore.h"
#include "shell/Settings.h"
#include "shell/Shell.h"

#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <functional>
#include <memory>

namespace {

// A 2 x 2 bitmap for a flag picture.
void writeFlag(const QString &path, Qt::GlobalColor colour)
{
    // The helper has no return value, so a failed save ends only this helper through QVERIFY; the
    // failure is still recorded against the running test.
    QImage image(2, 2, QImage::Format_RGB888);
    image.fill(colour);
    QVERIFY(image.save(path, "BMP"));
}

} // namespace

// Each test builds its own Program, so no settings, language files or windows carry over from one
// test to the next.
class TestSoftOptions : public QObject
{
    Q_OBJECT

private:
    // A fresh executable folder with the main window and every dialog.
    struct Program
    {
        // The dialogs take this folder as the program's executable folder. The LANGUAGE files,
        // flags and Brevant.xml written here are removed with it when the Program goes out of
        // scope.
        QTemporaryDir dir;
        Shell shell;
        // Stands in for every message box and file prompt: answers are queued beforehand, and each
        // call is logged for the checks.
        ScriptedPrompts prompts;
        // Created only in start(), so any file written before start() is already in place when the
        // windows are built. cancelKeepsSettings relies on this to have its Brevant.xml read at
        // start-up.
        std::unique_ptr<Dialogs> dialogs;
        // Points into *dialogs and stays null until start() runs.
        TFBrevanteFirmWare *window = nullptr;
        TFSoftOptions *options = nullptr;

        // The prompts must be hooked into the shell before Dialogs is built, so that even prompts
        // raised while it is being built go to the script.
        void start()
        {
            shell.prompts = &prompts;
            dialogs = std::make_unique<Dialogs>(shell, dir.path());
            window = &dialogs->FBrevanteFirmWare;
            options = &dialogs->FSoftOptions;
        }
        QString path(const QString &rel) const { return dir.filePath(rel); }
        // The default content is a single well-formed STR line ending in CRLF, enough for the file
        // to count as a language.
        void language(const QString &file, const QByteArray &content = "STR 0 = x\r\n")
        {
            QDir().mkpath(path(QStringLiteral("LANGUAGE")));
            writeFileBytes(path(QStringLiteral("LANGUAGE/") + file), content);
        }
        // Makes name the active configuration, with its folder.
        void configuration(const QString &name)
        {
            // The bin subfolder is created before activation, so shell.ProjectDir and
            // shell.SnmpTrapFile point at an existing folder afterwards.
            QVERIFY(QDir(shell.ProjectsRoot).mkpath(name + QStringLiteral("/bin")));
            ProjectStore::activate(shell, name);
        }
    };

    // Checks visibility relative to the language tab rather than the screen, so it works after
    // FormShow() alone, without the dialog ever being shown. Only the visible labels of the
    // SlotsPerPage slots are collected, in slot order.
    static QStringList shownSlots(const TFSoftOptions *o)
    {
        QStringList names;
        for (int k = 0; k < TFSoftOptions::SlotsPerPage; ++k) {
            if (o->L_L[k]->isVisibleTo(o->TS_Language))
                names << o->L_L[k]->text();
        }
        return names;
    }

private slots:
    void languagePages_data();
    void languagePages();
    void flagPictures();
    void shippedLanguages();
    void languageSwitch();
    void updateOptionStates();
    void okStoresOptions();
    void cancelKeepsSettings();
    void manualUpdateCheck_data();
    void manualUpdateCheck();
    void aboutBox();
    void headerButtonsOpenTheirDialogs();
    void mibStep();
    void mibStepUnreadableAccessList();
};

// The rows assume six slots per page. For example, 13 files give ceil(13/6) = 3 pages, and the
// last page holds 13 − 12 = 1 language. With no files, the label still reads "Page 1 / 0".
void TestSoftOptions::languagePages_data()
{
    QTest::addColumn<int>("files");
    QTest::addColumn<QString>("pageLabel");
    QTest::addColumn<int>("slotsOnFirst");
    QTest::addColumn<bool>("nextShown");
    QTest::addColumn<QString>("lastPageLabel");
    QTest::addColumn<int>("slotsOnLast");

    QTest::newRow("none") << 0 << "Page 1 / 0" << 0 << false << "Page 1 / 0" << 0;
    QTest::newRow("one") << 1 << "Page 1 / 1" << 1 << false << "Page 1 / 1" << 1;
    QTest::newRow("six: one page") << 6 << "Page 1 / 1" << 6 << false << "Page 1 / 1" << 6;
    QTest::newRow("eight: two pages") << 8 << "Page 1 / 2" << 6 << true << "Page 2 / 2" << 2;
    QTest::newRow("thirteen: three pages") << 13 << "Page 1 / 3" << 6 << true << "Page 3 / 3" << 1;
}

void TestSoftOptions::languagePages()
{
    QFETCH(int, files);
    QFETCH(QString, pageLabel);
    QFETCH(int, slotsOnFirst);
    QFETCH(bool, nextShown);
    QFETCH(QString, lastPageLabel);
    QFETCH(int, slotsOnLast);
    Program p;
    p.start();
    // Names are zero-padded to two digits (Lang00 … Lang12), so the sorted order matches the
    // numeric order used to predict a page's first entry.
    for (int i = 0; i < files; ++i)
        p.language(QStringLiteral("Lang%1.lng").arg(i, 2, 10, QLatin1Char('0')));
    // FormShow() fills the pages without opening the dialog modally, so the checks can run
    // directly.
    p.options->FormShow();
    TFSoftOptions *o = p.options;

    QCOMPARE(o->PC_Options->currentWidget(), o->TS_Language);
    QCOMPARE(o->L_Sel_Lang->text(), QStringLiteral("Selected Language : English"));
    QCOMPARE(o->L_Page_Lang->text(), pageLabel);
    QCOMPARE(shownSlots(o).size(), slotsOnFirst);
    QVERIFY(!o->Btn_Prev->isVisibleTo(o));
    QCOMPARE(o->Btn_Next->isVisibleTo(o), nextShown);

    // Next hides itself on the last page, so this loop stops there whatever the page count.
    while (o->Btn_Next->isVisibleTo(o))
        o->Btn_Next->click();
    QCOMPARE(o->L_Page_Lang->text(), lastPageLabel);
    QCOMPARE(shownSlots(o).size(), slotsOnLast);
    if (files > 6) {
        QVERIFY(o->Btn_Prev->isVisibleTo(o));
        // Show_Page counts from 1. With 13 files, the last page is 3 and its first slot is Lang((3
        // − 1) × 6) = Lang12.
        QCOMPARE(shownSlots(o).first(), QStringLiteral("Lang%1").arg((o->Show_Page - 1) * 6, 2,
                                                                        10, QLatin1Char('0')));
        o->Btn_Prev->click();
        // One step back from the last page lands on a full page of six.
        QCOMPARE(o->Show_Page, o->pageCount() - 1);
        QCOMPARE(shownSlots(o).size(), 6);
    }
}

void TestSoftOptions::flagPictures()
{
    Program p;
    p.start();
    p.language(QStringLiteral("italiano.lng"));
    p.language(QStringLiteral("Deutsch.lng"));
    p.language(QStringLiteral("Espanol.lng"));
    p.language(QStringLiteral("Locked.lng"));
    // The owner-read-only permission is what keeps Locked.lng out of the list; its content is as
    // valid as the others.
    QFile(p.path("LANGUAGE/Locked.lng")).setPermissions(QFileDevice::ReadOwner);
    // A folder with the language extension must be skipped, like a file.
    QVERIFY(QDir().mkpath(p.path("LANGUAGE/Folder.lng")));
    p.language(QStringLiteral("notes.txt"));
    // Names no language may carry: choosing them would load English instead.
    p.language(QStringLiteral("Aux.lng"));
    p.language(QStringLiteral("why?.lng"));
    // Only Deutsch gets its own flag, so slots 1 and 2 test the case where no flag exists.
    writeFlag(p.path("LANGUAGE/Deutsch.bmp"), Qt::yellow);

    TFSoftOptions *o = p.options;
    o->FormShow();
    // Sorted without regard to case; read-only files, folders and refused
    // names are left out.
    QCOMPARE(o->SL_Languages,
             (QStringList{"Deutsch.lng", "Espanol.lng", "italiano.lng"}));
    // Slot labels are the file names without the .lng extension.
    QCOMPARE(shownSlots(o), (QStringList{"Deutsch", "Espanol", "italiano"}));

    // Without a fallback picture, a language without a flag shows its name only.
    QVERIFY(o->I_L[0]->isVisibleTo(o));
    QCOMPARE(o->I_L[0]->pixmap().toImage().pixelColor(0, 0), QColor(Qt::yellow));
    QVERIFY(!o->I_L[1]->isVisibleTo(o));
    QVERIFY(o->L_L[1]->isVisibleTo(o));
    // The flag is named for a screen reader by its language.
    QCOMPARE(QAccessible::queryAccessibleInterface(o->I_L[0])->text(QAccessible::Name),
             QStringLiteral("Deutsch"));

    // With DefaultFlag.bmp the others show the fallback.
    writeFlag(p.path("LANGUAGE/DefaultFlag.bmp"), Qt::blue);
    // A second FormShow() re-reads the folder, so the newly written DefaultFlag.bmp is picked up.
    o->FormShow();
    QVERIFY(o->I_L[1]->isVisibleTo(o));
    QCOMPARE(o->I_L[1]->pixmap().toImage().pixelColor(0, 0), QColor(Qt::blue));
    // A language's own flag still wins over the fallback.
    QCOMPARE(o->I_L[0]->pixmap().toImage().pixelColor(0, 0), QColor(Qt::yellow));
    QCOMPARE(QAccessible::queryAccessibleInterface(o->I_L[2])->text(QAccessible::Name),
             QStringLiteral("italiano"));
}

// An installed program lists the shipped languages its own LANGUAGE folder
// lacks (once each), shows their flags from there and switches to them.
void TestSoftOptions::shippedLanguages()
{
    Program p;
    p.start();
    p.language(QStringLiteral("Deutsch.lng"));
    const QString shipped = p.path(QStringLiteral("shipped"));
    QVERIFY(QDir().mkpath(shipped));
    writeFileBytes(shipped + "/Deutsch.lng", "STR 0 = shipped\r\n");
    writeFileBytes(shipped + "/Klingon.lng", "STR 20 = Qapla' einstellen\r\n");
    writeFlag(shipped + "/Klingon.bmp", Qt::red);
    writeFlag(shipped + "/DefaultFlag.bmp", Qt::blue);
    // Set after start() but before FormShow(), which is where the shipped folder is read. Deutsch
    // exists in both folders but is listed only once.
    p.shell.ShippedLanguageDir = shipped;

    TFSoftOptions *o = p.options;
    o->FormShow();
    QCOMPARE(o->SL_Languages, (QStringList{"Deutsch.lng", "Klingon.lng"}));
    // Deutsch has no flag in either folder, so it gets the fallback picture from the shipped
    // folder.
    QCOMPARE(o->I_L[0]->pixmap().toImage().pixelColor(0, 0), QColor(Qt::blue));
    QCOMPARE(o->I_L[1]->pixmap().toImage().pixelColor(0, 0), QColor(Qt::red));
    // The Yes answer must be queued before the click, because the confirm is asked during the
    // click.
    p.prompts.confirmAnswers.enqueue(true);
    o->L_L[1]->click();
    // STR 20 is the text of the main window's Btn_Prm_Gen, here taken from the shipped-only
    // Klingon file.
    QCOMPARE(p.window->Btn_Prm_Gen->text(), QStringLiteral("Qapla' einstellen"));
}

void TestSoftOptions::languageSwitch()
{
    Program p;
    // The file starts with a UTF-8 byte-order mark. Each ¶ pair bounds a text so the spaces at its
    // ends survive, as the compared labels show.
    p.language(QStringLiteral("Deutsch.lng"),
               "\xEF\xBB\xBFSTR 20 = Kommunikation einstellen\r\nSTR 400 = Kommunikation\r\n"
               "STR 309 = Internetverbindung erlauben\r\n"
               "STR 304 = \xC2\xB6Gew\xC3\xA4hlte Sprache : \xC2\xB6\r\n"
               "STR 305 = \xC2\xB6Seite \xC2\xB6\r\nSTR 316 = \xC2\xB6Sprache von \xC2\xB6\r\n");
    // The fallback flag makes I_L[0] visible, so it can be clicked with the mouse later on.
    writeFlag(p.path("LANGUAGE/DefaultFlag.bmp"), Qt::gray);
    p.start();
    TFSoftOptions *o = p.options;
    TFParGen *parGen = &p.dialogs->FParGen;

    // Answering No changes nothing.
    whenModal([&](QWidget *w) {
        // whenModal runs its body once the next modal dialog is open, which is why it is set up
        // before the button click that opens the dialog.
        QCOMPARE(w, static_cast<QWidget *>(o));
        QCOMPARE(o->L_L[0]->text(), QStringLiteral("Deutsch"));
        // No answer is queued here, so the confirm is refused and every text stays English.
        o->L_L[0]->click();
        QCOMPARE(p.prompts.log(),
                 QStringList{"confirm: Do you want to change the Language from English to "
                             "Deutsch?"});
        QCOMPARE(o->CB_En_Con->text(), QStringLiteral("Enable Internet Connection"));
        QCOMPARE(o->L_Sel_Lang->text(), QStringLiteral("Selected Language : English"));

        // Yes: every window shows the new texts at once.
        p.prompts.confirmAnswers.enqueue(true);
        // The flag picture switches language too. Being a picture rather than a button, it is
        // clicked through a simulated mouse press.
        QTest::mouseClick(o->I_L[0], Qt::LeftButton);
        QCOMPARE(o->Language_In_Use, QStringLiteral("Deutsch"));
        QCOMPARE(o->CB_En_Con->text(), QStringLiteral("Internetverbindung erlauben"));
        QCOMPARE(o->L_Sel_Lang->text(), QStringLiteral("Gewählte Sprache : Deutsch"));
        QCOMPARE(o->L_Page_Lang->text(), QStringLiteral("Seite 1 / 1"));
        // The main window and the FParGen dialog are re-texted at once, without being reopened.
        QCOMPARE(p.window->Btn_Prm_Gen->text(), QStringLiteral("Kommunikation einstellen"));
        QCOMPARE(parGen->windowTitle(), QStringLiteral("Kommunikation"));
        // The remembered language changes only with OK.
        QCOMPARE(p.shell.LanguageName, QStringLiteral("English"));
        // Cancel leaves shell.LanguageName untouched and writes no settings file.
        o->Btn_Cancel->click();
    });
    p.window->Btn_Opz->click();
    QCOMPARE(p.shell.LanguageName, QStringLiteral("English"));
    QVERIFY(!QFile::exists(p.path("Brevant.xml")));
    // Cancel does not restore the earlier texts; the windows keep the German strings that were
    // applied.
    QCOMPARE(p.window->Btn_Prm_Gen->text(), QStringLiteral("Kommunikation einstellen"));

    // The next showing starts from the remembered language; OK keeps the new one.
    whenModal([&](QWidget *) {
        // Labels come from the loaded German strings, but the language they name is the remembered
        // one, English.
        QCOMPARE(o->L_Sel_Lang->text(), QStringLiteral("Gewählte Sprache : English"));
        p.prompts.confirmAnswers.enqueue(true);
        o->L_L[0]->click();
        // Only the leading part comes from STR 316; the rest of the question has no string in the
        // file and stays English.
        QCOMPARE(p.prompts.calls.last().text,
                 QStringLiteral("Sprache von English to Deutsch?"));
        o->Btn_OK->click();
    });
    p.window->Btn_Opz->click();
    QCOMPARE(p.shell.LanguageName, QStringLiteral("Deutsch"));
    // OK stores the choice in the shell and writes it to Brevant.xml in the executable folder.
    QVERIFY(readFileBytes(p.path("Brevant.xml")).contains("<language>Deutsch</language>"));
}

// The controls form a chain: the connection box enables the update box, and the update box, while
// enabled and ticked, enables the check button.
void TestSoftOptions::updateOptionStates()
{
    Program p;
    p.start();
    TFSoftOptions *o = p.options;
    o->FormShow();
    QVERIFY(!o->CB_En_Con->isChecked());
    QVERIFY(!o->CB_Update->isEnabled());
    QVERIFY(!o->Btn_Check_Update->isEnabled());
    QVERIFY(o->LL_Check_Update->isHidden());

    o->CB_En_Con->click();
    QVERIFY(o->CB_Update->isEnabled());
    QVERIFY(!o->Btn_Check_Update->isEnabled());
    o->CB_Update->click();
    QVERIFY(o->Btn_Check_Update->isEnabled());
    // Switching the connection off disables the update box but keeps its tick.
    o->CB_En_Con->click();
    QVERIFY(!o->CB_Update->isEnabled());
    QVERIFY(o->CB_Update->isChecked());
    QVERIFY(!o->Btn_Check_Update->isEnabled());
}

void TestSoftOptions::okStoresOptions()
{
    Program p;
    p.start();
    // With no Brevant.xml, the update timer starts off.
    QVERIFY(!p.window->Timer_Update.isActive());
    whenModal([&](QWidget *) {
        TFSoftOptions *o = p.options;
        o->CB_En_Con->click();
        o->CB_Update->click();
        // This box starts unticked, so one click turns it on, which the check on
        // DoubleClickAutoSize confirms.
        o->CB_DoubleClick_Auto_Size->click();
        o->Btn_OK->click();
    });
    p.window->Btn_Opz->click();
    QVERIFY(p.shell.EnableInternet);
    QVERIFY(p.shell.EnableUpdate);
    QVERIFY(!p.shell.EnableJumpFieldTables);
    QVERIFY(p.shell.DoubleClickAutoSize);
    QVERIFY(p.window->Timer_Update.isActive());
    // The update timer fires once a minute (60000 ms).
    QCOMPARE(p.window->Timer_Update.interval(), 60000);
    // Compared byte for byte: the defaults fill in an empty project name, the IP address and the
    // English language alongside the four ticked or cleared options.
    QCOMPARE(readFileBytes(p.path("Brevant.xml")),
             QByteArray("<Conf_Settings><lastproj><projectname/></lastproj>"
                        "<lastipadd><ipaddress>192.168.2.205</ipaddress></lastipadd>"
                        "<lastlang><language>English</language></lastlang>"
                        "<lastinternet><enable_internet>1</enable_internet>"
                        "<enable_update>1</enable_update>"
                        "<enable_jump_field_tables>0</enable_jump_field_tables>"
                        "<Double_Click_Auto_Size>1</Double_Click_Auto_Size></lastinternet>"
                        "</Conf_Settings>"));

    // Connection off with the update box still ticked: the update flag is kept
    // as ticked, and the timer stops.
    whenModal([&](QWidget *) {
        // The tick stored by the previous OK is loaded back when the dialog is shown again.
        QVERIFY(p.options->CB_Update->isChecked());
        p.options->CB_En_Con->click();
        p.options->Btn_OK->click();
    });
    p.window->Btn_Opz->click();
    QVERIFY(!p.shell.EnableInternet);
    QVERIFY(p.shell.EnableUpdate);
    // The timer depends on the connection option, so it stops even though EnableUpdate stays true.
    QVERIFY(!p.window->Timer_Update.isActive());
    QVERIFY(readFileBytes(p.path("Brevant.xml")).contains("<enable_internet>0</enable_internet>"));
}

void TestSoftOptions::cancelKeepsSettings()
{
    Program p;
    // A settings file with both options on makes the timer run from start-up.
    writeFileBytes(p.path("Brevant.xml"),
                   settingsXml("", "<lastinternet><enable_internet>1</enable_internet>"
                                   "<enable_update>1</enable_update></lastinternet>"));
    p.start();
    const QByteArray before = readFileBytes(p.path("Brevant.xml"));
    QVERIFY(p.window->Timer_Update.isActive());
    whenModal([&](QWidget *) {
        QVERIFY(p.options->CB_En_Con->isChecked());
        QVERIFY(p.options->CB_Update->isChecked());
        p.options->CB_En_Con->click();
        p.options->CB_Soft_Set_Jump_Table->click();
        p.options->Btn_Cancel->click();
    });
    p.window->Btn_Opz->click();
    QVERIFY(p.shell.EnableInternet);
    QVERIFY(!p.shell.EnableJumpFieldTables);
    QVERIFY(p.window->Timer_Update.isActive());
    // Cancel rewrites nothing: the settings file is identical to the one read at start.
    QCOMPARE(readFileBytes(p.path("Brevant.xml")), before);
}

void TestSoftOptions::manualUpdateCheck_data()
{
    // Replies are compared with the program's version, 1.000 (the one the about box shows). "VER.
    // 0.000" counts as no update.
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<bool>("newer");
    QTest::newRow("newer") << QByteArray("VER. 1.001") << true;
    QTest::newRow("same") << QByteArray("VER. 1.000") << false;
    QTest::newRow("no information") << QByteArray("VER. 0.000") << false;
}

void TestSoftOptions::manualUpdateCheck()
{
    QFETCH(QByteArray, reply);
    QFETCH(bool, newer);
    Program p;
    p.start();
    LocalHttpServer server;
    QVERIFY(server.start());
    server.body = reply;
    // Points the update check at the local server instead of the real site.
    p.window->setSiteUrl(server.url());
    TFSoftOptions *o = p.options;
    o->FormShow();
    // Both boxes must be ticked before the check button is enabled.
    o->CB_En_Con->click();
    o->CB_Update->click();
    o->Btn_Check_Update->click();
    // Exactly one request is made per press.
    QCOMPARE(server.requests.size(), 1);
    QVERIFY(!o->LL_Check_Update->isHidden());
    if (newer) {
        // The link is the site URL followed by the download page of this program's code.
        QCOMPARE(o->LL_Check_Update->text(),
                 QString("<a href=\"" + server.url()
                         + "/Home/download/download.asp#DI40913\">New Version Available. "
                           "Click Here for more Details</a>"));
    } else {
        QCOMPARE(o->LL_Check_Update->text(), QStringLiteral("No Update Available"));
    }
    // The next showing hides the answer again.
    o->FormShow();
    QVERIFY(o->LL_Check_Update->isHidden());

    // A server that does not answer counts as no update.
    server.stop();
    o->CB_En_Con->click();
    o->CB_Update->click();
    o->Btn_Check_Update->click();
    QVERIFY(!o->LL_Check_Update->isHidden());
    QCOMPARE(o->LL_Check_Update->text(), QStringLiteral("No Update Available"));
}

void TestSoftOptions::aboutBox()
{
    Program p;
    p.start();
    TFAbout *about = &p.dialogs->FAbout;
    about->show();
    QCOMPARE(about->windowTitle(), QStringLiteral("About..."));
    QCOMPARE(about->Label1->text(), QStringLiteral("Software Brevant "));
    QCOMPARE(about->Label2->text(), QStringLiteral("S7comm / SNMP Agent - Converter"));
    // Each line of the box is a caption label followed by a value label, so the pair is compared
    // as one string.
    QCOMPARE(about->Label6->text() + about->Label9->text(),
             QStringLiteral("Software Code : RI40913"));
    QCOMPARE(about->Label3->text() + about->Label10->text(), QStringLiteral("Version :1.000"));
    QCOMPARE(about->Label8->text() + about->Label12->text(),
             QStringLiteral("Document Code :DE40913"));
    QVERIFY(!about->Image2->pixmap().isNull());
    // The picture must carry an accessible name for screen readers.
    QVERIFY(!QAccessible::queryAccessibleInterface(about->Image2)
                 ->text(QAccessible::Name)
                 .isEmpty());
    QVERIFY2(cutControls(about).isEmpty(), qPrintable(cutControls(about).join(u' ')));
    saveShot(about, QStringLiteral("about"));

    // A language change re-texts the box; code, version and document code
    // stay as they are.
    QVERIFY(p.shell.TextTable.applyLine(
        QStringLiteral("TXT about.version = \u00B6Versione :\u00B6")));
    // Change_Language() applies the modified TXT entry to the open about box; only the caption
    // changes, not the version number.
    p.window->Change_Language();
    QCOMPARE(about->Label3->text() + about->Label10->text(), QStringLiteral("Versione :1.000"));
    QCOMPARE(about->Label1->text(), QStringLiteral("Software Brevant "));
    // LbButton1 closes the box.
    about->LbButton1->click();
    QVERIFY(!about->isVisible());
}

void TestSoftOptions::headerButtonsOpenTheirDialogs()
{
    Program p;
    p.language(QStringLiteral("English.lng"), "STR 13 = Options\r\n");
    writeFlag(p.path("LANGUAGE/English.bmp"), Qt::red);
    p.start();
    // The About dialog is expected to be the next modal window; closing it lets the click on
    // Btn_Info return.
    whenModal([](QWidget *w) {
        QCOMPARE(w->objectName(), QStringLiteral("FAbout"));
        w->close();
    });
    p.window->Btn_Info->click();
    whenModal([&](QWidget *w) {
        QCOMPARE(w->objectName(), QStringLiteral("FSoftOptions"));
        QVERIFY2(cutControls(w).isEmpty(), qPrintable(cutControls(w).join(u' ')));
        // The options dialog must open within 2 pixels (Manhattan distance) of centred.
        QVERIFY(offCentre(w).manhattanLength() <= 2);
        saveShot(w, QStringLiteral("options_language"));
        p.options->PC_Options->setCurrentWidget(p.options->TS_Con_Options);
        p.options->CB_En_Con->click();
        saveShot(w, QStringLiteral("options_connection"));
        w->close();
    });
    p.window->Btn_Opz->click();
    // Closing the dialog without OK raises no prompt and writes no settings file.
    QVERIFY(p.prompts.calls.isEmpty());
    QVERIFY(!QFile::exists(p.path("Brevant.xml")));
}

void TestSoftOptions::mibStep()
{
    Program p;
    p.start();
    p.configuration(QStringLiteral("Plant"));
    // One enabled read row of type INT is enough to produce an OBJECT-TYPE entry in the module.
    writeFileBytes(p.shell.SnmpTrapFile,
                   "<SNMP_Trap><SNMP_Trap_Read><row Enable=\"Y\" Type=\"INT\" "
                   "Description=\"temperature\"/></SNMP_Trap_Read><SNMP_Trap_Write/>"
                   "</SNMP_Trap>");
    const QString target = p.shell.ProjectDir + QStringLiteral("/plant.mib");

    // Cancelled prompt: nothing written. The prompt starts in the
    // configuration's folder with the MIB filter.
    p.window->Btn_SNMP_MIB->click();
    // No save answer is queued, so the file prompt counts as cancelled.
    QCOMPARE(p.prompts.calls.size(), 1);
    const ScriptedPrompts::Call ask = p.prompts.calls.first();
    QCOMPARE(ask.kind, ScriptedPrompts::Kind::SaveFile);
    QCOMPARE(ask.text, QStringLiteral("SNMP MIB"));
    QCOMPARE(ask.directory, p.shell.ProjectDir);
    // The standard module first (preselected), then the strict variant.
    QCOMPARE(ask.filter, QStringLiteral("Management Information Base (*.mib);;"
                                         "Management Information Base, strict SMIv2 (*.mib)"));
    QCOMPARE(ask.defaultSuffix, QStringLiteral("mib"));
    QVERIFY(!QFile::exists(target));

    // A new file is written without a question.
    p.prompts.clear();
    // The target does not exist yet, so no overwrite confirm follows the save prompt.
    p.prompts.saveFileAnswers.enqueue(target);
    p.window->Btn_SNMP_MIB->click();
    QCOMPARE(p.prompts.log(), QStringList{"save: SNMP MIB"});
    const QByteArray module = readFileBytes(target);
    // The module uses CRLF line endings.
    QVERIFY(module.startsWith("GATEWAY DEFINITIONS ::= BEGIN\r\n"));
    QVERIFY(module.contains("temperature OBJECT-TYPE SYNTAX INTEGER"));

    // An existing file: No leaves it as it was.
    writeFileBytes(target, "mine");
    p.prompts.clear();
    p.prompts.saveFileAnswers.enqueue(target);
    // Refusing the overwrite confirm must leave the file's contents untouched.
    p.prompts.confirmAnswers.enqueue(false);
    p.window->Btn_SNMP_MIB->click();
    QCOMPARE(p.prompts.log(),
             (QStringList{"save: SNMP MIB",
                          "confirm: File already exists. Do you want to overwrite?"}));
    QCOMPARE(readFileBytes(target), QByteArray("mine"));

    // Yes replaces it.
    p.prompts.clear();
    p.prompts.saveFileAnswers.enqueue(target);
    p.prompts.confirmAnswers.enqueue(true);
    p.window->Btn_SNMP_MIB->click();
    // The same trap file produces the same bytes as the first export.
    QCOMPARE(readFileBytes(target), module);
}

void TestSoftOptions::mibStepUnreadableAccessList()
{
    Program p;
    p.start();
    p.configuration(QStringLiteral("Plant"));
    // The trap file is cut off and unclosed, so it cannot be read as XML.
    writeFileBytes(p.shell.SnmpTrapFile, "<SNMP_Trap><SNMP_Trap_Read>");
    const QString target = p.shell.ProjectDir + QStringLiteral("/plant.mib");
    p.prompts.saveFileAnswers.enqueue(target);
    p.window->Btn_SNMP_MIB->click();
    // The save prompt comes first, then an error that names the trap file.
    QCOMPARE(p.prompts.calls.size(), 2);
    QCOMPARE(p.prompts.calls.last().kind, ScriptedPrompts::Kind::Error);
    QVERIFY2(p.prompts.calls.last().text.contains(QLatin1String("SNMP_Trap.xml")),
             qPrintable(p.prompts.calls.last().text));
    // After the error, no module file is created.
    QVERIFY(!QFile::exists(target));
}

// QTEST_MAIN creates the QApplication the widgets need and runs each private slot as a test.
QTEST_MAIN(TestSoftOptions)
#include "tst_softoptions.moc"
