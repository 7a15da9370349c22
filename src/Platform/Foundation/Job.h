#pragma once

#include "Platform/Foundation/JobKey.h"
#include "Platform/Foundation/WorkerPriority.h"

#include <QFuture>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <functional>
#include <memory>

namespace oryn {

/// What a running job shares with whoever started it: a cancel request and its
/// progress. The work reads `isCancelled()` between steps and stops early when
/// it is set; it reports progress as a fraction from 0 to 1.
///
/// Thread-safe: any thread may read, cancel or report at any time.
class JobContext {
public:
    bool isCancelled() const { return m_cancel->load(std::memory_order_relaxed); }
    void cancel()
    {
        m_cancel->store(true, std::memory_order_relaxed);
        m_cancel->notify_all(); // for work that waits on the flag itself
    }

    /// Blocks the work's thread until someone asks the job to stop; for work that has
    /// nothing to do until then (a held stage, a stand-in worker in a test).
    void waitUntilCancelled() const { m_cancel->wait(false, std::memory_order_relaxed); }

    /// The cancel request as a flag that code below the job can hold on to.
    std::shared_ptr<std::atomic<bool>> cancelFlag() const { return m_cancel; }

    float progress() const { return m_progress.load(std::memory_order_relaxed); }
    /// Clamped to 0…1; a value that is not a number is ignored.
    void setProgress(float fraction)
    {
        if (std::isnan(fraction))
            return;
        const float clamped = std::clamp(fraction, 0.0f, 1.0f);
        if (m_progress.exchange(clamped, std::memory_order_relaxed) != clamped && m_progressListener)
            m_progressListener();
    }

    /// What kind of work the job is, which decides the level it runs at (see
    /// `WorkerPriority::WorkKind`): background analysis unless its starter says
    /// otherwise, before it starts.
    WorkerPriority::WorkKind kind() const { return m_kind; }
    void setKind(WorkerPriority::WorkKind kind) { m_kind = kind; }

    /// Called on the work's thread each time the progress moves. Set it before the
    /// job starts (a `JobSlot` does); it must be cheap and must not block.
    void setProgressListener(std::function<void()> listener) { m_progressListener = std::move(listener); }

    /// Whom the job works for; set before the job starts and fixed from then on.
    const JobKey& key() const { return m_key; }
    void setKey(JobKey key) { m_key = std::move(key); }

private:
    JobKey m_key;
    std::shared_ptr<std::atomic<bool>> m_cancel = std::make_shared<std::atomic<bool>>(false);
    std::atomic<float> m_progress{0.0f};
    std::function<void()> m_progressListener;
    WorkerPriority::WorkKind m_kind = WorkerPriority::WorkKind::analysis;
};

/// A handle on one piece of long work started by a `JobRegistry`: its progress,
/// a way to cancel it, its result as a future.
///
/// Threading contract:
/// - The work runs on a pool thread owned by the registry, never on the caller's.
/// - `progress()`, `cancel()` and `isFinished()` may be called from any thread.
/// - Results reach the GUI thread through `FutureThen::onLater(future(), context, ...)`
///   or a `JobWatcher`; both deliver on the context object's thread, and on a later
///   turn for a job that ended before they were attached.
/// - `waitForFinished()` blocks; the GUI thread calls it only at shutdown.
/// - A cancelled job still finishes: its work sees the request and returns early,
///   with whatever result it gives for "cancelled".
/// - Copies share the same job; dropping every handle neither cancels nor detaches
///   it: the registry still joins it at shutdown.
template <class T>
class Job {
public:
    Job() = default;
    Job(std::shared_ptr<JobContext> context, QFuture<T> future)
        : m_context(std::move(context))
        , m_future(std::move(future))
    {
    }

    bool isValid() const { return bool(m_context); }
    QFuture<T> future() const { return m_future; }
    std::shared_ptr<JobContext> context() const { return m_context; }

    float progress() const { return m_context ? m_context->progress() : 0.0f; }
    void cancel()
    {
        if (m_context)
            m_context->cancel();
    }
    bool isCancelled() const { return m_context && m_context->isCancelled(); }
    bool isFinished() const { return m_future.isFinished(); }
    void waitForFinished() { m_future.waitForFinished(); }

    /// The work's result; waits for it.
    T result() const requires(!std::is_void_v<T>) { return m_future.result(); }

private:
    std::shared_ptr<JobContext> m_context;
    QFuture<T> m_future;
};

} // namespace oryn
