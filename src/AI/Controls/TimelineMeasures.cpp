/*
 * Measures a clip list for the analytics cards. The of() factory filters and sorts the video clips
 * and fixes the length and floored frame rate that midpoint(), countIn() and the two rate methods
 * then read, so those mean something only on a result of of(). Two text helpers format the
 * numbers.
 */
#include "AI/Controls/TimelineMeasures.h"

#include "Core/Models/Timeline/ClipKind.h"
#include "Core/Models/Timeline/ClipList.h"

#include <algorithm>
#include <cmath>

namespace oryn {

std::optional<TimelineMeasures> TimelineMeasures::of(const ClipList& clips, double fps)
{
    if (std::isnan(fps))
        return std::nullopt;
    TimelineMeasures m;
    m.fpsSafe = std::max(fps, 1.0);
    // An infinite rate passes the floor above and would make each duration zero.
    if (!std::isfinite(m.fpsSafe))
        return std::nullopt;
    qint64 end = 0;
    for (const Clip& clip : clips) {
        qint64 clipEnd = 0;
        // This runs before the kind filter, so an overflowing clip of another kind also voids the
        // measures.
        if (__builtin_add_overflow(clip.timelineStartFrame, clip.durationFrames, &clipEnd))
            return std::nullopt;
        if (!ClipKind::isVideo(clip.type))
            continue;
        // The first video clip sets the end even when that end is negative.
        if (m.video.isEmpty() || clipEnd > end)
            end = clipEnd;
        m.video.append(&clip);
    }
    std::stable_sort(m.video.begin(), m.video.end(),
                     [](const Clip* a, const Clip* b) { return a->timelineStartFrame < b->timelineStartFrame; });
    m.length = m.video.isEmpty() ? 0 : static_cast<double>(end) / m.fpsSafe;
    return m;
}

double TimelineMeasures::midpoint(const Clip& clip) const
{
    return (static_cast<double>(clip.timelineStartFrame) + 0.5 * static_cast<double>(clip.durationFrames)) / fpsSafe;
}

qsizetype TimelineMeasures::countIn(double a, double b) const
{
    const double from = a * length;
    const double to = b * length;
    // The half-open range counts a midpoint on the border of two adjoining windows once, in the
    // later one.
    return std::count_if(video.cbegin(), video.cend(), [&](const Clip* clip) {
        const double m = midpoint(*clip);
        return from <= m && m < to;
    });
}

double TimelineMeasures::windowCPM(double a, double b) const
{
    const double seconds = (b - a) * length;
    return seconds > 0 ? static_cast<double>(countIn(a, b)) / seconds * 60.0 : 0.0;
}

double TimelineMeasures::overallCPM() const
{
    return length > 0 ? static_cast<double>(video.size()) / length * 60.0 : 0.0;
}

QString wholeText(double value)
{
    if (!std::isfinite(value))
        return QStringLiteral("0");
    const double t = std::trunc(value);
    // Truncating -0.4 gives negative zero, which would print as "-0".
    return QString::number(t == 0 ? 0.0 : t, 'f', 0);
}

QString percentText(double fraction)
{
    return QString::asprintf("%.0f%%", fraction * 100.0);
}

} // namespace oryn
