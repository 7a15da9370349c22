#pragma once

#include "Platform/Foundation/EnumTraits.h"

#include <array>

namespace oryn {

/// What a highlight moment was scored on; stored by its case name.
enum class HighlightMetric { emotion, action, speech, music, faceExpression, cameraMove, loudness };
template <>
struct EnumTraits<HighlightMetric> {
    static constexpr std::array<EnumCase<HighlightMetric>, 7> cases{{
        {HighlightMetric::emotion, "emotion"},
        {HighlightMetric::action, "action"},
        {HighlightMetric::speech, "speech"},
        {HighlightMetric::music, "music"},
        {HighlightMetric::faceExpression, "faceExpression"},
        {HighlightMetric::cameraMove, "cameraMove"},
        {HighlightMetric::loudness, "loudness"},
    }};
};

} // namespace oryn
