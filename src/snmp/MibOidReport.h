#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

class TextTable;

// What a replaced MIB module does to the object identifiers a manager knows.
// Object numbering follows the enabled rows' order, so inserting or removing
// a row renumbers every object after it; the report shows that before an
// earlier module is overwritten.

// One named definition of a module (object, node, notification, group,
// module identity) and its object identifier in dotted form.
struct MibNamedOid
{
    QString name; // as the report shows it
    QString oid;
    // What matches a definition across modules: its name; for a notification
    // with a description, that description, since notifications are numbered
    // by position (after an inserted row trapval2 sends another object).
    // The n-th definition of the same key, from the second on, has "\n" and
    // n appended.
    QString key;
};

// The named definitions of a module text (Windows-1252 bytes) whose object
// identifiers resolve, in the order they appear. Reads both the standard
// module (one definition a line, names that may hold blanks) and the strict
// one, and any module that assigns "{ parent n ... }" values; names are
// resolved within the module (through a name's first definition) and from
// the well-known roots (iso, internet, enterprises, mib-2, ...). Only
// definitions after a module header ("NAME DEFINITIONS ::= BEGIN") count;
// a text with no such definitions gives an empty list. The time and memory
// grow with the text's length: the text is read once, and an identifier of
// more than 128 sub-identifiers (or one above 4294967295) does not resolve.
// A second definition of a name gets a key of its own (see MibOidReport).
QList<MibNamedOid> parseMibOids(const QByteArray &module);

struct MibOidChange
{
    enum class Kind { Kept, Moved, New, Gone };
    Kind kind = Kind::Kept;
    QString name;
    QString oldOid; // empty for New
    QString newOid; // empty for Gone
};

struct MibOidReport
{
    // Kept, moved and new in the new module's order, then gone in the old
    // module's order. Definitions are matched by key; a key defined more
    // than once is matched occurrence by occurrence (the second definition of
    // a name with the second of the other module), so a manager's object at
    // the second one is reported too.
    QList<MibOidChange> changes;

    int count(MibOidChange::Kind kind) const;
    // True when a manager's templates may break: an object moved or is gone.
    bool breaksTemplates() const;
};

MibOidReport compareMibOids(const QList<MibNamedOid> &before, const QList<MibNamedOid> &after);

// The report for replacing the file at path with newModule, or nothing when
// there is no earlier module to compare: the file is missing, cannot be
// read whole, or names no object with an identifier.
std::optional<MibOidReport> mibOidReportForFile(const QString &path, const QByteArray &newModule);

// One line a change ("moved: name from OID to OID") in the report's order,
// kept objects only when withKept is set; at most maxLines lines (0: no
// limit). When there are more changes, the last of those lines says how
// many more there are, so a cut list always leaves out two or more.
QStringList mibOidReportLines(const MibOidReport &report, const TextTable &texts, bool withKept,
                              int maxLines = 0);

// "N kept, N moved, N new, N gone".
QString mibOidReportSummary(const MibOidReport &report, const TextTable &texts);
