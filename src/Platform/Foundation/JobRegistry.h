#pragma once

#include "Platform/Foundation/Job.h"

#include <QFuture>
#include <QList>
#include <QPromise>
#include <QString>

#include <functional>
#include <memory>
#include <type_traits>

class QThreadPool;

namespace oryn {

/// Starts long work (exports, analyses, cache builds) as `Job`s on a pool it owns,
/// and keeps track of every job that has not finished, so that shutting down can
/// cancel them all and wait until each has returned: no job outlives the registry.
///
/// `shared()` is the application's registry; it shuts down (with the shared work
/// pools of `WorkPools`) when the application object is destroyed, before any
/// static object goes. Tests make registries of their own.
///
/// Threading: `start`, `activeCount` and `shutdown` may be called from any thread;
/// `shutdown` blocks until every job has returned, so the GUI thread calls it only
/// when it is closing. A job started after shutdown begins cancelled.
class JobRegistry {
public:
    /// Jobs run on a pool of its own (`maxThreads` 0: enough threads that jobs
    /// never wait for one another).
    explicit JobRegistry(int maxThreads = 0);
    /// Jobs run on `pool`, which must outlive the registry.
    explicit JobRegistry(QThreadPool& pool);
    ~JobRegistry();
    JobRegistry(const JobRegistry&) = delete;
    JobRegistry& operator=(const JobRegistry&) = delete;

    static JobRegistry& shared();
    /// Jobs that decode media (analyses, measurements, thumbnails): they run on the
    /// bounded `DirectWork::media()`, so a hundred requests never run a hundred decoders.
    static JobRegistry& media();
    /// A serial queue: jobs run one at a time in the order started, on a
    /// single-thread pool of `WorkPools` kept under `name` for the process. Writes
    /// that must land in order (a log, a project file) go here; they outlive the
    /// object that queued them and the application's shutdown waits for them.
    static JobRegistry& serial(const QString& name);

    /// Runs `work(JobContext&)` on this registry's pool.
    template <class Work>
    auto start(Work work) -> Job<std::invoke_result_t<Work, JobContext&>>
    {
        return start(std::move(work), std::make_shared<JobContext>());
    }

    /// Runs `work(JobContext&)` for `key`'s owner, so that it is listed and cancelled with it.
    template <class Work>
    auto start(JobKey key, Work work) -> Job<std::invoke_result_t<Work, JobContext&>>
    {
        auto context = std::make_shared<JobContext>();
        context->setKey(std::move(key));
        return start(std::move(work), std::move(context));
    }

    /// Runs `work(*context)`; for a caller that prepares the context first (a
    /// progress listener).
    template <class Work>
    auto start(Work work, std::shared_ptr<JobContext> context) -> Job<std::invoke_result_t<Work, JobContext&>>
    {
        using Result = std::invoke_result_t<Work, JobContext&>;
        auto promise = std::make_shared<QPromise<Result>>();
        QFuture<Result> future = promise->future();
        promise->start();
        enqueue(context, QFuture<void>(future), [context, promise, work = std::move(work)]() mutable {
            if constexpr (std::is_void_v<Result>) {
                work(*context);
            } else {
                promise->addResult(work(*context));
            }
            promise->finish();
        });
        return Job<Result>(std::move(context), std::move(future));
    }

    /// Jobs started and not yet returned.
    int activeCount() const;

    /// Asks every running job to stop; returns at once.
    void cancelAll();

    /// Asks the running jobs of `owner` to stop (of `kind` only, unless it is empty);
    /// returns at once with how many were asked. An empty owner names no job.
    int cancel(const QString& owner, const QString& kind = {});
    /// Whether a job of `owner` (of `kind`, unless it is empty) has not returned yet.
    bool running(const QString& owner, const QString& kind = {}) const;
    /// The keys of the jobs that have not returned yet, in the order they started;
    /// jobs that belong to no one are left out.
    QList<JobKey> runningKeys() const;

    /// cancel(owner, kind) on every registry of the process, for an owner that is
    /// going away whichever registry its jobs were started on.
    static int cancelEverywhere(const QString& owner, const QString& kind = {});
    /// Waits until every job started so far has returned. Blocks: for tests, tools
    /// and the shutdown path, never for the GUI thread of a running application.
    void waitForIdle();
    /// waitForIdle on every registry of the process, serial queues included: for a
    /// test that counts what a closed session's work held once all of it has run.
    static void waitForIdleEverywhere();

    /// Cancels every job and waits for each to return. Idempotent.
    void shutdown();

private:
    void enqueue(const std::shared_ptr<JobContext>& context, QFuture<void> done, std::function<void()> run);

    struct State;
    std::unique_ptr<State> d;
};

} // namespace oryn
