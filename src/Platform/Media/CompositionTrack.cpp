/*
 * Keeps a track's segments tiling time from 0 without gaps while source ranges are inserted, and
 * maps track time back to source time. Both public insert methods build a segment and pass it to
 * one private insert, which checks it before touching the list, then appends it or splits the
 * segment under the insertion point and moves later ones along. Lookup and duration rely on that
 * tiling and on start order.
 */
#include "Platform/Media/CompositionTrack.h"

#include <algorithm>

namespace oryn {

namespace {

qint32 finer(MediaTime a, MediaTime b)
{
    return std::max(a.timescale, b.timescale);
}

// `t` × `numerator` ÷ `denominator`, at the finest of the three timescales, rounded
// half away from zero; the 128-bit product cannot overflow.
MediaTime scaledTime(MediaTime t, MediaTime numerator, MediaTime denominator)
{
    // Sharing one scale makes it cancel out of the quotient. With values 7, 1 and 2, 7 ÷ 2 leaves
    // 3 remainder 1, and 2 × 1 ≥ 2 rounds it to 4; −7 gives −4.
    const qint32 scale = std::max({t.timescale, numerator.timescale, denominator.timescale});
    const __int128 a = t.converted(scale).value;
    const __int128 b = numerator.converted(scale).value;
    const __int128 c = denominator.converted(scale).value;
    if (c == 0)
        return MediaTime::zero(scale);
    const __int128 num = a * b;
    __int128 q = num / c;
    const __int128 r = num % c;
    if (2 * (r < 0 ? -r : r) >= (c < 0 ? -c : c))
        q += ((num < 0) != (c < 0)) ? -1 : 1;
    return MediaTime(static_cast<qint64>(q), scale);
}

} // namespace

MediaTime addTimes(MediaTime a, MediaTime b)
{
    if (!a.isValid() || !b.isValid())
        return {};
    const qint32 scale = finer(a, b);
    return MediaTime(a.converted(scale).value + b.converted(scale).value, scale);
}

MediaTime subtractTimes(MediaTime a, MediaTime b)
{
    if (!a.isValid() || !b.isValid())
        return {};
    const qint32 scale = finer(a, b);
    return MediaTime(a.converted(scale).value - b.converted(scale).value, scale);
}

MediaTime CompositionSegment::targetEnd() const
{
    return addTimes(targetStart, duration);
}

double CompositionSegment::rate() const
{
    const double d = duration.seconds();
    // A zero-length segment counts as normal speed, which avoids dividing by zero.
    return d > 0 ? sourceLength().seconds() / d : 1.0;
}

double CompositionSegment::sourceSecondsAt(MediaTime time) const
{
    // The time is not clamped to the segment. Reversed, 4 s of source from 10 s shown over 2 s has
    // rate 2, so 0.5 s in gives 14 − 1 = 13 s.
    const double offset = subtractTimes(time, targetStart).seconds() * rate();
    return reversed ? addTimes(sourceStart, sourceLength()).seconds() - offset : sourceStart.seconds() + offset;
}

bool CompositionTrack::hasMedia() const
{
    return std::any_of(m_segments.begin(), m_segments.end(), [](const CompositionSegment& s) { return !s.isEmpty(); });
}

MediaTime CompositionTrack::duration() const
{
    return m_segments.isEmpty() ? MediaTime::zero() : m_segments.last().targetEnd();
}

bool CompositionTrack::insertTimeRange(const QString& sourcePath, MediaTime sourceStart, MediaTime duration,
                                       MediaTime at)
{
    return insert(CompositionSegment{sourcePath, sourceStart, at, duration});
}

bool CompositionTrack::insertRetimedRange(const QString& sourcePath, MediaTime sourceStart, MediaTime sourceDuration,
                                          MediaTime duration, MediaTime at, bool reversed, bool blendsFrames)
{
    // Zero passes, since it makes a hold; insert checks the other times.
    if (!sourceDuration.isValid() || sourceDuration < MediaTime::zero())
        return false;
    return insert(CompositionSegment{sourcePath, sourceStart, at, duration, sourceDuration, reversed, blendsFrames});
}

bool CompositionTrack::insert(CompositionSegment inserted)
{
    const MediaTime at = inserted.targetStart;
    const MediaTime duration = inserted.duration;
    if (!at.isValid() || !inserted.sourceStart.isValid() || !duration.isValid() || at < MediaTime::zero()
        || duration <= MediaTime::zero())
        return false;
    const MediaTime end = this->duration();
    if (at >= end) {
        // A gap is filled with an empty segment first, so the tiling holds.
        if (at > end)
            m_segments.append(CompositionSegment{QString(), MediaTime::zero(), end, subtractTimes(at, end)});
        m_segments.append(inserted);
        return true;
    }
    qsizetype index = 0;
    // An insertion exactly on a boundary skips the segment ending there and splits nothing.
    while (index < m_segments.size() && m_segments[index].targetEnd() <= at)
        ++index;
    CompositionSegment& hit = m_segments[index];
    if (hit.targetStart < at) {
        // Split the segment under the insertion point; each part keeps playing its
        // own share of the source, so a retimed segment keeps its speed and direction.
        CompositionSegment tail = hit;
        const MediaTime head = subtractTimes(at, hit.targetStart);
        tail.targetStart = at;
        tail.duration = subtractTimes(hit.duration, head);
        if (!tail.isEmpty()) {
            // Read before hit.duration shrinks below, because without a sourceDuration the source
            // length is the duration.
            const MediaTime whole = hit.sourceLength();
            const MediaTime share = hit.isRetimed() ? scaledTime(head, whole, hit.duration) : head;
            // Taken by subtraction, so rounding in the share neither loses nor repeats source.
            const MediaTime rest = subtractTimes(whole, share);
            if (hit.reversed) {
                // Backwards, the head plays the end of the range and the tail its start.
                hit.sourceStart = addTimes(hit.sourceStart, rest);
                tail.sourceDuration = rest;
                hit.sourceDuration = share;
            } else {
                tail.sourceStart = addTimes(hit.sourceStart, share);
                if (hit.sourceDuration) {
                    tail.sourceDuration = rest;
                    hit.sourceDuration = share;
                }
            }
        }
        // The last write through hit, since inserting may move the list's elements.
        hit.duration = head;
        m_segments.insert(++index, tail);
    }
    m_segments.insert(index, inserted);
    // The tail, still starting at the insertion point, shifts too: 4 s put at 3 s into a 10 s
    // segment moves it to 7 s.
    for (qsizetype i = index + 1; i < m_segments.size(); ++i)
        m_segments[i].targetStart = addTimes(m_segments[i].targetStart, duration);
    return true;
}

const CompositionSegment* CompositionTrack::segmentAt(MediaTime time) const
{
    // Segments tile the track, so a binary search on their starts finds the one.
    auto it = std::upper_bound(m_segments.begin(), m_segments.end(), time,
                               [](MediaTime t, const CompositionSegment& s) { return t < s.targetStart; });
    // No segment starts at or before this time: the track is empty or the time is negative.
    if (it == m_segments.begin())
        return nullptr;
    --it;
    return time < it->targetEnd() ? &*it : nullptr;
}

} // namespace oryn
