#pragma once

#include "Platform/Foundation/Job.h"

#include <QFuture>
#include <QObject>

#include <memory>

class QTimer;

namespace oryn {

/// Follows one `Job` from the thread the watcher lives on (the GUI thread): it
/// polls the job's progress every 0.1 s and emits `progressChanged` when it moved,
/// and emits `finished` once, when the job has returned (also after a cancel).
/// Both signals are emitted on the watcher's thread, so slots may touch widgets
/// and stores. Watching another job drops the previous one without a signal.
class JobWatcher : public QObject {
    Q_OBJECT
public:
    explicit JobWatcher(QObject* parent = nullptr);
    ~JobWatcher() override;

    template <class T>
    void watch(const Job<T>& job)
    {
        watch(job.context(), QFuture<void>(job.future()));
    }

    float progress() const { return m_context ? m_context->progress() : 0.0f; }
    bool isFinished() const { return m_finished; }
    /// Asks the watched job to stop; `finished` follows when it has.
    void cancel();

Q_SIGNALS:
    void progressChanged(float fraction);
    void finished();

private:
    void watch(std::shared_ptr<JobContext> context, QFuture<void> future);
    void poll();

    std::shared_ptr<JobContext> m_context;
    QTimer* m_timer = nullptr;
    quint64 m_generation = 0;
    float m_reported = -1.0f;
    bool m_finished = false;
};

} // namespace oryn
