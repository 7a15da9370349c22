/*
 * Lists the states of a background task and gives each its lowercase text through EnumTraits,
 * whose table holds one entry per state and is sized to match.
 */
#pragma once

#include "Platform/Foundation/EnumTraits.h"

namespace oryn {

/// Where a background task stands.
enum class RenderStatus { idle, waiting, processing, complete, failed, paused };

template <>
struct EnumTraits<RenderStatus> {
    static constexpr std::array<EnumCase<RenderStatus>, 6> cases{{
        {RenderStatus::idle, "idle"},
        {RenderStatus::waiting, "waiting"},
        {RenderStatus::processing, "processing"},
        {RenderStatus::complete, "complete"},
        {RenderStatus::failed, "failed"},
        {RenderStatus::paused, "paused"},
    }};
};

} // namespace oryn
