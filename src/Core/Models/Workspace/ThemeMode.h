#pragma once

#include "Platform/Foundation/EnumTraits.h"

#include <array>

namespace oryn {

/// How the editor window picks its colours, stored as the raw value under
/// "oryn.theme.mode" (default "system"): dark and light force that scheme, system
/// (and any text that is no raw value) follows the desktop. The settings window
/// itself is always dark.
enum class ThemeMode { dark, light, system };

template <>
struct EnumTraits<ThemeMode> {
    static constexpr std::array<EnumCase<ThemeMode>, 3> cases{{
        {ThemeMode::dark, "dark"},
        {ThemeMode::light, "light"},
        {ThemeMode::system, "system"},
    }};
};

} // namespace oryn
