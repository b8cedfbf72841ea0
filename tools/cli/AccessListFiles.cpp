#include "AccessListFiles.h"

#include "base/BrevantError.h"
#include "project/ProjectStore.h"
#include "s7/S7Check.h"
#include "s7/S7Document.h"
#include "snmp/SnmpAccessList.h"
#include "snmp/SnmpCheck.h"

#include <optional>

namespace {

bool isS7(AccessList list)
{
    return list == AccessList::S7Read || list == AccessList::S7Write;
}

} // namespace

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
    throw BrevantError(
        QStringLiteral("unknown list \"%1\"; use s7-read, s7-write, snmp-read or snmp-write")
            .arg(name));
}

AccessListPair loadAccessLists(const QString &projectDir, AccessList list,
                               const TextTable &texts)
{
    const ProjectStore::DocumentPaths paths = ProjectStore::documentPaths(projectDir);
    AccessListPair pair;
    if (isS7(list)) {
        pair.path = paths.S7ProtocolFile;
        pair.read = AccessList::S7Read;
        pair.write = AccessList::S7Write;
    } else {
        pair.path = paths.SnmpTrapFile;
        pair.read = AccessList::SnmpRead;
        pair.write = AccessList::SnmpWrite;
    }
    pair.readGrid = makeAccessGrid(pair.read, texts);
    pair.writeGrid = makeAccessGrid(pair.write, texts);
    if (isS7(list))
        readS7ProtocolFile(pair.path, pair.readGrid, pair.writeGrid);
    else
        readSnmpTrapFile(pair.path, pair.readGrid, pair.writeGrid);
    return pair;
}

QString AccessListPair::check(const TextTable &texts) const
{
    const std::optional<AccessFault> fault = isS7(read)
                                                 ? checkS7Grids(readGrid, writeGrid, texts)
                                                 : Controllo_dati(readGrid, writeGrid, texts);
    return fault ? fault->message : QString();
}

void AccessListPair::save() const
{
    if (isS7(read))
        writeS7ProtocolFile(path, readGrid, writeGrid);
    else
        writeSnmpTrapFile(path, readGrid, writeGrid);
}
