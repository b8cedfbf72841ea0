// Every window in every shipped language shows its texts whole and fits a
// 1366x768 screen. The windows are measured as a user meets them: opened
// (shown), with every tab page brought to the front in turn, in a fixed font
// (DejaVu Sans) on an offscreen screen of 1366x768, so the result is the same
// on every machine.

#include "DialogChecks.h"
#include "ProgramFolder.h"
#include "SettingsXml.h"
#include "TestFiles.h"
#include "TextFit.h"
#include "TftpServer.h"
#include "UpdaterWindow.h"

#include "app/Dialogs.h"
#include "base/BrevantError.h"
#include "app/QtPrompts.h"
#include "app/QtTranslation.h"
#include "lang/OwnTexts.h"
#include "lang/TextTable.h"
#include "shell/Shell.h"
#include "snmp/USNMP_MIB.h"
#include "update/EthernetUpdateFile.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QFontDatabase>
#include <QGroupBox>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollArea>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimer>
#include <QTranslator>
#include <QVBoxLayout>
#include <QtTest>

#include <cstdio>
#include <functional>
#include <memory>
#include <utility>

namespace {

constexpr QSize kScreen(1366, 768);
const char *const kFontFiles[] = {"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
                                  "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"};

QStringList shippedLanguages()
{
    return QString::fromLatin1(BREVANT_LANGUAGES).split(QLatin1Char(','), Qt::SkipEmptyParts);
}

// The window with one control of the given kind, shrink pixels narrower (or,
// for a word-wrapped label, lower) than its text needs.
std::unique_ptr<QWidget> oneControl(const QString &kind, int shrink)
{
    auto window = std::make_unique<QWidget>();
    window->setObjectName(QStringLiteral("window"));
    window->resize(600, 300);
    const QString text = QStringLiteral("Kommunikationsparameter festlegen");
    QWidget *control = nullptr;
    QSize size;
    if (kind == QLatin1String("label")) {
        auto *l = new QLabel(text, window.get());
        size = l->sizeHint();
        control = l;
    } else if (kind == QLatin1String("label with mnemonic")) {
        // "&" takes no room when the label has a buddy: sized to the text
        // without it, the label still fits.
        auto *l = new QLabel(QStringLiteral("&") + text, window.get());
        l->setBuddy(window.get());
        size = l->fontMetrics().size(Qt::TextShowMnemonic, l->text());
        control = l;
    } else if (kind == QLatin1String("wrapped label")) {
        auto *l = new QLabel(text + QLatin1Char(' ') + text, window.get());
        l->setWordWrap(true);
        size = QSize(200, l->heightForWidth(200));
        l->resize(size.width(), size.height() - shrink);
        l->setObjectName(kind);
        return window;
    } else if (kind == QLatin1String("rich label")) {
        auto *l = new QLabel(QStringLiteral("<a href=\"x\">%1</a>").arg(text), window.get());
        l->setTextFormat(Qt::RichText);
        size = l->sizeHint();
        control = l;
    } else if (kind == QLatin1String("push button")) {
        auto *b = new QPushButton(QStringLiteral("&") + text, window.get());
        size = b->sizeHint();
        control = b;
    } else if (kind == QLatin1String("check box")) {
        auto *b = new QCheckBox(text, window.get());
        size = b->sizeHint();
        control = b;
    } else if (kind == QLatin1String("group box")) {
        auto *g = new QGroupBox(text, window.get());
        // Its minimum leaves about 30 pixels beside the title.
        size = g->minimumSizeHint();
        size.rwidth() -= shrink ? 40 - shrink : 0;
        control = g;
    } else if (kind == QLatin1String("tab")) {
        auto *tabs = new QTabWidget(window.get());
        tabs->addTab(new QWidget, QStringLiteral("Sprache"));
        tabs->addTab(new QWidget, text);
        tabs->tabBar()->setObjectName(kind);
        tabs->tabBar()->setElideMode(Qt::ElideRight);
        tabs->tabBar()->setUsesScrollButtons(false);
        size = tabs->minimumSizeHint();
        size.setWidth(tabs->tabBar()->sizeHint().width() + 4);
        size.setHeight(200);
        tabs->resize(size.width() - shrink, size.height());
        return window;
    } else if (kind == QLatin1String("drop-down list")) {
        auto *c = new QComboBox(window.get());
        c->addItems({QStringLiteral("Firmware"), text});
        c->setSizeAdjustPolicy(QComboBox::AdjustToContents);
        size = c->sizeHint();
        control = c;
    } else if (kind == QLatin1String("outside the window")) {
        auto *l = new QLabel(text, window.get());
        size = l->sizeHint();
        l->resize(size);
        l->move(window->width() - size.width() + shrink, 0);
        l->setObjectName(kind);
        return window;
    }
    control->setObjectName(kind);
    control->resize(size.width() - shrink, size.height());
    return window;
}

// What a user meets: the program over a fresh folder with the shipped
// language files and a configuration, its windows, and the language either
// remembered from the last run (loaded at start-up) or chosen in Options
// while the windows are open (loaded, then every window re-texted).
struct Program : ProgramFolder
{
    std::unique_ptr<Dialogs> dialogs;

