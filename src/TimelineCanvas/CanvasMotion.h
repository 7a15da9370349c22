#pragma once

#include <QPointF>
#include <QSizeF>
#include <QtGlobal>

#include <optional>

namespace oryn {

/// The canvas's moving parts as plain functions of time, so a widget drives them
/// from any clock and tests read them without a window.
namespace CanvasMotion {

/// Length of one automatic scroll step while playing, in milliseconds.
inline constexpr qint64 kFollowScrollMs = 250;
/// The playhead's change of colour when playback starts or stops, in milliseconds.
inline constexpr qint64 kPlayheadTintMs = 250;
/// One half-breath of the playhead glow (0.04 → 0.18 opacity), in milliseconds.
inline constexpr qint64 kGlowHalfCycleMs = 600;
/// One cycle of the AI-clip outline pulse, in milliseconds.
inline constexpr qint64 kShimmerCycleMs = 2000;

/// Where the content should scroll (its top-left in content coordinates, not yet
/// limited to the scroll range) when the playhead moves to `frame`: only while
/// playing and on every 15th frame, the playhead at the trailing edge of the view
/// and the lanes centred vertically. None when the view should stay.
std::optional<QPointF> followScrollTarget(qint64 frame, bool playing, double pixelsPerFrame, double totalHeight,
                                          QSizeF viewSize);
/// The point between `from` and `to` after `elapsedMs` of a linear move lasting
/// `durationMs` (reached, and held, once the time is up).
QPointF linearStep(QPointF from, QPointF to, qint64 elapsedMs, qint64 durationMs);
/// Opacity of the playhead glow `elapsedMs` after playback started: it breathes
/// between 0.04 and 0.18, easing in and out, 0.6 s each way.
double glowOpacity(qint64 elapsedMs);
/// How far (0 → 1, easing in and out) the playhead has turned to its new colour
/// `elapsedMs` after playback started or stopped.
double playheadTintProgress(qint64 elapsedMs);
/// Phase 0 → 1 of the AI-clip shimmer, linear over 2 s and starting over.
double shimmerPhase(qint64 elapsedMs);
/// Opacity of an AI clip's gold outline at a shimmer phase: 45 % to 90 %.
double aiOutlineOpacity(double phase);

} // namespace CanvasMotion

} // namespace oryn
