#include "Core/Store/CloudRenderQueue.h"

#include <QCoreApplication>
#include <QPointer>

namespace oryn {

CloudRenderQueue::CloudRenderQueue(std::function<QDateTime()> now, QObject* parent)
    : QObject(parent)
    , m_now(now ? std::move(now) : [] { return QDateTime::currentDateTimeUtc(); })
{
}

CloudRenderQueue& CloudRenderQueue::shared()
{
    static QPointer<CloudRenderQueue> queue;
    if (!queue)
        queue = new CloudRenderQueue({}, QCoreApplication::instance());
    return *queue;
}

void CloudRenderQueue::setJobs(const QList<CloudJob>& jobs)
{
    m_jobs = jobs;
    Q_EMIT changed();
}

void CloudRenderQueue::cancel(const QString& jobId)
{
    const auto it = std::find_if(m_jobs.begin(), m_jobs.end(), [&](const CloudJob& job) { return job.id == jobId; });
    if (it == m_jobs.end() || !it->isActive())
        return;
    it->status = CloudJobStatus::canceled;
    it->completedAtISO8601 = m_now().toUTC().toString(Qt::ISODate);
    // Taken out before the call: a stopper may touch the queue itself.
    const std::function<void()> stop = m_stoppers.take(jobId);
    Q_EMIT changed();
    if (stop)
        stop();
}

void CloudRenderQueue::setStopper(const QString& jobId, std::function<void()> stop)
{
    if (stop)
        m_stoppers.insert(jobId, std::move(stop));
    else
        m_stoppers.remove(jobId);
}

} // namespace oryn
