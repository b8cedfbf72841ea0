/*
 * Carries out an update plan. run reads every operation's file into memory, then hands each to
 * runOperation in order, and stops at the first failure by emitting operationFailed and then
 * finished. runOperation sends the data with a TftpClient to the plan's device and the operation's
 * port. When asked, it reads the data back and compares it, reporting progress as permille of the
 * operation. m_stop is the abort flag of every client, so requestStop ends the transfer that is
 * running.
 */
#include "UpdateRunner.h"

#include "TftpClient.h"

#include "base/BrevantError.h"
#include "base/DocumentFiles.h"

#include <QList>

#include <utility>

UpdateRunner::UpdateRunner(EthernetUpdate::UpdatePlan plan)
    : m_plan(std::move(plan))
{
}

void UpdateRunner::run()
{
    // Every file is read before anything is sent, so a missing file (no
    // firmware in MASTER, say) never leaves the device half updated.
    QList<QByteArray> files;
    try {
        for (const EthernetUpdate::UpdateOperation &op : std::as_const(m_plan.operations)) {
            files.append(readWholeFile(op.fileName, MaxFileBytes));
        }
    } catch (const BrevantError &e) {
        emit finished(false, e.text());
        return;
    }

    for (int i = 0; i < m_plan.operations.size(); ++i) {
        QString error;
        if (!runOperation(i, files.at(i), &error)) {
            emit operationFailed(i);
            emit finished(false, error);
            return;
        }
    }
    emit finished(true, QStringLiteral("The update is complete."));
}

bool UpdateRunner::runOperation(int index, const QByteArray &data, QString *error)
{
    const EthernetUpdate::UpdateOperation &op = m_plan.operations.at(index);
    const QString file = displayPath(op.fileName);
    const QString device = QStringLiteral("%1:%2").arg(m_plan.deviceAddress).arg(op.port);
    TftpClient tftp(m_plan.deviceAddress, op.port);
    tftp.setAbortFlag(&m_stop);

    // At least 1, so an empty file does not divide by zero; reading back doubles the whole. For
    // 5000 bytes with read-back, share is 5000 and whole is 10000. Halfway through the read-back
    // (base 5000, part 2500) the bar shows 750.
    const qint64 share = qMax<qint64>(data.size(), 1);
    const qint64 whole = op.readBack ? 2 * share : share;
    auto progressFrom = [this, index, share, whole](qint64 base) {
        return [this, index, share, whole, base](qint64 done, qint64 total) {
            // part is clamped to share in case done exceeds total; with no total known it stays 0.
            const qint64 part = total > 0 ? qMin(done * share / total, share) : 0;
            emit operationProgress(index, int((base + part) * 1000 / whole));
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
    // Sending is done: half the bar with read-back, the full 1000 without.
    emit operationProgress(index, int(share * 1000 / whole));

    if (op.readBack) {
        emit logLine(QStringLiteral("Operation %1: reading %2 back from %3")
                         .arg(index + 1)
                         .arg(op.remoteName, device));
        QByteArray back;
        // One block beyond the sent size is accepted, so a slightly longer answer still reaches
        // the comparison below, which reports both sizes; anything longer fails the read.
        if (!tftp.get(op.remoteName, data.size(), data.size() + TftpClient::BlockSize, &back,
                      progressFrom(share), &reason)) {
            *error = QStringLiteral("Reading %1 back from %2 failed: %3")
                         .arg(op.remoteName, device, reason);
            return false;
        }
        if (back != data) {
            qsizetype at = 0;
            const qsizetype common = qMin(back.size(), data.size());
            // When one is a prefix of the other, the first difference is at the shorter length: 8
            // identical bytes read of 10 sent gives byte 8.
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
