/*
 * Turns S7comm access rows into new SNMP rows at the same place of the array. offerS7Rows collects
 * the spans of the enabled SNMP rows in the serving list. It then sorts each enabled S7comm row as
 * unplaced, beyond the SNMP part, already served, or offered as an S7Source.
 * defaultSnmpFromS7Options and checkSnmpFromS7Options prepare and check the one set of choices
 * shared by all new rows. addSnmpRowsFromS7 writes one row per source after the list's end, naming
 * each through snmpDescriptionFor against a list of descriptions already taken, and
 * describeSnmpNames turns the recorded renames into message lines.
 */
#include "snmp/SnmpFromS7.h"

#include "base/BrevantError.h"
#include "base/UComon.h"
#include "grid/AccessListModel.h"
#include "grid/AccessValues.h"
#include "grid/GridTable.h"
#include "lang/TextTable.h"
#include "snmp/MibStrict.h"
#include "snmp/SnmpCheck.h"
#include "snmp/USNMP_MIB.h"

#include <array>

namespace {

int columnOf(AccessList list, const char *attribute)
{
    // The attribute name is converted as Latin-1 before the schema lookup, so the attribute
    // literals passed here must stay plain ASCII.
    return accessSchema(list).columnOf(QString::fromLatin1(attribute));
}

bool validCommunity(const QString &community, AccessList list)
{
    // A community passes only when three things hold: it is non-blank after trimming,
    // Check_Error_CommName_Desc returns false for it, and its length fits the Community_Name limit
    // of this list's own schema.
    const int limit = accessSchema(list).column(columnOf(list, "Community_Name")).maxLength;
    return !trimBlank(community).isEmpty() && !Check_Error_CommName_Desc(community, 0)
        && fitsMaxLength(community, limit);
}

bool validAddress(const QString &address)
{
    std::array<QString, 4> parts;
    // Validity is only whether Split_IP_Text accepts the text into four parts; the parts
    // themselves are thrown away.
    return Split_IP_Text(address, parts);
}

} // namespace

AccessList servingSnmpList(AccessList s7List)
{
    // Every value other than S7Write maps to SnmpRead, so S7Read and any unexpected list both land
    // on the read list.
    return s7List == AccessList::S7Write ? AccessList::SnmpWrite : AccessList::SnmpRead;
}

AccessList servedS7List(AccessList snmpList)
{
    return snmpList == AccessList::SnmpWrite ? AccessList::S7Write : AccessList::S7Read;
}

bool isRealType(const QString &dataType)
{
    // Exact, case-sensitive match, so "real" or " Real" count as not Real and get conversion None.
    return dataType == QLatin1String("Real");
}

S7Offer offerS7Rows(const AccessListRows &s7, const GridTable &snmpGrid)
{
    const AccessList snmpList = servingSnmpList(s7.list());
    const AccessListRows snmp = AccessListRows::fromGrid(snmpGrid, snmpList);
    QList<AccessSpan> serving;
    // Only SNMP rows enabled for checks that also have a readable span can serve; an SNMP row with
    // no span serves nothing.
    for (int i = 0; i < snmp.records().size(); ++i) {
        if (!snmp.enabledForChecks(i))
            continue;
        if (const std::optional<AccessSpan> span = snmp.span(i))
            serving.append(*span);
    }
    // The SNMP part of the array ends at the serving list's positionBytes, counted in bits. For
    // example, positionBytes 100 gives 800, so a 16-bit S7 row at byte 99 ends at 792+16=808 and
    // is reported as beyond.
    const qint64 snmpEnd = qint64(accessSchema(snmpList).positionBytes) * 8;
    S7Offer offer;
    const int end = s7.end();
    for (int i = 0; i < end; ++i) {
        if (!s7.enabledForDevice(i))
            continue;
        const std::optional<AccessSpan> span = s7.span(i);
        if (!span) {
            // Index i is reported as grid row i+1, the same numbering used by beyond and by
            // S7Source::row.
            offer.unplaced.append(i + 1);
            continue;
        }
        if (span->firstBit + span->bitCount > snmpEnd) {
            offer.beyond.append(i + 1);
            continue;
        }
        bool served = false;
        // A row is served only when a single SNMP span holds all of its bits. An SNMP span of bits
        // 0–15 serves an 8-bit row at bit 8 (0≤8 and 16≥16), but two SNMP rows that together cover
        // a row do not count.
        for (const AccessSpan &s : serving)
            served = served
                || (s.firstBit <= span->firstBit
                    && s.firstBit + s.bitCount >= span->firstBit + span->bitCount);
        if (served) {
            ++offer.served;
            continue;
        }
        const AccessRecord &r = s7.record(i);
        S7Source source;
        source.row = i + 1;
        source.mnemonic = r.cell(columnOf(s7.list(), "Mnemonic"));
        source.dataType = r.cell(columnOf(s7.list(), "Data_Type"));
        // The start bit splits into a byte and a bit: firstBit 83 gives position 10 and bit 3.
        source.position = int(span->firstBit / 8);
        source.bit = int(span->firstBit % 8);
        source.bits = int(span->bitCount);
        offer.rows.append(source);
    }
    return offer;
}

