#pragma once

#include "Platform/Foundation/EnumTraits.h"

namespace oryn {

/// How structural edits treat the primary storyline. `constrained`: the storyline
/// is packed again after structural edits and deletes close up. `position`: clips
/// keep the frames they are given and deletes leave gap clips. Also the mode of
/// the constraint pass.
enum class TimelineEditMode { constrained, position };

template <>
struct EnumTraits<TimelineEditMode> {
    static constexpr std::array<EnumCase<TimelineEditMode>, 2> cases{{
        {TimelineEditMode::constrained, "constrained"},
        {TimelineEditMode::position, "position"},
    }};
};

} // namespace oryn
