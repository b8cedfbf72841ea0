#pragma once

#include <QByteArray>
#include <QHostAddress>
#include <QString>

#include <atomic>
#include <functional>

class TextTable;

// The time-outs of a transfer (see TftpClient).
struct TftpTiming
{
    int retransmitMs = 1000;
    int retries = 5;
    int transferLimitMs = 60000;

    // "RETRANSMIT_MS,RETRIES,LIMIT_MS", e.g. "100,2,5000": retransmitMs
    // from 10 to 60000, retries from 0 to 100, transferLimitMs from 10
    // to 3600000. Returns false (and leaves the values) for anything else.
    bool parse(const QString &text);
    // The values in the form parse() reads.
    QString text() const;
};

// A TFTP client (RFC 1350, octet mode) for one device, with the block-size
// option (RFC 2347, RFC 2348) offered. Each call blocks the calling thread
// until the transfer has ended; the updater calls it from its worker thread.
//
// Transfer identifiers: the first answer to a request (OACK, ERROR, ACK 0 to
// a write, DATA 1 to a read) may come from any port of the device's address;
// from then on the socket is connected to that address and port, so the
// system drops datagrams from anywhere else. Any datagram that still reaches
// the socket from another address or port (one queued before the connection
// was made, say), and before that answer any other packet, is answered with
// ERROR 5 (unknown transfer ID), unless it is itself an ERROR, and otherwise
// ignored.
//
// Block numbers: a DATA block sent is acknowledged before the next one goes
// out. An ACK or DATA with an earlier block number (a duplicate or a late
// packet) is ignored, apart from a repeated last DATA block, whose ACK is sent
// again. A duplicate ACK never causes a DATA block to be sent again; only the
// retransmission time-out does. A block number that no delay or duplication
// can explain (one ahead of the transfer) ends the transfer with ERROR 4.
//
// Block size: the request offers "blksize" 1468 (an Ethernet frame's payload
// less the IP, UDP and TFTP headers).
//   - OACK with blksize 8 to 1468: blocks of that size.
//   - OACK without blksize (also an empty OACK), or no OACK at all (ACK 0 to a
//     write, DATA 1 to a read): the device declined the option; 512-byte
//     blocks in the same transfer.
//   - OACK whose blksize is not a decimal number from 8 to 1468 (0, 1, 65535,
//     99999, ...), that names an option not offered, or is not a list of
//     name/value pairs; or ERROR 8 in answer to the request: the client sends
//     ERROR 8 (for an OACK), then repeats the request without any option from
//     a new port, and that transfer uses 512-byte blocks. An OACK in answer to
//     this plain request ends the transfer.
//
// Time-outs (Timing): a packet that brings no answer is sent again every
// retransmitMs, at most retries times; then the transfer fails (with the
// defaults: 6 sends, 6 s of silence). Packets that are ignored (duplicates,
// strangers) do not restart this clock. A whole put() or get(), a repeated
// request included, ends after transferLimitMs at the latest.
//
// Words: the notes and the reasons a transfer fails come from the text table
// given (the language of the window that shows them); the texts of ERROR
// packets sent to the device stay English, whatever the table.
class TftpClient
{
public:
    using Timing = TftpTiming;

    // Bytes moved so far and in all.
    using Progress = std::function<void(qint64 done, qint64 total)>;
    // Something worth a line in the log (a declined option, a stray packet).
    using Note = std::function<void(const QString &text)>;

    static constexpr int OfferedBlockSize = 1468;
    static constexpr int PlainBlockSize = 512;
    static constexpr int MinBlockSize = 8;

    // The device at server (IPv4), its TFTP server on port. texts must
    // outlive the client.
    TftpClient(const QHostAddress &server, quint16 port, const TextTable &texts,
               const Timing &timing = Timing());

    // When set, a running transfer stops within 100 ms.
    void setAbortFlag(const std::atomic_bool *abort) { m_abort = abort; }
    void setNote(Note note) { m_note = std::move(note); }

    // Sends data as the remote file remoteName. Returns false and sets error
    // when the transfer fails.
    bool put(const QString &remoteName, const QByteArray &data, const Progress &progress,
             QString *error);
    // Reads the remote file remoteName into data; expected (bytes) only
    // scales the progress. More than maxBytes end the transfer with an error.
    bool get(const QString &remoteName, qint64 expected, qint64 maxBytes, QByteArray *data,
             const Progress &progress, QString *error);

    // The block size the last transfer used.
    int lastBlockSize() const { return m_lastBlockSize; }

    const Timing &timing() const { return m_timing; }

private:
    friend class TftpSession;

    // One put or get: the request with options, and once more without them
    // when the device's answer to the options cannot be used.
    template <typename Run>
    bool transfer(const QString &remoteName, QString *error, Run run);

    QHostAddress m_server;
    quint16 m_port;
    const TextTable &m_texts;
    Timing m_timing;
    const std::atomic_bool *m_abort = nullptr;
    Note m_note;
    int m_lastBlockSize = PlainBlockSize;
};
