// The New Configuration and Open Configuration dialogs on their own: names
// refused with their message, Enter and double-click, what a screen reader
// hears, and texts that fit in any language.

#include "DialogChecks.h"
#include "ProgramFolder.h"
#include "ScriptedPrompts.h"
#include "TestFiles.h"

#include "project/ProjectStore.h"
#include "project/UNew_Project.h"
#include "project/UOpenConf.h"
#include "shell/Shell.h"

#include <QAccessible>
#include <QApplication>
#include <QDir>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStyle>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

// Drives TFNew_Project and TFOpenConf directly on a fresh program folder. Outcomes are judged by
// the shell's fields, the entries in PROJECTS and the scripted prompts log.
class TestProjectDialogs : public QObject
{
    Q_OBJECT

private:
    // A fresh executable folder (MASTER, PROJECTS, LANGUAGE, English texts, no
    // active configuration) with the two dialogs.
    struct Program : ProgramFolder
    {
        // Made by start() and held here so both dialogs live as long as the Program and
        // changeLanguage can reach them.
        std::unique_ptr<TFNew_Project> newProject;
        std::unique_ptr<TFOpenConf> openConf;

        // The scripted prompts are hooked in first, so any message a dialog raises lands in
        // prompts.calls instead of a real box. Folders, English texts and the shell's file paths
        // are set before the dialogs that take the shell are built.
        void start()
        {
            shell.prompts = &prompts;
            ShellSetup::prepareDirectories(shell, dir.path());
            shell.TextTable.buildDefault();
            ProjectStore::Set_Files(shell);
            newProject = std::make_unique<TFNew_Project>(shell);
            openConf = std::make_unique<TFOpenConf>(shell);
        }

        // Re-texts both dialogs as a language change does.
        void changeLanguage()
        {
            // sendEvent delivers the event at once, so both dialogs carry their new texts when
            // this loop ends.
            for (QWidget *w : {static_cast<QWidget *>(newProject.get()),
                               static_cast<QWidget *>(openConf.get())}) {
                QEvent event(QEvent::LanguageChange);
                QCoreApplication::sendEvent(w, &event);
            }
        }
    };

private slots:
    void newConfigurationNames_data();
    void newConfigurationNames();
    void enterConfirmsOnce_data();
    void enterConfirmsOnce();
    void openByDoubleClickOrEnter();
    void editsNamedByTheirLabels();
    void textsFitAndDialogCentred_data();
    void textsFitAndDialogCentred();
    void openListShowsLongNames();
};

// The three texts are compared verbatim, down to the capital letter in the empty-name one.
// "MYCONF" must hit the myconf folder made by the test. "notes.txt" matches a file already in
// PROJECTS and gives the plain invalid message, not the exists one. An empty message marks a name
// that must be accepted, such as COM10, which lies past the refused COM1 to COM9.
void TestProjectDialogs::newConfigurationNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("message");

    const QString empty = QStringLiteral("Error! Name Project is not valid");
    const QString exists =
        QStringLiteral("Error! Name project is not valid because directory already exists");
    const QString invalid = QStringLiteral("Error! Name project is not valid");
    QTest::newRow("empty") << QString() << empty;
    QTest::newRow("same name") << QStringLiteral("myconf") << exists;
    QTest::newRow("other case") << QStringLiteral("MYCONF") << exists;
    QTest::newRow("colon") << QStringLiteral("a:b") << invalid;
    QTest::newRow("dot") << QStringLiteral(".") << invalid;
    QTest::newRow("dot dot") << QStringLiteral("..") << invalid;
    QTest::newRow("leading dot (a hidden folder)") << QStringLiteral(".conf") << invalid;
    QTest::newRow("parent path") << QStringLiteral("../escape") << invalid;
    QTest::newRow("slash") << QStringLiteral("a/b") << invalid;
    QTest::newRow("backslash") << QStringLiteral("a\\b") << invalid;
    QTest::newRow("question mark") << QStringLiteral("what?") << invalid;
    QTest::newRow("control char") << QStringLiteral("a\tb") << invalid;
    QTest::newRow("trailing dot") << QStringLiteral("conf.") << invalid;
    QTest::newRow("trailing blank") << QStringLiteral("conf ") << invalid;
    QTest::newRow("device name") << QStringLiteral("con") << invalid;
    QTest::newRow("device with ext") << QStringLiteral("LPT1.txt") << invalid;
    QTest::newRow("com9") << QStringLiteral("Com9") << invalid;
    QTest::newRow("a file of that name") << QStringLiteral("notes.txt") << invalid;
    QTest::newRow("ok: leading blank kept") << QStringLiteral(" Plant A") << QString();
    QTest::newRow("ok: COM10 is not reserved") << QStringLiteral("COM10") << QString();
}

