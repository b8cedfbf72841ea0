#include "base/FolderExchange.h"

#include "base/BrevantError.h"
#include "base/DocumentFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

QString systemError()
{
#ifdef Q_OS_UNIX
    return QString::fromLocal8Bit(std::strerror(errno));
#else
    return QStringLiteral("the system refused it");
#endif
}

QByteArray native(const QString &path)
{
    return QFile::encodeName(path);
}

enum class Kind { Missing, Folder, Link, Other };

// What is at path, without following a symlink.
Kind kindAt(const QString &path)
{
    const QFileInfo info(path);
    if (info.isSymLink())
        return Kind::Link;
    if (!info.exists())
        return Kind::Missing;
    return info.isDir() ? Kind::Folder : Kind::Other;
}

// Removes path and, for a real folder, everything in it. Symlinks are removed
// as links, never followed.
bool removeTree(const QString &path)
{
    if (kindAt(path) == Kind::Folder) {
        const QStringList entries = QDir(path).entryList(
            QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
        bool ok = true;
        for (const QString &e : entries)
            ok = removeTree(QDir(path).filePath(e)) && ok;
        return QDir().rmdir(path) && ok;
    }
    return QFile::remove(path) || kindAt(path) == Kind::Missing;
}

// Makes everything written in the folder (entries and their names) durable.
void syncFolder(const QString &path)
{
#ifdef Q_OS_UNIX
    const int fd = ::open(native(path).constData(), O_RDONLY | O_DIRECTORY);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
#else
    Q_UNUSED(path);
#endif
}

// Writes a new file and makes its content durable before the exchange makes
// it visible.
void writeNewFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly) || !writeAndFlush(file, bytes))
        throw cannotBeWritten(path, file.errorString());
#ifdef Q_OS_UNIX
    if (::fsync(file.handle()) != 0)
        throw cannotBeWritten(path, systemError());
#endif
}

// Gives the staging folder an entry that stands for from: a hard link (the
// same file, no copy), else a copy of a symlink or of a regular file.
// Folders and special files are moved later, just before the exchange.
bool carryOver(const QString &from, const QString &to)
{
#ifdef Q_OS_UNIX
    if (::linkat(AT_FDCWD, native(from).constData(), AT_FDCWD, native(to).constData(), 0) == 0)
        return true;
#endif
    const QFileInfo info(from);
    if (info.isSymLink())
        return QFile::link(info.symLinkTarget(), to);
    return info.isFile() && QFile::copy(from, to);
}

// Exchanges the two folders in one step where the system can; returns false
// where it cannot (then nothing changed).
bool exchange(const QString &a, const QString &b)
{
#if defined(Q_OS_LINUX) && defined(RENAME_EXCHANGE)
    return ::renameat2(AT_FDCWD, native(a).constData(), AT_FDCWD, native(b).constData(),
                       RENAME_EXCHANGE)
        == 0;
#else
    Q_UNUSED(a);
    Q_UNUSED(b);
    return false;
#endif
}

bool holdsAll(const QString &folder, const QStringList &names)
{
    return std::all_of(names.begin(), names.end(), [&](const QString &n) {
        return QFileInfo(QDir(folder).filePath(n)).isFile();
    });
}

// A staging folder name that does not exist yet.
QString newStagingFolder(const QString &folder)
{
    const QFileInfo info(folder);
    const QString base = QDir(info.absolutePath()).filePath(stagingPrefix(info.fileName()));
#ifdef Q_OS_UNIX
    QByteArray pattern = native(base + QStringLiteral("XXXXXX"));
    if (::mkdtemp(pattern.data()))
        return QFile::decodeName(pattern);
#else
    for (int i = 0; i < 1000; ++i) {
        const QString candidate = base + QString::number(i);
        if (QDir().mkdir(candidate))
            return candidate;
    }
#endif
    throw cannotBeWritten(base, systemError());
}

} // namespace

QString stagingPrefix(const QString &folderName)
{
    return QLatin1Char('.') + folderName + QStringLiteral(".swap-");
}

