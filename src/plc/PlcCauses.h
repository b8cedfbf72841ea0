#pragma once

#include <QString>

struct PlcConnection;
struct PlcRead;
class TextTable;

// The causes of the PLC check in words: one table from the S7 library's error
// code to an own text (plc.cause.*) that says what to do. A code the table
// does not know keeps the library's own text.
//
// The library's code has three parts: the client's (0xFFF00000: what the PLC
// answered to a request or an item), the ISO transport's (0x000F0000) and
// the TCP error number (0x0000FFFF). The same transport error means another
// thing while connecting (the PLC ended the connection: rack and slot, or no
// free connection) than while reading (the connection was lost).
enum class PlcPhase { Connect, Read };

QString plcCause(quint32 code, PlcPhase phase, const PlcConnection &connection,
                 const PlcRead *read, int timeoutMs, const QString &libraryText,
                 const TextTable &texts);

// Whether the connection cannot be used after the code: a transport or TCP
// error, or a request that timed out (an answer arriving late would be taken
// for the next request's).
bool plcErrorEndsConnection(quint32 code);

// Whether the code is a time limit running out (the TCP part, snap7's own
// connect time-out included, or a request's own time-out).
bool plcErrorIsTimeout(quint32 code);
