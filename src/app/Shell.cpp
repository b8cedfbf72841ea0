/*
 * Places the MASTER, PROJECTS and LANGUAGE folders under the cleaned program folder and creates
 * any that are missing. It then loads the chosen language over the built-in texts and picks the
 * configuration to activate from the remembered name.
 */
#include "app/Shell.h"

#include "project/ProjectStore.h"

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
    // Built-in texts come first, so they remain when no language file is found.
    shell.TextTable.buildDefault();
    const QDir dir(shell.LanguageDir);
    const QString chosen = dir.filePath(shell.LanguageName + QStringLiteral(".lng"));
    if (QFileInfo(chosen).isFile()) {
        shell.TextTable.loadLanguageFile(chosen);
        return;
    }
    // The chosen file is missing, as with "Deutsch" when there is no Deutsch.lng. The name falls
    // back to the default, and English.lng is loaded if present.
    shell.LanguageName = QString::fromLatin1(Shell::DefaultLanguage);
    const QString english = dir.filePath(QStringLiteral("English.lng"));
    if (QFileInfo(english).isFile())
        shell.TextTable.loadLanguageFile(english);
}

void ShellSetup::restoreActiveConfiguration(Shell &shell)
{
    const QString name = shell.ProjectName;
    // A name is used only if it is non-empty, passes isSafeName and names an existing folder under
    // PROJECTS; otherwise activate receives an empty name.
    const bool usable = !name.isEmpty() && ProjectStore::isSafeName(name)
        && QFileInfo(QDir(shell.ProjectsRoot).filePath(name)).isDir();
    ProjectStore::activate(shell, usable ? name : QString());
}
