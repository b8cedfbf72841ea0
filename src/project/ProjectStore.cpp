/*
 * Builds a configuration's document and image paths from the names in ProjectFiles, and keeps
 * Shell's active configuration consistent: ProjectName, ProjectDir and the three document paths.
 * createConfiguration, activate and restoreActiveConfiguration all end in Set_Files, so the
 * document paths always follow ProjectDir. Names are compared through sameName and screened with
 * isPortableName before any folder is touched.
 */
#include "project/ProjectStore.h"

#include "base/PortableNames.h"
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

bool ProjectStore::holdsConfigurationDocument(const QString &folder)
{
    const DocumentPaths paths = documentPaths(folder);
    // One existing entry is enough; no file is opened.
    for (const QString &path : {paths.ParGenFile, paths.S7ProtocolFile, paths.SnmpTrapFile}) {
        if (QFileInfo::exists(path))
            return true;
    }
    return false;
}

bool ProjectStore::isNewConfiguration(const QString &folder)
{
    // Any document makes the folder an existing configuration even without bin, and bin must be a
    // directory, not a file of that name.
    return !holdsConfigurationDocument(folder)
        && QFileInfo(QDir(folder).filePath(QLatin1String(ProjectFiles::ImageDirName))).isDir();
}

QString ProjectStore::accessDocumentPath(const QString &folder, AccessDocumentKind kind)
{
    const DocumentPaths paths = documentPaths(folder);
    // Any kind other than S7Protocol gives the SNMP_Trap path.
    return kind == AccessDocumentKind::S7Protocol ? paths.S7ProtocolFile : paths.SnmpTrapFile;
}

void ProjectStore::Set_Files(Shell &shell)
{
    const DocumentPaths paths = documentPaths(shell.ProjectDir);
    shell.ParGenFile = paths.ParGenFile;
    shell.S7ProtocolFile = paths.S7ProtocolFile;
    shell.SnmpTrapFile = paths.SnmpTrapFile;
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
    // Hidden entries, system entries and plain files all count, so a clash with any entry is
    // caught: a folder gives 106 and a file gives 105.
    for (const QFileInfo &e : entries) {
        if (sameName(e.fileName(), name))
            return e.isDir() ? 106 : 105;
    }
    // A name that could leave PROJECTS or that another system refuses is
    // rejected before anything is created.
    if (!isPortableName(name) || !root.exists() || !root.mkdir(name))
        return 105;
    const QString dir = root.filePath(name);
    // The bin folder makes isNewConfiguration report the folder as new until a document is saved.
    QDir().mkpath(dir + QLatin1Char('/') + QLatin1String(ProjectFiles::ImageDirName));
    shell.ProjectName = name;
    shell.ProjectDir = dir;
    Set_Files(shell);
    return 0;
}

QStringList ProjectStore::Load_Existing_Configuration(const QString &root)
{
    // Hidden folders are left out because QDir::Hidden is not requested.
    return QDir(root).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Unsorted);
}

int ProjectStore::Search_Open_Conf(const QStringList &list, const QString &name)
{
    for (int i = 0; i < list.size(); ++i) {
        if (sameName(list.at(i), name))
            return i;
    }
    return -1;
}

QString ProjectStore::activeName(const Shell &shell)
{
    if (shell.ProjectDir.isEmpty())
        return QString();
    const QString prefix = shell.ProjectsRoot + QLatin1Char('/');
    // A ProjectDir under ProjectsRoot gives its relative part, for example ProjectsRoot +
    // "/Plant1" gives "Plant1"; a ProjectDir elsewhere falls back to ProjectName.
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
    // isPortableName is checked first, so a stored name that could leave ProjectsRoot is never
    // probed on disk.
    const bool usable = isPortableName(name)
        && QFileInfo(QDir(shell.ProjectsRoot).filePath(name)).isDir();
    activate(shell, usable ? name : QString());
}
