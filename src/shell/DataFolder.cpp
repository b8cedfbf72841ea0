#include "shell/DataFolder.h"

#include "base/BrevantError.h"
#include "base/DocumentFiles.h"
#include "shell/Shell.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryFile>

#ifndef BREVANT_SHARE_FROM_PROGRAMS
#define BREVANT_SHARE_FROM_PROGRAMS "../../share/brevant"
#endif

QString DataFolder::userDataDir()
{
    // Not AppDataLocation itself: it follows the application name, and the
    // command-line tool has its own.
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)
        + QStringLiteral("/Brevant");
}

bool DataFolder::canWriteInto(const QString &dir)
{
    if (!QFileInfo(dir).isDir())
        return false;
    // QTemporaryFile creates a new name exclusively: a symlink or a special
    // file can never be written through.
    QTemporaryFile probe(QDir(dir).filePath(QStringLiteral(".brevant-write-test-XXXXXX")));
    if (!probe.open())
        return false;
    const bool written = writeAndFlush(probe, QByteArrayLiteral("x"));
    probe.close();
    return written;
}

QString DataFolder::installedShareDir(const QString &programDir)
{
    return QDir::cleanPath(programDir + QLatin1Char('/')
                           + QLatin1String(BREVANT_SHARE_FROM_PROGRAMS));
}

DataLayout DataFolder::choose(const QString &programDir, const QString &userDataDir)
{
    DataLayout layout;
    layout.programDir = QDir::cleanPath(programDir);
    const QString installedLanguages =
        installedShareDir(layout.programDir) + QStringLiteral("/LANGUAGE");
    const bool installed = QFileInfo(installedLanguages).isDir();
    if (!installed && canWriteInto(layout.programDir)) {
        layout.dataDir = layout.programDir;
        return layout;
    }
    layout.dataDir = QDir::cleanPath(userDataDir);
    layout.shippedLanguageDir =
        installed ? installedLanguages : layout.programDir + QStringLiteral("/LANGUAGE");
    return layout;
}

void DataFolder::prepare(Shell &shell, const DataLayout &layout)
{
    if (!layout.portable())
        QDir().mkpath(layout.dataDir);
    ShellSetup::prepareDirectories(shell, layout.dataDir);
    shell.ProgramDir = layout.programDir;
    shell.ShippedLanguageDir = layout.shippedLanguageDir;
    if (layout.shippedLanguageDir.isEmpty())
        return;
    const QFileInfoList shipped = QDir(layout.shippedLanguageDir)
                                      .entryInfoList({QStringLiteral("*.lng"),
                                                      QStringLiteral("*.bmp")},
                                                     QDir::Files, QDir::Name);
    const QDir languages(shell.LanguageDir);
    for (const QFileInfo &file : shipped) {
        const QString target = languages.filePath(file.fileName());
        // Whatever the user put there stays: their own file, also a symlink
        // (even one that points nowhere).
        if (QFileInfo::exists(target) || QFileInfo(target).isSymLink())
            continue;
        try {
            // Through QSaveFile: the copy appears under its name only when
            // it was written and synced whole.
            saveFileAtomically(target, readWholeFile(file.filePath()));
        } catch (const BrevantError &) {
            // The shipped folder's file is still found by languageFile().
        }
    }
}
