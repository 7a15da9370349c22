#pragma once

#include "Platform/Foundation/EnumTraits.h"

namespace oryn {

/// The timeline's mode strip: plain editing, or AI mode with the AI quick actions.
/// The raw value is the tab's label.
enum class ORYNTimelineModeTab { user, ai };

template <>
struct EnumTraits<ORYNTimelineModeTab> {
    static constexpr std::array<EnumCase<ORYNTimelineModeTab>, 2> cases{{
        {ORYNTimelineModeTab::user, "User"},
        {ORYNTimelineModeTab::ai, "AI"},
    }};
};

} // namespace oryn
