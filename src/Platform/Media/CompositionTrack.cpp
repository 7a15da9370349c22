#include "Platform/Media/CompositionTrack.h"

#include <algorithm>

namespace oryn {

namespace {

qint32 finer(MediaTime a, MediaTime b)
{
    return std::max(a.timescale, b.timescale);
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
    if (!at.isValid() || !sourceStart.isValid() || !duration.isValid() || at < MediaTime::zero()
        || duration <= MediaTime::zero())
        return false;
    const CompositionSegment inserted{sourcePath, sourceStart, at, duration};
    const MediaTime end = this->duration();
    if (at >= end) {
        if (at > end)
            m_segments.append(CompositionSegment{QString(), MediaTime::zero(), end, subtractTimes(at, end)});
        m_segments.append(inserted);
        return true;
    }
    qsizetype index = 0;
    while (index < m_segments.size() && m_segments[index].targetEnd() <= at)
        ++index;
    CompositionSegment& hit = m_segments[index];
    if (hit.targetStart < at) {
        // Split the segment under the insertion point.
        CompositionSegment tail = hit;
        const MediaTime head = subtractTimes(at, hit.targetStart);
        tail.targetStart = at;
        tail.duration = subtractTimes(hit.duration, head);
        if (!tail.isEmpty())
            tail.sourceStart = addTimes(hit.sourceStart, head);
        hit.duration = head;
        m_segments.insert(++index, tail);
    }
    m_segments.insert(index, inserted);
    for (qsizetype i = index + 1; i < m_segments.size(); ++i)
        m_segments[i].targetStart = addTimes(m_segments[i].targetStart, duration);
    return true;
}

const CompositionSegment* CompositionTrack::segmentAt(MediaTime time) const
{
    // Segments tile the track, so a binary search on their starts finds the one.
    auto it = std::upper_bound(m_segments.begin(), m_segments.end(), time,
                               [](MediaTime t, const CompositionSegment& s) { return t < s.targetStart; });
    if (it == m_segments.begin())
        return nullptr;
    --it;
    return time < it->targetEnd() ? &*it : nullptr;
}

} // namespace oryn
