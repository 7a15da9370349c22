#pragma once

#include "Platform/Foundation/WorkerPriority.h"

#include <QFuture>
#include <QPromise>
#include <QString>

#include <functional>
#include <memory>
#include <type_traits>

class QThreadPool;

namespace oryn {

/// The one door to the shared pools of `WorkPools` for work that is no job: it is
/// neither listed nor cancelled by a `JobRegistry`, and nothing drops its result
/// when its requester goes. Long work for a store or a view never comes here; it
/// starts through a `JobSlot`. `scripts/check-foundation-guards.py` lists every file
/// that may use this door with its reason (the viewer's real-time decoding, which
/// must never queue behind jobs; helpers that share a running job's or a caller's
/// queue and are joined before it returns).
///
/// `compute()` and `longWork()` each come twice: one set of threads at the main
/// thread's level, for work someone watches or waits on (the viewer, the export
/// they started), and one `WorkerPriority::kNiceSteps` below it, for background
/// work. Either call gives the caller's own: work asked for by a lowered thread (a
/// background job, and whatever it starts) runs lowered, any other at the main
/// thread's level, so a thread of the first set is never lowered. The other pools
/// run lowered.
class DirectWork {
public:
    DirectWork() = delete;

    static QThreadPool& compute();
    static QThreadPool& media();
    static QThreadPool& longWork();
    /// A single-thread pool kept under `name` for the process: the pool of a serial
    /// queue (`JobRegistry::serial`). Made on first use.
    static QThreadPool& serial(const QString& name);

    /// The twin of `pool` (one of `compute()`'s or `longWork()`'s) at the main thread's
    /// level or lowered; any other pool itself.
    static QThreadPool& forLevel(QThreadPool& pool, bool lowered);
    /// Brings the calling thread of `pool` to the level of the work it runs: lowered,
    /// unless `pool` is one of the twins at the main thread's level.
    static void settleOn(const QThreadPool& pool);

    /// Starts one piece of `compute()` work that nobody waits for by future (a helper
    /// that shares a queue with its caller, a band that a caller claims itself too).
    static void startCompute(std::function<void()> piece);
    /// Starts one piece of work on `pool` that nobody waits for by future.
    static void start(QThreadPool& pool, std::function<void()> piece);

    /// Runs `work` on `pool`; the future carries its result (cancelled when the task
    /// is dropped before it starts). Attach the GUI-thread part with `FutureThen::on`.
    template <class Work>
    static QFuture<std::invoke_result_t<Work>> run(QThreadPool& pool, Work work);
};

} // namespace oryn

#include <QThreadPool>

template <class Work>
QFuture<std::invoke_result_t<Work>> oryn::DirectWork::run(QThreadPool& pool, Work work)
{
    using Result = std::invoke_result_t<Work>;
    auto promise = std::make_shared<QPromise<Result>>();
    QFuture<Result> future = promise->future();
    promise->start();
    pool.start([promise, &pool, work = std::move(work)]() mutable {
        DirectWork::settleOn(pool);
        if constexpr (std::is_void_v<Result>) {
            work();
        } else {
            promise->addResult(work());
        }
        promise->finish();
    });
    return future;
}
