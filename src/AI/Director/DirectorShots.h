#pragma once

#include "Core/Models/AI/PerceptionShot.h"

#include <QList>
#include <QString>

namespace oryn::DirectorShots {

/// The frames a span of the running time covers, start inclusive, end exclusive.
struct ShotFrameSpan {
    qint64 start = 0;
    qint64 end = 0;
    bool operator==(const ShotFrameSpan&) const = default;
};

/// A copy of `shots` sorted by start frame; shots with the same start keep their order.
QList<PerceptionShot> sortedByStart(const QList<PerceptionShot>& shots);

/// The end frame of the last shot of a start-sorted list (the shot that starts last,
/// not the one that ends last); 0 without shots.
qint64 runningTime(const QList<PerceptionShot>& sorted);

/// The frame rate the engines divide by: at least 1; a rate that is not a number,
/// or infinite, counts as 1.
double safeFps(double fps);

/// Whole frames per second of a safe frame rate, at least 1.
qint64 framesPerSecondStep(double fps);

/// The frames from start × running time to end × running time, each truncated toward
/// zero. Fractions that are not numbers count as 0.
ShotFrameSpan fractionSpan(double startFraction, double endFraction, qint64 runningTime);

/// Whether a shot belongs to `span`: it does when it starts inside it.
bool startsIn(const PerceptionShot& shot, const ShotFrameSpan& span);

/// The index of the last shot of a start-sorted list that starts at or before `frame`
/// (its end plays no part), or -1 when every shot starts later.
qsizetype coveringShot(const QList<PerceptionShot>& sorted, qint64 frame);

/// A shot's length in seconds at the safe frame rate; negative for a reversed shot.
double lengthSeconds(const PerceptionShot& shot, double fps);

/// A measure of a shot (a fraction, a warmth) as the engines read it: 0 when it is
/// not a finite number.
double measure(double value);
/// A level in dB as the engines read it: silence (-60) when it is not a finite number.
double level(double dB);

/// "m:ss" for whole seconds, in the C locale (65 gives "1:05"); negative counts as 0.
QString minutesSeconds(qint64 seconds);
/// `value` with `decimals` digits after the point, in the C locale whatever the
/// user's locale ("2.7"); a value that is not finite reads as 0.
QString fixed(double value, int decimals);

} // namespace oryn::DirectorShots
