#include "TftpClient.h"

#include "lang/OwnTexts.h"
#include "lang/TextTable.h"

#include <QElapsedTimer>
#include <QNetworkDatagram>
#include <QStringList>
#include <QUdpSocket>

#include <iterator>

namespace {

enum Opcode : quint16 {
    OpRrq = 1,
    OpWrq = 2,
    OpData = 3,
    OpAck = 4,
    OpError = 5,
    OpOack = 6,
};

enum ErrorCode : quint16 {
    ErrNotDefined = 0,
    ErrDiskFull = 3,
    ErrIllegalOperation = 4,
    ErrUnknownTransferId = 5,
    ErrOptionRefused = 8,
};

// A request must fit in one 512-byte packet.
constexpr int MaxRequestBytes = 512;
// How often a waiting transfer looks at the abort flag.
constexpr int AbortPollMs = 100;
// Stray packets noted in the log per transfer; later ones are only answered.
constexpr int StrayNotes = 3;

quint16 word(const QByteArray &p, int at)
{
    return quint16((uchar(p.at(at)) << 8) | uchar(p.at(at + 1)));
}

void appendWord(QByteArray &p, quint16 value)
{
    p.append(char(value >> 8));
    p.append(char(value & 0xff));
}

quint16 opcode(const QByteArray &p)
{
    return p.size() >= 2 ? word(p, 0) : 0;
}

QByteArray ackPacket(quint16 block)
{
    QByteArray p;
    appendWord(p, OpAck);
    appendWord(p, block);
    return p;
}

QByteArray dataPacket(quint16 block, const char *data, qsizetype size)
{
    QByteArray p;
    p.reserve(4 + size);
    appendWord(p, OpData);
    appendWord(p, block);
    p.append(data, size);
    return p;
}

QByteArray errorPacket(quint16 code, const QString &text)
{
    QByteArray p;
    appendWord(p, OpError);
    appendWord(p, code);
    p.append(text.toLatin1());
    p.append('\0');
    return p;
}

// Bytes from the other side as a short printable text: control characters
// become '?', and at most 200 characters are kept.
QString printable(const QByteArray &bytes)
{
    QString text = QString::fromUtf8(bytes.left(800));
    for (QChar &c : text) {
        if (c.category() == QChar::Other_Control || c.category() == QChar::Other_Format)
            c = QLatin1Char('?');
    }
    text = text.trimmed();
    if (text.size() > 200)
        text = text.left(200) + QChar(0x2026);
    return text;
}

// The meaning of the error codes RFC 1350 and RFC 2347 define, in words;
// empty for any other code.
QString errorName(const TextTable &texts, quint16 code)
{
    static const char *const names[] = {
        "update.tftp.code.0", "update.tftp.code.1", "update.tftp.code.2",
        "update.tftp.code.3", "update.tftp.code.4", "update.tftp.code.5",
        "update.tftp.code.6", "update.tftp.code.7", "update.tftp.code.8",
    };
    return code < std::size(names) ? texts.named(names[code]) : QString();
}

QString opcodeName(quint16 op)
{
    switch (op) {
    case OpRrq: return QStringLiteral("RRQ");
    case OpWrq: return QStringLiteral("WRQ");
    case OpData: return QStringLiteral("DATA");
    case OpAck: return QStringLiteral("ACK");
    case OpError: return QStringLiteral("ERROR");
    case OpOack: return QStringLiteral("OACK");
    default: return QStringLiteral("opcode %1").arg(op);
    }
}

// The device's ERROR packet in words, with the text the device sent.
QString describeDeviceError(const TextTable &texts, const QByteArray &packet)
{
    if (packet.size() < 4)
        return texts.named("update.tftp.error.nocode");
    const quint16 code = word(packet, 2);
    QByteArray raw = packet.mid(4);
    const qsizetype end = raw.indexOf('\0');
    if (end >= 0)
        raw.truncate(end);
    const QString number = QString::number(code);
    const QString name = errorName(texts, code);
    const QString message = printable(raw);
    if (name.isEmpty()) {
        return message.isEmpty() ? texts.named("update.tftp.error", {number})
                                 : texts.named("update.tftp.error.text", {number, message});
    }
    return message.isEmpty() ? texts.named("update.tftp.error.named", {number, name})
                             : texts.named("update.tftp.error.named.text", {number, name, message});
}

// True when block lies before current in the 16-bit block count (a late or
// repeated packet), false when it is current or ahead of it.
bool isEarlier(quint16 block, quint16 current)
{
    const quint16 behind = quint16(current - block);
    return behind != 0 && behind <= 0x8000;
}

// What an OACK says about the block size.
struct Negotiation
{
    enum class Kind { Accepted, Declined, Unusable };
    Kind kind = Kind::Declined;
    int blockSize = TftpClient::PlainBlockSize;
    QString reason; // for Unusable
};

Negotiation readOptionAnswer(const TextTable &texts, const QByteArray &packet)
{
    const auto unusable = [&texts](const char *reason, const QStringList &args = {}) {
        return Negotiation{Negotiation::Kind::Unusable, 0, texts.named(reason, args)};
    };
    const QByteArray body = packet.mid(2);
    if (body.isEmpty())
        return {};
    if (!body.endsWith('\0'))
        return unusable("update.tftp.oack.unended");
    const QList<QByteArray> parts = body.chopped(1).split('\0');
    if (parts.size() % 2 != 0)
        return unusable("update.tftp.oack.novalue");
    Negotiation n;
    bool haveBlockSize = false;
    for (qsizetype i = 0; i < parts.size(); i += 2) {
        const QByteArray name = parts.at(i).toLower();
        const QByteArray &value = parts.at(i + 1);
        if (name != "blksize")
            return unusable("update.tftp.oack.unoffered", {printable(parts.at(i))});
        if (haveBlockSize)
            return unusable("update.tftp.oack.twice");
        haveBlockSize = true;
        bool digits = !value.isEmpty() && value.size() <= 5;
        for (char c : value)
            digits = digits && c >= '0' && c <= '9';
        const int size = digits ? value.toInt() : 0;
        if (!digits || size < TftpClient::MinBlockSize || size > TftpClient::OfferedBlockSize) {
            return unusable("update.tftp.oack.blksize",
                            {printable(value), QString::number(TftpClient::OfferedBlockSize)});
        }
        n.kind = Negotiation::Kind::Accepted;
        n.blockSize = size;
    }
    return n;
}

} // namespace