    void start(const QString &language, bool atStartUp)
    {
        shell.prompts = &prompts;
        QDir().mkpath(path(QStringLiteral("LANGUAGE")));
        const QDir shipped(QStringLiteral(BREVANT_BIN_DIR "/LANGUAGE"));
        for (const QString &file : shipped.entryList(QDir::Files))
            QFile::copy(shipped.filePath(file), path(QStringLiteral("LANGUAGE/") + file));
        QDir().mkpath(path(QStringLiteral("PROJECTS/Werk")));
        QByteArray settings = settingsXml("Werk");
        if (atStartUp)
            settings.replace("<language>English<", "<language>" + language.toUtf8() + '<');
        writeFileBytes(path(QStringLiteral("Brevant.xml")), settings);
        dialogs = std::make_unique<Dialogs>(shell, dir.path());
        if (!atStartUp) {
            shell.LanguageName = language;
            ShellSetup::loadLanguage(shell);
            dialogs->FBrevanteFirmWare.Change_Language();
        }
        QCOMPARE(shell.LanguageName, language);
    }
};

// Opens every window as a user does (the Set Communication window also with
// all its SNMPv3 fields), brings each tab page to the front in turn and calls
// look(window, name of what it shows) for each; closes the window again.
void visitEveryWindow(Dialogs &d, const std::function<void(QWidget *, const QString &)> &look)
{
    const auto visit = [&](QWidget *window, const std::function<void()> &opened = {},
                           const QString &state = QString()) {
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        if (opened)
            opened();
        const QString name = window->objectName() + state;
        const QList<QTabWidget *> tabs = window->findChildren<QTabWidget *>();
        look(window, name);
        for (QTabWidget *tab : tabs) {
            if (!tab->isVisible())
                continue;
            const int first = tab->currentIndex();
            for (int i = 0; i < tab->count(); ++i) {
                if (i == first || !tab->isTabVisible(i))
                    continue;
                tab->setCurrentIndex(i);
                look(window, name + QLatin1Char('-') + tab->widget(i)->objectName());
            }
            tab->setCurrentIndex(first);
        }
        window->hide();
    };

    visit(&d.FBrevanteFirmWare);
    visit(&d.FAbout);
    visit(&d.FNew_Project);
    visit(&d.FOpenConf);
    visit(&d.FSoftOptions);
    visit(&d.FParGen);
    // The SNMPv3 fields show only with version 3 and a security level using
    // both keys.
    visit(
        &d.FParGen,
        [&] {
            d.FParGen.findChild<QCheckBox *>(QStringLiteral("CB_SNMP_Agent_Version3"))
                ->setChecked(true);
            d.FParGen.findChild<QComboBox *>(QStringLiteral("CB_SNMP_Agent_SecurityLevel"))
                ->setCurrentIndex(2);
        },
        QStringLiteral("-v3"));
    visit(&d.FBoot);
    visit(&d.FS7_Protocol_Set_Access, [&] { QVERIFY(d.FS7_Protocol_Set_Access.FormShow()); });
    visit(&d.FSNMP_Trap_Access, [&] { QVERIFY(d.FSNMP_Trap_Access.FormShow()); });
}

// Runs the update of window's plan to its end (a failure: the window stays
// open) and calls look with the log and the reason shown.
void runUpdater(UpdaterWindow &window, const QString &name,
                const std::function<void(QWidget *, const QString &)> &look)
{
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    window.start();
    auto *close = window.findChild<QPushButton *>(QStringLiteral("Btn_Close"));
    QVERIFY(close);
    QTRY_VERIFY_WITH_TIMEOUT(close->isEnabled(), 30000);
    QApplication::processEvents();
    look(&window, name);
    window.hide();
}

// The updater's window in texts' language: before the update of firmware
// and both images starts, after an update file that could not be read, and
// with the log of two updates over the real engine on 127.0.0.1: one where
// in.tftpd takes, returns and matches the first image and refuses the
// second, one where nothing answers. Both fail, so neither window closes
// by itself.
void visitUpdaterWindows(const TextTable &texts,
                         const std::function<void(QWidget *, const QString &)> &look)
{
    EthernetUpdate::UpdatePlan plan;
    plan.title = QLatin1String(EthernetUpdate::UpdateTitle);
    plan.deviceAddress = QStringLiteral("192.168.2.205");
    for (const char *remote : {"0x8000", "0x07000", "0x80000"})
        plan.operations.append({QStringLiteral("/opt/brevant/PROJECTS/Werk/bin/bank1.bin"),
                                QLatin1String(remote), 2008, true});
    UpdaterWindow before(texts, plan, false);
    // An update file the updater cannot use, in the updater's words.
    QString unusable;
    try {
        QDomDocument other;
        other.appendChild(other.createElement(QStringLiteral("Other")));
        EthernetUpdate::readUpdatePlan(other, QLatin1String(EthernetUpdate::UpdateFileName), texts);
    } catch (const BrevantError &e) {
        unusable = e.text();
    }
    QVERIFY(!unusable.isEmpty());
    UpdaterWindow failed(texts, unusable, false);
    for (auto [window, name] : {std::pair<UpdaterWindow *, const char *>{&before, "Updater"},
                                {&failed, "Updater-failed"}}) {
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        QApplication::processEvents();
        look(window, QLatin1String(name));
        window->hide();
    }

    REQUIRE_TFTPD();
    TftpServer server;
    const quint16 port = server.startOnFreePort({QStringLiteral("a ^0x80000$")});
    QVERIFY2(port != 0, "in.tftpd did not start");
    QTemporaryDir dir;
    EthernetUpdate::UpdatePlan loopback;
    loopback.title = QLatin1String(EthernetUpdate::UpdateTitle);
    loopback.deviceAddress = QStringLiteral("127.0.0.1");
    for (const char *remote : {"0x07000", "0x80000"}) {
        const QString file = dir.filePath(QLatin1String(remote) + QStringLiteral(".bin"));
        writeFileBytes(file, QByteArray(3000, 'x'));
        loopback.operations.append({file, QLatin1String(remote), port, true});
    }
    UpdaterWindow refused(texts, loopback, false);
    runUpdater(refused, QStringLiteral("Updater-refused"), look);

    // Bound and never read: no answer, and no port-unreachable notice.
    QUdpSocket silent;
    QVERIFY(silent.bind(QHostAddress::LocalHost, 0));
    for (EthernetUpdate::UpdateOperation &op : loopback.operations)
        op.port = silent.localPort();
    TftpClient::Timing quick;
    QVERIFY(quick.parse(QStringLiteral("20,1,2000")));
    UpdaterWindow unanswered(texts, loopback, false, quick);
    runUpdater(unanswered, QStringLiteral("Updater-unanswered"), look);
}

// The English wording of every own text the language translates, as a
// pattern that finds it inside a line with its placeholders filled (a log
// line holds one text within another). Single words ("read", "Close") are
// left out: they would be found in any line that names a file or a value.
QList<QPair<QString, QRegularExpression>> englishWordings(const TextTable &shown)
{
    QList<QPair<QString, QRegularExpression>> out;
    static const QRegularExpression placeholder(QStringLiteral("%[1-9]"));
    for (int i = 0; i < ownTextCount(); ++i) {
        const QString english = QString::fromUtf8(ownTexts()[i].english);
        if (shown.named(ownTexts()[i].name) == english)
            continue;
        QString words = english;
        words.remove(placeholder);
        if (words.simplified().count(QLatin1Char(' ')) < 1)
            continue;
        QStringList parts;
        for (const QString &part : english.split(placeholder))
            parts << QRegularExpression::escape(part);
        out.append({english, QRegularExpression(parts.join(QStringLiteral(".*")))});
    }
    return out;
}

} // namespace

