#pragma once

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

/// The icon of a sidebar section, a symbol name the icon set maps.
const char* iconOf(ORYNSidebarSection section);

/// The sections in which the browser shows built-in templates instead of media.
bool isTemplateSection(ORYNSidebarSection section);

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

} // namespace oryn
