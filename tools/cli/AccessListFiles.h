#pragma once

#include "grid/AccessListSchema.h"

#include <QString>

class TextTable;

// The two lists of one access-list document of a configuration, loaded as
// the editor loads them, for the export and import commands.
struct AccessListPair
{
    QString path;      // S7_Protocol.xml or SNMP_Trap.xml
    AccessList read;
    AccessList write;
    GridTable readGrid;
    GridTable writeGrid;

    GridTable &grid(AccessList list) { return list == read ? readGrid : writeGrid; }
    // Runs the editor's checks; empty when they pass, else the first message.
    QString check(const TextTable &texts) const;
    // Replaces the document with the two grids.
    void save() const;
};

// The list named on the command line (s7-read, s7-write, snmp-read,
// snmp-write); throws BrevantError for any other name.
AccessList accessListNamed(const QString &name);

// Loads the document that holds list from the configuration folder.
AccessListPair loadAccessLists(const QString &projectDir, AccessList list,
                               const TextTable &texts);
