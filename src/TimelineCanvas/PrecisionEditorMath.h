#pragma once

#include "TimelineCanvas/PrecisionRulerTick.h"

#include <QList>

#include <optional>

namespace oryn {

/// The precision editor's arithmetic: the roll a handle drag reports and the
/// ticks of its two frame rulers.
namespace PrecisionEditorMath {

/// Points of handle drag per frame of roll.
constexpr double kPointsPerFrame = 8.0;

/// The roll of a finished handle drag: translation ÷ 8 truncated toward zero;
/// none when that is 0 (nothing is reported).
std::optional<qint64> rollDelta(double translationX);
/// count + 1 ticks across `width`; reversed rulers run from startFrame + count on
/// the left down to startFrame on the right. A tick is major on a whole second
/// of the truncated rate (at least 1) and labelled with seconds at the exact rate.
QList<PrecisionRulerTick> rulerTicks(qint64 startFrame, qint64 count, double fps, double width, bool reversed);

} // namespace PrecisionEditorMath

} // namespace oryn
