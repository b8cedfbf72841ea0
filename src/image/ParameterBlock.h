#pragma once

#include "image/ImageRecord.h"

// The converter's parameter block: the 2048-byte record written as
// bin/bank1.bin and loaded by the device at 0x07000. Every byte that is not a
// named field is reserved and stays zero.
class ParameterBlock : public ImageRecord<0x800>
{
public:
    // Fixed values the device expects; the configurator never changes them.
    static constexpr U32Field Fixed000{0x000};
    static constexpr U32Field Fixed004{0x004};
    static constexpr U32Field Fixed00C{0x00C};
    static constexpr U16Field Fixed034{0x034};
    static constexpr U16Field Fixed036{0x036};
    static constexpr U16Field Fixed038{0x038};
    static constexpr int Fixed1B4Offset = 0x1B4;
    static constexpr int Fixed1B4Count = 8;

    static constexpr DottedIpField SNMP_Agent_IP{0x028};
    static constexpr DottedIpField SNMP_Agent_SM{0x02C};
    static constexpr DottedIpField SNMP_Agent_GAT{0x030};
    static constexpr TextField SNMP_Agent_Name_of_Station{0x050, 16};
    static constexpr DottedIpField S7_Protocol_IP{0x184};
    static constexpr DottedIpField S7_Protocol_SM{0x188};
    static constexpr DottedIpField S7_Protocol_GAT{0x18C};
    static constexpr U32Field AccessImageAddress{0x1E8};
    static constexpr U16Field Eth_Conn_Flags{0x4E8};
    static constexpr TextField Eth_Conn_Device_Name{0x514, 32};
    static constexpr DottedIpField Eth_Conn_Secondary_DNS{0x53C};
    static constexpr DottedIpField Eth_Conn_Primary_DNS{0x58C};
    static constexpr U32Field SnmpReadCount{0x59C};
    static constexpr U32Field SnmpWriteCount{0x5A0};
    static constexpr U32Field SnmpReadTableAddress{0x5A4};
    static constexpr U32Field SnmpWriteTableAddress{0x5A8};
    static constexpr U32Field SNMP_Agent_Flags{0x5AC};
    static constexpr TextField SNMP_Agent_VER3_USER{0x5B0, 20};
    static constexpr TextField SNMP_Agent_VER3_AUTHORITY{0x5C4, 16};
    static constexpr TextField SNMP_Agent_VER3_PRIVACY{0x5D4, 16};
    static constexpr U32Field S7TableAddress{0x654};
    static constexpr U32Field S7EntryCount{0x658};
    static constexpr TextField ConfigVersion{0x66C, 8};
    static constexpr TextField SNMP_Agent_Contact{0x740, 16};
    static constexpr TextField SNMP_Agent_Location{0x750, 16};
    static constexpr U32Field Checksum{0x7FC};

    // The device name keeps one byte for its terminating zero.
    static constexpr int DeviceNameMaxLength = 31;

    // Values of the fixed fields.
    static constexpr quint32 FixedBaud = 250000;
    static constexpr quint32 FixedSerial = 9600;
    static constexpr quint16 FixedPort034 = 10000;
    static constexpr quint16 FixedPort036 = 10001;
    static constexpr quint16 FixedPort038 = 10001;
    static constexpr quint8 FixedByte1B4 = 8;

    // Device addresses of the access-table image and its three tables.
    static constexpr quint32 AccessImageDeviceAddress = 0x80000;
    static constexpr quint32 SnmpReadTableDeviceAddress = 0x80000;
    static constexpr quint32 SnmpWriteTableDeviceAddress = 0x83000;
    static constexpr quint32 S7TableDeviceAddress = 0x86000;

    // Eth_Conn_Flags bits.
    static constexpr quint16 EthDhcpCable = 0x0001;
    static constexpr quint16 EthDhcpWiFi = 0x0002;

    // SNMP_Agent_Flags bits.
    static constexpr quint32 SnmpVersion1 = 0x001;
    static constexpr quint32 SnmpVersion2 = 0x002;
    static constexpr quint32 SnmpVersion3 = 0x004;
    static constexpr quint32 SnmpV3Authentication = 0x010;
    static constexpr quint32 SnmpV3Privacy = 0x020;
    static constexpr quint32 SnmpV3AuthMd5 = 0x040;
    static constexpr quint32 SnmpV3AuthSha = 0x080;
    static constexpr quint32 SnmpV3PrivDes = 0x100;
    static constexpr quint32 SnmpV3PrivAes = 0x200;

