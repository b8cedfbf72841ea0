/*
 * Sends one ICMP echo request to a dotted IPv4 address and waits up to ReceiveTimeout for the
 * matching reply. Ping checks Host, opens a datagram ICMP socket or falls back to a raw one,
 * builds the request through echoRequest and internetChecksum, sends it, then polls and filters
 * incoming packets until a fitting reply arrives or time runs out. The reply's byte count, or 0,
 * goes to OnReply. SocketHandle closes the socket on every exit, the thrown IcmpError ones
 * included.
 */
#include "base/IcmpEchoClient.h"

#include <QByteArray>
#include <QElapsedTimer>

#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

constexpr quint8 kEchoReply = 0;
constexpr quint8 kEchoRequest = 8;
// The ICMP header: type, code, checksum, identifier and sequence number, in that order.
constexpr int kHeaderSize = 8;

QString systemError(int err)
{
    return QString::fromLocal8Bit(std::strerror(err));
}

// Closes the socket on every way out of Ping.
struct SocketHandle
{
    int fd = -1;
    // Set for the fallback socket, whose received data starts with the IP header and which also
    // sees other programs' ICMP traffic.
    bool raw = false;
    ~SocketHandle()
    {
        if (fd >= 0)
            ::close(fd);
    }
};

SocketHandle openIcmpSocket()
{
    SocketHandle s;
    s.fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, IPPROTO_ICMP);
    if (s.fd >= 0)
        return s;
    // Saved before the second socket() call overwrites errno, so the message can name both
    // failures.
    const int datagramError = errno;
    s.fd = ::socket(AF_INET, SOCK_RAW | SOCK_CLOEXEC, IPPROTO_ICMP);
    s.raw = true;
    if (s.fd < 0) {
        throw IcmpError(IcmpError::Kind::NoSocket,
                        QStringLiteral("No ICMP socket can be opened (datagram socket: %1; "
                                       "raw socket: %2)")
                            .arg(systemError(datagramError), systemError(errno)));
    }
    return s;
}

quint16 readU16(const uchar *p)
{
    return quint16(p[0] << 8 | p[1]);
}

QByteArray echoRequest(int size, quint16 identifier, const QByteArray &data)
{
    QByteArray packet(qMax(size, kHeaderSize), '\0');
    packet[0] = char(kEchoRequest);
    packet[4] = char(identifier >> 8);
    packet[5] = char(identifier & 0xFF);
    // Sequence number 0; the data is the address text, zero-padded.
    std::memcpy(packet.data() + kHeaderSize, data.constData(),
                size_t(qMin(data.size(), packet.size() - kHeaderSize)));
    // Summed while bytes 2 and 3 are still zero, as the checksum field must be during the sum.
    const quint16 sum = internetChecksum(packet);
    packet[2] = char(sum >> 8);
    packet[3] = char(sum & 0xFF);
    return packet;
}

} // namespace

quint16 internetChecksum(const QByteArray &bytes)
{
    quint32 sum = 0;
    const auto *p = reinterpret_cast<const uchar *>(bytes.constData());
    qsizetype n = bytes.size();
    for (; n > 1; p += 2, n -= 2)
        sum += quint32(p[0]) << 8 | p[1];
    if (n == 1)
        sum += quint32(p[0]) << 8;
    // Folds carries back in: 0x12345 becomes 0x2346.
    while (sum >> 16)
        sum = (sum & 0xFFFF) + (sum >> 16);
    return quint16(~sum);
}


void IcmpEchoClient::Ping()
{
    // Only a dotted IPv4 literal: a name would be looked up and might lead
    // anywhere.
    const QByteArray host = Host.toLatin1();
    in_addr address{};
    // The Latin-1 round trip rejects any character Latin-1 cannot hold, and a NUL would cut the C
    // string that inet_pton reads.
    if (Host.isEmpty() || QString::fromLatin1(host) != Host || host.contains('\0')
        || ::inet_pton(AF_INET, host.constData(), &address) != 1) {
        throw IcmpError(IcmpError::Kind::UnusableAddress,
                        QStringLiteral("\"%1\" is not an IPv4 address").arg(Host));
    }

    const SocketHandle socket = openIcmpSocket();
    // A datagram socket gets its identifier from the system, which also
    // delivers only the replies that carry it; a raw socket sees all ICMP
    // traffic and tells its own replies by this identifier.
    const quint16 identifier = quint16(::getpid() & 0xFFFF);
    const QByteArray request = echoRequest(PacketSize, identifier, host);

    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_addr = address;
    if (::sendto(socket.fd, request.constData(), size_t(request.size()), 0,
                 reinterpret_cast<const sockaddr *>(&to), sizeof to) < 0) {
        throw IcmpError(IcmpError::Kind::SendFailed,
                        QStringLiteral("The echo request to %1 cannot be sent: %2")
                            .arg(Host, systemError(errno)));
    }

    int bytesReceived = 0;
    QElapsedTimer clock;
    clock.start();
    // Large enough for any IPv4 datagram.
    QByteArray buffer(65536, '\0');
    for (;;) {
        // Recomputed each round, so ignored packets and interrupted polls never stretch the total
        // wait beyond ReceiveTimeout.
        const qint64 left = ReceiveTimeout - clock.elapsed();
        if (left <= 0)
            break;
        pollfd pfd{socket.fd, POLLIN, 0};
        const int ready = ::poll(&pfd, 1, int(left));
        if (ready < 0 && errno == EINTR)
            continue;
        // A timeout or poll error ends the wait with 0 bytes.
        if (ready <= 0)
            break;
        sockaddr_in from{};
        socklen_t fromSize = sizeof from;
        const ssize_t n = ::recvfrom(socket.fd, buffer.data(), size_t(buffer.size()), 0,
                                     reinterpret_cast<sockaddr *>(&from), &fromSize);
        if (n < 0)
            continue;
        const auto *icmp = reinterpret_cast<const uchar *>(buffer.constData());
        qsizetype length = n;
        if (socket.raw) {
            // A raw socket hands over the IP header too.
            const qsizetype ipHeader = qsizetype(icmp[0] & 0x0F) * 4;
            if (n < 20 || length < ipHeader + kHeaderSize)
                continue;
            icmp += ipHeader;
            length -= ipHeader;
        }
        if (length < kHeaderSize || from.sin_addr.s_addr != address.s_addr)
            continue;
        // Only type 0, code 0 with the request's sequence number 0 counts.
        if (icmp[0] != kEchoReply || icmp[1] != 0 || readU16(icmp + 6) != 0)
            continue;
        if (socket.raw && readU16(icmp + 4) != identifier)
            continue;
        // Counts the ICMP message without any IP header, the same measure as PacketSize.
        bytesReceived = int(length);
        break;
    }
    if (OnReply)
        OnReply(bytesReceived);
}