// Creates the folder and file the data rows rely on. Snapshots of the program folder and of
// PROJECTS then show that a refused name leaves no trace at either level: "../escape" must not
// create a folder beside PROJECTS.
void TestProjectDialogs::newConfigurationNames()
{
    QFETCH(QString, name);
    QFETCH(QString, message);
    Program p;
    p.start();
    QVERIFY(QDir(p.shell.ProjectsRoot).mkdir(QStringLiteral("myconf")));
    writeFileBytes(p.shell.ProjectsRoot + "/notes.txt", "x");
    const QStringList before = QDir(p.dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    const QStringList beforeProjects = QDir(p.shell.ProjectsRoot).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);

    p.newProject->show();
    p.newProject->E_New_Proj->setText(name);
    // click() runs the same check as a press on OK, with the name already in the edit.
    p.newProject->Btn_OK->click();

    if (message.isEmpty()) {
        // An accepted name raises no prompt and closes the dialog as Accepted. It creates the
        // folder with its bin subfolder and makes the name active.
        QVERIFY(p.prompts.calls.isEmpty());
        QCOMPARE(p.newProject->result(), int(QDialog::Accepted));
        QVERIFY(QFileInfo(p.shell.ProjectsRoot + '/' + name + "/bin").isDir());
        QCOMPARE(p.shell.ProjectName, name);
        return;
    }
    // Exactly one prompt, carrying the "error: " prefix the scripted prompts put in their log. The
    // dialog stays open with the typed name so it can be corrected, and no configuration becomes
    // active.
    QCOMPARE(p.prompts.log(), QStringList{"error: " + message});
    QVERIFY(p.newProject->isVisible());
    QCOMPARE(p.newProject->E_New_Proj->text(), name);
    QVERIFY(p.shell.ProjectDir.isEmpty());
    // Nothing was created, neither in PROJECTS nor beside it.
    QCOMPARE(QDir(p.dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), before);
    QCOMPARE(QDir(p.shell.ProjectsRoot).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
             beforeProjects);
}


// Crosses three focus targets with three names, giving nine rows. Enter must give the same outcome
// wherever the focus sits, Cancel included, and an error must be reported once.
void TestProjectDialogs::enterConfirmsOnce_data()
{
    QTest::addColumn<QString>("focus");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QStringList>("prompts");

    const QStringList none;
    const QStringList empty{QStringLiteral("error: Error! Name Project is not valid")};
    const QStringList exists{QStringLiteral(
        "error: Error! Name project is not valid because directory already exists")};
    for (const char *focus : {"E_New_Proj", "Btn_OK", "Btn_Cancel"}) {
        const QString f = QString::fromLatin1(focus);
        QTest::addRow("%s, new name", focus) << f << QStringLiteral("Plant") << none;
        QTest::addRow("%s, empty name", focus) << f << QString() << empty;
        QTest::addRow("%s, existing name", focus) << f << QStringLiteral("MYCONF") << exists;
    }
}

