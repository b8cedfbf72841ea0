#pragma once

#include "lang/TextTable.h"
#include "update/DeviceAddress.h"
#include "update/EthernetUpdateFile.h"
#include "update/TftpClient.h"

#include <QList>
#include <QObject>
#include <QString>

#include <functional>
#include <optional>

// The update of several devices, a few at a time: each device's plan runs
// through its own UpdateRunner on a worker thread of its own, at most
// `parallel` at once, the next one starting as soon as one ends. A device
// that fails never stops the others.
//
// After a device's transfer has succeeded, an optional follow-up (the device
// check of brevant-cli update --check) runs on that device's worker thread;
// it must be safe to call from several threads.
class UpdateBatch : public QObject
{
    Q_OBJECT
public:
    struct Device
    {
        QString label; // how the device is named in signals' receivers ("10.0.0.7:2008")
        EthernetUpdate::UpdatePlan plan;
    };

    // What the follow-up of one device found: ok, and a line for the summary.
    struct FollowUp
    {
        bool ok = true;
        QString summary;
    };
    using FollowUpFunction = std::function<FollowUp(int device)>;

    // texts: the words of the devices' logs and messages (UpdateRunner).
    UpdateBatch(QList<Device> devices, int parallel, const TextTable &texts,
                const TftpClient::Timing &timing = TftpClient::Timing());
    ~UpdateBatch() override;

    void setFollowUp(FollowUpFunction followUp) { m_followUp = std::move(followUp); }

    // Updates every device and returns when all have ended. Runs a local
    // event loop: the signals arrive on the calling thread meanwhile.
    void run();

    const QList<Device> &devices() const { return m_devices; }

signals:
    void deviceStarted(int device);
    // The whole device's progress over all its operations, 0 to 1000.
    void deviceProgress(int device, int permille);
    void deviceLog(int device, const QString &text);
    // The transfer's end: ok, or the first failure's message.
    void deviceTransferred(int device, bool ok, const QString &message);
    // The follow-up's start, and its end.
    void deviceFollowUpStarted(int device);
    void deviceFollowUpFinished(int device, bool ok, const QString &summary);
    // The device is done; no signal of it follows.
    void deviceFinished(int device);

private:
    class Job;

    void startNext();
    void jobEnded(int device);

    QList<Device> m_devices;
    int m_parallel;
    TextTable m_texts;
    TftpClient::Timing m_timing;
    FollowUpFunction m_followUp;
    QList<Job *> m_jobs;
    int m_next = 0;
    int m_running = 0;
    int m_ended = 0;
};
