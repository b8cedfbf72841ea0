#pragma once

// A test PLC: snap7's own S7 server (TS7Server, built from the same sources
// as the client the PLC check uses) on 127.0.0.1 at a free port, with known
// areas:
//   DB10, 20 bytes: Real 21.5 at 0, DInt -123456789 at 4, byte 8 = 0x05
//     (bits 8.0 and 8.2 set), Word 0x1234 at 10, Int -2 at 12, Byte 0xA5 at
//     14, Char 'Z' at 15, DWord 0xDEADBEEF at 16;
//   M area, 64 bytes: MB4 = 0x02 (M4.1 set), MW6 = 0x0102;
//   I area, 16 bytes: IW2 = 0x8001;
//   no DB20.
// It counts the clients that connected and the items read and written (from
// its event callback). With refuseExceptDb10 it runs in the server's
// resourceless mode: every read goes to a callback that serves DB10 and
// refuses everything else.
//
// S7WireCounter sits between a client and a server and counts the S7 jobs the
// client sends, by function: read requests (0x04) and write requests (0x05).

#include <snap7.h>

#include <QTcpServer>
#include <QtGlobal>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cstring>
#include <mutex>
#include <thread>
#include <vector>

// A free TCP port of 127.0.0.1 at the moment of asking.
inline quint16 freeLoopbackPort()
{
    QTcpServer probe;
    if (!probe.listen(QHostAddress::LocalHost, 0))
        return 0;
    return probe.serverPort();
}

class S7TestServer
{
public:
    explicit S7TestServer(bool refuseExceptDb10 = false)
    {
        m_db10.fill(0);
        const quint8 db10[20] = {0x41, 0xAC, 0x00, 0x00, 0xF8, 0xA4, 0x32, 0xEB, 0x05, 0x00,
                                 0x12, 0x34, 0xFF, 0xFE, 0xA5, 'Z', 0xDE, 0xAD, 0xBE, 0xEF};
        std::memcpy(m_db10.data(), db10, sizeof db10);
        m_mk.fill(0);
        m_mk[4] = 0x02;
        m_mk[6] = 0x01;
        m_mk[7] = 0x02;
        m_pe.fill(0);
        m_pe[2] = 0x80;
        m_pe[3] = 0x01;

        m_server = Srv_Create();
        Srv_RegisterArea(m_server, srvAreaDB, 10, m_db10.data(), int(m_db10.size()));
        Srv_RegisterArea(m_server, srvAreaMK, 0, m_mk.data(), int(m_mk.size()));
        Srv_RegisterArea(m_server, srvAreaPE, 0, m_pe.data(), int(m_pe.size()));
        Srv_SetEventsCallback(m_server, &S7TestServer::onEvent, this);
        if (refuseExceptDb10)
            Srv_SetRWAreaCallback(m_server, &S7TestServer::onArea, this);
        // A port taken between asking and starting is tried again.
        for (int attempt = 0; attempt < 20 && m_port == 0; ++attempt) {
            word port = freeLoopbackPort();
            Srv_SetParam(m_server, p_u16_LocalPort, &port);
            if (port != 0 && Srv_StartTo(m_server, "127.0.0.1") == 0)
                m_port = port;
        }
    }
    ~S7TestServer()
    {
        Srv_Stop(m_server);
        Srv_Destroy(&m_server);
    }
    S7TestServer(const S7TestServer &) = delete;
    S7TestServer &operator=(const S7TestServer &) = delete;

    // 0 when the server could not start.
    quint16 port() const { return m_port; }
    int clients() const { return m_clients; }
    int itemsRead() const { return m_itemsRead; }
    int itemsWritten() const { return m_itemsWritten; }

private:
    static void S7API onEvent(void *self, PSrvEvent event, int)
    {
        auto *s = static_cast<S7TestServer *>(self);
        if (event->EvtCode == evcClientAdded)
            ++s->m_clients;
        else if (event->EvtCode == evcDataRead)
            ++s->m_itemsRead;
        else if (event->EvtCode == evcDataWrite)
            ++s->m_itemsWritten;
    }
    // Resourceless mode: serves DB10 only; any other area is refused.
    static int S7API onArea(void *self, int, int operation, PS7Tag tag, void *data)
    {
        auto *s = static_cast<S7TestServer *>(self);
        if (operation != OperationRead || tag->Area != S7AreaDB || tag->DBNumber != 10)
            return 1;
        const int bytes = tag->WordLen == S7WLBit ? 1 : tag->Size;
        const int start = tag->WordLen == S7WLBit ? tag->Start / 8 : tag->Start;
        if (start < 0 || bytes < 0 || start + bytes > int(s->m_db10.size()))
            return 1;
        if (tag->WordLen == S7WLBit)
            *static_cast<quint8 *>(data) = (s->m_db10[std::size_t(start)] >> (tag->Start % 8)) & 1;
        else
            std::memcpy(data, s->m_db10.data() + start, std::size_t(bytes));
        return 0;
    }

