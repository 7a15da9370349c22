#pragma once

#include <QFuture>
#include <QPromise>
#include <QThreadPool>

#include <memory>
#include <type_traits>

namespace oryn {

/// The bounded pool that decodes media for the caches and the probe, so a project
/// with hundreds of assets never runs hundreds of decoders at once.
QThreadPool& mediaWorkPool();

/// Runs `work` on the media pool; the future carries its result. Attach the
/// main-thread part with `.then(context, ...)`.
template <class Work>
QFuture<std::invoke_result_t<Work>> runInMediaPool(Work work)
{
    using Result = std::invoke_result_t<Work>;
    auto promise = std::make_shared<QPromise<Result>>();
    QFuture<Result> future = promise->future();
    promise->start();
    mediaWorkPool().start([promise, work = std::move(work)]() mutable {
        promise->addResult(work());
        promise->finish();
    });
    return future;
}

} // namespace oryn
