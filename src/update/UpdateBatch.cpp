#include "update/UpdateBatch.h"

#include "update/UpdateRunner.h"

#include <QEventLoop>
#include <QThread>

#include <utility>

// One device's update: its runner, the worker thread that runs it, and what
// the runner reported at its end (written on the worker thread before the
// thread ends, read on the batch's thread after it has ended).
class UpdateBatch::Job
{
public:
    Job(const EthernetUpdate::UpdatePlan &plan, const TextTable &texts,
        const TftpClient::Timing &timing)
        : runner(plan, texts, timing)
    {}

    UpdateRunner runner;
    QThread *thread = nullptr;
    bool ok = false;
};

UpdateBatch::UpdateBatch(QList<Device> devices, int parallel, const TextTable &texts,
                         const TftpClient::Timing &timing)
    : m_devices(std::move(devices))
    , m_parallel(qMax(1, parallel))
    , m_texts(texts)
    , m_timing(timing)
{
    m_jobs.fill(nullptr, m_devices.size());
}

UpdateBatch::~UpdateBatch()
{
    for (Job *job : std::as_const(m_jobs)) {
        if (!job)
            continue;
        if (job->thread) {
            job->runner.requestStop();
            job->thread->wait();
            delete job->thread;
        }
        delete job;
    }
}

void UpdateBatch::run()
{
    if (m_devices.isEmpty())
        return;
    QEventLoop loop;
    connect(this, &UpdateBatch::deviceFinished, &loop, [this, &loop] {
        if (m_ended == m_devices.size())
            loop.quit();
    });
    while (m_running < m_parallel && m_next < m_devices.size())
        startNext();
    loop.exec();
}

void UpdateBatch::startNext()
{
    const int index = m_next++;
    ++m_running;
    auto *job = new Job(m_devices.at(index).plan, m_texts, m_timing);
    m_jobs[index] = job;
    const qsizetype operations = qMax<qsizetype>(1, m_devices.at(index).plan.operations.size());

    // The runner lives on this thread and runs on the worker: its signals
    // reach these receivers queued, in the order they were sent.
    connect(&job->runner, &UpdateRunner::operationProgress, this,
            [this, index, operations](int operation, int permille) {
                emit deviceProgress(index, int((operation * 1000 + permille) / operations));
            });
    connect(&job->runner, &UpdateRunner::logLine, this,
            [this, index](const QString &text) { emit deviceLog(index, text); });
    connect(&job->runner, &UpdateRunner::finished, this,
            [this, index](bool ok, const QString &message) {
                emit deviceTransferred(index, ok, message);
            });
    // Without a receiver object: called on the worker thread as the runner
    // ends, before the follow-up decides whether to run.
    connect(&job->runner, &UpdateRunner::finished,
            [job](bool ok, const QString &) { job->ok = ok; });

    job->thread = QThread::create([this, job, index] {
        job->runner.run();
        if (!job->ok || !m_followUp)
            return;
        QMetaObject::invokeMethod(
            this, [this, index] { emit deviceFollowUpStarted(index); }, Qt::QueuedConnection);
        const FollowUp result = m_followUp(index);
        QMetaObject::invokeMethod(
            this,
            [this, index, result] { emit deviceFollowUpFinished(index, result.ok, result.summary); },
            Qt::QueuedConnection);
    });
    connect(job->thread, &QThread::finished, this, [this, index] { jobEnded(index); },
            Qt::QueuedConnection);
    emit deviceStarted(index);
    job->thread->start();
}

void UpdateBatch::jobEnded(int index)
{
    Job *job = m_jobs.at(index);
    job->thread->wait();
    delete job->thread;
    delete job;
    m_jobs[index] = nullptr;
    --m_running;
    ++m_ended;
    if (m_next < m_devices.size())
        startNext();
    emit deviceFinished(index);
}
