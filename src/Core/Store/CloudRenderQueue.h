#pragma once

#include "Core/Store/CloudJob.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QObject>

#include <functional>

namespace oryn {

/// The one list of cloud jobs the editor shows. It runs nothing itself: whatever
/// runs the jobs places and advances them in `jobs`, and names how to stop each one
/// (`setStopper`); the queue cancels. Main thread only.
class CloudRenderQueue : public QObject {
    Q_OBJECT
public:
    explicit CloudRenderQueue(std::function<QDateTime()> now = {}, QObject* parent = nullptr);

    static CloudRenderQueue& shared();

    const QList<CloudJob>& jobs() const { return m_jobs; }
    void setJobs(const QList<CloudJob>& jobs);

    /// Cancels the first job with this id when it is still queued or running,
    /// stamping `completedAtISO8601` with now (UTC, whole seconds, Z). Anything
    /// else changes nothing and announces nothing.
    /// Cancelling a queued or running job also calls its stopper, so the work
    /// behind the entry ends and not only its status.
    void cancel(const QString& jobId);

    /// How to stop the work behind job `jobId`; called at most once, by `cancel`.
    /// An empty function removes it. A runner drops it once the job has finished.
    void setStopper(const QString& jobId, std::function<void()> stop);
    bool hasStopper(const QString& jobId) const { return m_stoppers.contains(jobId); }

Q_SIGNALS:
    void changed();

private:
    QList<CloudJob> m_jobs;
    QHash<QString, std::function<void()>> m_stoppers;
    std::function<QDateTime()> m_now;
};

} // namespace oryn
