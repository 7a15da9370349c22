/*
 * Maps each clip id to a list and a position in one pass over the timeline, then answers lookups
 * by reading the live lists at that position. The map holds no clip pointers, so clips edited in
 * place are seen at once.
 */
#include "Core/Engine/Timeline/TimelineClipIndex.h"

namespace oryn {

TimelineClipIndex::TimelineClipIndex(Timeline& timeline)
    : m_timeline(timeline)
{
    m_where.reserve(timeline.primaryStoryline.size() + timeline.connectedClips.size());
    // Later entries are written first, so the first clip with an id is the one kept.
    for (qsizetype i = timeline.connectedClips.size() - 1; i >= 0; --i)
        m_where.insert(timeline.connectedClips.at(i).id, {true, i});
    for (qsizetype i = timeline.primaryStoryline.size() - 1; i >= 0; --i)
        m_where.insert(timeline.primaryStoryline.at(i).id, {false, i});
}

Clip* TimelineClipIndex::find(const QString& id)
{
    const auto it = m_where.constFind(id);
    if (it == m_where.cend())
        return nullptr;
    ClipList& list = it->connected ? m_timeline.connectedClips : m_timeline.primaryStoryline;
    // Indexing through the non-const reference is what detaches a shared list; `peek` uses `at` on
    // a const one to avoid that.
    return &list[it->index];
}

const Clip* TimelineClipIndex::peek(const QString& id) const
{
    const auto it = m_where.constFind(id);
    if (it == m_where.cend())
        return nullptr;
    const ClipList& list = it->connected ? m_timeline.connectedClips : m_timeline.primaryStoryline;
    return &list.at(it->index);
}

void TimelineClipIndex::noteAppendedConnected(const QString& id)
{
    // Call this after the append, since the position is taken from the list's last element.
    if (!m_where.contains(id))
        m_where.insert(id, {true, m_timeline.connectedClips.size() - 1});
}

} // namespace oryn
