#pragma once

#include "image/ImageRecord.h"

#include <QString>

// One SNMP object of the access-table image (48 bytes): a read-table entry
// (the agent offers the value and may send it as a trap) or a write-table
// entry (a manager may write the value).
class SnmpAccessEntry : public ImageRecord<48>
{
public:
    static constexpr U16Field Position{0x00};
    static constexpr U16Field Bit{0x02};
    static constexpr U16Field NumBits{0x04};
    static constexpr U8Field Conversion{0x06};
    static constexpr U8Field Flags{0x07};
    static constexpr U32Field Time{0x08};
    static constexpr TextField Community_Name{0x0C, 16};
    static constexpr TextField Description{0x1C, 16};
    // IPv4 number, first octet most significant.
    static constexpr U32Field IP_Address{0x2C};

    // Flags bits.
    static constexpr quint8 TrapOnChange = 0x01;
    static constexpr quint8 TrapOnCommand = 0x02;
    static constexpr quint8 TrapOnTimer = 0x04;
    static constexpr quint8 TypeInt = 0x08;

    static constexpr LayoutSpan Layout[] = {
        {0x00, 2}, {0x02, 2}, {0x04, 2}, {0x06, 1}, {0x07, 1},
        {0x08, 4}, {0x0C, 16}, {0x1C, 16}, {0x2C, 4},
    };
};

static_assert(SnmpAccessEntry::Size == 48);
static_assert(layoutTiles(SnmpAccessEntry::Layout, SnmpAccessEntry::Size));
BREVANT_FIELD_IN_LAYOUT(SnmpAccessEntry, Position);
BREVANT_FIELD_IN_LAYOUT(SnmpAccessEntry, Bit);
BREVANT_FIELD_IN_LAYOUT(SnmpAccessEntry, NumBits);
BREVANT_FIELD_IN_LAYOUT(SnmpAccessEntry, Conversion);
BREVANT_FIELD_IN_LAYOUT(SnmpAccessEntry, Flags);
BREVANT_FIELD_IN_LAYOUT(SnmpAccessEntry, Time);
BREVANT_FIELD_IN_LAYOUT(SnmpAccessEntry, Community_Name);
BREVANT_FIELD_IN_LAYOUT(SnmpAccessEntry, Description);
BREVANT_FIELD_IN_LAYOUT(SnmpAccessEntry, IP_Address);

// One S7 read or write request of the access-table image (28 bytes).
class S7AccessEntry : public ImageRecord<28>
{
public:
    // IPv4 number, first octet most significant.
    static constexpr U32Field PLC_Address{0x00};
    static constexpr U32Field PollTime{0x04};
    static constexpr U16Field PLC_Add{0x08};
    static constexpr U16Field DB_Number{0x0A};
    static constexpr U16Field PLC_Port{0x0C};
    static constexpr U16Field Position{0x0E};
    static constexpr U8Field Bit{0x12};
    static constexpr U8Field PLC_Type{0x13};
    static constexpr U8Field Data_Type{0x14};
    static constexpr U8Field Data_Identifier{0x15};
    static constexpr U8Field Flags{0x17};
    static constexpr U8Field PLC_Bit{0x18};
    static constexpr U8Field PLC_Area{0x19};
    // Rack in bits 5-7, slot in bits 0-4.
    static constexpr U8Field RackSlot{0x1A};

    // Flags bits.
    static constexpr quint8 WriteOnChange = 0x01;
    static constexpr quint8 Swap = 0x04;
    static constexpr quint8 SwapWord = 0x08;
    static constexpr quint8 WriteOnCommand = 0x10;
    static constexpr quint8 WriteRequest = 0x20;

    static constexpr LayoutSpan Layout[] = {
        {0x00, 4}, {0x04, 4}, {0x08, 2}, {0x0A, 2}, {0x0C, 2}, {0x0E, 2}, {0x10, 2},
        {0x12, 1}, {0x13, 1}, {0x14, 1}, {0x15, 1}, {0x16, 1}, {0x17, 1}, {0x18, 1},
        {0x19, 1}, {0x1A, 1}, {0x1B, 1},
    };
};

static_assert(S7AccessEntry::Size == 28);
static_assert(layoutTiles(S7AccessEntry::Layout, S7AccessEntry::Size));
BREVANT_FIELD_IN_LAYOUT(S7AccessEntry, PLC_Address);
BREVANT_FIELD_IN_LAYOUT(S7AccessEntry, PollTime);
BREVANT_FIELD_IN_LAYOUT(S7AccessEntry, PLC_Add);
BREVANT_FIELD_IN_LAYOUT(S7AccessEntry, DB_Number);
BREVANT_FIELD_IN_LAYOUT(S7AccessEntry, PLC_Port);
BREVANT_FIELD_IN_LAYOUT(S7AccessEntry, Position);
BREVANT_FIELD_IN_LAYOUT(S7AccessEntry, Bit);
BREVANT_FIELD_IN_LAYOUT(S7AccessEntry, PLC_Type);
BREVANT_FIELD_IN_LAYOUT(S7AccessEntry, Data_Type);
BREVANT_FIELD_IN_LAYOUT(S7AccessEntry, Data_Identifier);
BREVANT_FIELD_IN_LAYOUT(S7AccessEntry, Flags);
BREVANT_FIELD_IN_LAYOUT(S7AccessEntry, PLC_Bit);
BREVANT_FIELD_IN_LAYOUT(S7AccessEntry, PLC_Area);
BREVANT_FIELD_IN_LAYOUT(S7AccessEntry, RackSlot);

// The access-table image (bin/bank2.bin, loaded at device address 0x80000):
// the SNMP read table, the SNMP write table and the S7 access table, each
// written in full.
namespace AccessImage {
inline constexpr int SnmpTableEntries = 256;
inline constexpr int S7TableEntries = 1024;
inline constexpr int SnmpReadOffset = 0x0000;
inline constexpr int SnmpWriteOffset = 0x3000;
inline constexpr int S7Offset = 0x6000;
inline constexpr int Size = 0xD000;
} // namespace AccessImage

static_assert(AccessImage::SnmpReadOffset + AccessImage::SnmpTableEntries * SnmpAccessEntry::Size
              == AccessImage::SnmpWriteOffset);
static_assert(AccessImage::SnmpWriteOffset + AccessImage::SnmpTableEntries * SnmpAccessEntry::Size
              == AccessImage::S7Offset);
static_assert(AccessImage::S7Offset + AccessImage::S7TableEntries * S7AccessEntry::Size
              == AccessImage::Size);
static_assert(AccessImage::Size == 53248);

// The code tables of the access lists are the value tables of
// grid/AccessValues (accessValueCode, accessValueName).