    S7Object m_server = 0;
    quint16 m_port = 0;
    std::array<quint8, 20> m_db10{};
    std::array<quint8, 64> m_mk{};
    std::array<quint8, 16> m_pe{};
    std::atomic_int m_clients = 0;
    std::atomic_int m_itemsRead = 0;
    std::atomic_int m_itemsWritten = 0;
};

class S7WireCounter
{
public:
    explicit S7WireCounter(quint16 serverPort)
        : m_serverPort(serverPort)
    {
        m_listener = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a = loopback(0);
        socklen_t size = sizeof a;
        if (m_listener < 0 || ::bind(m_listener, reinterpret_cast<sockaddr *>(&a), sizeof a) != 0
            || ::listen(m_listener, 8) != 0
            || ::getsockname(m_listener, reinterpret_cast<sockaddr *>(&a), &size) != 0)
            return;
        m_port = ntohs(a.sin_port);
        m_acceptor = std::thread([this] { acceptLoop(); });
    }
    ~S7WireCounter()
    {
        m_stop = true;
        if (m_listener >= 0)
            ::shutdown(m_listener, SHUT_RDWR);
        if (m_acceptor.joinable())
            m_acceptor.join();
        if (m_listener >= 0)
            ::close(m_listener);
        std::lock_guard lock(m_mutex);
        for (std::thread &t : m_pipes)
            t.join();
    }
    S7WireCounter(const S7WireCounter &) = delete;
    S7WireCounter &operator=(const S7WireCounter &) = delete;

    quint16 port() const { return m_port; }
    int readRequests() const { return m_reads; }
    int writeRequests() const { return m_writes; }

private:
    static sockaddr_in loopback(quint16 port)
    {
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_port = htons(port);
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        return a;
    }

    void acceptLoop()
    {
        while (!m_stop) {
            const int client = ::accept(m_listener, nullptr, nullptr);
            if (client < 0)
                return;
            const int server = ::socket(AF_INET, SOCK_STREAM, 0);
            const sockaddr_in a = loopback(m_serverPort);
            if (server < 0
                || ::connect(server, reinterpret_cast<const sockaddr *>(&a), sizeof a) != 0) {
                ::close(client);
                if (server >= 0)
                    ::close(server);
                continue;
            }
            std::lock_guard lock(m_mutex);
            m_pipes.emplace_back([this, client, server] { pipe(client, server); });
        }
    }

    // Forwards both ways until either side closes; parses the client's
    // stream into TPKT frames and counts the S7 jobs among them.
    void pipe(int client, int server)
    {
        std::vector<quint8> stream;
        pollfd fds[2] = {{client, POLLIN, 0}, {server, POLLIN, 0}};
        char buffer[4096];
        while (!m_stop) {
            if (::poll(fds, 2, 50) < 0)
                break;
            bool closed = false;
            for (int i = 0; i < 2; ++i) {
                if (!(fds[i].revents & (POLLIN | POLLHUP | POLLERR)))
                    continue;
                const ssize_t n = ::recv(fds[i].fd, buffer, sizeof buffer, 0);
                if (n <= 0 || ::send(fds[1 - i].fd, buffer, std::size_t(n), MSG_NOSIGNAL) != n) {
                    closed = true;
                    break;
                }
                if (i == 0) {
                    stream.insert(stream.end(), buffer, buffer + n);
                    countFrames(stream);
                }
            }
            if (closed)
                break;
        }
        ::close(client);
        ::close(server);
    }

    void countFrames(std::vector<quint8> &stream)
    {
        // TPKT: 03 00 length(2); COTP data: 02 F0 80; S7: 32 01 (job) ...,
        // the function code after the 10-byte S7 header.
        while (stream.size() >= 4) {
            const std::size_t length = std::size_t(stream[2]) << 8 | stream[3];
            if (length < 4 || stream.size() < length)
                return;
            if (length > 17 && stream[5] == 0xF0 && stream[7] == 0x32 && stream[8] == 0x01) {
                if (stream[17] == 0x04)
                    ++m_reads;
                else if (stream[17] == 0x05)
                    ++m_writes;
            }
            stream.erase(stream.begin(), stream.begin() + std::ptrdiff_t(length));
        }
    }

    quint16 m_serverPort;
    int m_listener = -1;
    quint16 m_port = 0;
    std::atomic_bool m_stop = false;
    std::atomic_int m_reads = 0;
    std::atomic_int m_writes = 0;
    std::thread m_acceptor;
    std::mutex m_mutex;
    std::vector<std::thread> m_pipes;
};
