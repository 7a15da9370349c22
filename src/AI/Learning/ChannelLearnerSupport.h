#pragma once

#include "Core/Models/AI/PerceptionGraph.h"
#include "Core/Models/Timecode.h"

#include <QList>
#include <QString>

#include <algorithm>
#include <cmath>

namespace oryn::ChannelLearnerSupport {

/// A frame rate that divides safely: below 1 or not a number counts as 1.
inline double safeFps(double fps)
{
    return std::isnan(fps) || fps < 1 ? 1.0 : std::min(fps, 1.0e6);
}

/// A measure that adds safely: a non-finite one counts as 0.
inline double finite(double value)
{
    return std::isfinite(value) ? value : 0.0;
}

/// A whole number of frames or seconds from a double, truncated toward zero and
/// kept inside a range that later arithmetic cannot overflow.
inline qint64 wholeNumber(double value)
{
    if (!std::isfinite(value))
        return 0;
    return qint64(std::trunc(std::clamp(value, -4.0e15, 4.0e15)));
}

/// "m:ss" of whole seconds.
inline QString clockText(qint64 wholeSeconds)
{
    return Timecode::clockText(Timecode::unitFields(wholeSeconds), u"m:ss");
}

/// "m:ss" of a time in seconds.
inline QString clockOf(double seconds)
{
    return clockText(wholeNumber(seconds));
}

/// The shots with every measure finite, in stored order.
inline QList<PerceptionShot> cleanShots(const QList<PerceptionShot>& shots)
{
    QList<PerceptionShot> out = shots;
    for (PerceptionShot& s : out) {
        s.confidence = finite(s.confidence);
        s.audioRMS = finite(s.audioRMS);
        s.dominantWarmth = finite(s.dominantWarmth);
        s.subjectDensity = finite(s.subjectDensity);
        s.motionLevel = finite(s.motionLevel);
        s.lipSyncConfidence = finite(s.lipSyncConfidence);
        s.tensionScore = finite(s.tensionScore);
    }
    return out;
}

/// `list` ordered by start frame, stable. An analysis writes its lists in that
/// order already: one pass finds so, and the sort (n log n moves of whole records)
/// runs only where it is not.
template <class Item>
void sortByStart(QList<Item>& list)
{
    const auto earlier = [](const Item& a, const Item& b) { return a.startFrame < b.startFrame; };
    if (!std::is_sorted(list.cbegin(), list.cend(), earlier))
        std::stable_sort(list.begin(), list.end(), earlier);
}

/// The clean shots ordered by start frame, stable.
inline QList<PerceptionShot> sortedShots(const QList<PerceptionShot>& shots)
{
    QList<PerceptionShot> out = cleanShots(shots);
    sortByStart(out);
    return out;
}

/// The tension scores with finite tension, ordered by start frame, stable.
inline QList<PerceptionTensionScore> sortedScores(const PerceptionTensionCurve& curve)
{
    QList<PerceptionTensionScore> out = curve.scores;
    for (auto& s : out)
        s.tension = finite(s.tension);
    sortByStart(out);
    return out;
}

/// Seconds of a frame count at `fps`.
inline double seconds(qint64 frames, double fps)
{
    return double(frames) / fps;
}

template <class T, class Key>
void stableSortDescending(QList<T>& list, Key key)
{
    std::stable_sort(list.begin(), list.end(), [&](const T& a, const T& b) { return key(a) > key(b); });
}

} // namespace oryn::ChannelLearnerSupport
