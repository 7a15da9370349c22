#pragma once

#include "Core/Services/RenderQueue.h"

namespace oryn {

/// The render queue's thumbnail jobs: the filmstrip of every file the job names,
/// decoded again and handed to every open window's thumbnail cache.
namespace ThumbnailRefresh {

RenderJobOutcome run(const RenderQueueJob& job, JobContext& context);
/// Makes `run` the queue's worker for thumbnails, unless it has one.
void install(RenderQueue& queue);

} // namespace ThumbnailRefresh

} // namespace oryn
