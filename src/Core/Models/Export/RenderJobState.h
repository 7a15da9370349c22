#pragma once

#include "Platform/Foundation/EnumTraits.h"

namespace oryn {

/// Where a job of the render queue stands; stored by its raw string.
enum class RenderJobState { queued, running, paused, complete, failed, cancelled, skipped };

template <>
struct EnumTraits<RenderJobState> {
    static constexpr std::array<EnumCase<RenderJobState>, 7> cases{{
        {RenderJobState::queued, "queued"},
        {RenderJobState::running, "running"},
        {RenderJobState::paused, "paused"},
        {RenderJobState::complete, "complete"},
        {RenderJobState::failed, "failed"},
        {RenderJobState::cancelled, "cancelled"},
        {RenderJobState::skipped, "skipped"},
    }};
};

/// Complete, failed, cancelled and skipped jobs: history, which the queue no
/// longer runs unless the user retries them.
constexpr bool isFinishedRenderJobState(RenderJobState state)
{
    return state == RenderJobState::complete || state == RenderJobState::failed || state == RenderJobState::cancelled
        || state == RenderJobState::skipped;
}

} // namespace oryn
