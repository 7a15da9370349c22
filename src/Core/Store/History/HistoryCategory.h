#pragma once

#include "Platform/Foundation/EnumTraits.h"

namespace oryn {

/// What a step of a clip's history changed; the raw value is its label.
enum class HistoryCategory { color, transform, audio, effects, timing, ai, meta };

template <>
struct EnumTraits<HistoryCategory> {
    static constexpr std::array<EnumCase<HistoryCategory>, 7> cases{{
        {HistoryCategory::color, "Color"},
        {HistoryCategory::transform, "Transform"},
        {HistoryCategory::audio, "Audio"},
        {HistoryCategory::effects, "Effects"},
        {HistoryCategory::timing, "Timing"},
        {HistoryCategory::ai, "AI"},
        {HistoryCategory::meta, "Meta"},
    }};
};

} // namespace oryn
