#pragma once

#include "Core/Models/Timeline/DestinationLanes.h"
#include "Core/Models/Timeline/SnapOptions.h"
#include "TimelineCanvas/ORYNClipHeightMode.h"
#include "TimelineCanvas/ORYNTimelineContentTab.h"
#include "TimelineCanvas/ORYNTimelineModeTab.h"

#include <QString>

#include <optional>

namespace oryn {

/// The timeline view state the editor window holds and hands to the timeline
/// panel (the store holds the rest: timeline, zoom, playhead, selection, tool,
/// in/out points). Not saved; the defaults are those of a new window.
struct TimelinePanelState {
    /// The timeline's length as the editor formats it; empty shows none.
    QString duration;
    bool snappingEnabled = true;
    SnapOptions snapOptions;
    DestinationLanes destinationLanes;
    bool skimmingEnabled = true;
    bool audioSkimmingEnabled = false;
    bool fixedPlayheadEnabled = false;
    qint64 revealedExtraLanes = 0;
    bool showAudioLanes = true;
    bool showMonitor = false;
    bool showVideoScopes = false;
    ORYNClipHeightMode clipHeightMode = ORYNClipHeightMode::standard;
    bool showWaveforms = true;
    bool showThumbnails = true;
    bool showClipNames = true;
    bool showIndexPanel = false;
    ORYNTimelineContentTab selectedIndex = ORYNTimelineContentTab::clips;
    ORYNTimelineModeTab selectedTimelineMode = ORYNTimelineModeTab::user;
    /// Progress 0 … 1 of a background render; none when none runs.
    std::optional<double> backgroundRenderProgress;

    bool operator==(const TimelinePanelState&) const = default;
};

} // namespace oryn
