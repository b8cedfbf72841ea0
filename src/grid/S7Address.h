#pragma once

#include "grid/AccessListSchema.h"
#include "grid/GridTable.h"

#include <QString>
#include <QStringView>

#include <optional>

class TextTable;

// A PLC variable in S7 notation (DB10.DBX10.3, DB10.DBW8, M4.1, MW6, IW2,
// PIW256) and the six cells of an S7comm row that say the same: Data
// Identifier, DB Number, PLC Area, PLC Add, PLC Bit and Data Type.
//
// How the cells name a variable (the converter reads it so): Data Identifier
// "DB" names data block DB Number at byte PLC Add; any other identifier names
// the PLC Area (P peripheral, I inputs, Q outputs, M flags) at byte PLC Add,
// the identifier then only naming the row's kind. A bit (Data Type Bit) is
// PLC Bit of that byte; other types start at the byte.
struct S7Address
{
    enum class Area { DataBlock, Peripheral, Inputs, Outputs, Flags };

    Area area = Area::Flags;
    int dbNumber = 0; // DataBlock only
    int byte = 0;     // 0 to 65535
    int bit = 0;      // 0 to 7; bits only
    int bits = 8;     // size: 1 (a bit), 8, 16 or 32

    bool operator==(const S7Address &) const = default;
};

// Why a text is no S7 address the converter can read.
enum class S7AddressFault {
    None,
    Syntax,      // not an S7 address at all
    Range,       // a number out of its range (byte or DB 0..65535, bit 0..7)
    TimerCounter // T, C or Z: the converter reads no timers or counters
};

struct S7AddressParse
{
    std::optional<S7Address> address;
    S7AddressFault fault = S7AddressFault::None;
};

// Reads an address in S7 notation: an optional "%", English (I, Q, PI, PQ)
// or German (E, A, PE, PA) mnemonics, M, DBn.DBX/DBB/DBW/DBD, size letters
// X (bit, with ".bit"), B, W, D, letters in any case, blanks anywhere as
// STEP 7 lays them out ("E 0.0", "PEW   256"), and TIA Portal's ":P"
// suffix for direct peripheral access ("%IW256:P").
S7AddressParse parseS7Address(QStringView text);

// The address in S7 notation with English mnemonics. The peripheral area
// shows as PI on a read list and as PQ on a write list (the device has one
// peripheral area; the mnemonic says which way the list goes).
QString formatS7Address(const S7Address &address, AccessList list);

// The address the six cells of S7comm row `row` name, or nullopt when they
// name none (a cell empty, not a number or not one of its items).
std::optional<S7Address> s7RowAddress(const GridTable &grid, int row);

// The text of the derived "S7 Address" column: formatS7Address of the row's
// address, empty when the cells name none.
QString s7RowAddressText(const GridTable &grid, int row, AccessList list);

// Writes the address into the six cells of S7comm row `row`:
// - Data Identifier "DB" for a data block; for an area the row keeps an
//   identifier other than "DB", else takes "OB" (the device's own default);
// - DB Number the block's number, "0" for an area;
// - PLC Area the area; for a data block the row keeps a valid area, else
//   takes "Direct peripheral access (P)" (the device's own default);
// - PLC Add the byte, PLC Bit the bit ("0" for a byte, word or double word);
// - Data Type kept when its size is the address's size (Char for a byte;
//   Int for a word; DInt and Real for a double word), else Bit, Byte, Word
//   or DWord by that size.
void setS7RowAddress(GridTable &grid, int row, const S7Address &address);

// The Data Type an address of `bits` takes when the row holds `current`.
QString s7DataTypeFor(int bits, const QString &current);

// The message for a text parseS7Address refused: names the text and why.
QString s7AddressRefusal(const QString &text, S7AddressFault fault, const TextTable &texts);

// The six cells an address sets, in grid order.
inline constexpr int kS7AddressColumns[] = {S7Col::DataType, S7Col::DataIdentifier,
                                            S7Col::DbNumber, S7Col::PlcArea,
                                            S7Col::PlcAdd,   S7Col::PlcBit};

// The CSV column of S7 addresses: "S7_Address", or the editor's column title
// (in the active language or in English), letter case ignored.
bool isS7AddressColumnName(const QString &name, const TextTable &texts);
