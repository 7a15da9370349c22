#pragma once

#include <QFuture>
#include <QPromise>
#include <QThreadPool>

#include <algorithm>
#include <functional>
#include <memory>
#include <type_traits>

namespace oryn {

/// Told how far an analysis has got (0…1); returns false when the analysis should stop.
using AnalysisProgress = std::function<bool(double fraction)>;

/// Runs `work(progress)` on `pool` — a pool the caller owns, so it can cancel the
/// returned future and wait for the pool at shutdown. The future reports progress in
/// thousandths; when it is cancelled the work stops at its next progress call and the
/// future carries no result. Attach the GUI-thread part with `.then(context, …)`.
template <class Work>
auto runAudioAnalysis(QThreadPool& pool, Work work) -> QFuture<std::invoke_result_t<Work, const AnalysisProgress&>>
{
    using Result = std::invoke_result_t<Work, const AnalysisProgress&>;
    auto promise = std::make_shared<QPromise<Result>>();
    QFuture<Result> future = promise->future();
    promise->setProgressRange(0, 1000);
    promise->start();
    pool.start([promise, work = std::move(work)]() mutable {
        int last = -1;
        const AnalysisProgress progress = [&promise, &last](double fraction) {
            const int value = static_cast<int>(std::clamp(fraction, 0.0, 1.0) * 1000.0);
            if (value != last) {
                last = value;
                promise->setProgressValue(value);
            }
            return !promise->isCanceled();
        };
        Result result = work(progress);
        if (!promise->isCanceled())
            promise->addResult(std::move(result));
        promise->finish();
    });
    return future;
}

} // namespace oryn
