#include "Core/Engine/Analysis/ShotAtFrame.h"

#include "Core/Models/AI/PerceptionGraph.h"
#include "Core/Models/AI/PerceptionShot.h"

#include <algorithm>
#include <limits>

namespace oryn {

namespace {

// In start order, each shot ending at or before the next one starts. Then a frame
// held by shot j is held by no other: those after start at or past j's end, those
// before end at or before j's start. A shot that ends before it starts holds
// nothing and keeps the order as long as its start does.
bool orderedApart(const QList<PerceptionShot>& shots)
{
    for (qsizetype i = 1; i < shots.size(); ++i) {
        const PerceptionShot& before = shots.at(i - 1);
        const PerceptionShot& next = shots.at(i);
        if (next.startFrame < before.startFrame || next.startFrame < before.endFrame)
            return false;
    }
    return true;
}

} // namespace

ShotAtFrame::ShotAtFrame(const QList<PerceptionShot>& shots)
    : m_shots(&shots)
    , m_ordered(orderedApart(shots))
{
}

ShotAtFrame::ShotAtFrame(const std::optional<PerceptionGraph>& graph)
    : m_shots(graph ? &graph->shots : nullptr)
    , m_ordered(!graph || orderedApart(graph->shots))
{
}

const PerceptionShot* ShotAtFrame::at(qint64 frame) const
{
    if (!m_shots)
        return nullptr;
    const auto holds = [frame](const PerceptionShot& s) { return s.startFrame <= frame && frame < s.endFrame; };
    if (!m_ordered) {
        const auto found = std::find_if(m_shots->cbegin(), m_shots->cend(), holds);
        return found == m_shots->cend() ? nullptr : &*found;
    }
    // The last shot starting at or before the frame is the only one that can hold it.
    const auto after = std::upper_bound(m_shots->cbegin(), m_shots->cend(), frame,
                                        [](qint64 f, const PerceptionShot& s) { return f < s.startFrame; });
    if (after == m_shots->cbegin())
        return nullptr;
    const PerceptionShot& candidate = *(after - 1);
    return holds(candidate) ? &candidate : nullptr;
}

ShotsOverlapping::ShotsOverlapping(const QList<PerceptionShot>& shots)
    : m_shots(&shots)
    , m_ordered(orderedApart(shots))
{
}

ShotsOverlapping::ShotsOverlapping(const std::optional<PerceptionGraph>& graph)
    : m_shots(graph ? &graph->shots : nullptr)
    , m_ordered(!graph || orderedApart(graph->shots))
{
}

template <typename Take>
void ShotsOverlapping::each(qint64 latestStart, qint64 earliestEnd, Take take) const
{
    if (!m_shots)
        return;
    const auto spans = [&](const PerceptionShot& s) {
        return s.startFrame <= latestStart && s.endFrame >= earliestEnd;
    };
    if (!m_ordered) {
        for (const PerceptionShot& s : *m_shots)
            if (spans(s) && !take(s))
                return;
        return;
    }
    // Of the shots starting before `earliestEnd`, only the last can end at or after
    // it: every one before ends where a later one starts at the latest. The shots
    // from there on are taken in order while they start early enough.
    const auto later = std::lower_bound(m_shots->cbegin(), m_shots->cend(), earliestEnd,
                                        [](const PerceptionShot& s, qint64 f) { return s.startFrame < f; });
    auto it = later == m_shots->cbegin() ? later : later - 1;
    for (; it != m_shots->cend() && it->startFrame <= latestStart; ++it)
        if (spans(*it) && !take(*it))
            return;
}

const PerceptionShot* ShotsOverlapping::firstSpanning(qint64 latestStart, qint64 earliestEnd) const
{
    const PerceptionShot* found = nullptr;
    each(latestStart, earliestEnd, [&found](const PerceptionShot& s) {
        found = &s;
        return false;
    });
    return found;
}

// start < to and from < end, in whole frames: start <= to - 1 and end >= from + 1.
// Nothing starts before the least frame or ends after the greatest.
const PerceptionShot* ShotsOverlapping::first(qint64 from, qint64 to) const
{
    if (to == std::numeric_limits<qint64>::min() || from == std::numeric_limits<qint64>::max())
        return nullptr;
    return firstSpanning(to - 1, from + 1);
}

QList<const PerceptionShot*> ShotsOverlapping::all(qint64 from, qint64 to) const
{
    QList<const PerceptionShot*> found;
    if (to == std::numeric_limits<qint64>::min() || from == std::numeric_limits<qint64>::max())
        return found;
    each(to - 1, from + 1, [&found](const PerceptionShot& s) {
        found.append(&s);
        return true;
    });
    return found;
}

} // namespace oryn
