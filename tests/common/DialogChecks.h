#pragma once

#include "TestFiles.h"

#include "shell/Shell.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QPoint>
#include <QScreen>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QWidget>
#include <QtTest>

#include <cstdlib>
#include <functional>

// Checks shared by the tests of windows: texts that do not fit, centring,
// a language with long texts, and pictures of what a user sees.

// The labels and buttons of window that are shown smaller than their text
// needs (narrower or lower than their size hint), by object name. Empty when
// nothing is cut.
inline QStringList cutControls(const QWidget *window)
{
    QStringList cut;
    const auto check = [&](const QWidget *w) {
        if (!w->isVisibleTo(window))
            return;
        const QSize need = w->sizeHint();
        if (w->width() < need.width() || w->height() < need.height()) {
            cut.append(QStringLiteral("%1 (%2x%3 < %4x%5)")
                           .arg(w->objectName())
                           .arg(w->width())
                           .arg(w->height())
                           .arg(need.width())
                           .arg(need.height()));
        }
    };
    for (const QLabel *l : window->findChildren<QLabel *>())
        check(l);
    for (const QAbstractButton *b : window->findChildren<QAbstractButton *>())
        check(b);
    return cut;
}

// How far the window's centre lies from the centre of its screen's free area,
// beyond what its frame explains: a window is placed before the size of the
// frame decoration is known, so the frame may shift it by its own thickness.
inline QPoint offCentre(const QWidget *window)
{
    const QRect frame = window->frameGeometry();
    const QPoint off = frame.center() - window->screen()->availableGeometry().center();
    const QPoint slack = window->geometry().topLeft() - frame.topLeft();
    const auto beyond = [](int v, int s) { return std::abs(v) <= s ? 0 : v; };
    return QPoint(beyond(off.x(), slack.x()), beyond(off.y(), slack.y()));
}

// Makes the fixture language file tests/data/app/<file> the chosen language
// "Deutsch" and loads it into the shell's text table, as the options dialog
// does before it re-texts the windows.
inline void useLanguageFixture(Shell &shell, const QString &file)
{
    writeFileBytes(shell.LanguageDir + QStringLiteral("/Deutsch.lng"),
                   readFileBytes(QStringLiteral(BREVANT_TEST_DATA "/app/") + file));
    shell.LanguageName = QStringLiteral("Deutsch");
    ShellSetup::loadLanguage(shell);
    QCOMPARE(shell.LanguageName, QStringLiteral("Deutsch"));
}

// With BREVANT_SHOT_DIR set, saves what the window shows as <name>.png there.
inline void saveShot(QWidget *window, const QString &name)
{
    if (qEnvironmentVariableIsSet("BREVANT_SHOT_DIR"))
        window->grab().save(qEnvironmentVariable("BREVANT_SHOT_DIR") + QLatin1Char('/') + name
                            + QStringLiteral(".png"));
}

// Runs action once the next modal dialog is open; a dialog the action left
// open (a failed check returns early) is closed, so no test hangs.
inline void whenModal(std::function<void(QWidget *)> action)
{
    QTimer::singleShot(0, [action] {
        QWidget *w = QApplication::activeModalWidget();
        QVERIFY(w);
        action(w);
        if (QApplication::activeModalWidget() == w)
            w->close();
    });
}
