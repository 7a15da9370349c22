#pragma once

#include "Core/Models/ORYNInspectorTab.h"
#include "Media/Viewer/ViewerOptions.h"
#include "Platform/Foundation/EnumTraits.h"

namespace oryn {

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

enum class ORYNClipHeightMode { compact, standard, tall };

/// The editor chrome's look; the value space of the "oryn.chrome.variant" setting.
enum class ChromeVariant { pro, studio, aurora };

/// The icon of a sidebar section, a symbol name the icon set maps.
const char* iconOf(ORYNSidebarSection section);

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
