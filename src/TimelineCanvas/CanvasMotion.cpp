/*
 * Computes scroll targets, positions and opacities from elapsed time or the current frame, keeping
 * no state between calls. The glow and the shimmer wrap their time into a cycle, while the linear
 * step and the tint hold their end value.
 */
#include "TimelineCanvas/CanvasMotion.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace oryn::CanvasMotion {

namespace {

/// Milliseconds into a repeating cycle, also for times before its start.
qint64 into(qint64 elapsedMs, qint64 cycleMs)
{
    const qint64 t = elapsedMs % cycleMs;
    // The remainder keeps the sign of the dividend, so -100 in a cycle of 2000 gives -100 and is
    // moved to 1900.
    return t < 0 ? t + cycleMs : t;
}

} // namespace

std::optional<QPointF> followScrollTarget(qint64 frame, bool playing, double pixelsPerFrame, double totalHeight,
                                          QSizeF viewSize)
{
    if (!playing || frame % 15 != 0 || !(pixelsPerFrame > 0))
        return std::nullopt;
    // The 1-point anchor sits centred on the playhead; its trailing edge meets the view's.
    const double anchorRight = pixelsPerFrame * double(frame) + 0.5;
    return QPointF(anchorRight - viewSize.width(), totalHeight * 0.5 - viewSize.height() * 0.5);
}

QPointF linearStep(QPointF from, QPointF to, qint64 elapsedMs, qint64 durationMs)
{
    if (durationMs <= 0 || elapsedMs >= durationMs)
        return to;
    const double u = std::max<qint64>(elapsedMs, 0) / double(durationMs);
    return from + (to - from) * u;
}

double glowOpacity(qint64 elapsedMs)
{
    const qint64 t = into(elapsedMs, 2 * kGlowHalfCycleMs);
    // Folds the cycle into a rise and a fall: at 900 ms u is (1200 - 900) / 600 = 0.5, which gives
    // an opacity of 0.11.
    const double u = (t < kGlowHalfCycleMs ? t : 2 * kGlowHalfCycleMs - t) / double(kGlowHalfCycleMs);
    const double eased = 0.5 - 0.5 * std::cos(std::numbers::pi * u);
    return 0.04 + (0.18 - 0.04) * eased;
}

double playheadTintProgress(qint64 elapsedMs)
{
    const double u = std::clamp(double(elapsedMs) / double(kPlayheadTintMs), 0.0, 1.0);
    return 0.5 - 0.5 * std::cos(std::numbers::pi * u);
}

double shimmerPhase(qint64 elapsedMs)
{
    return double(into(elapsedMs, kShimmerCycleMs)) / double(kShimmerCycleMs);
}

double aiOutlineOpacity(double phase)
{
    // Phases 0 and 1 both give 0.45, so the restart shows no jump; the peak of 0.9 is at 0.5.
    return std::abs(std::sin(std::numbers::pi * phase)) * 0.45 + 0.45;
}

} // namespace oryn::CanvasMotion