void removeStagingLeftovers(const QString &folder, const QStringList &managedNames)
{
    const QFileInfo info(folder);
    const QDir parent(info.absolutePath());
    const QStringList leftovers = parent.entryList(
        {stagingPrefix(info.fileName()) + QLatin1Char('*')},
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Time);
    for (const QString &name : leftovers) {
        const QString leftover = parent.filePath(name);
        if (kindAt(leftover) != Kind::Folder) {
            QFile::remove(leftover);
            continue;
        }
        // A kill between the two renames of the fallback left no folder: a
        // complete leftover (the newest first) takes its place.
        if (kindAt(folder) == Kind::Missing && holdsAll(leftover, managedNames)
            && QDir().rename(leftover, folder))
            continue;
        // Entries the folder lacks were moved here just before a kill:
        // they go back. Everything else is a link or copy of an entry the
        // folder still holds, or a file this code wrote.
        if (kindAt(folder) == Kind::Folder) {
            const QStringList entries = QDir(leftover).entryList(
                QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
            for (const QString &e : entries) {
                if (managedNames.contains(e))
                    continue;
                const QString back = QDir(folder).filePath(e);
                if (kindAt(back) == Kind::Missing)
                    QDir().rename(QDir(leftover).filePath(e), back);
            }
        }
        removeTree(leftover);
    }
}

void replaceFilesTogether(const QString &folder,
                          const QList<std::pair<QString, QByteArray>> &files)
{
    QStringList managed;
    for (const auto &f : files)
        managed.append(f.first);
    removeStagingLeftovers(folder, managed);

    const Kind existing = kindAt(folder);
    if (existing == Kind::Other)
        throw cannotBeWritten(folder, QStringLiteral("not a folder"));

    // A folder or special file at a file's place is the user's: refused,
    // never swept away with the earlier folder. A symlink is replaced.
    if (existing == Kind::Folder) {
        for (const QString &name : managed) {
            const QString path = QDir(folder).filePath(name);
            const Kind k = kindAt(path);
            if (k == Kind::Folder || (k == Kind::Other && !QFileInfo(path).isFile()))
                throw cannotBeWritten(path, QStringLiteral("not a regular file"));
        }
    }

    const QString staging = newStagingFolder(folder);
    QStringList moveLater;
    try {
        for (const auto &[name, bytes] : files)
            writeNewFile(QDir(staging).filePath(name), bytes);
        // A folder that is a symlink is replaced by the staging folder
        // alone: its entries live elsewhere and stay there.
        if (existing == Kind::Folder) {
            const QStringList entries = QDir(folder).entryList(
                QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
            for (const QString &e : entries) {
                if (managed.contains(e))
                    continue;
                const QString from = QDir(folder).filePath(e);
                if (kindAt(from) == Kind::Folder || !carryOver(from, QDir(staging).filePath(e)))
                    moveLater.append(e);
            }
        }
    } catch (...) {
        removeTree(staging);
        throw;
    }

    // From here the earlier folder stays whole until the one exchange.
    for (const QString &e : moveLater)
        QDir().rename(QDir(folder).filePath(e), QDir(staging).filePath(e));
    syncFolder(staging);

    const QString parent = QFileInfo(folder).absolutePath();
    if (existing == Kind::Missing) {
        if (!QDir().rename(staging, folder)) {
            removeTree(staging);
            throw cannotBeWritten(folder, QStringLiteral("the folder cannot be created"));
        }
    } else if (!exchange(staging, folder)) {
        // No exchange on this system: the earlier folder goes aside first.
        const QString aside = newStagingFolder(folder);
        QDir().rmdir(aside);
        if (!QDir().rename(folder, aside)) {
            for (const QString &e : moveLater)
                QDir().rename(QDir(staging).filePath(e), QDir(folder).filePath(e));
            removeTree(staging);
            throw cannotBeWritten(folder, QStringLiteral("the folder cannot be replaced"));
        }
        if (!QDir().rename(staging, folder)) {
            QDir().rename(aside, folder);
            for (const QString &e : moveLater)
                QDir().rename(QDir(staging).filePath(e), QDir(folder).filePath(e));
            removeTree(staging);
            throw cannotBeWritten(folder, QStringLiteral("the folder cannot be replaced"));
        }
        syncFolder(parent);
        removeTree(aside);
        return;
    }
    syncFolder(parent);
    // The staging name now holds the earlier folder (or the replaced link).
    removeTree(staging);
}
