#pragma once

#include "base/BrevantError.h"

#include <QByteArray>
#include <QString>

#include <functional>

// Why an echo request could not be sent. The caller tells an address the user
// should correct from a system that refuses ICMP altogether.
class IcmpError : public BrevantError
{
public:
    enum class Kind {
        UnusableAddress, // the host text is not a dotted IPv4 address
        NoSocket,        // the system allows neither kind of ICMP socket
        SendFailed,      // the request could not be sent to that address
    };

    IcmpError(Kind kind, const QString &text)
        : BrevantError(text)
        , m_kind(kind)
    {
    }
    Kind kind() const { return m_kind; }

private:
    Kind m_kind;
};

// An ICMP echo client for IPv4: one echo request per Ping, its reply reported
// through OnReply with the number of bytes received (0 when no reply came
// within ReceiveTimeout). The configurator holds one through the Shell; tests
// put a stand-in device in its place.
class IcmpEcho
{
public:
    virtual ~IcmpEcho() = default;

    // The device address: a dotted IPv4 text such as "192.168.2.205".
    QString Host;
    int ReceiveTimeout = 400;  // ms
    int PacketSize = 1024;     // bytes of the ICMP message, header included

    // Called once per Ping with the bytes of the echo reply, or 0.
    std::function<void(int BytesReceived)> OnReply;

    // Sends one echo request (sequence number 0, data the Host text) and
    // waits for its reply. Throws IcmpError when Host is not usable or no
    // ICMP socket can be opened.
    virtual void Ping() = 0;
};

// The system's ICMP: a datagram ICMP socket where the system allows one to
// this user (net.ipv4.ping_group_range on Linux), a raw socket otherwise
// (administrator rights). Only an echo reply from Host that answers this very
// request counts; other ICMP traffic (unreachable notices, replies to other
// programs) is ignored.
class IcmpEchoClient final : public IcmpEcho
{
public:
    void Ping() override;
};

// The Internet checksum (RFC 1071): the one's complement of the one's
// complement sum of the 16-bit big-endian words (an odd last byte padded with
// zero), with every carry folded back in.
quint16 internetChecksum(const QByteArray &bytes);
