#pragma once

#include "Core/Engine/Timeline/TimelineTrimEdge.h"
#include "Core/Store/EditorTool.h"
#include "Core/Store/TrimSubMode.h"

#include <QSizeF>
#include <QString>

#include <optional>
#include <variant>

namespace oryn {

struct Clip;
struct Timeline;
struct TLCanvasLayout;

// What each canvas gesture reports when it ends. The canvas never edits the
// timeline itself: the widget turns one of these into one store command (or a
// selection change). Frames are raw, unsnapped and never below 0.
namespace CanvasResult {
struct Tap {
    QString clipID;
    bool operator==(const Tap&) const = default;
};
struct ShiftTap {
    QString clipID;
    bool operator==(const ShiftTap&) const = default;
};
struct BladeAt {
    QString clipID;
    qint64 frame = 0;
    bool allLanes = false;
    bool operator==(const BladeAt&) const = default;
};
struct Move {
    QString clipID;
    qint64 toFrame = 0;
    qint64 layerIndex = 0;
    bool operator==(const Move&) const = default;
};
struct Trim {
    QString clipID;
    TimelineTrimEdge edge = TimelineTrimEdge::start;
    qint64 toFrame = 0;
    bool operator==(const Trim&) const = default;
};
struct Roll {
    QString leftClipID;
    QString rightClipID;
    qint64 boundaryFrame = 0;
    bool operator==(const Roll&) const = default;
};
struct Slip {
    QString clipID;
    qint64 deltaFrames = 0;
    bool operator==(const Slip&) const = default;
};
struct Slide {
    QString clipID;
    qint64 toFrame = 0;
    bool operator==(const Slide&) const = default;
};
} // namespace CanvasResult

using CanvasGestureResult =
    std::variant<CanvasResult::Tap, CanvasResult::ShiftTap, CanvasResult::BladeAt, CanvasResult::Move,
                 CanvasResult::Trim, CanvasResult::Roll, CanvasResult::Slip, CanvasResult::Slide>;

/// The pure rules of the clip gestures: thresholds, rounding and which result a
/// tool and trim mode give. The widget keeps only the live drag state.
namespace CanvasGestures {

/// A press on a clip turns into a body drag after this many points.
constexpr double kBodyDragThreshold = 4.0;
/// Trim handles, fade handles and the volume line start dragging after 2 points.
constexpr double kHandleDragThreshold = 2.0;
/// The rubber band starts after 6 points.
constexpr double kRubberBandThreshold = 6.0;

/// A click on a clip. With the blade tool and a blade handler the click cuts at
/// the frame under the blade cursor (the playhead when there is none).
CanvasGestureResult tap(const QString& clipID, EditorTool tool, bool bladeAvailable, bool shift,
                        std::optional<double> bladeCursorX, double pixelsPerFrame, qint64 playheadFrame);

/// max(0, round(max(0, start * ppf + dx) / ppf)).
qint64 draggedStart(qint64 start, double dx, double pixelsPerFrame);

/// The end of a body drag: slide or slip with the trim tool in those modes,
/// otherwise a move to the lane under the clip's lane top + dy, kept to a lane
/// of the clip's own kind.
CanvasGestureResult bodyDragEnd(const Clip& clip, QSizeF translation, EditorTool tool, TrimSubMode mode,
                                const TLCanvasLayout& layout, double pixelsPerFrame);

/// The frame an edge has reached after a horizontal drag of dx.
qint64 edgeDragFrame(const Clip& clip, TimelineTrimEdge edge, double dx, double pixelsPerFrame);

/// The end of an edge drag; follows the trim mode whatever the tool. A roll
/// without an adjacent clip on the same layer ends as a ripple trim.
CanvasGestureResult edgeDragEnd(const Clip& clip, TimelineTrimEdge edge, double dx, TrimSubMode mode,
                                const Timeline& timeline, double pixelsPerFrame);

/// "+12f  0:05+12f": the edge's displacement and the resulting duration.
QString trimDurationLabel(const Clip& clip, TimelineTrimEdge edge, qint64 toFrame, double frameRate);

/// The fade length after a horizontal drag of dx on a fade handle, counted from
/// the stored fade, capped at half the clip and never below 0.
qint64 fadeDragFrames(const Clip& clip, bool isFadeIn, double dx, double pixelsPerFrame);

/// The gain after a vertical drag of dy (down positive) on the volume line of
/// the audio strip: base - dy / 14, clamped to 0 ... 2 (not a number gives 0).
double volumeDragValue(double baseVolume, double dy);
/// "-∞" at or below 0.001, else "%+.1f dB" of 20 log10(gain).
QString volumeReadout(double gain);

/// One step of a transition-duration handle drag: the new length to ask for,
/// or nothing when it would not change. The handle sits at the transition's
/// right edge, so moving it d points changes the length by 2d points; the
/// length is capped at half the clip and never asked below 2 frames.
std::optional<qint64> transitionDurationStep(qint64 initialFrames, qint64 currentFrames, qint64 clipDuration, double dx,
                                             double pixelsPerFrame);

/// The audio-kind test the move uses to keep a clip in lanes of its own kind.
bool isAudioKind(const Clip& clip);

} // namespace CanvasGestures

} // namespace oryn
