#pragma once

#include "update/EthernetUpdateFile.h"

#include <QObject>
#include <QString>

#include <atomic>

// Performs the operations of an update file in order: each file is sent to
// the device and, when asked for, read back and compared byte for byte. The
// first failure ends the update. run() blocks; the updater calls it on a
// worker thread, and the signals reach the window through its event loop.
class UpdateRunner : public QObject
{
    Q_OBJECT
public:
    explicit UpdateRunner(EthernetUpdate::UpdatePlan plan);

    void run();
    // Stops a running update at the next block; thread-safe.
    void requestStop() { m_stop = true; }

    // Largest file an operation may send.
    static constexpr qint64 MaxFileBytes = 16 * 1024 * 1024;

signals:
    // Progress of one operation, 0 to 1000; sending and reading back take
    // equal shares.
    void operationProgress(int index, int permille);
    void logLine(const QString &text);
    // The operation that failed, before finished() reports why.
    void operationFailed(int index);
    // The end of the update: ok, or the message of the first failure.
    void finished(bool ok, const QString &message);

private:
    bool runOperation(int index, const QByteArray &data, QString *error);

    EthernetUpdate::UpdatePlan m_plan;
    std::atomic_bool m_stop = false;
};
