#pragma once

#include "lang/TextTable.h"

#include <QString>
#include <QStringList>

class IcmpEcho;
class ProgramLauncher;
class Prompts;

// The maker's web site: the version query, the download page and the home
// page all live under this address.
inline constexpr const char *kMakerSite = "https://www.vantrel.example";

// Process-wide state of the configurator. main() creates one Shell and hands
// it by reference to every window and dialog; tests make their own over a
// temporary directory.
struct Shell
{
    static constexpr const char *SoftwareCode = "RI40913";
    static constexpr const char *ProductDescription = "S7comm / SNMP Agent - Converter";
    static constexpr const char *ProgramVersion = "1.000";
    static constexpr const char *DefaultIpAddress = "192.168.2.205";
    static constexpr const char *DefaultLanguage = "English";

    // The folder of the program's data (no trailing separator): beside the
    // executable in the portable layout, the per-user data folder of an
    // installed program (see DataFolder), and the folders in it.
    QString ExeDir;
    QString MasterDir;
    QString ProjectsRoot;
    QString LanguageDir;
    // The executables' folder (the updater lies there); ExeDir when empty.
    QString ProgramDir;
    // The languages shipped with an installed program, listed beside those
    // of LanguageDir; empty in the portable layout.
    QString ShippedLanguageDir;

    // The active configuration: both empty, or ProjectDir = ProjectsRoot/ProjectName.
    QString ProjectName;
    QString ProjectDir;
    QString ParGenFile;
    QString S7ProtocolFile;
    QString SnmpTrapFile;

    // Remembered settings (Brevant.xml).
    QString LastIpAddress = QString::fromLatin1(DefaultIpAddress);
    QString LanguageName = QString::fromLatin1(DefaultLanguage);
    // The language whose texts TextTable holds (set by loadLanguage); differs
    // from LanguageName after a language is tried in Options and cancelled.
    QString LanguageShown = QString::fromLatin1(DefaultLanguage);
    bool EnableInternet = false;
    bool EnableUpdate = false;
    bool EnableJumpFieldTables = false;
    bool DoubleClickAutoSize = false;

    // The device-update dialog's last choices, kept while the program runs.
    int UpdateOptionIndex = 0;
    bool UpdateReadBack = true;

    ::TextTable TextTable;
    // Cell texts of the last grid row copied in any dialog.
    QStringList RowClipboard;

    // Where message boxes and file prompts go; never null while dialogs run.
    Prompts *prompts = nullptr;
    // The system's ICMP echo and program launch; tests put stand-ins here.
    IcmpEcho *icmp = nullptr;
    ProgramLauncher *launcher = nullptr;

    QString text(int index) const { return TextTable.get(index); }
    bool hasActiveConfiguration() const { return !ProjectDir.isEmpty(); }
    QString programDir() const { return ProgramDir.isEmpty() ? ExeDir : ProgramDir; }
};

namespace ShellSetup {

// Sets ExeDir (and ProgramDir) to exeDir and the three folders in it (MASTER,
// PROJECTS, LANGUAGE), creating each missing folder one level deep; a
// failure is ignored. The portable layout; DataFolder::prepare chooses.
void prepareDirectories(Shell &shell, const QString &exeDir);

// Where the language file or flag picture fileName is found: in LanguageDir,
// else in ShippedLanguageDir when it is there, else (missing) in LanguageDir.
QString languageFile(const Shell &shell, const QString &fileName);

// Builds the default texts, then applies LanguageDir/<LanguageName>.lng; when
// that file is missing, is not a regular file, or LanguageName is refused by
// isPortableName (so it never names a path: "../x", "/tmp/x", "C:\\x"),
// LanguageName becomes "English" and English.lng is applied if present.
void loadLanguage(Shell &shell);

} // namespace ShellSetup
