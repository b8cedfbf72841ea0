#pragma once

#include <QString>

struct Shell;

// Where the program keeps its data: PROJECTS, LANGUAGE, MASTER, Brevant.xml
// and Ethernet_Update.xml. The one place that decides between the two
// layouts, for the configurator and the command-line tool alike:
// - portable: beside the executable, when the program's folder can be
//   written and is not an installed package's;
// - installed: the per-user data folder (~/.local/share/Brevant), when the
//   program's folder cannot be written (a read-only medium, /usr/lib) or the
//   package's shared folder lies beside it, so that also root, who may write
//   into /usr/lib, keeps the data in a home folder.
struct DataLayout
{
    QString programDir; // the executables' folder (the updater is found there)
    QString dataDir;    // the folders and files listed above
    // The languages shipped with an installed program (the package's
    // share/brevant/LANGUAGE, or LANGUAGE beside a read-only program);
    // empty in the portable layout, where that folder is LANGUAGE itself.
    QString shippedLanguageDir;

    bool portable() const { return dataDir == programDir; }
};

namespace DataFolder {

// The per-user data folder of every program of Brevant: the AppDataLocation
// of a program named Brevant (~/.local/share/Brevant, or below
// $XDG_DATA_HOME), the same for the configurator and the command-line tool.
QString userDataDir();

// True when a file can be created in dir: a file of a random new name is
// created (never through a symlink already there), written, closed and
// removed. Permission bits alone do not tell: a read-only mount, an ACL or
// a full disk refuse a write that the bits allow, and root writes past them.
bool canWriteInto(const QString &dir);

// The package's shared folder (share/brevant) as seen from the programs'
// folder (lib/brevant) of the same installation, also when the package is
// unpacked below another root.
QString installedShareDir(const QString &programDir);

// Chooses the layout for the programs in programDir; userDataDir is where an
// installed program keeps its data. Creates nothing (the write test leaves
// no file behind).
DataLayout choose(const QString &programDir, const QString &userDataDir);

// Sets the Shell's folders from layout and creates what is missing: the data
// folder, MASTER, PROJECTS and LANGUAGE in it, and in an installed layout
// each shipped language file and flag picture that LANGUAGE lacks, copied
// whole or not at all (a power cut never leaves half a language file). A
// file that cannot be created is left out; the program then starts without it.
void prepare(Shell &shell, const DataLayout &layout);

} // namespace DataFolder
