#include "project/ProjectStore.h"

#include "base/UComon.h"
#include "project/ProjectFiles.h"
#include "shell/Shell.h"

#include <QDir>
#include <QFileInfo>

ProjectStore::DocumentPaths ProjectStore::documentPaths(const QString &folder)
{
    const QDir dir(folder);
    return {dir.filePath(QLatin1String(ProjectFiles::ParGenFileName)),
            dir.filePath(QLatin1String(ProjectFiles::S7ProtocolFileName)),
            dir.filePath(QLatin1String(ProjectFiles::SnmpTrapFileName))};
}

void ProjectStore::Set_Files(Shell &shell)
{
    const DocumentPaths paths = documentPaths(shell.ProjectDir);
    shell.ParGenFile = paths.ParGenFile;
    shell.S7ProtocolFile = paths.S7ProtocolFile;
    shell.SnmpTrapFile = paths.SnmpTrapFile;
}

bool ProjectStore::isSafeName(const QString &name)
{
    // A leading dot also covers "." and "..": such a folder is hidden where
    // configurations are listed, so it could be created but never opened.
    if (name.isEmpty() || name.startsWith(u'.'))
        return false;
    for (const QChar c : name) {
        if (c.unicode() < 0x20 || QStringView(u"<>:\"/\\|?*").contains(c))
            return false;
    }
    if (name.endsWith(u'.') || name.endsWith(u' '))
        return false;
    // Device names are reserved on Windows whatever the extension.
    const QString base = asciiUpper(name.section(u'.', 0, 0)).trimmed();
    static const QStringList reserved = [] {
        QStringList r{QStringLiteral("CON"), QStringLiteral("PRN"), QStringLiteral("AUX"),
                      QStringLiteral("NUL")};
        for (int i = 1; i <= 9; ++i) {
            r << QStringLiteral("COM%1").arg(i) << QStringLiteral("LPT%1").arg(i);
        }
        return r;
    }();
    return !reserved.contains(base);
}

int ProjectStore::createConfiguration(Shell &shell, const QString &name)
{
    if (name.isEmpty())
        return 107;
    QDir root(shell.ProjectsRoot);
    // Configuration names ignore letter case, as on the systems configurations
    // move between: an entry differing only in case already holds the name.
    const QFileInfoList entries = root.entryInfoList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QFileInfo &e : entries) {
        if (e.fileName().compare(name, Qt::CaseInsensitive) == 0)
            return e.isDir() ? 106 : 105;
    }
    // A name that could leave PROJECTS or that another system refuses is
    // rejected before anything is created.
    if (!isSafeName(name) || !root.exists() || !root.mkdir(name))
        return 105;
    const QString dir = root.filePath(name);
    QDir().mkpath(dir + QLatin1Char('/') + QLatin1String(ProjectFiles::ImageDirName));
    shell.ProjectName = name;
    shell.ProjectDir = dir;
    Set_Files(shell);
    return 0;
}

QStringList ProjectStore::Load_Existing_Configuration(const QString &root)
{
    return QDir(root).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Unsorted);
}

int ProjectStore::Search_Open_Conf(const QStringList &list, const QString &name)
{
    const QString wanted = asciiUpper(name);
    for (int i = 0; i < list.size(); ++i) {
        if (asciiUpper(list.at(i)) == wanted)
            return i;
    }
    return -1;
}

QString ProjectStore::activeName(const Shell &shell)
{
    if (shell.ProjectDir.isEmpty())
        return QString();
    const QString prefix = shell.ProjectsRoot + QLatin1Char('/');
    if (shell.ProjectDir.startsWith(prefix))
        return shell.ProjectDir.mid(prefix.size());
    return shell.ProjectName;
}

void ProjectStore::activate(Shell &shell, const QString &name)
{
    shell.ProjectName = name;
    shell.ProjectDir = name.isEmpty() ? QString() : shell.ProjectsRoot + QLatin1Char('/') + name;
    Set_Files(shell);
}

void ProjectStore::restoreActiveConfiguration(Shell &shell)
{
    const QString name = shell.ProjectName;
    const bool usable = !name.isEmpty() && isSafeName(name)
        && QFileInfo(QDir(shell.ProjectsRoot).filePath(name)).isDir();
    activate(shell, usable ? name : QString());
}