class TestLangFit : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void measureFindsCutText_data();
    void measureFindsCutText();
    void everyWindowFits_data();
    void everyWindowFits();
    void noTextLeftInEnglish_data();
    void noTextLeftInEnglish();
    void messageBoxesFollowLanguage();
    void mibFileTypesFollowLanguage();
    void qtWordsFollowLanguage_data();
    void qtWordsFollowLanguage();
    void updaterFollowsLanguage_data();
    void updaterFollowsLanguage();
};

// The font of every window, loaded from its file so that no other font of the
// machine takes its place: a missing font fails the test with its name.
void TestLangFit::initTestCase()
{
    QCOMPARE(QGuiApplication::platformName(), QStringLiteral("offscreen"));
    QCOMPARE(QGuiApplication::primaryScreen()->size(), kScreen);
    for (const char *file : kFontFiles) {
        QVERIFY2(QFile::exists(QLatin1String(file)),
                 qPrintable(QStringLiteral("%1 is missing: install fonts-dejavu-core "
                                           "(scripts/install-deps.sh)")
                                .arg(QLatin1String(file))));
        QVERIFY2(QFontDatabase::addApplicationFont(QLatin1String(file)) >= 0, file);
    }
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPointSize(9);
    QApplication::setFont(font);
    QCOMPARE(QFontInfo(QApplication::font()).family(), QStringLiteral("DejaVu Sans"));
}

