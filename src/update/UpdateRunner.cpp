/*
 * Runs one update plan's operations in order on the calling thread and reports its end through
 * finished(). run() checks every operation's file before any transfer, then calls runOperation for
 * each operation and stops at the first one that returns false. runOperation reads one file, sends
 * it over TFTP to the plan's device address and the operation's port, and, when the operation asks
 * for it, reads the file back and compares it byte for byte. Progress, log lines and failure
 * messages go out as signals, worded from the runner's copy of the text table. m_stop is set by
 * requestStop, polled by pause and handed to the TFTP client, so one stop request reaches
 * transfers and pauses alike.
 */
#include "UpdateRunner.h"

#include "base/BrevantError.h"
#include "base/DocumentFiles.h"

#include <QElapsedTimer>
#include <QFile>
#include <QThread>

#include <utility>

// The plan is moved in, and the text table and timing are held by value, so the caller's objects
// need not outlive the runner.
UpdateRunner::UpdateRunner(EthernetUpdate::UpdatePlan plan, const TextTable &texts,
                           const TftpClient::Timing &timing)
    : m_plan(std::move(plan))
    , m_texts(texts)
    , m_timing(timing)
{
}

void UpdateRunner::run()
{
    // Nothing may leave this function by an exception: it runs on a worker
    // thread, where one would end the program without a word.
    int index = -1;
    // index is declared outside the try so the catch can tell where the exception came from: it
    // stays -1 while the files are being checked, and from then on it names the operation that was
    // running.
    try {
        // Every file is looked at before anything is sent.
        for (const EthernetUpdate::UpdateOperation &op : std::as_const(m_plan.operations)) {
            const QString message = unreadableMessage(op.fileName);
            if (!message.isEmpty()) {
                emit finished(false, message);
                return;
            }
        }
        // The loop variable is the outer index on purpose; a local one would hide it from the
        // catch below.
        for (index = 0; index < m_plan.operations.size(); ++index) {
            QString error;
            if (!runOperation(index, &error)) {
                emit operationFailed(index);
                emit finished(false, error);
                return;
            }
        }
    } catch (...) {
        const QString message = describeCurrentException();
        // With index still -1 the exception came from the file checks, so no operation is named as
        // failed and only finished() is sent.
        if (index >= 0 && index < m_plan.operations.size())
            emit operationFailed(index);
        emit finished(false, message);
        return;
    }
    // Outside the try: it is reached only when every operation returned true.
    emit finished(true, m_texts.named("update.log.complete"));
}

// An empty reason means the file can be sent; otherwise the reason is wrapped with the file's
// display path into the message that ends the update.
QString UpdateRunner::unreadableMessage(const QString &path) const
{
    const QString reason = EthernetUpdate::unreadableReason(path);
    if (reason.isEmpty())
        return QString();
    return m_texts.named("update.reason.unreadable", {displayPath(path), reason});
}

// Sleeps in slices of at most 20 ms and checks m_stop before each one, so a stop request ends the
// wait within about one slice. With ms = 200 that is about ten slices. Returns false when stopped
// and true when the whole time passed.
bool UpdateRunner::pause(int ms) const
{
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < ms) {
        if (m_stop)
            return false;
        QThread::msleep(qMin<qint64>(20, ms - clock.elapsed()));
    }
    // This catches a stop that arrived during the last slice, after the loop's final check.
    return !m_stop;
}

