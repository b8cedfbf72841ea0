#pragma once

#include <QStringList>

// Each command receives its own arguments (after the command name) and
// returns the process exit code.
int cmdTexts(const QStringList &args);
int cmdCompile(const QStringList &args);
int cmdCheck(const QStringList &args);
int cmdMib(const QStringList &args);
int cmdDump(const QStringList &args);
