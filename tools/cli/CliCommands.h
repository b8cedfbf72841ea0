#pragma once

#include <QStringList>

// The commands of brevant-cli. main() has already checked the number of
// arguments against the command's usage, and that a PROJECT_DIR argument is
// a folder. A command returns its exit code; a failure throws BrevantError,
// which main() prints as one line on stderr before it exits with 1.
int cmdTexts(const QStringList &args);
int cmdCompile(const QStringList &args);
int cmdCheck(const QStringList &args);
int cmdMib(const QStringList &args);
int cmdDump(const QStringList &args);
int cmdMap(const QStringList &args);
int cmdExport(const QStringList &args);
int cmdImport(const QStringList &args);
