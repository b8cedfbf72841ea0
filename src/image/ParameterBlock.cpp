/*
 * Sets the parameter block to its starting values and sums its bytes for the checksum field. reset
 * clears first, so every reserved byte is zero before the fixed fields go in.
 */
#include "image/ParameterBlock.h"

void ParameterBlock::reset()
{
    clear();
    set(Fixed_0x000, FixedBaud);
    set(Fixed_0x004, FixedBaud);
    set(Fixed_0x00C, FixedSerial);
    set(SNMP_Agent_IP, {192, 168, 2, 205});
    set(SNMP_Agent_SM, {255, 255, 255, 0});
    set(SNMP_Agent_GAT, {255, 255, 255, 255});
    set(Fixed_0x034, FixedPort034);
    set(Fixed_0x036, FixedPort036);
    set(Fixed_0x038, FixedPort038);
    // Fixed_0x1B4 is a run of 8 single bytes, so each byte gets its own one-byte field at 0x1B4 +
    // i.
    for (int i = 0; i < Fixed_0x1B4.size; ++i)
        set(U8Field{Fixed_0x1B4.offset + i}, FixedByte1B4);
}

quint32 ParameterBlock::computeChecksum() const
{
    // At most 2044 x 255 = 521220: no overflow.
    quint32 sum = 0;
    const quint8 *p = data();
    // Checksum.offset is 0x7FC, so the stored checksum itself is never summed.
    for (int i = 0; i < Checksum.offset; ++i)
        sum += p[i];
    return sum;
}
