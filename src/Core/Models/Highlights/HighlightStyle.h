/*
 * Lists the reel styles and their labels. Unlike HighlightMetric, the texts differ from the case
 * names, so hype reads "Hype / Energetic".
 */
#pragma once

#include "Platform/Foundation/EnumTraits.h"

#include <array>

namespace oryn {

/// The feel of a highlight reel.
enum class HighlightStyle { hype, cinematic, emotional, funny, sports, documentary };
template <>
struct EnumTraits<HighlightStyle> {
    // A seventh style needs its own row and a larger size here.
    static constexpr std::array<EnumCase<HighlightStyle>, 6> cases{{
        {HighlightStyle::hype, "Hype / Energetic"},
        {HighlightStyle::cinematic, "Cinematic"},
        {HighlightStyle::emotional, "Emotional"},
        {HighlightStyle::funny, "Comedy / Funny"},
        {HighlightStyle::sports, "Sports Action"},
        {HighlightStyle::documentary, "Documentary"},
    }};
};

} // namespace oryn
