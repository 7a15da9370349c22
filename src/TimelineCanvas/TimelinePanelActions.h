#pragma once

#include "Core/Models/Timeline/DestinationLanes.h"
#include "Core/Models/Timeline/SnapOptions.h"
#include "Core/Store/EditorTool.h"
#include "Core/Store/TrimSubMode.h"
#include "TimelineCanvas/ORYNClipAppearancePreset.h"
#include "TimelineCanvas/ORYNClipHeightMode.h"
#include "TimelineCanvas/ORYNTimelineContentTab.h"
#include "TimelineCanvas/ORYNTimelineModeTab.h"

#include <QString>

#include <functional>
#include <optional>

namespace oryn {

/// What the editor binds to the timeline panel's controls. Every entry may be
/// empty:
/// - a control that changes the editor window's own state (snapping, lanes,
///   monitor, appearance, AI mode …) is shown disabled without its entry;
/// - a control over store state (tool, trim mode, seek, viewport, compound
///   crumbs, animation strips, zoom) runs the plain store call without its entry;
/// - the three bindings (index shown, index tab, mode tab) change the panel's
///   copy at once and are reported through their entry when there is one.
struct TimelinePanelActions {
    // Bindings.
    std::function<void(bool)> onShowIndexPanelChange;
    std::function<void(ORYNTimelineContentTab)> onSelectedIndexChange;
    std::function<void(ORYNTimelineModeTab)> onSelectedTimelineModeChange;

    // Mode strip.
    std::function<void(const QString&)> onAICommand;
    std::function<void()> onApplyAIDraft;
    std::function<void()> onRejectAIDraft;

    // Header.
    std::function<void(EditorTool)> onToolChange;
    std::function<void(double)> onZoomPreset;
    std::function<void()> onAddLane;
    std::function<void()> onToggleAudioLanes;
    std::function<void()> onToggleMonitor;
    std::function<void()> onToggleVideoScopes;
    std::function<void()> onFitTimeline;
    std::function<void()> onCycleClipHeight;
    std::function<void(ORYNClipHeightMode)> onSetClipHeight;
    std::function<void()> onToggleSnapping;
    std::function<void(SnapOptions)> onSnapOptionsChange;
    std::function<void()> onToggleSkimming;
    std::function<void()> onToggleAudioSkimming;
    std::function<void()> onToggleFixedPlayhead;
    std::function<void()> onCreateSubclip;
    std::function<void()> onToggleWaveforms;
    std::function<void()> onToggleThumbnails;
    std::function<void()> onToggleClipNames;
    std::function<void()> onVoiceoverRecord;
    std::function<void(ORYNClipAppearancePreset)> onSetClipAppearance;
    std::function<void(DestinationLanes)> onDestinationLanesChange;
    std::function<void()> onToggleVideoAnimation;
    std::function<void()> onToggleAudioAnimation;

    // Strips under the header.
    std::function<void(const QString&)> onBreadcrumbTap;
    std::function<void()> onExitCompound;
    std::function<void(TrimSubMode)> onTrimSubModeChange;

    // Minimap, canvas area and drops.
    std::function<void(qint64)> onPlayheadDrag;
    std::function<void(qint64)> onViewportScroll;
    std::function<void(double)> onPinchZoom;
    std::function<void()> onImport;
    std::function<void(const QString&)> onDropAsset;
    std::function<void(std::optional<qint64>)> onSkimmerMove;
};

} // namespace oryn
