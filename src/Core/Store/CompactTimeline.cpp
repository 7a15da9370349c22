#include "Core/Store/CompactTimeline.h"

#include <algorithm>

namespace oryn {

namespace {

bool runEquals(const QList<Clip>& chunk, const QList<Clip>& clips, qsizetype from)
{
    if (from < 0 || from + chunk.size() > clips.size())
        return false;
    return std::equal(chunk.cbegin(), chunk.cend(), clips.cbegin() + from);
}

} // namespace

CompactTimeline::CompactTimeline(const Timeline& timeline, const CompactTimeline* neighbour)
    : m_shell(timeline)
    , m_primaryCount(timeline.primaryStoryline.size())
    , m_connectedCount(timeline.connectedClips.size())
{
    // Not clear(): on a shared list it allocates a fresh buffer of the old capacity.
    m_shell.primaryStoryline = QList<Clip>();
    m_shell.connectedClips = QList<Clip>();
    m_primary = chunked(timeline.primaryStoryline, neighbour ? &neighbour->m_primary : nullptr);
    m_connected = chunked(timeline.connectedClips, neighbour ? &neighbour->m_connected : nullptr);
}

CompactTimeline::Chunks CompactTimeline::chunked(const QList<Clip>& clips, const Chunks* neighbour)
{
    Chunks head;
    Chunks tail; // collected back to front
    qsizetype begin = 0;
    qsizetype end = clips.size();
    if (neighbour) {
        qsizetype front = 0;
        while (front < neighbour->size() && !neighbour->at(front).isEmpty()
               && runEquals(neighbour->at(front), clips, begin)) {
            head.append(neighbour->at(front));
            begin += neighbour->at(front).size();
            ++front;
        }
        qsizetype back = neighbour->size() - 1;
        while (back >= front && !neighbour->at(back).isEmpty()
               && end - neighbour->at(back).size() >= begin
               && runEquals(neighbour->at(back), clips, end - neighbour->at(back).size())) {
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

QList<Clip> CompactTimeline::joined(const Chunks& chunks, qsizetype count)
{
    QList<Clip> clips;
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