bool TftpTiming::parse(const QString &text)
{
    const QStringList parts = text.split(QLatin1Char(','));
    if (parts.size() != 3)
        return false;
    int values[3];
    const int low[3] = {10, 0, 10};
    const int high[3] = {60000, 100, 3600000};
    for (int i = 0; i < 3; ++i) {
        const QString part = parts.at(i).trimmed();
        bool ok = !part.isEmpty();
        for (QChar c : part)
            ok = ok && c >= QLatin1Char('0') && c <= QLatin1Char('9');
        values[i] = ok ? part.toInt(&ok) : 0;
        if (!ok || values[i] < low[i] || values[i] > high[i])
            return false;
    }
    retransmitMs = values[0];
    retries = values[1];
    transferLimitMs = values[2];
    return true;
}

QString TftpTiming::text() const
{
    return QStringLiteral("%1,%2,%3").arg(retransmitMs).arg(retries).arg(transferLimitMs);
}

// One request and the transfer that answers it, on its own socket (its own
// transfer identifier).
class TftpSession
{
public:
    enum class Outcome { Done, Failed, RetryPlain };

    TftpSession(TftpClient &client, const QElapsedTimer &clock, bool offerOptions)
        : m_client(client)
        , m_clock(clock)
        , m_offer(offerOptions)
    {
    }

    Outcome put(const QByteArray &name, const QByteArray &data,
                const TftpClient::Progress &progress, QString *error);
    Outcome get(const QByteArray &name, qint64 expected, qint64 maxBytes, QByteArray *data,
                const TftpClient::Progress &progress, QString *error);

