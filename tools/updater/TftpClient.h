#pragma once

#include <QByteArray>
#include <QString>

#include <atomic>
#include <functional>

// TFTP transfers (RFC 1350) to one device through libcurl, octet mode, with
// the block-size option (RFC 2348) offered; a server that does not accept it
// is served with 512-byte blocks. Each call blocks until the transfer ends.
class TftpClient
{
public:
    // Bytes moved so far and in all.
    using Progress = std::function<void(qint64 done, qint64 total)>;

    TftpClient(const QString &host, quint16 port);

    // When set, a running transfer stops at its next block.
    void setAbortFlag(const std::atomic_bool *abort) { m_abort = abort; }

    // Sends data as the remote file remoteName. Returns false and sets error
    // when the transfer fails.
    bool put(const QString &remoteName, const QByteArray &data, const Progress &progress,
             QString *error) const;
    // Reads the remote file remoteName into data, expecting about expected
    // bytes (for the progress). At most maxBytes are accepted.
    bool get(const QString &remoteName, qint64 expected, qint64 maxBytes, QByteArray *data,
             const Progress &progress, QString *error) const;

    // The block size offered: an Ethernet frame's payload less the IP, UDP
    // and TFTP headers.
    static constexpr long BlockSize = 1468;
    // No answer to a request within this time: the device is not there.
    static constexpr long ConnectTimeoutMs = 6000;
    // A whole transfer ends within this time, or is given up.
    static constexpr long TransferTimeoutMs = 60000;

private:
    QByteArray url(const QString &remoteName) const;

    QString m_host;
    quint16 m_port;
    const std::atomic_bool *m_abort = nullptr;
};
