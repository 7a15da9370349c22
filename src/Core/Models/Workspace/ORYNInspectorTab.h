#pragma once

#include "Platform/Foundation/EnumTraits.h"

namespace oryn {

/// The inspector's tabs, in display order. The raw value is the title shown.
enum class ORYNInspectorTab { video, audio, info, effects, markers, ai };

template <>
struct EnumTraits<ORYNInspectorTab> {
    static constexpr std::array<EnumCase<ORYNInspectorTab>, 6> cases{{
        {ORYNInspectorTab::video, "Video"},
        {ORYNInspectorTab::audio, "Audio"},
        {ORYNInspectorTab::info, "Info"},
        {ORYNInspectorTab::effects, "Effects"},
        {ORYNInspectorTab::markers, "Markers"},
        {ORYNInspectorTab::ai, "AI"},
    }};
};

} // namespace oryn