    int blockSize() const { return m_blockSize; }

private:
    bool open(QString *error);
    QByteArray request(quint16 op, const QByteArray &name) const;
    // Sends a new packet: the one the retransmission time-out repeats.
    bool sendNew(const QByteArray &packet, QString *error);
    bool transmit(QString *error);
    // Answers a repeated packet with the last one sent, outside the count of
    // retransmissions.
    void repeatLast() { send(m_last); }
    // Sends to the peer once known, else to the server's port.
    qint64 send(const QByteArray &packet)
    {
        if (m_socket.state() == QAbstractSocket::ConnectedState)
            return m_socket.write(packet);
        return m_socket.writeDatagram(packet, m_client.m_server,
                                      m_haveTid ? m_tid : m_client.m_port);
    }
    // The next packet from the device, after the strays, the retransmissions
    // and the time-outs on the way. False (error set) ends the transfer.
    bool nextPacket(QByteArray *packet, QString *error);
    // True for a packet that can answer the request: OACK, ERROR, ACK 0 to a
    // write, DATA 1 to a read. Only such a packet fixes the peer's port.
    bool answersRequest(const QByteArray &p) const;
    void answerStray(const QNetworkDatagram &d);
    void sendErrorToPeer(quint16 code, const QString &text);
    // Ends the transfer on a packet the protocol does not allow there: the
    // own text what, filled from args, in English to the device (ERROR 4)
    // and in the table's language in error.
    Outcome protocolFault(const char *what, const QStringList &args, QString *error);
    // Takes the block size of an option answer (OACK); false, with the reason
    // in error, when it is unusable and the request must be made again
    // without options (the device is told so).
    bool takeOptionAnswer(const QByteArray &packet, QString *error);
    Outcome deviceError(const QByteArray &packet, bool requestOnly, QString *error);
    void note(const QString &text) const
    {
        if (m_client.m_note)
            m_client.m_note(text);
    }
    QString text(const char *name, const QStringList &args = {}) const
    {
        return m_client.m_texts.named(name, args);
    }
    QString silence() const;

    TftpClient &m_client;
    const QElapsedTimer &m_clock;
    const bool m_offer;
    QUdpSocket m_socket;
    bool m_haveTid = false;
    quint16 m_tid = 0;
    QByteArray m_last;
    int m_sends = 0;
    QElapsedTimer m_sinceSend;
    int m_blockSize = TftpClient::PlainBlockSize;
    int m_strays = 0;
    // What the silence after the last packet means, for the message.
    bool m_writing = true;
    quint16 m_lastBlock = 0;
    bool m_answered = false;
    qint64 m_moved = 0;
    qint64 m_total = -1;
};

bool TftpSession::open(QString *error)
{
    if (!m_socket.bind(QHostAddress::AnyIPv4, 0)) {
        *error = text("update.tftp.nosocket", {m_socket.errorString()});
        return false;
    }
    return true;
}

QByteArray TftpSession::request(quint16 op, const QByteArray &name) const
{
    QByteArray p;
    appendWord(p, op);
    p.append(name);
    p.append('\0');
    p.append("octet");
    p.append('\0');
    if (m_offer) {
        p.append("blksize");
        p.append('\0');
        p.append(QByteArray::number(TftpClient::OfferedBlockSize));
        p.append('\0');
    }
    return p;
}

bool TftpSession::sendNew(const QByteArray &packet, QString *error)
{
    m_last = packet;
    m_sends = 0;
    return transmit(error);
}

bool TftpSession::transmit(QString *error)
{
    ++m_sends;
    m_sinceSend.start();
    const qint64 written = send(m_last);
    if (written == m_last.size())
        return true;
    *error = text("update.tftp.unreachable", {m_socket.errorString()});
    return false;
}

bool TftpSession::answersRequest(const QByteArray &p) const
{
    const quint16 op = opcode(p);
    if (op == OpOack || op == OpError)
        return true;
    if (p.size() < 4)
        return false;
    return m_writing ? op == OpAck && word(p, 2) == 0 : op == OpData && word(p, 2) == 1;
}