// Enter on the focused OK button did nothing; Enter in the name field must
// not run the check twice (a second run reports the folder it just created
// as existing, or the error twice).
void TestProjectDialogs::enterConfirmsOnce()
{
    QFETCH(QString, focus);
    QFETCH(QString, name);
    QFETCH(QStringList, prompts);
    Program p;
    p.start();
    QVERIFY(QDir(p.shell.ProjectsRoot).mkdir(QStringLiteral("myconf")));

    TFNew_Project *dlg = p.newProject.get();
    dlg->show();
    // Key events go to the active window, so the dialog is made active and the test waits until
    // the system reports it before typing.
    QApplication::setActiveWindow(dlg);
    QVERIFY(QTest::qWaitForWindowActive(dlg));
    dlg->E_New_Proj->setText(name);
    // The focus targets are found by object name, so the dialog's widgets must keep the names
    // E_New_Proj, Btn_OK and Btn_Cancel.
    auto *target = dlg->findChild<QWidget *>(focus);
    QVERIFY(target);
    target->setFocus();
    QTest::keyClick(target, Qt::Key_Return);

    // The whole prompts log is compared, so a second run of the check shows as an extra entry. For
    // "Plant" it would show as an exists error about the folder the first run made.
    QCOMPARE(p.prompts.log(), prompts);
    if (prompts.isEmpty()) {
        QCOMPARE(dlg->result(), int(QDialog::Accepted));
        QVERIFY(!dlg->isVisible());
        QCOMPARE(p.shell.ProjectName, name);
        QVERIFY(QFileInfo(p.shell.ProjectDir + QStringLiteral("/bin")).isDir());
    } else {
        QVERIFY(dlg->isVisible());
        QVERIFY(p.shell.ProjectDir.isEmpty());
    }
}

