#include "UpdateRunner.h"

#include "base/BrevantError.h"
#include "base/DocumentFiles.h"

#include <QElapsedTimer>
#include <QFile>
#include <QThread>

#include <utility>

UpdateRunner::UpdateRunner(EthernetUpdate::UpdatePlan plan, const TftpClient::Timing &timing)
    : m_plan(std::move(plan))
    , m_timing(timing)
{
}

void UpdateRunner::run()
{
    // Nothing may leave this function by an exception: it runs on a worker
    // thread, where one would end the program without a word.
    int index = -1;
    try {
        checkFiles();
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
        if (index >= 0 && index < m_plan.operations.size())
            emit operationFailed(index);
        emit finished(false, message);
        return;
    }
    emit finished(true, QStringLiteral("The update is complete."));
}

QString UpdateRunner::unreadableReason(const QString &path)
{
    QString reason = unreadableFileReason(path, MaxFileBytes);
    if (reason.isEmpty()) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            reason = file.errorString();
    }
    return reason;
}

void UpdateRunner::checkFiles() const
{
    for (const EthernetUpdate::UpdateOperation &op : std::as_const(m_plan.operations)) {
        const QString reason = unreadableReason(op.fileName);
        if (!reason.isEmpty()) {
            throw BrevantError(
                QStringLiteral("%1: cannot be read: %2").arg(displayPath(op.fileName), reason));
        }
    }
}

bool UpdateRunner::pause(int ms) const
{
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < ms) {
        if (m_stop)
            return false;
        QThread::msleep(qMin<qint64>(20, ms - clock.elapsed()));
    }
    return !m_stop;
}

bool UpdateRunner::runOperation(int index, QString *error)
{
    const EthernetUpdate::UpdateOperation &op = m_plan.operations.at(index);
    const QString file = displayPath(op.fileName);
    const QString device = QStringLiteral("%1:%2").arg(m_plan.deviceAddress).arg(op.port);
    // Read now, not before the update: only one operation's file is in
    // memory at a time.
    const QByteArray data = readWholeFile(op.fileName, MaxFileBytes);

    TftpClient tftp(QHostAddress(m_plan.deviceAddress), op.port, m_timing);
    tftp.setAbortFlag(&m_stop);
    tftp.setNote([this, index](const QString &text) {
        emit logLine(QStringLiteral("Operation %1: %2").arg(index + 1).arg(text));
    });

    const qint64 share = qMax<qint64>(data.size(), 1);
    const qint64 whole = op.readBack ? 2 * share : share;
    int shown = -1;
    auto progressFrom = [this, index, share, whole, &shown](qint64 base) {
        return [this, index, share, whole, base, &shown](qint64 done, qint64 total) {
            const qint64 part = total > 0 ? qMin(done * share / total, share) : 0;
            const int permille = int((base + part) * 1000 / whole);
            // One signal per visible step, not one per block.
            if (permille != shown) {
                shown = permille;
                emit operationProgress(index, permille);
            }
        };
    };

    emit logLine(QStringLiteral("Operation %1 of %2: sending %3 (%4 bytes) to %5 as %6")
                     .arg(index + 1)
                     .arg(m_plan.operations.size())
                     .arg(file)
                     .arg(data.size())
                     .arg(device, op.remoteName));
    QString reason;
    if (!tftp.put(op.remoteName, data, progressFrom(0), &reason)) {
        *error = QStringLiteral("Sending %1 to %2 failed: %3").arg(file, device, reason);
        return false;
    }
    emit logLine(QStringLiteral("Operation %1: sent in blocks of %2 bytes")
                     .arg(index + 1)
                     .arg(tftp.lastBlockSize()));

    if (op.readBack) {
        QByteArray back;
        for (int attempt = 1;; ++attempt) {
            emit logLine(QStringLiteral("Operation %1: reading %2 back from %3")
                             .arg(index + 1)
                             .arg(op.remoteName, device));
            // One block more than was sent is enough to tell a longer file.
            if (!tftp.get(op.remoteName, data.size(), data.size() + tftp.lastBlockSize(), &back,
                          progressFrom(share), &reason)) {
                *error = QStringLiteral("Reading %1 back from %2 failed: %3")
                             .arg(op.remoteName, device, reason);
                return false;
            }
            if (back.size() >= data.size() || attempt == 2)
                break;
            emit logLine(QStringLiteral("Operation %1: the device returned %2 of %3 bytes; "
                                        "reading again in %4 ms")
                             .arg(index + 1)
                             .arg(back.size())
                             .arg(data.size())
                             .arg(ReadBackRetryDelayMs));
            if (!pause(ReadBackRetryDelayMs)) {
                *error = QStringLiteral("Reading %1 back from %2 failed: stopped by the user")
                             .arg(op.remoteName, device);
                return false;
            }
        }
        if (back != data) {
            qsizetype at = 0;
            const qsizetype common = qMin(back.size(), data.size());
            while (at < common && back.at(at) == data.at(at))
                ++at;
            *error = QStringLiteral("The data read back from %1 differ from %2: %3 bytes read, "
                                    "%4 sent, first difference at byte %5")
                         .arg(device, file)
                         .arg(back.size())
                         .arg(data.size())
                         .arg(at);
            return false;
        }
        emit logLine(QStringLiteral("Operation %1: the data read back match").arg(index + 1));
    }
    emit operationProgress(index, 1000);
    return true;
}
