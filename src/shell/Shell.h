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

    // Directories beside the executable (no trailing separator).
    QString ExeDir;
    QString MasterDir;
    QString ProjectsRoot;
    QString LanguageDir;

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
};

namespace ShellSetup {

// Sets ExeDir and the three folders beside it (MASTER, PROJECTS, LANGUAGE),
// creating each missing folder one level deep; a failure is ignored.
void prepareDirectories(Shell &shell, const QString &exeDir);

// Builds the default texts, then applies LanguageDir/<LanguageName>.lng; when
// that file is missing, is not a regular file, or LanguageName is refused by
// isPortableName (so it never names a path: "../x", "/tmp/x", "C:\\x"),
// LanguageName becomes "English" and English.lng is applied if present.
void loadLanguage(Shell &shell);

} // namespace ShellSetup