void TestProjectDialogs::openByDoubleClickOrEnter()
{
    Program p;
    p.start();
    for (const char *n : {"Alpha", "Beta", "Gamma"})
        QVERIFY(QDir(p.shell.ProjectsRoot).mkdir(QLatin1String(n)));
    TFOpenConf *dlg = p.openConf.get();

    // A double-click on an entry opens it, as choosing it and OK do.
    dlg->show();
    QVERIFY(QTest::qWaitForWindowExposed(dlg));
    const auto beta = dlg->ListBox1->findItems(QStringLiteral("Beta"), Qt::MatchExactly);
    QCOMPARE(beta.size(), 1);
    // Item rectangles are in viewport coordinates, so every click goes to the viewport rather than
    // to the list widget.
    const QPoint at = dlg->ListBox1->visualItemRect(beta.first()).center();
    // The events of a double-click: a click, then a press that the system
    // follows with the double-click event, then the release.
    QTest::mouseClick(dlg->ListBox1->viewport(), Qt::LeftButton, {}, at);
    QTest::mousePress(dlg->ListBox1->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(dlg->ListBox1->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseRelease(dlg->ListBox1->viewport(), Qt::LeftButton, {}, at);
    // The double-click alone must accept and close the dialog, leaving the chosen entry in
    // Name_Conf.
    QCOMPARE(dlg->result(), int(QDialog::Accepted));
    QVERIFY(!dlg->isVisible());
    QCOMPARE(dlg->Name_Conf, QStringLiteral("Beta"));

    // Enter in the list opens the selected entry.
    dlg->setResult(QDialog::Rejected);
    dlg->show();
    const auto gamma = dlg->ListBox1->findItems(QStringLiteral("Gamma"), Qt::MatchExactly);
    // Enter opens the current item, so Gamma is made current and the list gets focus before the
    // key is sent.
    dlg->ListBox1->setCurrentItem(gamma.first());
    dlg->ListBox1->setFocus();
    QTest::keyClick(dlg->ListBox1, Qt::Key_Return);
    QCOMPARE(dlg->result(), int(QDialog::Accepted));
    QCOMPARE(dlg->Name_Conf, QStringLiteral("Gamma"));
}

// Each input is announced with its label's text, also after a language change.
void TestProjectDialogs::editsNamedByTheirLabels()
{
    Program p;
    p.start();
    // The accessible name is what a screen reader speaks for the control.
    const auto spoken = [](QWidget *w) {
        return QAccessible::queryAccessibleInterface(w)->text(QAccessible::Name);
    };
    QCOMPARE(spoken(p.newProject->E_New_Proj), QStringLiteral("Name of the new Configuration"));
    QCOMPARE(spoken(p.openConf->ListBox1), QStringLiteral("List of Avaliable Configurations"));

    // Entries 102 and 202 are the ones the edit and the list are named from, as the English texts
    // checked above show. Changing them and re-texting must reach the accessible names.
    p.shell.TextTable.set(102, QStringLiteral("Name der Konfiguration"));
    p.shell.TextTable.set(202, QStringLiteral("Konfigurationen"));
    p.changeLanguage();
    QCOMPARE(spoken(p.newProject->E_New_Proj), QStringLiteral("Name der Konfiguration"));
    QCOMPARE(spoken(p.openConf->ListBox1), QStringLiteral("Konfigurationen"));
}

// Two dialogs in two languages: the built-in English texts and the LongTexts.lng fixture. Only
// Open Configuration is expected to be resizable.
void TestProjectDialogs::textsFitAndDialogCentred_data()
{
    QTest::addColumn<QString>("dialog");
    QTest::addColumn<QString>("language"); // empty: the built-in English texts
    QTest::addColumn<bool>("resizable");
    for (const char *language : {"", "LongTexts.lng"}) {
        const QString l = QString::fromLatin1(language);
        const char *tag = *language ? "long texts" : "English";
        QTest::addRow("FNew_Project, %s", tag) << QStringLiteral("FNew_Project") << l << false;
        QTest::addRow("FOpenConf, %s", tag) << QStringLiteral("FOpenConf") << l << true;
    }
}

// Fixed sizes cut translated texts. New Configuration keeps a size the user
// cannot change; Open Configuration stays resizable (its list follows it).
void TestProjectDialogs::textsFitAndDialogCentred()
{
    QFETCH(QString, dialog);
    QFETCH(QString, language);
    QFETCH(bool, resizable);
    Program p;
    p.start();
    QVERIFY(QDir(p.shell.ProjectsRoot).mkdir(QStringLiteral("MyConf")));
    // The language is loaded into a shell whose dialogs already exist, so they are re-texted the
    // way a language change does it.
    if (!language.isEmpty()) {
        useLanguageFixture(p.shell, language);
        p.changeLanguage();
    }
    QWidget *dlg = dialog == QLatin1String("FNew_Project")
        ? static_cast<QWidget *>(p.newProject.get())
        : static_cast<QWidget *>(p.openConf.get());
    dlg->show();
    QVERIFY(QTest::qWaitForWindowExposed(dlg));
    // cutControls lists the controls whose text does not fit, so an empty list means every text
    // shows whole. offCentre is the dialog's offset from the centre, zero when centred.
    QCOMPARE(cutControls(dlg), QStringList());
    QCOMPARE(offCentre(dlg), QPoint());
    // A fixed-size dialog has equal minimum and maximum sizes; any difference counts as resizable.
    QCOMPARE(dlg->minimumSize() != dlg->maximumSize(), resizable);
    // Each screenshot is named after its data row.
    saveShot(dlg, QString::fromLatin1(QTest::currentDataTag()));
}

// A configuration name longer than the list's usual width is shown whole.
void TestProjectDialogs::openListShowsLongNames()
{
    Program p;
    p.start();
    const QString name =
        QStringLiteral("Plant_North_Building_7_Line_3_Packaging_2024_Customer_Acme_Rev_B");
    QVERIFY(QDir(p.shell.ProjectsRoot).mkdir(name));
    TFOpenConf *dlg = p.openConf.get();
    dlg->show();
    QVERIFY(QTest::qWaitForWindowExposed(dlg));
    // An item's text sits inside the focus frame margin plus one pixel on each side. A style
    // margin of 2, for example, adds 2 * (2 + 1) = 6 pixels to the text width.
    const int textMargins = 2 * (dlg->style()->pixelMetric(QStyle::PM_FocusFrameHMargin) + 1);
    // The viewport must be at least as wide as the whole name plus those margins, so no part of
    // the name is clipped.
    QVERIFY(dlg->ListBox1->viewport()->width()
            >= dlg->ListBox1->fontMetrics().horizontalAdvance(name) + textMargins);
    QCOMPARE(offCentre(dlg), QPoint());
    saveShot(dlg, QStringLiteral("FOpenConf-long-name"));
}

QTEST_MAIN(TestProjectDialogs)
#include "tst_projectdialogs.moc"
