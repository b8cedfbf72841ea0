#include "plc/PlcCauses.h"

#include "lang/TextTable.h"
#include "plc/PlcRequest.h"

#include <cerrno>

namespace {

constexpr quint32 kClientMask = 0xFFF00000;
constexpr quint32 kIsoMask = 0x000F0000;
constexpr quint32 kTcpMask = 0x0000FFFF;

enum class When { Any, Connect, Read };

// What the text of a cause is filled with.
enum class Args {
    None,
    Peer,       // address, port, time limit
    RackSlot,   // rack, slot (or the TSAPs for a PLC reached by them)
    DataBlock,  // DB number, byte, bytes (for a DB read; else the address)
    Typed,      // the read's address, its data type
    Time,       // the time limit
    Library,    // the library's text
};

struct Cause
{
    When when;
    quint32 mask;
    quint32 value;
    const char *text;     // own text
    const char *areaText; // for a read outside a data block; nullptr: text
    Args args;
};

// Windows' socket errors, for the same causes as the POSIX numbers.
constexpr quint32 kWsaRefused = 10061;
constexpr quint32 kWsaTimedOut = 10060;
constexpr quint32 kWsaHostUnreachable = 10065;
constexpr quint32 kWsaNetUnreachable = 10051;

// The first entry whose mask and value match the code, in this order: the
// client's part, the transport's part, the TCP error alone.
const Cause kCauses[] = {
    // What the PLC answered to an item or a request.
    {When::Any, kClientMask, 0x00C00000, "plc.cause.nodb", "plc.cause.noarea", Args::DataBlock},
    {When::Any, kClientMask, 0x00900000, "plc.cause.range.db", "plc.cause.range",
     Args::DataBlock},
    {When::Any, kClientMask, 0x00A00000, "plc.cause.type", nullptr, Args::Typed},
    {When::Any, kClientMask, 0x02300000, "plc.cause.denied", "plc.cause.denied.area",
     Args::DataBlock},
    {When::Any, kClientMask, 0x01400000, "plc.cause.denied", "plc.cause.denied.area",
     Args::DataBlock},
    {When::Any, kClientMask, 0x01D00000, "plc.cause.denied", "plc.cause.denied.area",
     Args::DataBlock},
    {When::Any, kClientMask, 0x00100000, "plc.cause.session", nullptr, Args::None},
    {When::Any, kClientMask, 0x02000000, "plc.cause.timeout", nullptr, Args::Time},
    // The ISO transport: while connecting the PLC ended the connection.
    {When::Connect, kIsoMask, 0x000B0000, "plc.cause.rackslot", nullptr, Args::RackSlot},
    {When::Connect, kIsoMask | kTcpMask, 0x000A0000 | ETIMEDOUT, "plc.cause.rackslot", nullptr,
     Args::RackSlot},
    {When::Connect, kIsoMask, 0x00010000, "plc.cause.rackslot", nullptr, Args::RackSlot},
    {When::Connect, kIsoMask, 0x00030000, "plc.cause.rackslot", nullptr, Args::RackSlot},
    {When::Connect, kIsoMask, 0x00060000, "plc.cause.rackslot", nullptr, Args::RackSlot},
    {When::Connect, kIsoMask, 0x000A0000, "plc.cause.rackslot", nullptr, Args::RackSlot},
    {When::Read, kIsoMask | kTcpMask, 0x000A0000 | ETIMEDOUT, "plc.cause.timeout", nullptr,
     Args::Time},
    {When::Read, kIsoMask, 0x000A0000, "plc.cause.lost", nullptr, Args::Library},
    {When::Read, kIsoMask, 0x00090000, "plc.cause.lost", nullptr, Args::Library},
    // TCP alone.
    {When::Any, kIsoMask | kTcpMask, ECONNREFUSED, "plc.cause.refused", nullptr, Args::Peer},
    {When::Any, kIsoMask | kTcpMask, kWsaRefused, "plc.cause.refused", nullptr, Args::Peer},
    {When::Any, kIsoMask | kTcpMask, ETIMEDOUT, "plc.cause.noanswer", nullptr, Args::Peer},
    {When::Any, kIsoMask | kTcpMask, kWsaTimedOut, "plc.cause.noanswer", nullptr, Args::Peer},
    // snap7 reports its own TCP connect time-out (PingTimeout) on Linux as
    // "host unreachable": no answer within the time limit.
    {When::Any, kIsoMask | kTcpMask, EHOSTUNREACH, "plc.cause.noanswer", nullptr, Args::Peer},
    {When::Any, kIsoMask | kTcpMask, ENETUNREACH, "plc.cause.unreachable", nullptr, Args::Peer},
    {When::Any, kIsoMask | kTcpMask, kWsaHostUnreachable, "plc.cause.noanswer", nullptr,
     Args::Peer},
    {When::Any, kIsoMask | kTcpMask, kWsaNetUnreachable, "plc.cause.unreachable", nullptr,
     Args::Peer},
};

const Cause *findCause(quint32 code, PlcPhase phase)
{
    for (const Cause &c : kCauses) {
        if ((c.when == When::Connect && phase != PlcPhase::Connect)
            || (c.when == When::Read && phase != PlcPhase::Read))
            continue;
        if ((code & c.mask) == c.value)
            return &c;
    }
    return nullptr;
}

} // namespace

QString plcCause(quint32 code, PlcPhase phase, const PlcConnection &connection,
                 const PlcRead *read, int timeoutMs, const QString &libraryText,
                 const TextTable &texts)
{
    const Cause *cause = findCause(code, phase);
    if (!cause || ((cause->args == Args::DataBlock || cause->args == Args::Typed) && !read))
        return texts.named("plc.cause.library", {libraryText});
    const bool inBlock = read && read->isDataBlock();
    const char *text = cause->areaText && !inBlock ? cause->areaText : cause->text;
    QStringList args;
    switch (cause->args) {
    case Args::None:
        break;
    case Args::Peer:
        args = {connection.address, QString::number(connection.port), QString::number(timeoutMs)};
        break;
    case Args::RackSlot:
        if (const std::optional<PlcTsaps> t = plcTsaps(connection.plcType)) {
            text = "plc.cause.tsap";
            args = {hex16(t->local), hex16(t->remote)};
        } else {
            args = {QString::number(connection.rack), QString::number(connection.slot)};
        }
        break;
    case Args::DataBlock:
        args = inBlock ? QStringList{QString::number(read->dbNumber), QString::number(read->byte),
                                     QString::number(read->bytes)}
                       : QStringList{read->address};
        break;
    case Args::Typed:
        args = {read->address, read->dataType};
        break;
    case Args::Time:
        args = {QString::number(timeoutMs)};
        break;
    case Args::Library:
        args = {libraryText};
        break;
    }
    return texts.named(text, args);
}

bool plcErrorEndsConnection(quint32 code)
{
    return (code & (kIsoMask | kTcpMask)) != 0 || (code & kClientMask) == 0x02000000;
}

bool plcErrorIsTimeout(quint32 code)
{
    const quint32 tcp = code & kTcpMask;
    return tcp == ETIMEDOUT || tcp == kWsaTimedOut || tcp == EHOSTUNREACH
           || tcp == kWsaHostUnreachable || (code & kClientMask) == 0x02000000;
}
