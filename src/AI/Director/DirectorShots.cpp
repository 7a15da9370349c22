#include "AI/Director/DirectorShots.h"

#include "Core/Models/Timecode.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace oryn::DirectorShots {

QList<PerceptionShot> sortedByStart(const QList<PerceptionShot>& shots)
{
    QList<PerceptionShot> sorted = shots;
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const PerceptionShot& a, const PerceptionShot& b) { return a.startFrame < b.startFrame; });
    return sorted;
}

qint64 runningTime(const QList<PerceptionShot>& sorted)
{
    return sorted.isEmpty() ? 0 : sorted.constLast().endFrame;
}

double safeFps(double fps)
{
    if (!std::isfinite(fps))
        return 1;
    return std::max(fps, 1.0);
}

qint64 framesPerSecondStep(double fps)
{
    // A rate beyond any real footage still gives a step the frame arithmetic can add.
    constexpr double kLargestStep = 1e12;
    return std::max<qint64>(1, static_cast<qint64>(std::min(std::floor(safeFps(fps)), kLargestStep)));
}

namespace {

qint64 truncatedFrame(double fraction, qint64 runningTime)
{
    if (!std::isfinite(fraction))
        return 0;
    const double frame = std::trunc(fraction * static_cast<double>(runningTime));
    constexpr double kLimit = 9.0e18;
    return static_cast<qint64>(std::clamp(frame, -kLimit, kLimit));
}

} // namespace

ShotFrameSpan fractionSpan(double startFraction, double endFraction, qint64 runningTime)
{
    return {truncatedFrame(startFraction, runningTime), truncatedFrame(endFraction, runningTime)};
}

bool startsIn(const PerceptionShot& shot, const ShotFrameSpan& span)
{
    return shot.startFrame >= span.start && shot.startFrame < span.end;
}

qsizetype coveringShot(const QList<PerceptionShot>& sorted, qint64 frame)
{
    // The list is sorted by start, so the last shot starting at or before the frame
    // sits just before the first one starting after it.
    const auto after = std::upper_bound(sorted.cbegin(), sorted.cend(), frame,
                                        [](qint64 f, const PerceptionShot& shot) { return f < shot.startFrame; });
    return (after - sorted.cbegin()) - 1;
}

double lengthSeconds(const PerceptionShot& shot, double fps)
{
    // In doubles, so frames at the ends of the range cannot overflow.
    return (static_cast<double>(shot.endFrame) - static_cast<double>(shot.startFrame)) / safeFps(fps);
}

double measure(double value)
{
    return std::isfinite(value) ? value : 0.0;
}

double level(double dB)
{
    return std::isfinite(dB) ? dB : -60.0;
}

QString minutesSeconds(qint64 seconds)
{
    return Timecode::clockText(Timecode::unitFields(seconds), u"m:ss");
}

QString fixed(double value, int decimals)
{
    // QString::number ignores the user's locale, so "2.7" stays "2.7" everywhere.
    return QString::number(std::isfinite(value) ? value : 0.0, 'f', decimals);
}

} // namespace oryn::DirectorShots
