#include "Core/Store/CompactTimeline.h"

#include <algorithm>

namespace oryn {

CompactTimeline::CompactTimeline(const Timeline& timeline, const CompactTimeline* neighbour)
    : m_shell(timeline)
    , m_primaryCount(timeline.primaryStoryline.size())
    , m_connectedCount(timeline.connectedClips.size())
{
    // Not clear(): on a shared list it allocates a fresh buffer of the old capacity.
    m_shell.primaryStoryline = ClipList();
    m_shell.connectedClips = ClipList();
    m_primary = chunked(timeline.primaryStoryline, neighbour ? &neighbour->m_primary : nullptr);
    m_connected = chunked(timeline.connectedClips, neighbour ? &neighbour->m_connected : nullptr);
}

CompactTimeline::Chunks CompactTimeline::chunked(const ClipList& clips, const Chunks* neighbour)
{
    Chunks head;
    Chunks tail; // collected back to front
    qsizetype begin = 0;
    qsizetype end = clips.size();
    if (neighbour) {
        qsizetype front = 0;
        while (front < neighbour->size() && !neighbour->at(front).isEmpty()
               && clips.runEquals(begin, neighbour->at(front))) {
            head.append(neighbour->at(front));
            begin += neighbour->at(front).size();
            ++front;
        }
        qsizetype back = neighbour->size() - 1;
        while (back >= front && !neighbour->at(back).isEmpty() && end - neighbour->at(back).size() >= begin
               && clips.runEquals(end - neighbour->at(back).size(), neighbour->at(back))) {
            tail.append(neighbour->at(back));
            end -= neighbour->at(back).size();
            --back;
        }
    }
    for (qsizetype at = begin; at < end; at += kChunk)
        head.append(clips.mid(at, std::min(kChunk, end - at)));
    std::reverse(tail.begin(), tail.end());
    head.append(tail);
    return head;
}

ClipList CompactTimeline::joined(const Chunks& chunks, qsizetype count)
{
    ClipList clips;
    clips.reserve(count);
    for (const auto& chunk : chunks)
        clips.append(chunk);
    return clips;
}

Timeline CompactTimeline::expand() const
{
    Timeline timeline = m_shell;
    timeline.primaryStoryline = joined(m_primary, m_primaryCount);
    timeline.connectedClips = joined(m_connected, m_connectedCount);
    return timeline;
}

} // namespace oryn
