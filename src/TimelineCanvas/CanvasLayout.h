#pragma once

#include "Core/Models/Timeline/SemanticTrack.h"

#include <QList>
#include <QString>

#include <optional>

namespace oryn {

struct Clip;
struct Timeline;

/// One horizontal lane of the timeline canvas.
struct TimelineLane {
    /// The clip layer shown; role lanes carry the synthetic index -100 - i.
    qint64 layerIndex = 0;
    QString label;
    bool isPrimary = false;
    SemanticTrackKind kind = SemanticTrackKind::video;
    std::optional<QString> roleKey;
    /// The clip-height factor the panel asks for (1 lays out 56 and 44 points).
    double scale = 1.0;

    double height() const { return (isPrimary ? 56.0 : 44.0) * scale; }
    bool operator==(const TimelineLane&) const = default;
};

/// The vertical geometry of the canvas, in content coordinates (origin at the
/// top-left of the scrolling content, y down). Rebuilt from the timeline and the
/// visible height whenever either changes; it keeps no other state.
///
///     topOffset | ruler 24 | lane 0 | lane 1 | ... | bottomOffset
///
/// Frame f lies at x = f * pixelsPerFrame, whatever the scroll position.
struct TLCanvasLayout {
    QList<TimelineLane> lanes;
    double topOffset = 0;
    double bottomOffset = 0;
    double laneStackHeight = 0;
    double totalHeight = 0;

    static constexpr double kRulerHeight = 24.0;

    double rulerTop() const { return topOffset; }
    double lanesTop() const { return topOffset + kRulerHeight; }
    /// Top of the first lane showing `layer`; below the stack when none does.
    double layerTop(qint64 layer) const;
    /// Height of that lane; 44 when none shows the layer.
    double layerHeight(qint64 layer) const;
    /// Whether the first lane showing `layer` is the primary lane.
    bool layerIsPrimary(qint64 layer) const;
    /// Lane of a clip: by role lane when the layout has role lanes, else by layer.
    double laneY(const Clip& clip) const;
    double laneH(const Clip& clip) const;
    /// The layer index of the lane at y; the first lane above the stack, the last below.
    qint64 laneIndex(double y) const;
    bool operator==(const TLCanvasLayout&) const = default;
};

namespace CanvasLayout {

/// Lanes by layer: connected video lanes above the primary, audio lanes below,
/// contiguous between the extremes; gap clips add none.
QList<TimelineLane> deriveLanes(const Timeline& timeline);
/// Video lanes by layer, the primary, then one lane per audio role in rank order.
QList<TimelineLane> deriveRoleBasedLanes(const Timeline& timeline);
/// The audio role a clip is placed by in role-based mode, if any.
std::optional<QString> roleKey(const Clip& clip);
/// `laneScale` multiplies every lane's height (the panel's clip-height factor).
TLCanvasLayout makeLayout(const Timeline& timeline, double geoHeight, bool roleBasedAudioLanes, double laneScale = 1.0);
/// The same lanes laid out for a view `geoHeight` high: only the space above and
/// below the stack changes (what makeLayout gives for that height, without walking
/// the clips again).
TLCanvasLayout fitToHeight(TLCanvasLayout layout, double geoHeight);

/// max(0, trunc(x / pixelsPerFrame)): the frame under a pointer x.
qint64 frameAtX(double x, double pixelsPerFrame);
/// max(0, round(x / pixelsPerFrame)), halves away from zero.
qint64 roundedFrameAtX(double x, double pixelsPerFrame);
/// pixelsPerFrame * (duration + 300) + 80.
double contentWidth(const Timeline& timeline, double pixelsPerFrame);
/// The same for a timeline whose duration (TimelineEngine::timelineDurationFrames)
/// is known already: a view that paints often keeps it instead of walking the clips.
double contentWidth(qint64 durationFrames, double pixelsPerFrame);
/// "m:ss:ff" at the whole frame rate (rates below 2 count as 1); minutes do not wrap.
QString frameLabel(qint64 frame, double frameRate);

} // namespace CanvasLayout

} // namespace oryn
