#pragma once

#include "ScriptedPrompts.h"

#include "shell/Shell.h"

#include <QString>
#include <QTemporaryDir>

// What every test of a window starts from: a fresh executable folder, the
// shell that will live over it and the scripted prompts its dialogs answer
// to. A test's own fixture adds the windows it drives.
struct ProgramFolder
{
    QTemporaryDir dir;
    Shell shell;
    ScriptedPrompts prompts;

    QString path(const QString &rel) const { return dir.filePath(rel); }
};
