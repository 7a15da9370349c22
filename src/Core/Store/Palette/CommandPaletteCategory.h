#pragma once

#include "Platform/Foundation/EnumTraits.h"

#include <array>

namespace oryn {

/// The kind of a palette row: its icon, badge and colouring; the raw value is the
/// badge text and part of the text a query searches.
enum class CommandPaletteCategory { action, phase4, roadmap, settings, workspace, learning, cloud };

template <>
struct EnumTraits<CommandPaletteCategory> {
    using C = CommandPaletteCategory;
    static constexpr std::array<EnumCase<C>, 7> cases{{
        {C::action, "Action"},
        {C::phase4, "AI Feature"},
        {C::roadmap, "Roadmap"},
        {C::settings, "Settings"},
        {C::workspace, "Workspace"},
        {C::learning, "Learning"},
        {C::cloud, "Cloud"},
    }};
};

} // namespace oryn
