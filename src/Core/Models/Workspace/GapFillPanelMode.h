#pragma once

#include "Platform/Foundation/EnumTraits.h"

namespace oryn {

/// How the gap filler panel fills a gap clip; the raw value is the label.
enum class GapFillPanelMode { freeze, loop, bRoll, crossfade, slug, color };

template <>
struct EnumTraits<GapFillPanelMode> {
    static constexpr std::array<EnumCase<GapFillPanelMode>, 6> cases{{
        {GapFillPanelMode::freeze, "Freeze Frame"},
        {GapFillPanelMode::loop, "Loop Clip"},
        {GapFillPanelMode::bRoll, "Insert B-Roll"},
        {GapFillPanelMode::crossfade, "Crossfade"},
        {GapFillPanelMode::slug, "Slug (Black)"},
        {GapFillPanelMode::color, "Color Matte"},
    }};
};

} // namespace oryn
