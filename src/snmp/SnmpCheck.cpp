#include "snmp/SnmpCheck.h"

#include "base/UComon.h"
#include "grid/AccessListModel.h"
#include "grid/GridTable.h"
#include "lang/TextTable.h"
#include "snmp/SnmpAccessList.h"
#include "snmp/USNMP_MIB.h"

#include <QList>

#include <array>

namespace {

// "Error row ", the start of every row fault's message.
constexpr int kErrorRowText = 2260;
// The page captions "SNMP Read" and "SNMP Write", which name the list in the
// message of an over-long value.
constexpr int kReadPage = 2208;
constexpr int kWritePage = 2209;

bool isAsciiAlnum(QChar c)
{
    return (c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z');
}

bool blank(const QString &text)
{
    return trimBlank(text).isEmpty();
}

// Where a rule failed: column and message entry; column 0 when the row
// passes. Rules Brevant adds have no message entry (messageIndex 0) but an
// own text: check.toolong for a value longer than its column's limit,
// check.reserved for a description the MIB module uses itself.
struct RowFault
{
    int column = 0;
    int messageIndex = 0;
    const char *ownText = "check.toolong";
};

// A description that names one of the MIB module's own nodes would be
// defined twice; managers would reach the module's node, not the object.
bool reservedName(const GridTable &g, int r, int column)
{
    return isMibModuleName(g.cell(r, column));
}

// Community Name and Description hold at most the schema's limit: the
// device keeps that many characters of each, so two longer names that
// differ only after it would be one object on the device.
bool tooLong(const GridTable &g, int r, AccessList list, int column)
{
    return !fitsMaxLength(g.cell(r, column), accessSchema(list).column(column).maxLength);
}

struct DescEntry
{
    QString text;
    AccessList list;
    int row;
};

RowFault checkReadRow(const GridTable &g, int r, QList<DescEntry> &descs)
{
    using namespace SnmpReadCol;
    const bool isInt = isIntType(g.cell(r, Type));
    if (Check_Error_CommName_Desc(g.cell(r, Community_Name), 0))
        return {Community_Name, 2276};
    if (tooLong(g, r, AccessList::SnmpRead, Community_Name))
        return {Community_Name, 0};
    if (blank(g.cell(r, Type)))
        return {Type, 2261};
    if (isEnabledMark(g.cell(r, On_Timer))) {
        const qint32 t = textAsNumber(g.cell(r, Time));
        if (t < 1 || t > 1000000000)
            return {Time, 2262};
    }
    if (blank(g.cell(r, Position)))
        return {Position, 2263};
    if (blank(g.cell(r, Bit)))
        return {Bit, 2264};
    if (!isInt && trimBlank(g.cell(r, Bit)) != QLatin1String("0"))
        return {Bit, 2265};
    const qint32 bits = textAsNumber(g.cell(r, NumBits));
    if (isInt && (bits < 1 || bits > 64))
        return {NumBits, 2266};
    if (!isInt && (bits < 1 || bits > 16))
        return {NumBits, 2267};
    if (Check_Error_CommName_Desc(g.cell(r, Description), 1))
        return {Description, 2277};
    if (tooLong(g, r, AccessList::SnmpRead, Description))
        return {Description, 0};
    if (reservedName(g, r, Description))
        return {Description, 0, "check.reserved"};
    descs.append({g.cell(r, Description), AccessList::SnmpRead, r});
    std::array<QString, 4> parts;
    if (!Split_IP_Text(g.cell(r, IP_Address), parts))
        return {IP_Address, 2268};
    if (blank(g.cell(r, Conversion)))
        return {Conversion, 2285};
    return {};
}

RowFault checkWriteRow(const GridTable &g, int r, QList<DescEntry> &descs)
{
    using namespace SnmpWriteCol;
    const bool isInt = isIntType(g.cell(r, Type));
    if (Check_Error_CommName_Desc(g.cell(r, Community_Name), 0))
        return {Community_Name, 2278};
    if (tooLong(g, r, AccessList::SnmpWrite, Community_Name))
        return {Community_Name, 0};
    if (blank(g.cell(r, Type)))
        return {Type, 2269};
    if (blank(g.cell(r, Position)))
        return {Position, 2270};
    if (blank(g.cell(r, Bit)))
        return {Bit, 2271};
    if (!isInt && trimBlank(g.cell(r, Bit)) != QLatin1String("0"))
        return {Bit, 2272};
    const qint32 bits = textAsNumber(g.cell(r, NumBits));
    if (isInt && (bits < 1 || bits > 64))
        return {NumBits, 2273};
    if (!isInt && (bits < 1 || bits > 16))
        return {NumBits, 2274};
    if (Check_Error_CommName_Desc(g.cell(r, Description), 1))
        return {Description, 2279};
    if (tooLong(g, r, AccessList::SnmpWrite, Description))
        return {Description, 0};
    if (reservedName(g, r, Description))
        return {Description, 0, "check.reserved"};
    descs.append({g.cell(r, Description), AccessList::SnmpWrite, r});
    if (blank(g.cell(r, Conversion)))
        return {Conversion, 2286};
    return {};
}

using RowCheck = RowFault (*)(const GridTable &, int, QList<DescEntry> &);

// Runs one list's rules over its enabled rows, up to its first row with a
// blank Community Name.
std::optional<AccessFault> checkList(const GridTable &grid, AccessList which,
                                        RowCheck check, QList<DescEntry> &descs,
                                        const TextTable &texts)
{
    const int end = accessListEnd(grid, which);
    for (int r = 1; r < end; ++r) {
        if (!isEnabledForChecks(which, grid.cell(r, 1)))
            continue;
        const RowFault f = check(grid, r, descs);
        if (f.column != 0) {
            AccessFault fault;
            fault.list = which;
            fault.row = r;
            fault.column = f.column;
            fault.messageIndex = f.messageIndex;
            if (f.messageIndex != 0) {
                fault.message = rowMessage(texts, kErrorRowText, r, f.messageIndex);
            } else {
                const AccessColumn &column = accessSchema(which).column(f.column);
                fault.message =
                    texts.get(kErrorRowText) + QString::number(r)
                    + texts.named(f.ownText,
                                  {texts.get(which == AccessList::SnmpRead ? kReadPage
                                                                           : kWritePage),
                                   texts.get(column.header),
                                   QString::number(grid.cell(r, f.column).size()),
                                   QString::number(column.maxLength),
                                   grid.cell(r, f.column)});
            }
            return fault;
        }
    }
    return std::nullopt;
}

} // namespace

bool Check_Error_CommName_Desc(const QString &str, int Check_Type)
{
    if (str.isEmpty())
        return false;
    for (QChar c : str) {
        if (!isAsciiAlnum(c))
            return true;
    }
    if (Check_Type == 1) {
        const QChar first = str.at(0);
        if (first < u'a' || first > u'z')
            return true;
    }
    return false;
}

std::optional<AccessFault> Controllo_dati(const GridTable &read, const GridTable &write,
                                             const TextTable &texts)
{
    QList<DescEntry> descs; // SL_Check_Desc
    if (auto f = unsavedRowsFault(read, AccessList::SnmpRead, texts))
        return f;
    if (auto f = unsavedRowsFault(write, AccessList::SnmpWrite, texts))
        return f;
    if (auto f = checkList(read, AccessList::SnmpRead, checkReadRow, descs, texts))
        return f;
    if (auto f = checkList(write, AccessList::SnmpWrite, checkWriteRow, descs, texts))
        return f;
    for (qsizetype i = 0; i < descs.size(); ++i) {
        for (qsizetype j = i + 1; j < descs.size(); ++j) {
            if (descs.at(i).text == descs.at(j).text) {
                const DescEntry &later = descs.at(j);
                AccessFault fault;
                fault.list = later.list;
                fault.row = later.row;
                fault.column = later.list == AccessList::SnmpRead
                    ? int(SnmpReadCol::Description)
                    : int(SnmpWriteCol::Description);
                fault.messageIndex = 2280;
                fault.message = texts.get(2280);
                return fault;
            }
        }
    }
    return std::nullopt;
}

QString checkSnmpTrapFile(const QString &path, const TextTable &texts)
{
    GridTable read = makeAccessGrid(AccessList::SnmpRead, texts);
    GridTable write = makeAccessGrid(AccessList::SnmpWrite, texts);
    readSnmpTrapFile(path, read, write);
    const auto fault = Controllo_dati(read, write, texts);
    return fault ? fault->message : QString();
}
