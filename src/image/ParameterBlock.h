#pragma once

#include "image/ImageRecord.h"

// The converter's parameter block: the 2048-byte record written as
// bin/bank1.bin and loaded by the device at 0x07000. Every byte that is not a
// named field is reserved and stays zero.
class ParameterBlock : public ImageRecord<0x800>
{
public:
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

    static constexpr FlagBit EthConnFlagBits[] = {
        {EthDhcpCable, "DHCP_Cable"},
        {EthDhcpWiFi, "DHCP_WiFi"},
    };
    static constexpr FlagBit SnmpAgentFlagBits[] = {
        {SnmpVersion1, "VERSION1"},         {SnmpVersion2, "VERSION2"},
        {SnmpVersion3, "VERSION3"},         {SnmpV3Authentication, "Authentication"},
        {SnmpV3Privacy, "Privacy"},         {SnmpV3AuthMd5, "AuthMD5"},
        {SnmpV3AuthSha, "AuthSHA"},         {SnmpV3PrivDes, "PrivDES"},
        {SnmpV3PrivAes, "PrivAES"},
    };

    // The whole record, named fields and reserved gaps, in offset order. The
    // names are those of the general parameters where a field holds one;
    // "Fixed_0x..." fields hold values the device expects and the
    // configurator never changes.
    static constexpr LayoutField Layout[] = {
        {"Fixed_0x000", 0x000, 4, FieldKind::Number},
        {"Fixed_0x004", 0x004, 4, FieldKind::Number},
        {nullptr, 0x008, 4, FieldKind::Reserved},
        {"Fixed_0x00C", 0x00C, 4, FieldKind::Number},
        {nullptr, 0x010, 24, FieldKind::Reserved},
        {"SNMP_Agent_IP", 0x028, 4, FieldKind::DottedIp},
        {"SNMP_Agent_SM", 0x02C, 4, FieldKind::DottedIp},
        {"SNMP_Agent_GAT", 0x030, 4, FieldKind::DottedIp},
        {"Fixed_0x034", 0x034, 2, FieldKind::Number},
        {"Fixed_0x036", 0x036, 2, FieldKind::Number},
        {"Fixed_0x038", 0x038, 2, FieldKind::Number},
        {nullptr, 0x03A, 22, FieldKind::Reserved},
        {"SNMP_Agent_Name_of_Station", 0x050, 16, FieldKind::Text},
        {nullptr, 0x060, 292, FieldKind::Reserved},
        {"S7_Protocol_IP", 0x184, 4, FieldKind::DottedIp},
        {"S7_Protocol_SM", 0x188, 4, FieldKind::DottedIp},
        {"S7_Protocol_GAT", 0x18C, 4, FieldKind::DottedIp},
        {nullptr, 0x190, 36, FieldKind::Reserved},
        {"Fixed_0x1B4", 0x1B4, 8, FieldKind::Bytes},
        {nullptr, 0x1BC, 44, FieldKind::Reserved},
        {"AccessImageAddress", 0x1E8, 4, FieldKind::Address},
        {nullptr, 0x1EC, 764, FieldKind::Reserved},
        {"Eth_Conn_Flags", 0x4E8, 2, FieldKind::Flags, EthConnFlagBits},
        {nullptr, 0x4EA, 42, FieldKind::Reserved},
        {"Eth_Conn_Device_Name", 0x514, 32, FieldKind::Text},
        {nullptr, 0x534, 8, FieldKind::Reserved},
        {"Eth_Conn_Secondary_DNS", 0x53C, 4, FieldKind::DottedIp},
        {nullptr, 0x540, 76, FieldKind::Reserved},
        {"Eth_Conn_Primary_DNS", 0x58C, 4, FieldKind::DottedIp},
        {nullptr, 0x590, 12, FieldKind::Reserved},
        {"SnmpReadCount", 0x59C, 4, FieldKind::Number},
        {"SnmpWriteCount", 0x5A0, 4, FieldKind::Number},
        {"SnmpReadTableAddress", 0x5A4, 4, FieldKind::Address},
        {"SnmpWriteTableAddress", 0x5A8, 4, FieldKind::Address},
        {"SNMP_Agent_Flags", 0x5AC, 4, FieldKind::Flags, SnmpAgentFlagBits},
        {"SNMP_Agent_VER3_USER", 0x5B0, 20, FieldKind::Text},
        {"SNMP_Agent_VER3_AUTHORITY", 0x5C4, 16, FieldKind::Text},
        {"SNMP_Agent_VER3_PRIVACY", 0x5D4, 16, FieldKind::Text},
        {nullptr, 0x5E4, 112, FieldKind::Reserved},
        {"S7TableAddress", 0x654, 4, FieldKind::Address},
        {"S7EntryCount", 0x658, 4, FieldKind::Number},
        {nullptr, 0x65C, 16, FieldKind::Reserved},
        {"ConfigVersion", 0x66C, 8, FieldKind::Text},
        {nullptr, 0x674, 204, FieldKind::Reserved},
        {"SNMP_Agent_Contact", 0x740, 16, FieldKind::Text},
        {"SNMP_Agent_Location", 0x750, 16, FieldKind::Text},
        {nullptr, 0x760, 156, FieldKind::Reserved},
        {"Checksum", 0x7FC, 4, FieldKind::Checksum},
    };