    // The whole record, named fields and reserved gaps, in offset order.
    static constexpr LayoutSpan Layout[] = {
        {0x000, 4}, {0x004, 4}, {0x008, 4},   {0x00C, 4},  {0x010, 24},  {0x028, 4},
        {0x02C, 4}, {0x030, 4}, {0x034, 2},   {0x036, 2},  {0x038, 2},   {0x03A, 22},
        {0x050, 16}, {0x060, 292}, {0x184, 4}, {0x188, 4}, {0x18C, 4},   {0x190, 36},
        {0x1B4, 8}, {0x1BC, 44}, {0x1E8, 4},  {0x1EC, 764}, {0x4E8, 2},  {0x4EA, 42},
        {0x514, 32}, {0x534, 8}, {0x53C, 4},  {0x540, 76}, {0x58C, 4},   {0x590, 12},
        {0x59C, 4}, {0x5A0, 4}, {0x5A4, 4},   {0x5A8, 4},  {0x5AC, 4},   {0x5B0, 20},
        {0x5C4, 16}, {0x5D4, 16}, {0x5E4, 112}, {0x654, 4}, {0x658, 4},  {0x65C, 16},
        {0x66C, 8}, {0x674, 204}, {0x740, 16}, {0x750, 16}, {0x760, 156}, {0x7FC, 4},
    };

    // Sets the record to its value before any document is read: the fixed
    // values, the SNMP agent at 192.168.2.205 / 255.255.255.0 with no gateway
    // (255.255.255.255), every other byte zero.
    void reset();

    // The unsigned sum of the bytes 0x000 to 0x7FB (the checksum field
    // excluded).
    quint32 computeChecksum() const;
    void storeChecksum() { set(Checksum, computeChecksum()); }
};

static_assert(ParameterBlock::Size == 2048);
static_assert(layoutTiles(ParameterBlock::Layout, ParameterBlock::Size));
static_assert(ParameterBlock::Checksum.offset + 4 == ParameterBlock::Size);
static_assert(ParameterBlock::Eth_Conn_Device_Name.size
              == ParameterBlock::DeviceNameMaxLength + 1);
static_assert(layoutHas(ParameterBlock::Layout, ParameterBlock::Fixed1B4Offset,
                        ParameterBlock::Fixed1B4Count));
BREVANT_FIELD_IN_LAYOUT(ParameterBlock, Fixed000);
BREVANT_FIELD_IN_LAYOUT(ParameterBlock, Fixed004);
BREVANT_FIELD_IN_LAYOUT(ParameterBlock, Fixed00C);
BREVANT_FIELD_IN_LAYOUT(ParameterBlock, Fixed034);
BREVANT_FIELD_IN_LAYOUT(ParameterBlock, Fixed036);
BREVANT_FIELD_IN_LAYOUT(ParameterBlock, Fixed038);
BREVANT_FIELD_IN_LAYOUT(ParameterBlock, SNMP_Agent_IP);
BREVANT_FIELD_IN_LAYOUT(ParameterBlock, SNMP_Agent_SM);
BREVANT_FIELD_IN_LAYOUT(ParameterBlock, SNMP_Agent_GAT);
BREVANT_FIELD_IN_LAYOUT(ParameterBlock, SNMP_Agent_Name_of_Station);
BREVANT_FIELD_IN_LAYOUT(ParameterBlock, S7_Protocol_IP);
BREVANT_FIELD_IN_LAYOUT(ParameterBlock, S7_Protocol_SM);
BREVANT_FIELD_IN_LAYOUT(ParameterBlock, S7_Protocol_GAT);
BREVANT_FIELD_IN_LAYOUT(ParameterBlock, AccessImageAddress);
BREVANT_FIELD_IN_LAYOUT(ParameterBlock, Eth_Conn_Flags);
BREVANT_FIELD_IN_LAYOUT(ParameterBlock, Eth_Conn_Device_Name);
BREVANT_FIELD_IN_LAYOUT(ParameterBlock, Eth_Conn_Secondary_DNS);
BREVANT_FIELD_IN_LAYOUT(ParameterBlock, Eth_Conn_Primary_DNS);
BREVANT_FIELD_IN_LAYOUT(ParameterBlock, SnmpReadCount);
BREVANT_FIELD_IN_LAYOUT(ParameterBlock, SnmpWriteCount);
BREVANT_FIELD_IN_LAYOUT(ParameterBlock, SnmpReadTableAddress);
BREVANT_FIELD_IN_LAYOUT(ParameterBlock, SnmpWriteTableAddress);
BREVANT_FIELD_IN_LAYOUT(ParameterBlock, SNMP_Agent_Flags);
BREVANT_FIELD_IN_LAYOUT(ParameterBlock, SNMP_Agent_VER3_USER);
BREVANT_FIELD_IN_LAYOUT(ParameterBlock, SNMP_Agent_VER3_AUTHORITY);
BREVANT_FIELD_IN_LAYOUT(ParameterBlock, SNMP_Agent_VER3_PRIVACY);
BREVANT_FIELD_IN_LAYOUT(ParameterBlock, S7TableAddress);
BREVANT_FIELD_IN_LAYOUT(ParameterBlock, S7EntryCount);
BREVANT_FIELD_IN_LAYOUT(ParameterBlock, ConfigVersion);
BREVANT_FIELD_IN_LAYOUT(ParameterBlock, SNMP_Agent_Contact);
BREVANT_FIELD_IN_LAYOUT(ParameterBlock, SNMP_Agent_Location);
BREVANT_FIELD_IN_LAYOUT(ParameterBlock, Checksum);
