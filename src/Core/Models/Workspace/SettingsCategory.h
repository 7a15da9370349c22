#pragma once

#include "Platform/Foundation/EnumTraits.h"

#include <array>

namespace oryn {

/// The sections of the settings view, in their order; the raw value is the
/// section's title.
enum class SettingsCategory { account, performance, layout, theme, ai, shortcuts, privacy, help, about };

template <>
struct EnumTraits<SettingsCategory> {
    using C = SettingsCategory;
    static constexpr std::array<EnumCase<C>, 9> cases{{
        {C::account, "Account"},
        {C::performance, "App Performance"},
        {C::layout, "App Layout"},
        {C::theme, "Color Theme"},
        {C::ai, "AI Behavior"},
        {C::shortcuts, "Keyboard Shortcuts"},
        {C::privacy, "Privacy & Data"},
        {C::help, "Help & Support"},
        {C::about, "About"},
    }};
};

} // namespace oryn
