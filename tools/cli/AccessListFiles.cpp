/*
 * Turns a list name from the command line into an AccessList, then loads, checks and saves the
 * access-list document that holds it. loadAccessLists builds an empty grid for each of the
 * document's two lists and then fills both from the one file. check and save later choose the S7
 * or SNMP routines by the pair's read list, so they expect a pair made by loadAccessLists.
 */
#include "AccessListFiles.h"

#include "base/BrevantError.h"
#include "grid/AccessListModel.h"
#include "project/ProjectStore.h"
#include "s7/S7Check.h"
#include "s7/S7Document.h"
#include "snmp/SnmpAccessList.h"
#include "snmp/SnmpCheck.h"

#include <optional>

AccessList accessListNamed(const QString &name)
{
    const std::pair<const char *, AccessList> names[] = {
        {"s7-read", AccessList::S7Read},
        {"s7-write", AccessList::S7Write},
        {"snmp-read", AccessList::SnmpRead},
        {"snmp-write", AccessList::SnmpWrite},
    };
    for (const auto &[n, list] : names) {
        if (name == QLatin1String(n))
            return list;
    }
    // Reached only when no entry matched; the comparison is exact and case-sensitive, so "S7-read"
    // is rejected too.
    throw BrevantError(
        QStringLiteral("unknown list \"%1\"; use s7-read, s7-write, snmp-read or snmp-write")
            .arg(name));
}

AccessListPair loadAccessLists(const QString &projectDir, AccessList list,
                               const TextTable &texts)
{
    const AccessDocumentKind kind = documentOf(list);
    const AccessDocumentForm &form = accessDocumentForm(kind);
    AccessListPair pair;
    pair.path = ProjectStore::accessDocumentPath(projectDir, kind);
    pair.read = form.readList;
    pair.write = form.writeList;
    pair.readGrid = makeAccessGrid(pair.read, texts);
    pair.writeGrid = makeAccessGrid(pair.write, texts);
    // Both grids must exist before this call, since one document fills the read and write lists
    // together; S7 lists come from the S7 protocol file, every other list from the SNMP trap file.
    if (isS7List(list))
        readS7ProtocolFile(pair.path, pair.readGrid, pair.writeGrid);
    else
        readSnmpTrapFile(pair.path, pair.readGrid, pair.writeGrid);
    return pair;
}

QString AccessListPair::check(const TextTable &texts) const
{
    const std::optional<AccessFault> fault = isS7List(read)
                                                 ? checkS7Grids(readGrid, writeGrid, texts)
                                                 : Controllo_dati(readGrid, writeGrid, texts);
    // Only the first fault is reported; no fault gives an empty string, which callers treat as a
    // pass.
    return fault ? fault->message : QString();
}

void AccessListPair::save() const
{
    if (isS7List(read))
        writeS7ProtocolFile(path, readGrid, writeGrid);
    else
        writeSnmpTrapFile(path, readGrid, writeGrid);
}
