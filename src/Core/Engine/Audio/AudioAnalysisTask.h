#pragma once

#include "Platform/Foundation/Job.h"
#include "Platform/Foundation/JobRegistry.h"

#include <functional>
#include <type_traits>

namespace oryn {

/// Told how far an analysis has got (0…1); returns false when the analysis should stop.
using AnalysisProgress = std::function<bool(double fraction)>;

namespace AudioAnalysisTask {

/// An analysis's progress callback over a running job: it reports to the job's
/// progress and says stop once the job is cancelled.
inline AnalysisProgress progressOf(JobContext& context)
{
    return [&context](double fraction) {
        context.setProgress(float(fraction));
        return !context.isCancelled();
    };
}

/// Runs `work(progress)` as a job of `registry`. A cancelled job stops at the
/// work's next progress call and returns what the work gives for "stopped".
template <class Work>
auto run(JobRegistry& registry, Work work) -> Job<std::invoke_result_t<Work, const AnalysisProgress&>>
{
    return registry.start([work = std::move(work)](JobContext& context) mutable {
        const AnalysisProgress progress = progressOf(context);
        return work(progress);
    });
}

} // namespace AudioAnalysisTask

} // namespace oryn