bool UpdateRunner::runOperation(int index, QString *error)
{
    const EthernetUpdate::UpdateOperation &op = m_plan.operations.at(index);
    const QString file = displayPath(op.fileName);
    const QString device = QStringLiteral("%1:%2").arg(m_plan.deviceAddress).arg(op.port);
    // One-based, so the first operation is logged as 1.
    const QString number = QString::number(index + 1);
    // Read now, not before the update: only one operation's file is in
    // memory at a time. A file that has gone since the update began gets the
    // same message as at the start, in the runner's words; one that changes
    // between this look and the read is still refused by readWholeFile.
    *error = unreadableMessage(op.fileName);
    if (!error->isEmpty())
        return false;
    const QByteArray data = readWholeFile(op.fileName, EthernetUpdate::MaxFileBytes);

    TftpClient tftp(QHostAddress(m_plan.deviceAddress), op.port, m_texts, m_timing);
    // The client polls the runner's own flag, so requestStop also cuts short a put or get that is
    // already running.
    tftp.setAbortFlag(&m_stop);
    // Every note the client sends becomes a log line prefixed with this operation's number.
    tftp.setNote([this, number](const QString &text) {
        emit logLine(m_texts.named("update.log.note", {number, text}));
    });

    // share counts the bytes of one phase and is at least 1, so an empty file never divides by
    // zero. whole is doubled when the file is read back, which gives sending and reading back 500
    // permille each.
    const qint64 share = qMax<qint64>(data.size(), 1);
    const qint64 whole = op.readBack ? 2 * share : share;
    int shown = -1;
    // Makes the progress callback for one phase, with base being the bytes already done before it
    // (0 for sending, share for reading back). For a 4000-byte file with read-back, whole is 8000;
    // a read-back at done 1000 of total 4000 gives part 1000 and permille (4000 + 1000) * 1000 /
    // 8000 = 625. Both callbacks share shown, which lives in this call's frame, as does the client
    // that calls them.
    auto progressFrom = [this, index, share, whole, &shown](qint64 base) {
        return [this, index, share, whole, base, &shown](qint64 done, qint64 total) {
            // A total of zero or less counts as no progress, and done beyond total is capped at
            // the phase's share.
            const qint64 part = total > 0 ? qMin(done * share / total, share) : 0;
            const int permille = int((base + part) * 1000 / whole);
            // One signal per visible step, not one per block.
            if (permille != shown) {
                shown = permille;
                emit operationProgress(index, permille);
            }
        };
    };

    emit logLine(m_texts.named("update.log.sending",
                               {number, QString::number(m_plan.operations.size()), file,
                                QString::number(data.size()), device, op.remoteName}));
    QString reason;
    if (!tftp.put(op.remoteName, data, progressFrom(0), &reason)) {
        *error = m_texts.named("update.reason.send", {file, device, reason});
        return false;
    }
    // The last block size is kept by the client; the read-back below uses it to allow one block
    // more than was sent.
    emit logLine(
        m_texts.named("update.log.sent", {number, QString::number(tftp.lastBlockSize())}));

    if (op.readBack) {
        QByteArray back;
        // There are at most two attempts: the loop breaks once the read-back is at least as long
        // as the file, or after the second attempt. A second short read falls through to the
        // comparison below, which then fails it.
        for (int attempt = 1;; ++attempt) {
            emit logLine(m_texts.named("update.log.reading", {number, op.remoteName, device}));
            // One block more than was sent is enough to tell a longer file.
            if (!tftp.get(op.remoteName, data.size(), data.size() + tftp.lastBlockSize(), &back,
                          progressFrom(share), &reason)) {
                *error = m_texts.named("update.reason.readback", {op.remoteName, device, reason});
                return false;
            }
            if (back.size() >= data.size() || attempt == 2)
                break;
            emit logLine(m_texts.named("update.log.short",
                                       {number, QString::number(back.size()),
                                        QString::number(data.size()),
                                        QString::number(ReadBackRetryDelayMs)}));
            // A stop during the pause is reported as a read-back failure, with the user-stop text
            // given as the reason.
            if (!pause(ReadBackRetryDelayMs)) {
                *error = m_texts.named("update.reason.readback",
                                       {op.remoteName, device, m_texts.named("update.tftp.user")});
                return false;
            }
        }
        // at ends at the first byte that differs, or at the shorter length when one content is a
        // prefix of the other. For 10 bytes sent and 8 equal bytes read back, at is 8.
        if (back != data) {
            qsizetype at = 0;
            const qsizetype common = qMin(back.size(), data.size());
            while (at < common && back.at(at) == data.at(at))
                ++at;
            *error = m_texts.named("update.reason.differ",
                                   {device, file, QString::number(back.size()),
                                    QString::number(data.size()), QString::number(at)});
            return false;
        }
        emit logLine(m_texts.named("update.log.match", {number}));
    }
    // 1000 is sent even when the callbacks already reached it, so the receiver always sees the
    // operation end complete.
    emit operationProgress(index, 1000);
    return true;
}
