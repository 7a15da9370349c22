#pragma once

#include "Core/Models/Workspace/ORYNInspectorTab.h"
#include "Media/Browser/SidebarSection.h"
#include "Media/Viewer/ViewerOptions.h"
#include "Platform/Foundation/EnumTraits.h"
#include "TimelineCanvas/ORYNClipHeightMode.h"

namespace oryn {

/// The editor chrome's look; the value space of the "oryn.chrome.variant" setting.
enum class ChromeVariant { pro, studio, aurora };

template <>
struct EnumTraits<ChromeVariant> {
    static constexpr std::array<EnumCase<ChromeVariant>, 3> cases{{
        {ChromeVariant::pro, "pro"},
        {ChromeVariant::studio, "studio"},
        {ChromeVariant::aurora, "aurora"},
    }};
};

} // namespace oryn
