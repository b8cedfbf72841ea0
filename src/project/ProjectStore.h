#pragma once

#include "grid/AccessListModel.h"

#include <QString>
#include <QStringList>

struct Shell;

// The directory tree of configurations under PROJECTS and the active
// configuration's document paths.
namespace ProjectStore {

// The paths of a configuration's three documents.
struct DocumentPaths
{
    QString ParGenFile;
    QString S7ProtocolFile;
    QString SnmpTrapFile;
};

// The document paths inside folder (ParGen.xml, S7_Protocol.xml,
// SNMP_Trap.xml), joined as QDir::filePath does. An empty folder (no
// configuration active) gives the names alone under the working folder "./".
DocumentPaths documentPaths(const QString &folder);

// Whether folder holds at least one of the three documents (an entry of that
// name; whether it can be read is the reader's concern). A folder without
// any is no configuration of the user's: the commands that only read one
// would show nothing but defaults.
bool holdsConfigurationDocument(const QString &folder);

// Whether folder looks like a configuration as createConfiguration leaves it
// before any step is saved: no document, but its images folder (bin). Its
// images are those of the defaults, a legitimate compile.
bool isNewConfiguration(const QString &folder);

// The file in folder that holds the lists of kind: S7_Protocol.xml or
// SNMP_Trap.xml.
QString accessDocumentPath(const QString &folder, AccessDocumentKind kind);

// Computes ParGenFile, S7ProtocolFile and SnmpTrapFile from ProjectDir
// (documentPaths).
void Set_Files(Shell &shell);

// Creates the configuration name under ProjectsRoot with its bin folder and
// makes it active (ProjectName, ProjectDir, Set_Files). Returns 0 on success,
// else the index of the message to show: 107 empty name, 106 a folder of that
// name exists (sameName), 105 the name cannot be a folder (isPortableName, or
// the file system refuses it).
int createConfiguration(Shell &shell, const QString &name);

// The configuration folders under root in the order the file system lists
// them (hidden folders, "." and ".." excluded).
QStringList Load_Existing_Configuration(const QString &root);

// The index of the first entry of list that names the same configuration as
// name (sameName); -1 when absent.
int Search_Open_Conf(const QStringList &list, const QString &name);

// The active configuration's name as the part of ProjectDir after
// ProjectsRoot and the separator; empty when none is active.
QString activeName(const Shell &shell);

// Makes name the active configuration (empty: none active), then Set_Files.
void activate(Shell &shell, const QString &name);

// Makes ProjectName the active configuration when its folder exists under
// ProjectsRoot, else clears the active configuration.
void restoreActiveConfiguration(Shell &shell);

} // namespace ProjectStore