void TftpSession::answerStray(const QNetworkDatagram &d)
{
    const QString from = QStringLiteral("%1:%2")
                             .arg(d.senderAddress().toString())
                             .arg(d.senderPort());
    // An ERROR is never answered with an ERROR, so two confused peers cannot
    // keep each other busy.
    const bool isError = opcode(d.data()) == OpError;
    if (!isError) {
        // On a connected socket some systems refuse a datagram to another
        // address; the stray is ignored all the same.
        m_socket.writeDatagram(errorPacket(ErrUnknownTransferId,
                                           QStringLiteral("Unknown transfer ID")),
                               d.senderAddress(), quint16(d.senderPort()));
    }
    if (++m_strays <= StrayNotes) {
        note(text(isError ? "update.tftp.stray" : "update.tftp.stray.answered",
                  {opcodeName(opcode(d.data())), from}));
    }
}

void TftpSession::sendErrorToPeer(quint16 code, const QString &text)
{
    if (!m_haveTid)
        return;
    m_last = errorPacket(code, text);
    send(m_last);
}

bool TftpSession::takeOptionAnswer(const QByteArray &packet, QString *error)
{
    const Negotiation n = readOptionAnswer(m_client.m_texts, packet);
    if (n.kind == Negotiation::Kind::Unusable) {
        sendErrorToPeer(ErrOptionRefused, QStringLiteral("Unusable option answer"));
        *error = n.reason;
        return false;
    }
    if (n.kind == Negotiation::Kind::Declined)
        note(text("update.tftp.declined"));
    m_blockSize = n.blockSize;
    return true;
}

TftpSession::Outcome TftpSession::protocolFault(const char *what, const QStringList &args,
                                                QString *error)
{
    const char *english = ownTextEnglish(what);
    sendErrorToPeer(ErrIllegalOperation,
                    fillPattern(english ? QString::fromUtf8(english) : QLatin1String(what), args));
    *error = text("update.tftp.fault", {text(what, args)});
    return Outcome::Failed;
}

TftpSession::Outcome TftpSession::deviceError(const QByteArray &packet, bool requestOnly,
                                              QString *error)
{
    *error = describeDeviceError(m_client.m_texts, packet);
    // ERROR 8 to the request itself: the device takes no options; it is
    // asked again without them.
    if (requestOnly && m_offer && packet.size() >= 4 && word(packet, 2) == ErrOptionRefused)
        return Outcome::RetryPlain;
    return Outcome::Failed;
}

QString TftpSession::silence() const
{
    const int every = m_client.m_timing.retransmitMs;
    if (!m_answered)
        return text("update.tftp.silent");
    return text(m_writing ? "update.tftp.stopped.write" : "update.tftp.stopped.read",
                {QString::number(m_lastBlock), QString::number(m_sends), QString::number(every)});
}

bool TftpSession::nextPacket(QByteArray *packet, QString *error)
{
    const TftpClient::Timing &timing = m_client.m_timing;
    for (;;) {
        if (m_client.m_abort && m_client.m_abort->load()) {
            sendErrorToPeer(ErrNotDefined, QStringLiteral("Transfer stopped by the user"));
            *error = text("update.tftp.user");
            return false;
        }
        const qint64 left = timing.transferLimitMs - m_clock.elapsed();
        if (left <= 0) {
            sendErrorToPeer(ErrNotDefined, QStringLiteral("Transfer time limit reached"));
            const QString moved = m_total >= 0
                ? text("update.tftp.moved.sent",
                       {QString::number(m_moved), QString::number(m_total)})
                : text("update.tftp.moved.received", {QString::number(m_moved)});
            *error = text("update.tftp.limit",
                          {QString::number(timing.transferLimitMs / 1000.0), moved});
            return false;
        }
        const qint64 untilResend = timing.retransmitMs - m_sinceSend.elapsed();
        if (untilResend <= 0) {
            if (m_sends > timing.retries) {
                if (!m_answered) {
                    note(text("update.tftp.unanswered",
                              {QString::number(m_sends), QString::number(timing.retransmitMs),
                               m_client.m_server.toString(), QString::number(m_client.m_port)}));
                }
                sendErrorToPeer(ErrNotDefined, QStringLiteral("No answer"));
                *error = silence();
                return false;
            }
            if (!transmit(error))
                return false;
            continue;
        }
        const int wait = int(qMin<qint64>(qMin(untilResend, left), AbortPollMs));
        if (!m_socket.hasPendingDatagrams() && !m_socket.waitForReadyRead(wait)) {
            if (m_socket.error() == QAbstractSocket::SocketTimeoutError)
                continue;
            // Qt keeps a port-unreachable notice to itself; a closed port
            // looks like silence, and the time-outs end the transfer.
            *error = text("update.tftp.socket", {m_socket.errorString()});
            return false;
        }
        while (m_socket.hasPendingDatagrams()) {
            const QNetworkDatagram d = m_socket.receiveDatagram();
            if (!d.isValid())
                continue;
            const bool fromDevice = d.senderAddress().isEqual(
                m_client.m_server, QHostAddress::ConvertV4MappedToIPv4);
            if (!fromDevice || (m_haveTid && d.senderPort() != m_tid)
                || (!m_haveTid && !answersRequest(d.data()))) {
                answerStray(d);
                continue;
            }
            if (!m_haveTid) {
                // The first answer fixes the peer's port; from now on the
                // system delivers nothing else to this socket.
                m_haveTid = true;
                m_tid = quint16(d.senderPort());
                m_socket.connectToHost(m_client.m_server, m_tid);
            }
            m_answered = true;
            *packet = d.data();
            return true;
        }
    }
}

