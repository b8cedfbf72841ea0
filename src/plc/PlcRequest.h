#pragma once

#include "grid/AccessListSchema.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

class AccessListRows;
class TextTable;

// How an S7comm row becomes a read of the PLC check. Stated here once:
//  - the connection: PLC Address (dotted IPv4), PLC Port, PLC Type, Rack and
//    Slot; rows that agree on all five share one connection;
//  - Data Identifier DB: data block DB Number at byte PLC Add; any other
//    identifier (OB, SDB, FC, SFC, FB, SFB) only names the row's kind, and
//    the value is read from the PLC Area (P peripheral, I inputs, Q outputs,
//    M flags) at byte PLC Add;
//  - Data Type: Bit is bit PLC Bit of byte PLC Add (bit PLC Add * 8 + PLC
//    Bit); Byte and Char are 1 byte, Word and Int 2, DWord, DInt and Real 4,
//    read as bytes and decoded big-endian as the PLC holds them (Real as an
//    IEEE 754 single);
//  - the S7 notation names the read: DB10.DBX8.1, DB10.DBB2, DB10.DBW4,
//    DB10.DBD0; M4.1, MB4, MW4, MD4 (I and Q alike; the peripheral area as
//    PI on a read list, PQ on a write list), as formatS7Address writes it.

// One connection to a PLC.
struct PlcConnection
{
    QString address; // dotted IPv4, as the library takes it
    quint16 port = 102;
    QString plcType; // the PLC Type item ("S7300", "Logo0BA8", ...)
    int rack = 0;
    int slot = 0;
    bool operator==(const PlcConnection &) const = default;
    // "10.0.0.5:102 S7300 rack 0 slot 2"; S7-200 and LOGO! by their TSAPs.
    QString label() const;
};

// The TSAP pair (local, remote) of a PLC type that is not reached by rack and
// slot: S7-200 (through its CP 243-1) and LOGO! 0BA8. Both pairs are what the
// PLC's own server connection is usually set up with; a PLC set up otherwise
// refuses the connection (the cause names the TSAPs).
struct PlcTsaps
{
    quint16 local = 0;
    quint16 remote = 0;
};
std::optional<PlcTsaps> plcTsaps(const QString &plcType);
// "0x0300".
QString hex16(quint16 value);

// The S7 protocol codes of one read.
struct PlcRead
{
    int area = 0;     // 0x84 data block, 0x80 peripheral, 0x81 inputs, 0x82 outputs, 0x83 flags
    int dbNumber = 0; // for 0x84
    int byte = 0;     // PLC Add
    int bit = -1;     // PLC Bit for a Bit row, else -1
    int bytes = 1;    // size of the value in bytes (1 for Bit)
    QString dataType;
    QString address;  // S7 notation
    // The library's word length and start: Bit reads one bit at byte * 8 +
    // bit; the other types read `bytes` bytes from byte.
    int wordLength() const { return bit >= 0 ? 0x01 : 0x02; }
    int start() const { return bit >= 0 ? byte * 8 + bit : byte; }
    int amount() const { return bit >= 0 ? 1 : bytes; }
    bool isDataBlock() const { return area == 0x84; }
};

// One enabled row of the check, as it will be sent or why it is not.
struct PlcRowPlan
{
    AccessList list = AccessList::S7Read;
    int row = 0; // grid row (record index + 1)
    QString mnemonic;
    std::optional<PlcConnection> connection;
    std::optional<PlcRead> read;
    QString fault; // why the row is not sent (a cell that cannot be read)
    int faultColumn = 0; // the grid column of that cell
};

// The row of record index of rows (an S7comm list). A cell the check cannot
// use (an address that is no dotted IPv4 address, a number out of range, a
// value the column does not offer) leaves connection or read empty and says
// which in fault.
PlcRowPlan planPlcRow(const AccessListRows &rows, int index, const TextTable &texts);

// The value of raw bytes read for dataType, as text: Bit 0 or 1, Byte, Word
// and DWord unsigned, Int and DInt signed, Char the character (or \xNN when
// not printable ASCII), Real the IEEE single with up to 7 digits.
QString plcValueText(const QString &dataType, const QByteArray &raw);
// Raw bytes as the PLC holds them: "41 AC 00 00".
QString plcRawText(const QByteArray &raw);

// The PLC family ("S7300", "S7400", "S71200", "S71500", "S7200",
// "Logo0BA8") a module name ("CPU 315-2 PN/DP", "CPU 1214C DC/DC/DC") or,
// failing that, an order code ("6ES7 315-2EH14-0AB0", "6ED1052-...")
// belongs to; empty when neither says.
QString plcFamilyOf(const QString &moduleName, const QString &orderCode);
