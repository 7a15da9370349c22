#pragma once

#include "Core/Store/CloudJob.h"

#include <QDateTime>
#include <QList>
#include <QObject>

#include <functional>

namespace oryn {

/// The one list of cloud jobs the editor shows. It runs nothing itself: whatever
/// runs the jobs places and advances them in `jobs`; the queue only cancels.
/// Main thread only.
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
    void cancel(const QString& jobId);

Q_SIGNALS:
    void changed();

private:
    QList<CloudJob> m_jobs;
    std::function<QDateTime()> m_now;
};

} // namespace oryn