TftpSession::Outcome TftpSession::put(const QByteArray &name, const QByteArray &data,
                                      const TftpClient::Progress &progress, QString *error)
{
    m_writing = true;
    m_total = data.size();
    if (!open(error) || !sendNew(request(OpWrq, name), error))
        return Outcome::Failed;
    quint16 current = 0;   // the block last sent; 0 stands for the request
    qint64 acked = 0;      // bytes in the blocks acknowledged
    qint64 sentEnd = 0;    // end of block current
    bool finalSent = false;
    bool optionsRead = false;
    for (;;) {
        QByteArray p;
        if (!nextPacket(&p, error))
            return Outcome::Failed;
        const quint16 op = opcode(p);
        quint16 block = 0;
        if (op == OpError)
            return deviceError(p, current == 0, error);
        if (op == OpOack) {
            if (optionsRead)
                continue; // a repeated OACK: the device missed block 1 so far
            if (!m_offer || current != 0)
                return protocolFault("update.tftp.fault.oack.write", {}, error);
            if (!takeOptionAnswer(p, error))
                return Outcome::RetryPlain;
            optionsRead = true;
            block = 0;
        } else if (op == OpAck && p.size() >= 4) {
            block = word(p, 2);
            if (current == 0 && block == 0 && m_offer && !optionsRead)
                note(text("update.tftp.plain"));
        } else {
            return protocolFault("update.tftp.fault.write",
                                 {opcodeName(op), QString::number(p.size())}, error);
        }

        if (block == current) {
            acked = sentEnd;
            m_moved = acked;
            if (progress)
                progress(acked, data.size());
            if (finalSent)
                return Outcome::Done;
            const qint64 size = qMin<qint64>(m_blockSize, data.size() - acked);
            ++current;
            m_lastBlock = current;
            finalSent = size < m_blockSize;
            sentEnd = acked + size;
            if (!sendNew(dataPacket(current, data.constData() + acked, size), error))
                return Outcome::Failed;
        } else if (isEarlier(block, current)) {
            // A repeated or late ACK. Sending the block again here would
            // double every later block (the sorcerer's apprentice); only the
            // retransmission time-out sends again.
            continue;
        } else {
            return protocolFault("update.tftp.fault.ack",
                                 {QString::number(block), QString::number(current)}, error);
        }
    }
}

