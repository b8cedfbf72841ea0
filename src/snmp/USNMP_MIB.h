#pragma once

#include "shell/Shell.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QSet>
#include <QStringList>

class Prompts;
class TextTable;

// The SNMP MIB writer: a MIB module describing the objects the converter's
// SNMP agent offers for the active configuration.

// The maker's registration and contact data written into the module.
namespace MibMaker {
// IANA private enterprise number of the maker's node "vantrel"
// (1.3.6.1.4.1.EnterpriseNumber).
inline constexpr int EnterpriseNumber = 32473;
// ORGANIZATION clause: the maker's web site.
inline constexpr const char *Organization = kMakerSite;
// CONTACT-INFO clause.
inline constexpr const char *Street = "Example Street 1";
inline constexpr const char *PostalCodeAndTown = "00000 Example Town";
inline constexpr const char *Country = "Example Country";
inline constexpr const char *Email = "support@vantrel.example";
} // namespace MibMaker

// One enabled row of an access list as the module describes it.
struct MibObject
{
    QString description;
    bool isInteger = false;
};

// The read-object and write-object lists; an object's number is its 1-based
// position in its list.
struct MibObjectLists
{
    QList<MibObject> read;
    QList<MibObject> write;
};

// Fills both lists from SNMP_Trap.xml with the rows the device gets
// (AccessListRows::deviceRecords, the image compiler's entries in order): its
// Description as stored, of integer type when Type in upper case is "INT". A
// missing file gives empty lists. Throws BrevantError when the document
// cannot be read, is not well-formed, lacks a list or holds more rows than the
// editor.
MibObjectLists readMibObjects(const QString &snmpTrapFile);

// The lines of the module, without line ends.
QStringList mibModuleLines(const MibObjectLists &objects);

// Whether a description is a name the module defines or imports itself
// (vantrel, data, bufferinblk3, trapval12, bufferinval7, enterprises, ...): an
// object of that name would be defined twice, and MIB tools resolve it to
// the module's own node.
bool isMibModuleName(const QString &description);
// The module's own names for readCount read objects (their trapvalN).
QSet<QString> mibModuleNames(int readCount);

// The file's bytes: every line followed by CR LF, in Windows-1252 (a
// character that code page lacks becomes "?").
QByteArray mibModuleBytes(const MibObjectLists &objects);

// The module's notations: the standard text, and the strict SMIv2 variant
// (snmp/MibStrict.h) with every object at the same identifier.
enum class MibVariant { Standard, Strict };

// The bytes of the variant's module, encoded as above.
QByteArray mibModuleBytes(const MibObjectLists &objects, MibVariant variant);

// Reads snmpTrapFile and writes the module to target, replacing it. Throws
// BrevantError when the document cannot be read (nothing is written then) or
// the target cannot be written (an existing file is then left whole).
void writeMibFile(const QString &snmpTrapFile, const QString &target,
                  MibVariant variant = MibVariant::Standard);

// The main window's "SNMP MIB" step: asks for the target file (starting in
// projectDir) and its type (the standard module, or the strict variant,
// whose renamed objects a warning lists); when it exists, asks 1105 and
// stops on No; then writes the module. When the earlier file is a module
// whose objects would move or be gone, a warning lists them before the
// question. Returns true when a file
// was written, false when the user stopped.
// Throws BrevantError as writeMibFile.
bool Create_SNMP_MIB(const QString &projectDir, const QString &snmpTrapFile,
                     const TextTable &texts, Prompts &prompts);

struct MibOidReport;

// The warning shown before an earlier module at target is replaced: which
// objects move or are gone (the first lines of the report) and the counts.
QString mibOidWarningText(const MibOidReport &report, const QString &target,
                          const TextTable &texts);

// Default suffix of the save prompt; its file types are the own texts
// "mib.filter" and "mib.filter.strict".
inline constexpr const char *MibDefaultSuffix = "mib";