void TestLangFit::measureFindsCutText_data()
{
    QTest::addColumn<QString>("kind");
    const char *const kinds[] = {"label",     "label with mnemonic", "wrapped label",
                                 "rich label", "push button",        "check box",
                                 "group box", "tab",                 "drop-down list",
                                 "outside the window"};
    for (const char *kind : kinds)
        QTest::newRow(kind) << QString::fromLatin1(kind);
}

// The measure itself: each kind of control is found cut when it is a few
// pixels short of its text, and not when it has the room its text needs.
void TestLangFit::measureFindsCutText()
{
    QFETCH(QString, kind);
    const auto whole = oneControl(kind, 0);
    whole->show();
    QVERIFY(QTest::qWaitForWindowExposed(whole.get()));
    const QStringList none = textfit::clippedTexts(whole.get());
    QVERIFY2(none.isEmpty(), qPrintable(none.join(QLatin1Char('\n'))));
    const auto cut = oneControl(kind, 8);
    cut->show();
    QVERIFY(QTest::qWaitForWindowExposed(cut.get()));
    const QStringList found = textfit::clippedTexts(cut.get());
    QVERIFY(!found.isEmpty());
    for (const QString &f : found)
        QVERIFY2(f.startsWith(kind + QLatin1Char(':')), qPrintable(f));
}

void TestLangFit::everyWindowFits_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<bool>("atStartUp");
    QTest::newRow("English") << QStringLiteral("English") << true;
    for (const QString &language : shippedLanguages()) {
        QTest::addRow("%s", qPrintable(language)) << language << true;
        QTest::addRow("%s-options", qPrintable(language)) << language << false;
    }
}

// A text a translation lengthens must make its window grow or wrap, never be
// cut: every window in every language, on each of its tab pages.
void TestLangFit::everyWindowFits()
{
    QFETCH(QString, language);
    QFETCH(bool, atStartUp);
    Program p;
    p.start(language, atStartUp);
    const QString tag = QString::fromLatin1(QTest::currentDataTag());
    QStringList problems;

    const auto measure = [&](QWidget *window, const QString &shot) {
        QApplication::processEvents();
        for (const QString &cut : textfit::clippedTexts(window))
            problems.append(window->objectName() + QLatin1Char('/') + cut);
        const QSize frame = window->frameGeometry().size();
        if (frame.width() > kScreen.width() || frame.height() > kScreen.height())
            problems.append(QStringLiteral("%1: %2x%3 is larger than the screen")
                                .arg(window->objectName())
                                .arg(frame.width())
                                .arg(frame.height()));
        saveShot(window, tag + QLatin1Char('-') + shot);
        // What a scroll area holds beyond its view, whole.
        for (QScrollArea *area : window->findChildren<QScrollArea *>()) {
            if (area->isVisible() && area->widget()
                && area->widget()->height() > area->viewport()->height())
                saveShot(area->widget(), tag + QLatin1Char('-') + shot + QStringLiteral("-all"));
        }
    };
    visitEveryWindow(*p.dialogs, measure);
    visitUpdaterWindows(p.shell.TextTable, measure);
    for (const QString &problem : problems)
        qWarning("%s", qPrintable(problem));
    QVERIFY2(problems.isEmpty(),
             qPrintable(QStringLiteral("%1 texts or windows do not fit").arg(problems.size())));
}

