#pragma once

#include "lang/TextTable.h"
#include "update/EthernetUpdateFile.h"
#include "update/TftpClient.h"

#include <QObject>
#include <QString>

#include <atomic>

// Performs the operations of an update file in order: each file is sent to
// the device and, when asked for, read back and compared byte for byte. The
// first failure ends the update. run() blocks and never throws; the updater
// calls it on a worker thread, and the signals reach the window through its
// event loop.
//
// Before anything is sent, every file is checked to be a readable regular
// file of at most MaxFileBytes, so a missing file (no firmware in MASTER, say)
// never leaves the device half updated. The content of a file is read only
// when its own operation starts, and let go when it ends.
//
// The log lines and the messages are in the language of the text table given
// (the updater's --language; brevant-cli hands it the built-in English). The
// runner keeps its own copy, which its worker thread reads.
class UpdateRunner : public QObject
{
    Q_OBJECT
public:
    UpdateRunner(EthernetUpdate::UpdatePlan plan, const TextTable &texts,
                 const TftpClient::Timing &timing = TftpClient::Timing());

    void run();
    // Stops a running update within 100 ms; thread-safe.
    void requestStop() { m_stop = true; }

    // A read-back shorter than the file sent is read once more after this
    // pause: some devices acknowledge the last block before the data are
    // stored.
    static constexpr int ReadBackRetryDelayMs = 200;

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
    // Why the file of one operation cannot be sent, as the message that ends
    // the update; empty when it can.
    QString unreadableMessage(const QString &path) const;
    bool runOperation(int index, QString *error);
    bool pause(int ms) const;

    EthernetUpdate::UpdatePlan m_plan;
    const TextTable m_texts;
    TftpClient::Timing m_timing;
    std::atomic_bool m_stop = false;
};
