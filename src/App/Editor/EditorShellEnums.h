#pragma once

#include "Media/Browser/SidebarSection.h"
#include "Media/Viewer/ViewerOptions.h"
#include "Platform/Foundation/EnumTraits.h"

namespace oryn {

/// The inspector's tabs, in display order.
enum class ORYNInspectorTab { video, audio, info, effects, markers, ai };

enum class ORYNClipHeightMode { compact, standard, tall };

/// The editor chrome's look; the value space of the "oryn.chrome.variant" setting.
enum class ChromeVariant { pro, studio, aurora };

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

template <>
struct EnumTraits<ORYNClipHeightMode> {
    static constexpr std::array<EnumCase<ORYNClipHeightMode>, 3> cases{{
        {ORYNClipHeightMode::compact, "compact"},
        {ORYNClipHeightMode::standard, "standard"},
        {ORYNClipHeightMode::tall, "tall"},
    }};
};

template <>
struct EnumTraits<ChromeVariant> {
    static constexpr std::array<EnumCase<ChromeVariant>, 3> cases{{
        {ChromeVariant::pro, "pro"},
        {ChromeVariant::studio, "studio"},
        {ChromeVariant::aurora, "aurora"},
    }};
};

} // namespace oryn
