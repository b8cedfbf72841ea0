#include "image/ParameterBlock.h"

void ParameterBlock::reset()
{
    clear();
    set(Fixed000, FixedBaud);
    set(Fixed004, FixedBaud);
    set(Fixed00C, FixedSerial);
    set(SNMP_Agent_IP, {192, 168, 2, 205});
    set(SNMP_Agent_SM, {255, 255, 255, 0});
    set(SNMP_Agent_GAT, {255, 255, 255, 255});
    set(Fixed034, FixedPort034);
    set(Fixed036, FixedPort036);
    set(Fixed038, FixedPort038);
    for (int i = 0; i < Fixed1B4Count; ++i)
        set(U8Field{Fixed1B4Offset + i}, FixedByte1B4);
}

quint32 ParameterBlock::computeChecksum() const
{
    // At most 2044 x 255 = 521220: no overflow.
    quint32 sum = 0;
    const quint8 *p = data();
    for (int i = 0; i < Checksum.offset; ++i)
        sum += p[i];
    return sum;
}
