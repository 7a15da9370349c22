#pragma once

#include <QFuture>
#include <QPromise>

#include <memory>
#include <type_traits>

class QThreadPool;

/// The application's shared thread pools. Every thread the application runs work
/// on comes from one of them (or from a `JobRegistry`), so that shutting down can
/// wait for all of it: the pools drain while the application object is destroyed,
/// after `JobRegistry::shared()` has cancelled and joined its jobs.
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

/// Waits until every pool is idle; cache and probe requests not yet started are dropped.
void waitForAll();

/// Runs `work` on `pool`; the future carries its result (cancelled when the task
/// is dropped before it starts). Attach the GUI-thread part with `.then(context, ...)`.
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
    pool.start([promise, work = std::move(work)]() mutable {
        if constexpr (std::is_void_v<Result>) {
            work();
        } else {
            promise->addResult(work());
        }
        promise->finish();
    });
    return future;
}
