#pragma once

#include "Platform/Foundation/EnumTraits.h"

#include <QString>

namespace oryn {

/// The tools of the trimming tools panel; the raw value is the tool's name.
enum class TrimTool { ripple, roll, slip, slide, extend, razor };

template <>
struct EnumTraits<TrimTool> {
    static constexpr std::array<EnumCase<TrimTool>, 6> cases{{
        {TrimTool::ripple, "Ripple"},
        {TrimTool::roll, "Roll"},
        {TrimTool::slip, "Slip"},
        {TrimTool::slide, "Slide"},
        {TrimTool::extend, "Extend to Playhead"},
        {TrimTool::razor, "Razor Blade"},
    }};
};

namespace TrimTools {
QString symbol(TrimTool tool);
QString description(TrimTool tool);
/// The key hint shown on the tool's card.
QString shortcutHint(TrimTool tool);
} // namespace TrimTools

} // namespace oryn