QStringList realConversions()
{
    return {QStringLiteral("None"), QStringLiteral("Float * 10"), QStringLiteral("Float * 100")};
}

std::optional<QString> checkSnmpFromS7Options(const SnmpFromS7Options &options, AccessList list,
                                              const TextTable &texts)
{
    // Checks run in a fixed order (community, trap address, conversion) and only the first fault
    // is returned; the community message carries the column limit.
    if (!validCommunity(options.community, list)) {
        const int limit = accessSchema(list).column(columnOf(list, "Community_Name")).maxLength;
        return texts.named("snmpfroms7.error.community", {QString::number(limit)});
    }
    // The trap address is checked only for the read list; on the write list it is ignored whatever
    // it holds.
    if (list == AccessList::SnmpRead && !validAddress(options.trapAddress))
        return texts.named("snmpfroms7.error.address");
    // The conversion must match one of the three texts exactly, even when no chosen source is
    // Real.
    if (!realConversions().contains(options.realConversion))
        return texts.named("snmpfroms7.error.conversion");
    return std::nullopt;
}

SnmpFromS7Options defaultSnmpFromS7Options(const GridTable &snmpGrid, AccessList list)
{
    SnmpFromS7Options options;
    options.community = columnItems(ItemSet::Community, 0).value(0);
    bool communityFound = false;
    // On the write list the address counts as found from the start, so the -1 address column is
    // never read.
    bool addressFound = list != AccessList::SnmpRead;
    const int communityColumn = columnOf(list, "Community_Name");
    const int addressColumn = list == AccessList::SnmpRead ? columnOf(list, "IP_Address") : -1;
    // The scan runs from the last row before the list end back to row 1, so the first valid value
    // it meets is the list's last one. The community and the address may come from different rows.
    for (int r = accessListEnd(snmpGrid, list) - 1; r >= 1; --r) {
        const QString community = snmpGrid.cell(r, communityColumn);
        if (!communityFound && validCommunity(community, list)) {
            options.community = community;
            communityFound = true;
        }
        if (!addressFound && validAddress(snmpGrid.cell(r, addressColumn))) {
            // The stored address is trimmed, while its validity was tested on the untrimmed cell.
            options.trapAddress = trimBlank(snmpGrid.cell(r, addressColumn));
            addressFound = true;
        }
    }
    return options;
}

QString snmpDescriptionFor(const QString &mnemonic, AccessList s7List, int s7Row,
                           QStringList &taken)
{
    const AccessList snmpList = servingSnmpList(s7List);
    const int limit = accessSchema(snmpList).column(columnOf(snmpList, "Description")).maxLength;
    QString base = mibNameFromText(mnemonic);
    // With no usable words the name falls back to the row, for example S7comm Write row 12 gives
    // "s7out12".
    if (base.isEmpty())
        base = (s7List == AccessList::S7Write ? QStringLiteral("s7out") : QStringLiteral("s7in"))
            + QString::number(s7Row);
    // The cut comes before the module-name check, so the check sees the length that will actually
    // be used.
    base = base.left(limit);
    // A name of the module is no object's; a numbered one (trapval1) stays
    // the module's whatever digits follow it, so a letter comes first.
    if (isMibModuleName(base))
        base = base.left(limit - 1) + QLatin1Char('x');
    // A name is free when it is not a module name and no taken name matches it in any letter case.
    const auto free = [&taken](const QString &name) {
        return !isMibModuleName(name) && !taken.contains(name, Qt::CaseInsensitive);
    };
    QString name = base;
    // Suffixes from 2 upward replace the end of the base so the total stays within limit. With
    // limit 8 and "pressure" taken, the next try is "pressur2".
    for (int k = 2; !free(name); ++k) {
        const QString suffix = QString::number(k);
        name = base.left(limit - suffix.size()) + suffix;
    }
    // The chosen name joins taken, so later calls in the same batch avoid it.
    taken.append(name);
    return name;
}

