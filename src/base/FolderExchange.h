#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <utility>

// Replacing several files of one folder as a single step, so that a failure
// or a kill at any moment leaves either every earlier file or every new one,
// never a mix (the two device images describe each other: the first holds
// the counts of the second's tables).
//
// How: the new files are written into a fresh staging folder beside the
// folder, with hard links (or copies) of every other entry the folder holds;
// then the two folders are exchanged in one rename (renameat2 with
// RENAME_EXCHANGE on Linux). Where the system cannot exchange, the folder is
// renamed aside and the staging folder put in its place, and a kill between
// those two renames is repaired by the next call. Staging folders left by a
// kill are removed by the next call; entries a user keeps in the folder are
// never lost.

// The prefix of staging folders beside folder "name": ".name.swap-".
QString stagingPrefix(const QString &folderName);

// Writes files (file name, bytes) into folder (created when missing) as one
// step. A symlink at a file's place is replaced, never written through; a
// folder that is itself a symlink is replaced by a real folder. Throws
// BrevantError "<file>: cannot be written: <reason>" (the earlier files are
// then untouched).
void replaceFilesTogether(const QString &folder,
                          const QList<std::pair<QString, QByteArray>> &files);

// Removes staging folders left beside folder by an interrupted
// replaceFilesTogether, first moving back into folder any entry it lacks
// (and putting a complete staging folder in place should folder be missing).
void removeStagingLeftovers(const QString &folder, const QStringList &managedNames);
