#pragma once

#include "Media/Viewer/ViewerOptions.h"
#include "Platform/Foundation/EnumTraits.h"
#include "TimelineCanvas/ORYNClipHeightMode.h"

namespace oryn {

/// The inspector's tabs, in display order.
enum class ORYNInspectorTab { video, audio, info, effects, markers, ai };

/// The sidebar's sections, in display order; the raw value is the title shown.
enum class ORYNSidebarSection {
    libraries,
    photos,
    audio,
    titles,
    transitions,
    generators,
    analysis,
    plugins,
    generative,
    aiPlanRoom
};

/// The layout of the media browser.
enum class ORYNBrowserViewMode { filmstrip, list, grid };

/// The editor chrome's look; the value space of the "oryn.chrome.variant" setting.
enum class ChromeVariant { pro, studio, aurora };

/// The icon of a sidebar section, a symbol name the icon set maps.
const char* iconOf(ORYNSidebarSection section);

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
struct EnumTraits<ORYNSidebarSection> {
    static constexpr std::array<EnumCase<ORYNSidebarSection>, 10> cases{{
        {ORYNSidebarSection::libraries, "Libraries"},
        {ORYNSidebarSection::photos, "Photos"},
        {ORYNSidebarSection::audio, "Audio"},
        {ORYNSidebarSection::titles, "Titles"},
        {ORYNSidebarSection::transitions, "Transitions"},
        {ORYNSidebarSection::generators, "Generators"},
        {ORYNSidebarSection::analysis, "Analysis"},
        {ORYNSidebarSection::plugins, "Plugins"},
        {ORYNSidebarSection::generative, "Generative"},
        {ORYNSidebarSection::aiPlanRoom, "AI Plan Room"},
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
