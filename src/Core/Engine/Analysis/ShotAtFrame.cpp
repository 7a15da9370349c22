#include "Core/Engine/Analysis/ShotAtFrame.h"

#include "Core/Models/AI/PerceptionGraph.h"
#include "Core/Models/AI/PerceptionShot.h"

#include <algorithm>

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

} // namespace oryn