TftpSession::Outcome TftpSession::get(const QByteArray &name, qint64 expected, qint64 maxBytes,
                                      QByteArray *data,
                                      const TftpClient::Progress &progress, QString *error)
{
    m_writing = false;
    data->clear();
    if (!open(error) || !sendNew(request(OpRrq, name), error))
        return Outcome::Failed;
    quint16 due = 1;
    bool dataSeen = false;
    bool optionsRead = false;
    for (;;) {
        QByteArray p;
        if (!nextPacket(&p, error))
            return Outcome::Failed;
        const quint16 op = opcode(p);
        if (op == OpError)
            return deviceError(p, !dataSeen && !optionsRead, error);
        if (op == OpOack) {
            if (optionsRead && !dataSeen) {
                // The device missed the ACK of its option answer.
                repeatLast();
                continue;
            }
            if (!m_offer || dataSeen)
                return protocolFault("update.tftp.fault.oack.read", {}, error);
            if (!takeOptionAnswer(p, error))
                return Outcome::RetryPlain;
            optionsRead = true;
            m_lastBlock = 0;
            if (!sendNew(ackPacket(0), error))
                return Outcome::Failed;
            continue;
        }
        if (op != OpData || p.size() < 4) {
            return protocolFault("update.tftp.fault.read",
                                 {opcodeName(op), QString::number(p.size())}, error);
        }
        const quint16 block = word(p, 2);
        if (block == due) {
            const qsizetype size = p.size() - 4;
            if (size > m_blockSize) {
                return protocolFault("update.tftp.fault.size",
                                     {QString::number(block), QString::number(size),
                                      QString::number(m_blockSize)},
                                     error);
            }
            if (!dataSeen && m_offer && !optionsRead)
                note(text("update.tftp.plain"));
            if (data->size() + size > maxBytes) {
                sendErrorToPeer(ErrDiskFull, QStringLiteral("File larger than expected"));
                *error = text("update.tftp.toolong", {QString::number(maxBytes)});
                return Outcome::Failed;
            }
            dataSeen = true;
            data->append(p.constData() + 4, size);
            m_moved = data->size();
            m_lastBlock = block;
            if (!sendNew(ackPacket(block), error))
                return Outcome::Failed;
            if (progress)
                progress(data->size(), qMax<qint64>(expected, data->size()));
            if (size < m_blockSize)
                return Outcome::Done;
            ++due;
        } else if (dataSeen && block == quint16(due - 1)) {
            // The last block again: its ACK was lost, so it is sent again.
            repeatLast();
        } else if (isEarlier(block, due)) {
            continue; // a late duplicate of an older block
        } else {
            return protocolFault("update.tftp.fault.block",
                                 {QString::number(block), QString::number(due)}, error);
        }
    }
}

TftpClient::TftpClient(const QHostAddress &server, quint16 port, const TextTable &texts,
                       const Timing &timing)
    : m_server(server)
    , m_port(port)
    , m_texts(texts)
    , m_timing(timing)
{
}

namespace {

// The remote name as it goes into a request, or empty (error set) when it
// cannot be sent.
QByteArray requestName(const TextTable &texts, const QString &remoteName, QString *error)
{
    const QByteArray name = remoteName.toUtf8();
    if (name.isEmpty() || name.contains('\0')
        || name.size() > MaxRequestBytes - 40) {
        *error = texts.named("update.tftp.name", {printable(name)});
        return QByteArray();
    }
    return name;
}

} // namespace

template <typename Run>
bool TftpClient::transfer(const QString &remoteName, QString *error, Run run)
{
    const QByteArray name = requestName(m_texts, remoteName, error);
    if (name.isEmpty())
        return false;
    QElapsedTimer clock;
    clock.start();
    bool offer = true;
    for (;;) {
        TftpSession session(*this, clock, offer);
        const TftpSession::Outcome outcome = run(session, name);
        m_lastBlockSize = session.blockSize();
        if (outcome == TftpSession::Outcome::Done)
            return true;
        if (outcome == TftpSession::Outcome::Failed || !offer)
            return false;
        if (m_note) {
            m_note(m_texts.named("update.tftp.retry", {*error}));
        }
        error->clear();
        offer = false;
    }
}

bool TftpClient::put(const QString &remoteName, const QByteArray &data,
                     const Progress &progress, QString *error)
{
    return transfer(remoteName, error, [&](TftpSession &session, const QByteArray &name) {
        return session.put(name, data, progress, error);
    });
}

bool TftpClient::get(const QString &remoteName, qint64 expected, qint64 maxBytes,
                     QByteArray *data, const Progress &progress, QString *error)
{
    return transfer(remoteName, error, [&](TftpSession &session, const QByteArray &name) {
        return session.get(name, expected, maxBytes, data, progress, error);
    });
}
