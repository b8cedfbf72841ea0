/*
 * Validates the S7 read and write grids row by row and builds the fault for the first rule that
 * fails. checkS7Grids first asks unsavedRowsFault about each grid, then walks the enabled rows of
 * the read list and then of the write list through checkRow, whose fifteen rules run in a fixed
 * order and stop at the first failure. One S7ConnectionTable is shared by both lists, so rule 3
 * counts distinct address and port pairs across the whole document. checkS7ProtocolFile loads a
 * document into fresh grids and reduces the result to its message text.
 */
#include "s7/S7Check.h"

#include "base/UComon.h"
#include "grid/AccessListModel.h"
#include "grid/GridTable.h"
#include "lang/TextTable.h"
#include "s7/S7Document.h"

namespace {

// Text indexes of the rule messages, rule 1 first: read list, write list.
struct RuleText
{
    int read;
    int write;
};

// Indexed by rule - 1 in fault, so the entries must follow the rule numbers that checkRow passes;
// a shifted entry would attach another rule's text to the fault.
constexpr RuleText kRuleText[15] = {
    {1271, 1279}, // 1 PLC Address
    {1272, 1280}, // 2 PLC Port
    {1287, 1288}, // 3 connection table
    {1273, 1281}, // 4 PLC Type
    {1321, 1323}, // 5 Rack
    {1322, 1324}, // 6 Slot
    {1274, 1282}, // 7 Data Type
    {1275, 1283}, // 8 Data Identifier
    {1305, 1309}, // 9 DB Number
    {1306, 1310}, // 10 PLC Area
    {1307, 1311}, // 11 PLC Add
    {1308, 1312}, // 12 PLC Bit
    {1276, 1284}, // 13 Poll Time
    {1277, 1285}, // 14 Position
    {1278, 1286}, // 15 Start Bit
};

// The leading text of every fault message, passed to rowMessage together with the row number.
constexpr int kErrorRowText = 1270;
// The only rule whose message gets the Position limit appended.
constexpr int kPositionRule = 14;

// The range rules judge only the value that textAsNumber returns for the cell's text.
qint32 number(const GridTable &grid, int row, int column)
{
    return textAsNumber(grid.cell(row, column));
}

// Inclusive at both ends: for Rack, 0 and 3 pass and 4 fails.
bool inRange(qint32 value, qint32 low, qint32 high)
{
    return value >= low && value <= high;
}

// A cell holding only blanks counts as empty.
bool filled(const GridTable &grid, int row, int column)
{
    return !trimBlank(grid.cell(row, column)).isEmpty();
}

// The list picks the read or write message index of the rule. Only rule 14 adds positionLimit to
// the message: with nByte 1500 the Position message ends with 1499.
AccessFault fault(AccessList list, int row, int column, int rule, const TextTable &texts,
              int positionLimit)
{
    const RuleText &t = kRuleText[rule - 1];
    AccessFault f;
    f.list = list;
    f.row = row;
    f.column = column;
    f.rule = rule;
    f.messageIndex = list == AccessList::S7Read ? t.read : t.write;
    f.message = rowMessage(texts, kErrorRowText, row, f.messageIndex,
                           rule == kPositionRule ? QString::number(positionLimit) : QString());
    return f;
}

// The rules of one enabled row, in order; returns the first that fails.
std::optional<AccessFault> checkRow(AccessList list, const GridTable &grid, int r,
                                S7ConnectionTable &connections, const TextTable &texts,
                                int nByte)
{
    // Position indexes a data array of nByte bytes, so the highest valid value is nByte - 1. For
    // example, 1500 allows 0 to 1499.
    const int positionLimit = nByte - 1;
    auto failed = [&](int rule, int column) {
        return std::optional<AccessFault>(fault(list, r, column, rule, texts, positionLimit));
    };

    // Rule 1 returns before ip is used whenever the address text does not convert.
    std::array<quint8, 4> ip = {0, 0, 0, 0};
    if (!IP_Text_To_Bytes(grid.cell(r, S7Col::PlcAddress), ip))
        return failed(1, S7Col::PlcAddress);
    const qint32 port = number(grid, r, S7Col::PlcPort);
    if (!inRange(port, 0, 65535))
        return failed(2, S7Col::PlcPort);
    // This call also registers the pair in the shared table. It fails only when S7MaxConnections
    // other pairs are already held, and the fault points at the PLC Address column. Rows that fail
    // rule 1 or 2 never reach it, so they take no entry.
    if (connections.Check_IP_Port(ip[0], ip[1], ip[2], ip[3], port) == -1)
        return failed(3, S7Col::PlcAddress);
    if (!filled(grid, r, S7Col::PlcType))
        return failed(4, S7Col::PlcType);
    // Rack must lie in 0 to 3 and Slot in 0 to 31.
    if (!inRange(number(grid, r, S7Col::Rack), 0, 3))
        return failed(5, S7Col::Rack);
    if (!inRange(number(grid, r, S7Col::Slot), 0, 31))
        return failed(6, S7Col::Slot);
    if (!filled(grid, r, S7Col::DataType))
        return failed(7, S7Col::DataType);
    if (!filled(grid, r, S7Col::DataIdentifier))
        return failed(8, S7Col::DataIdentifier);
    if (!inRange(number(grid, r, S7Col::DbNumber), 0, 65535))
        return failed(9, S7Col::DbNumber);
    if (!filled(grid, r, S7Col::PlcArea))
        return failed(10, S7Col::PlcArea);
    if (!inRange(number(grid, r, S7Col::PlcAdd), 0, 65535))
        return failed(11, S7Col::PlcAdd);
    if (!filled(grid, r, S7Col::PlcBit))
        return failed(12, S7Col::PlcBit);
    // Read rows need a poll time of at least 1, write rows also accept 0, and both are capped at
    // 100000000.
    const qint32 minPoll = list == AccessList::S7Read ? 1 : 0;
    if (!inRange(number(grid, r, S7Col::PollTime), minPoll, 100000000))
        return failed(13, S7Col::PollTime);
    // Position and Start Bit sit in different columns in the two lists, because the write list has
    // OnChange and OnCMD before them.
    const int positionColumn = list == AccessList::S7Read ? S7Col::Read::Position
                                                           : S7Col::Write::Position;
    if (!inRange(number(grid, r, positionColumn), 0, positionLimit))
        return failed(14, positionColumn);
    const int startBitColumn = list == AccessList::S7Read ? S7Col::Read::StartBit
                                                           : S7Col::Write::StartBit;
    if (!filled(grid, r, startBitColumn))
        return failed(15, startBitColumn);
    return std::nullopt;
}

std::optional<AccessFault> checkList(AccessList list, const GridTable &grid,
                                 S7ConnectionTable &connections, const TextTable &texts,
                                 int nByte)
{
    // Row 0 is the header, so the walk starts at row 1. Disabled rows are skipped before any rule,
    // so they take no connection entry either.
    const int end = accessListEnd(grid, list);
    for (int r = 1; r < end; ++r) {
        if (!isEnabledForChecks(list, grid.cell(r, S7Col::Enable)))
            continue;
        if (auto f = checkRow(list, grid, r, connections, texts, nByte))
            return f;
    }
    return std::nullopt;
}

} // namespace

