#pragma once

#include "Platform/Foundation/WorkerPriority.h"

#include <QFuture>
#include <QPromise>
#include <QString>

#include <functional>
#include <memory>
#include <type_traits>

class QThreadPool;

/// The application's shared thread pools. Every thread the application runs work
/// on comes from one of them (or from a `JobRegistry`), so that shutting down can
/// wait for all of it: the pools drain while the application object is destroyed,
/// after `JobRegistry::shared()` has cancelled and joined its jobs.
///
/// `compute()` and `longWork()` each come twice: one set of threads at the main
/// thread's level, for work someone watches or waits on (the viewer, the export
/// they started), and one `WorkerPriority::kNiceSteps` below it, for background
/// work. Either call gives the caller's own: work asked for by a lowered thread (a
/// background job, and whatever it starts) runs lowered, any other at the main
/// thread's level, so a thread of the first set is never lowered. The other pools
/// run lowered.
///
/// - `compute()`: short pieces of CPU work (bands of a picture, one frame to draw),
///   about one thread per core. A task never waits for another task of this pool,
///   so pieces nested in pieces cannot starve it: whoever splits work does a share
///   of it too.
/// - `media()`: decoding for the caches and the probe, bounded because every
///   decoder threads itself as well.
/// - `longWork()`: the jobs of `JobRegistry::shared()` and the long-lived helpers of
///   a running job (an export's decoding loop), which may block for its length.
namespace oryn::WorkPools {

QThreadPool& compute();
QThreadPool& media();
QThreadPool& longWork();
/// A single-thread pool kept under `name` for the process: the pool of a serial
/// queue (`JobRegistry::serial`). Made on first use.
QThreadPool& serial(const QString& name);

/// The twin of `pool` (one of `compute()`'s or `longWork()`'s) at the main thread's
/// level or lowered; any other pool itself.
QThreadPool& forLevel(QThreadPool& pool, bool lowered);
/// Brings the calling thread of `pool` to the level of the work it runs: lowered,
/// unless `pool` is one of the twins at the main thread's level.
void settleOn(const QThreadPool& pool);

/// How many threads `compute()` runs; the most pieces worth splitting work into.
int computeThreads();
/// Starts one piece of `compute()` work that nobody waits for by future (a helper
/// that shares a queue with its caller, a band that a caller claims itself too).
void startCompute(std::function<void()> piece);
/// Starts one piece of work on `pool` that nobody waits for by future.
void start(QThreadPool& pool, std::function<void()> piece);

/// Waits until every pool is idle; cache and probe requests not yet started are dropped.
void waitForAll();

/// Calls `work(run)` once for every run in [0, runs), on the calling thread and on
/// threads of `compute()` that pick the runs up, and returns when all are done.
/// Runs go to whoever comes first, so the caller never waits for a run nobody
/// has started: it finishes even when every pool thread is busy (or when the
/// caller is one of them). `work` must be safe to call from several threads.
void shareRuns(int runs, const std::function<void(int run)>& work);

/// Runs `work` on `pool`; the future carries its result (cancelled when the task
/// is dropped before it starts). Attach the GUI-thread part with `FutureThen::on`.
template <class Work>
QFuture<std::invoke_result_t<Work>> run(QThreadPool& pool, Work work);

} // namespace oryn::WorkPools

#include <QThreadPool>

template <class Work>
QFuture<std::invoke_result_t<Work>> oryn::WorkPools::run(QThreadPool& pool, Work work)
{
    using Result = std::invoke_result_t<Work>;
    auto promise = std::make_shared<QPromise<Result>>();
    QFuture<Result> future = promise->future();
    promise->start();
    pool.start([promise, &pool, work = std::move(work)]() mutable {
        WorkPools::settleOn(pool);
        if constexpr (std::is_void_v<Result>) {
            work();
        } else {
            promise->addResult(work());
        }
        promise->finish();
    });
    return future;
}
