#pragma once

#include "Platform/Foundation/EnumTraits.h"

namespace oryn {

/// Which beats an AI beat-sync cut lands on: every beat, or finer divisions of it. Stored by the case name.
enum class BeatSubdivision { quarter, eighth, sixteenth, triplet };

template <>
struct EnumTraits<BeatSubdivision> {
    static constexpr std::array<EnumCase<BeatSubdivision>, 4> cases{{
        {BeatSubdivision::quarter, "quarter"},
        {BeatSubdivision::eighth, "eighth"},
        {BeatSubdivision::sixteenth, "sixteenth"},
        {BeatSubdivision::triplet, "triplet"},
    }};
};

} // namespace oryn