    // The fields by name, taken from the table.
    BREVANT_LAYOUT_FIELD(U32Field, Fixed_0x000);
    BREVANT_LAYOUT_FIELD(U32Field, Fixed_0x004);
    BREVANT_LAYOUT_FIELD(U32Field, Fixed_0x00C);
    BREVANT_LAYOUT_FIELD(U16Field, Fixed_0x034);
    BREVANT_LAYOUT_FIELD(U16Field, Fixed_0x036);
    BREVANT_LAYOUT_FIELD(U16Field, Fixed_0x038);
    BREVANT_LAYOUT_FIELD(ByteRunField, Fixed_0x1B4);
    BREVANT_LAYOUT_FIELD(DottedIpField, SNMP_Agent_IP);
    BREVANT_LAYOUT_FIELD(DottedIpField, SNMP_Agent_SM);
    BREVANT_LAYOUT_FIELD(DottedIpField, SNMP_Agent_GAT);
    BREVANT_LAYOUT_FIELD(TextField, SNMP_Agent_Name_of_Station);
    BREVANT_LAYOUT_FIELD(DottedIpField, S7_Protocol_IP);
    BREVANT_LAYOUT_FIELD(DottedIpField, S7_Protocol_SM);
    BREVANT_LAYOUT_FIELD(DottedIpField, S7_Protocol_GAT);
    BREVANT_LAYOUT_FIELD(U32Field, AccessImageAddress);
    BREVANT_LAYOUT_FIELD(U16Field, Eth_Conn_Flags);
    BREVANT_LAYOUT_FIELD(TextField, Eth_Conn_Device_Name);
    BREVANT_LAYOUT_FIELD(DottedIpField, Eth_Conn_Secondary_DNS);
    BREVANT_LAYOUT_FIELD(DottedIpField, Eth_Conn_Primary_DNS);
    BREVANT_LAYOUT_FIELD(U32Field, SnmpReadCount);
    BREVANT_LAYOUT_FIELD(U32Field, SnmpWriteCount);
    BREVANT_LAYOUT_FIELD(U32Field, SnmpReadTableAddress);
    BREVANT_LAYOUT_FIELD(U32Field, SnmpWriteTableAddress);
    BREVANT_LAYOUT_FIELD(U32Field, SNMP_Agent_Flags);
    BREVANT_LAYOUT_FIELD(TextField, SNMP_Agent_VER3_USER);
    BREVANT_LAYOUT_FIELD(TextField, SNMP_Agent_VER3_AUTHORITY);
    BREVANT_LAYOUT_FIELD(TextField, SNMP_Agent_VER3_PRIVACY);
    BREVANT_LAYOUT_FIELD(U32Field, S7TableAddress);
    BREVANT_LAYOUT_FIELD(U32Field, S7EntryCount);
    BREVANT_LAYOUT_FIELD(TextField, ConfigVersion);
    BREVANT_LAYOUT_FIELD(TextField, SNMP_Agent_Contact);
    BREVANT_LAYOUT_FIELD(TextField, SNMP_Agent_Location);
    BREVANT_LAYOUT_FIELD(U32Field, Checksum);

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