void TestLangFit::noTextLeftInEnglish_data()
{
    everyWindowFits_data();
}

// Nothing a window shows stays English by accident: no caption, hint, name
// for a screen reader, tab, list item or column title is the English text of
// an entry the language translates (a text the language keeps, such as
// "S7comm", may show). Texts a program puts together, such as "1. " and a
// section name, are not compared.
void TestLangFit::noTextLeftInEnglish()
{
    QFETCH(QString, language);
    QFETCH(bool, atStartUp);
    Program p;
    p.start(language, atStartUp);
    const TextTable &shown = p.shell.TextTable;

    // English wording -> whether some entry with it is translated, and
    // whether some entry with it is kept.
    QHash<QString, QPair<bool, bool>> english;
    const auto note = [&](const QString &en, const QString &now) {
        if (en.trimmed().isEmpty())
            return;
        auto &e = english[en];
        (now == en ? e.second : e.first) = true;
    };
    for (int i = 0; i < TextTable::Size; ++i)
        note(defaultText(i), shown.get(i));
    for (int i = 0; i < ownTextCount(); ++i)
        note(QString::fromUtf8(ownTexts()[i].english), shown.named(ownTexts()[i].name));
    const auto leftInEnglish = [&](const QString &text) {
        const auto e = english.constFind(text);
        return e != english.cend() && e->first && !e->second;
    };
    const auto wordings = englishWordings(shown);

    QStringList problems;
    const auto look = [&](QWidget *window, const QString &name) {
        QApplication::processEvents();
        QList<QPair<QString, QString>> texts{{QStringLiteral("title"), window->windowTitle()}};
        for (QWidget *w : window->findChildren<QWidget *>()) {
            if (!w->isVisibleTo(window))
                continue;
            const QString who = textfit::nameOf(w);
            texts << qMakePair(who + QStringLiteral(" hint"), w->toolTip())
                  << qMakePair(who + QStringLiteral(" name"), w->accessibleName());
            if (auto *l = qobject_cast<QLabel *>(w))
                texts << qMakePair(who, l->text());
            if (auto *b = qobject_cast<QAbstractButton *>(w))
                texts << qMakePair(who, b->text());
            if (auto *g = qobject_cast<QGroupBox *>(w))
                texts << qMakePair(who, g->title());
            if (auto *bar = qobject_cast<QTabBar *>(w)) {
                for (int i = 0; i < bar->count(); ++i)
                    texts << qMakePair(who, bar->tabText(i))
                          << qMakePair(who + QStringLiteral(" hint"), bar->tabToolTip(i));
            }
            if (auto *c = qobject_cast<QComboBox *>(w)) {
                for (int i = 0; i < c->count(); ++i)
                    texts << qMakePair(who + QStringLiteral(" item"), c->itemText(i));
            }
            if (auto *view = qobject_cast<QTableView *>(w); view && view->model()) {
                for (int c = 0; c < view->model()->columnCount(); ++c) {
                    for (int role : {int(Qt::DisplayRole), int(Qt::ToolTipRole)})
                        texts << qMakePair(who + QStringLiteral(" column"),
                                           view->model()
                                               ->headerData(c, Qt::Horizontal, role)
                                               .toString());
                }
            }
        }
        for (const auto &[where, text] : std::as_const(texts)) {
            if (leftInEnglish(text))
                problems << QStringLiteral("%1/%2: \"%3\"").arg(name, where, text);
        }
        // A log shows texts filled in and nested: each line is searched for
        // the English wording of a translated text.
        for (auto *log : window->findChildren<QPlainTextEdit *>()) {
            for (const QString &line : log->toPlainText().split(QLatin1Char('\n'))) {
                for (const auto &[wording, pattern] : wordings) {
                    if (pattern.match(line).hasMatch())
                        problems << QStringLiteral("%1/%2: \"%3\" holds \"%4\"")
                                        .arg(name, textfit::nameOf(log), line, wording);
                }
            }
        }
    };
    visitEveryWindow(*p.dialogs, look);
    visitUpdaterWindows(p.shell.TextTable, look);
    problems.removeDuplicates();
    for (const QString &problem : problems)
        qWarning("%s", qPrintable(problem));
    QVERIFY2(problems.isEmpty(),
             qPrintable(QStringLiteral("%1 texts left in English").arg(problems.size())));
}