SnmpFromS7Result addSnmpRowsFromS7(GridTable &read, GridTable &write, AccessList list,
                                   const QList<S7Source> &sources,
                                   const SnmpFromS7Options &options, const TextTable &texts)
{
    GridTable &grid = list == AccessList::SnmpWrite ? write : read;
    const AccessListSchema &s = accessSchema(list);
    const int end = accessListEnd(grid, list);
    // Any content after the list end refuses the whole batch before a single cell is written.
    if (lastRowWithContent(grid, list, end) != 0) {
        const QString key = texts.get(s.column(s.keyColumn).header);
        throw BrevantError(texts.named(
            "snmpfroms7.error.afterend",
            {describeAccessRow(list, end, QString(), texts), key}));
    }
    // Room is every grid row from the list end to the bottom. With 200 grid rows and end 150 there
    // is room for 50, and 51 sources throw.
    const int room = grid.rowCount() - end;
    if (sources.size() > room)
        throw BrevantError(texts.named("snmpfroms7.error.room",
                                       {QString::number(sources.size()), QString::number(room)}));

    // Every description of both lists is taken, enabled or not: a row
    // enabled later must not clash either.
    QStringList taken;
    // Descriptions are collected from rows 1 up to each list's end in both grids, whatever their
    // Enable value.
    for (const auto &[g, l] : {std::pair<const GridTable *, AccessList>{&read, AccessList::SnmpRead},
                               std::pair<const GridTable *, AccessList>{&write, AccessList::SnmpWrite}}) {
        const int column = columnOf(l, "Description");
        const int listEnd = accessListEnd(*g, l);
        for (int r = 1; r < listEnd; ++r)
            if (!g->cell(r, column).isEmpty())
                taken.append(g->cell(r, column));
    }

    const AccessList s7List = servedS7List(list);
    SnmpFromS7Result result;
    // New rows fill consecutive grid rows from the old end, in the order of sources.
    int r = end;
    for (const S7Source &source : sources) {
        const QString description = snmpDescriptionFor(source.mnemonic, s7List, source.row, taken);
        const auto set = [&](const char *attribute, const QString &text) {
            // Each attribute's column is looked up by name in the target list's schema at every
            // write.
            grid.setCell(r, columnOf(list, attribute), text);
        };
        set("Enable", QStringLiteral("Y"));
        set("Community_Name", options.community);
        set("Type", QStringLiteral("Int"));
        set("Position", QString::number(source.position));
        set("Bit", QString::number(source.bit));
        set("NumBits", QString::number(source.bits));
        set("Description", description);
        set("Conversion",
            isRealType(source.dataType) ? options.realConversion : QStringLiteral("None"));
        set("Mnemonic", source.mnemonic);
        if (list == AccessList::SnmpRead) {
            set("On_Change", QStringLiteral("N"));
            set("On_Command", QStringLiteral("N"));
            set("On_Timer", QStringLiteral("N"));
            set("IP_Address", trimBlank(options.trapAddress));
        }
        result.rows.append(r);
        // The comparison is exact, so a mnemonic "Temp" stored as "temp" is recorded as a rename.
        if (description != source.mnemonic)
            result.renamed.append({source.row, source.mnemonic, r, description});
        ++r;
    }
    return result;
}

QStringList describeSnmpNames(const SnmpFromS7Result &result, AccessList s7List,
                              const TextTable &texts, int maxLines)
{
    QStringList lines;
    for (const SnmpNameChange &c : result.renamed) {
        // After maxLines lines, one more line gives the count of the rest and the loop stops. For
        // example, 1003 renames with maxLines 1000 yield 1000 lines plus one line naming 3.
        if (lines.size() >= maxLines) {
            lines << texts.named("layout.more",
                                 {QString::number(result.renamed.size() - lines.size())});
            break;
        }
        lines << texts.named("snmpfroms7.renamed",
                             {describeAccessRow(s7List, c.s7Row, c.mnemonic, texts),
                              c.description});
    }
    return lines;
}