// Resets every entry to a default TIPPort, whose fields are all -1, which Check_IP_Port reads as
// free.
void S7ConnectionTable::clear()
{
    array_ip_Port.fill(TIPPort());
}

// Entries are filled front to back and freed only by clear, so every free entry follows every used
// one. The first free entry therefore means no match exists further on.
int S7ConnectionTable::Check_IP_Port(qint32 b1, qint32 b2, qint32 b3, qint32 b4, qint32 p)
{
    for (int i = 0; i < int(array_ip_Port.size()); ++i) {
        TIPPort &e = array_ip_Port[i];
        const bool free = e.IP1 == -1 && e.IP2 == -1 && e.IP3 == -1 && e.IP4 == -1
                          && e.Port == -1;
        if (free) {
            e = TIPPort{b1, b2, b3, b4, p};
            return i;
        }
        if (e.IP1 == b1 && e.IP2 == b2 && e.IP3 == b3 && e.IP4 == b4 && e.Port == p)
            return i;
    }
    return -1;
}

// Unsaved-row faults of both grids come before any rule fault. The read list is checked fully
// before the write list, so a read fault wins. connections is new for each call, so no entry
// carries over between validations.
std::optional<AccessFault> checkS7Grids(const GridTable &readGrid, const GridTable &writeGrid,
                                    const TextTable &texts, int nByteIn, int nByteOut)
{
    S7ConnectionTable connections;
    connections.clear();
    if (auto f = unsavedRowsFault(readGrid, AccessList::S7Read, texts))
        return f;
    if (auto f = unsavedRowsFault(writeGrid, AccessList::S7Write, texts))
        return f;
    if (auto f = checkList(AccessList::S7Read, readGrid, connections, texts, nByteIn))
        return f;
    return checkList(AccessList::S7Write, writeGrid, connections, texts, nByteOut);
}

// The default nByte arguments of checkS7Grids bound Position by S7DataArraySize for both lists.
QString checkS7ProtocolFile(const QString &path, const TextTable &texts)
{
    GridTable readGrid = makeAccessGrid(AccessList::S7Read, texts);
    GridTable writeGrid = makeAccessGrid(AccessList::S7Write, texts);
    readS7ProtocolFile(path, readGrid, writeGrid);
    const std::optional<AccessFault> f = checkS7Grids(readGrid, writeGrid, texts);
    // An empty text means no fault was found.
    return f ? f->message : QString();
}
