#pragma once

#include "Platform/Foundation/EnumTraits.h"

#include <QString>

namespace oryn {

/// The orders of the storyflow board's cards; the raw value is the case name.
enum class StoryflowSortMode { timelineOrder, durationLong, durationShort, colorLabel, rating };

template <>
struct EnumTraits<StoryflowSortMode> {
    static constexpr std::array<EnumCase<StoryflowSortMode>, 5> cases{{
        {StoryflowSortMode::timelineOrder, "timelineOrder"},
        {StoryflowSortMode::durationLong, "durationLong"},
        {StoryflowSortMode::durationShort, "durationShort"},
        {StoryflowSortMode::colorLabel, "colorLabel"},
        {StoryflowSortMode::rating, "rating"},
    }};
};

namespace StoryflowSortModes {
/// "Sort by Timeline Order" and so on.
QString menuText(StoryflowSortMode mode);
} // namespace StoryflowSortModes

} // namespace oryn
