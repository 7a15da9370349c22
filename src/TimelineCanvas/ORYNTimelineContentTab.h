#pragma once

#include "Platform/Foundation/EnumTraits.h"

namespace oryn {

/// The tabs of the timeline index, in display order. The raw value is the tab's
/// label and the key of the header's badge counts; it is compared exactly.
enum class ORYNTimelineContentTab { clips, tags, roles, captions, markers, transcript, history, versions };

template <>
struct EnumTraits<ORYNTimelineContentTab> {
    static constexpr std::array<EnumCase<ORYNTimelineContentTab>, 8> cases{{
        {ORYNTimelineContentTab::clips, "Clips"},
        {ORYNTimelineContentTab::tags, "Tags"},
        {ORYNTimelineContentTab::roles, "Roles"},
        {ORYNTimelineContentTab::captions, "Captions"},
        {ORYNTimelineContentTab::markers, "Markers"},
        {ORYNTimelineContentTab::transcript, "Transcript"},
        {ORYNTimelineContentTab::history, "History"},
        {ORYNTimelineContentTab::versions, "Versions"},
    }};
};

} // namespace oryn