// The message boxes take their titles and buttons from the language shown.
void TestLangFit::messageBoxesFollowLanguage()
{
    Program p;
    p.start(QStringLiteral("Deutsch"), false);
    const TextTable &t = p.shell.TextTable;
    QtPrompts prompts(t);
    struct Seen
    {
        QString title;
        QStringList buttons;
    };
    QList<Seen> seen;
    QTimer watcher;
    watcher.setInterval(10);
    QObject::connect(&watcher, &QTimer::timeout, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box)
            return;
        Seen s{box->windowTitle(), {}};
        for (QAbstractButton *b : box->buttons())
            s.buttons << b->text();
        s.buttons.sort();
        seen << s;
        box->reject();
    });
    watcher.start();
    prompts.error(QStringLiteral("e"));
    prompts.warning(QStringLiteral("w"));
    prompts.confirm(QStringLiteral("c"));
    watcher.stop();
    QCOMPARE(seen.size(), 3);
    QCOMPARE(seen.at(0).title, QStringLiteral("Fehler"));
    QCOMPARE(seen.at(0).buttons, QStringList{QStringLiteral("OK")});
    QCOMPARE(seen.at(1).title, QStringLiteral("Warnung"));
    QCOMPARE(seen.at(2).title, QStringLiteral("Bestätigen"));
    QCOMPARE(seen.at(2).buttons, (QStringList{QStringLiteral("&Ja"), QStringLiteral("&Nein")}));
}

// The file types of the MIB step follow the language.
void TestLangFit::qtWordsFollowLanguage_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<bool>("atStartUp");
    for (const QString &language : shippedLanguages()) {
        QTest::addRow("%s", qPrintable(language)) << language << true;
        QTest::addRow("%s-options", qPrintable(language)) << language << false;
    }
    // After the others: English takes Qt's translation away again.
    QTest::newRow("English") << QStringLiteral("English") << true;
}

// Qt's own words in the windows (here an edit field's context menu) follow
// the language, at start and when it is switched in Options.
void TestLangFit::qtWordsFollowLanguage()
{
    QFETCH(QString, language);
    QFETCH(bool, atStartUp);
    Program p;
    p.start(atStartUp ? language : QStringLiteral("English"), true);
    if (!atStartUp) {
        // As Options switches: the texts, then Qt's.
        whenModal([&](QWidget *) {
            TFSoftOptions *o = &p.dialogs->FSoftOptions;
            for (int k = 0; k < TFSoftOptions::SlotsPerPage; ++k) {
                if (o->L_L[k]->text() == language) {
                    p.prompts.confirmAnswers.enqueue(true);
                    o->L_L[k]->click();
                }
            }
            o->Btn_Cancel->click();
        });
        p.dialogs->FBrevanteFirmWare.Btn_Opz->click();
    }
    QCOMPARE(p.shell.TextTable.named("lang.qt") == QLatin1String("en"),
             language == QLatin1String("English"));

    QLineEdit edit;
    const std::unique_ptr<QMenu> menu(edit.createStandardContextMenu());
    // The action's text, without the shortcut Qt appends after a tab.
    const QString undo = menu->actions().constFirst()->text().section(QLatin1Char('\t'), 0, 0);
    const QString file = qtTranslationFile(p.shell.TextTable);
    if (file.isEmpty()) {
        QCOMPARE(undo, QStringLiteral("&Undo"));
        return;
    }
    QVERIFY2(QFileInfo(file).isFile(),
             qPrintable(file + QStringLiteral(" is missing (Debian qt6-translations-l10n)")));
    QTranslator qt;
    QVERIFY(qt.load(file));
    const QString expected = qt.translate("QLineEdit", "&Undo");
    QVERIFY(!expected.isEmpty() && expected != QLatin1String("&Undo"));
    QCOMPARE(undo, expected);
}

