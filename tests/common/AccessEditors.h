#pragma once

#include "ScriptedPrompts.h"
#include "TestFiles.h"

#include "grid/GridModel.h"
#include "grid/GridView.h"
#include "project/ProjectStore.h"
#include "shell/Shell.h"

#include <QApplication>
#include <QComboBox>
#include <QPainter>
#include <QPixmap>
#include <QTemporaryDir>
#include <QTest>
#include <QToolTip>

// What the tests of the two access-list editors share: an executable folder
// with an active configuration, and reading and writing grid rows.

// A fresh executable folder (MASTER, PROJECTS, LANGUAGE, English texts) whose
// configuration "plant" is active.
struct EditorProgram
{
    QTemporaryDir dir;
    Shell shell;
    ScriptedPrompts prompts;

    EditorProgram()
    {
        shell.prompts = &prompts;
        ShellSetup::prepareDirectories(shell, dir.path());
        shell.TextTable.buildDefault();
        ProjectStore::createConfiguration(shell, QStringLiteral("plant"));
    }
};

// Sets the data cells of one grid row, column 1 first (as a paste would).
inline void setGridRow(GridView *grid, int row, const QStringList &cells)
{
    grid->gridModel()->modify([&](GridTable &t) {
        for (int i = 0; i < cells.size(); ++i)
            t.setCell(row, i + 1, cells.at(i));
    });
}

// The data cells of one grid row, column 1 first.
inline QStringList gridRow(const GridView *grid, int row)
{
    QStringList cells;
    for (int c = 1; c < grid->table().columnCount(); ++c)
        cells.append(grid->table().cell(row, c));
    return cells;
}

// Column 0 of rows 1 to count.
inline QStringList rowNumbers(const GridView *grid, int count)
{
    QStringList numbers;
    for (int r = 1; r <= count; ++r)
        numbers.append(grid->table().cell(r, 0));
    return numbers;
}

// With BREVANT_SHOT_DIR set, saves what the user sees as <name>.png there: the
// window, and over it the open drop-down list and the tooltip on show, which
// are windows of their own.
inline void saveEditorShot(QWidget *window, const QString &name)
{
    if (!qEnvironmentVariableIsSet("BREVANT_SHOT_DIR"))
        return;
    QPixmap shot = window->grab();
    QPainter painter(&shot);
    const QPoint origin = window->mapToGlobal(QPoint(0, 0));
    for (QWidget *w : QApplication::topLevelWidgets()) {
        const bool popup = w->inherits("QComboBoxPrivateContainer");
        const bool tip = w->inherits("QTipLabel");
        if ((popup || tip) && w->isVisible())
            painter.drawPixmap(w->mapToGlobal(QPoint(0, 0)) - origin, w->grab());
    }
    painter.end();
    shot.save(qEnvironmentVariable("BREVANT_SHOT_DIR") + QLatin1Char('/') + name
              + QStringLiteral(".png"));
}
