#pragma once

#include "Platform/Foundation/WorkPools.h"

#include <QFuture>

#include <type_traits>

namespace oryn::MediaWorkPool {

/// Runs `work` on the bounded pool that decodes media for the caches and the probe
/// (the shared `WorkPools::media()`, which the application drains at shutdown), so
/// a project with hundreds of assets never runs hundreds of decoders at once. The
/// future carries its result. Attach the main-thread part with `FutureThen::on`.
template <class Work>
QFuture<std::invoke_result_t<Work>> run(Work work)
{
    return WorkPools::run(WorkPools::media(), std::move(work));
}

} // namespace oryn::MediaWorkPool