void TestLangFit::mibFileTypesFollowLanguage()
{
    Program p;
    p.start(QStringLiteral("Deutsch"), false);
    QVERIFY(p.shell.TextTable.applyLine(
        QStringLiteral("TXT mib.filter = \u00B6MIB-Modul (*.mib)\u00B6")));
    QVERIFY(!Create_SNMP_MIB(p.path(QStringLiteral("PROJECTS/Werk")),
                             p.path(QStringLiteral("PROJECTS/Werk/SNMP_Trap.xml")),
                             p.shell.TextTable, p.prompts));
    const QStringList types = p.prompts.calls.constLast().filter.split(QStringLiteral(";;"));
    QCOMPARE(types, (QStringList{QStringLiteral("MIB-Modul (*.mib)"),
                                 p.shell.TextTable.named("mib.filter.strict")}));
}

void TestLangFit::updaterFollowsLanguage_data()
{
    QTest::addColumn<QString>("argument");
    QTest::addColumn<QString>("language"); // whose texts the updater shows
    for (const QString &language : shippedLanguages())
        QTest::newRow(qPrintable(language)) << language << language;
    // A name that is no language file beside the updater gives English.
    QTest::newRow("unknown") << QStringLiteral("Klingon") << QStringLiteral("English");
    QTest::newRow("outside LANGUAGE") << QStringLiteral("../LANGUAGE/Deutsch")
                                      << QStringLiteral("English");
}

// The updater speaks the language it is given: a failure is reported in its
// words (the window's result line, which it also prints).
void TestLangFit::updaterFollowsLanguage()
{
    QFETCH(QString, argument);
    QFETCH(QString, language);
    Program p;
    p.start(QStringLiteral("English"), true);
    const QString updater = EthernetUpdate::updaterProgramPath(p.dir.path());
    QVERIFY(QFile::copy(EthernetUpdate::updaterProgramPath(QStringLiteral(BREVANT_BIN_DIR)),
                        updater));
    // The file to send is missing: the update fails before anything is sent.
    writeFileBytes(p.path(QLatin1String(EthernetUpdate::UpdateFileName)),
                   "<Ethernet_Update><Title>Vantrel - RI40913 Ethernet Update</Title>"
                   "<IP_Address_Dev>127.0.0.1</IP_Address_Dev><Operations><Operation>"
                   "<Ope_Port>2008</Ope_Port><Ope_FileName>"
                       + p.path(QStringLiteral("missing.bin")).toHtmlEscaped().toUtf8()
                       + "</Ope_FileName><Ope_Start_Address>0x07000</Ope_Start_Address>"
                         "</Operation></Operations></Ethernet_Update>");
    QProcess run;
    run.start(updater,
              {QStringLiteral("--exit-when-done"), QStringLiteral("--language"), argument});
    QVERIFY(run.waitForFinished(30000));
    const QString out = QString::fromUtf8(run.readAllStandardOutput());
    QCOMPARE(run.exitCode(), 1);

    p.shell.LanguageName = language;
    ShellSetup::loadLanguage(p.shell);
    const QString failed = p.shell.TextTable.named("updater.result.failed", {QString()});
    QVERIFY2(out.contains(QLatin1Char('\n') + failed) || out.startsWith(failed),
             qPrintable(failed + QStringLiteral(" | ") + out));
}

// A screen of 1366x768 pixels at 96 dpi: the offscreen platform reads its
// screens from a file named on its command line.
int main(int argc, char *argv[])
{
    QTemporaryDir config;
    const QString file = config.filePath(QStringLiteral("screen.json"));
    QFile out(file);
    if (!out.open(QIODevice::WriteOnly)
        || out.write(QStringLiteral("{\"screens\":[{\"name\":\"fit\",\"x\":0,\"y\":0,"
                                    "\"width\":%1,\"height\":%2,\"logicalDpi\":96,"
                                    "\"logicalBaseDpi\":96,\"dpr\":1}]}")
                         .arg(kScreen.width())
                         .arg(kScreen.height())
                         .toUtf8())
            < 0
        || !out.flush()) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(file));
        return 1;
    }
    out.close();
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + QFile::encodeName(file));
    QApplication app(argc, argv);
    QApplication::setStyle(QStringLiteral("Fusion"));
    TestLangFit test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_langfit.moc"
