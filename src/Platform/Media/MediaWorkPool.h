#pragma once

#include "Platform/Foundation/WorkPools.h"

#include <QFuture>

#include <type_traits>

namespace oryn {

/// The bounded pool that decodes media for the caches and the probe, so a project
/// with hundreds of assets never runs hundreds of decoders at once. It is the
/// shared `WorkPools::media()`, which the application drains at shutdown.
QThreadPool& mediaWorkPool();

/// Runs `work` on the media pool; the future carries its result. Attach the
/// main-thread part with `.then(context, ...)`.
template <class Work>
QFuture<std::invoke_result_t<Work>> runInMediaPool(Work work)
{
    return WorkPools::run(WorkPools::media(), std::move(work));
}

} // namespace oryn
