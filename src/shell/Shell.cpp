/*
 * Sets the Shell's folder paths below one data folder, and picks the language file to load. The
 * user's own LANGUAGE copy is preferred over a shipped one, and the default language is used when
 * the chosen name is not usable or its file is missing.
 */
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
    // Resets the program folder and shipped-language folder to single-folder values;
    // DataFolder::prepare sets both again after this call.
    shell.ProgramDir = shell.ExeDir;
    shell.ShippedLanguageDir.clear();
    for (const QString &dir : {shell.MasterDir, shell.ProjectsRoot, shell.LanguageDir}) {
        if (!QFileInfo(dir).isDir())
            QDir().mkdir(dir);
    }
}

QString ShellSetup::languageFile(const Shell &shell, const QString &fileName)
{
    const QString own = QDir(shell.LanguageDir).filePath(fileName);
    // With no shipped folder, or when the user's copy exists, the own path is returned even if it
    // is missing; otherwise the shipped file is used when present.
    if (shell.ShippedLanguageDir.isEmpty() || QFileInfo::exists(own))
        return own;
    const QString shipped = QDir(shell.ShippedLanguageDir).filePath(fileName);
    return QFileInfo::exists(shipped) ? shipped : own;
}

void ShellSetup::loadLanguage(Shell &shell)
{
    // The built-in texts are set first, so they remain when no language file gets loaded.
    shell.TextTable.buildDefault();
    const QString chosen = languageFile(shell, shell.LanguageName + QStringLiteral(".lng"));
    // The name comes from Brevant.xml, which anyone may edit: it names a file
    // in LanguageDir by the rule of every name that becomes a folder entry.
    if (isPortableName(shell.LanguageName) && QFileInfo(chosen).isFile()) {
        shell.TextTable.loadLanguageFile(chosen);
        shell.LanguageShown = shell.LanguageName;
        return;
    }
    // The name falls back to the default, and English.lng is loaded only if it exists.
    shell.LanguageName = QString::fromLatin1(Shell::DefaultLanguage);
    shell.LanguageShown = shell.LanguageName;
    const QString english = languageFile(shell, QStringLiteral("English.lng"));
    if (QFileInfo(english).isFile())
        shell.TextTable.loadLanguageFile(english);
}
