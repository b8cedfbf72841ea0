#include "shell/Shell.h"

#include "base/PortableNames.h"

#include <QDir>
#include <QFileInfo>

void ShellSetup::prepareDirectories(Shell &shell, const QString &exeDir)
{
    shell.ExeDir = QDir::cleanPath(exeDir);
    shell.MasterDir = shell.ExeDir + QStringLiteral("/MASTER");
    shell.ProjectsRoot = shell.ExeDir + QStringLiteral("/PROJECTS");
    shell.LanguageDir = shell.ExeDir + QStringLiteral("/LANGUAGE");
    for (const QString &dir : {shell.MasterDir, shell.ProjectsRoot, shell.LanguageDir}) {
        if (!QFileInfo(dir).isDir())
            QDir().mkdir(dir);
    }
}

void ShellSetup::loadLanguage(Shell &shell)
{
    shell.TextTable.buildDefault();
    const QDir dir(shell.LanguageDir);
    const QString chosen = dir.filePath(shell.LanguageName + QStringLiteral(".lng"));
    // The name comes from Brevant.xml, which anyone may edit: it names a file
    // in LanguageDir by the rule of every name that becomes a folder entry.
    if (isPortableName(shell.LanguageName) && QFileInfo(chosen).isFile()) {
        shell.TextTable.loadLanguageFile(chosen);
        shell.LanguageShown = shell.LanguageName;
        return;
    }
    shell.LanguageName = QString::fromLatin1(Shell::DefaultLanguage);
    shell.LanguageShown = shell.LanguageName;
    const QString english = dir.filePath(QStringLiteral("English.lng"));
    if (QFileInfo(english).isFile())
        shell.TextTable.loadLanguageFile(english);
}
