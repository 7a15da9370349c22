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

CompactTimeline::~CompactTimeline()
{
    ClipList::releaseAll(m_primary);
    ClipList::releaseAll(m_connected);
}

namespace {

/// Lists shorter than this are always cut into runs.
constexpr qsizetype kWholeAt = 4 * CompactTimeline::kChunk;
/// A list of which at least one clip in this many is new is kept whole.
constexpr qsizetype kWholeShare = 8;

/// How many clips at the front and at the back `clips` shares with the list the
/// chunks spell out, place for place and node for node; the two never overlap.
ClipList::SharedEnds sharedWithChunks(const ClipList& clips, const QList<ClipList>& chunks)
{
    qsizetype total = 0;
    for (const ClipList& chunk : chunks)
        total += chunk.size();
    const qsizetype common = std::min(clips.size(), total);
    ClipList::SharedEnds ends;
    for (qsizetype c = 0; c < chunks.size() && ends.head < common; ++c) {
        const ClipList& chunk = chunks.at(c);
        qsizetype k = 0;
        while (k < chunk.size() && ends.head < common && clips.sharesClip(ends.head, chunk, k)) {
            ++k;
            ++ends.head;
        }
        if (k < chunk.size())
            break;
    }
    for (qsizetype c = chunks.size() - 1; c >= 0 && ends.tail < common - ends.head; --c) {
        const ClipList& chunk = chunks.at(c);
        qsizetype k = chunk.size() - 1;
        while (k >= 0 && ends.tail < common - ends.head && clips.sharesClip(clips.size() - 1 - ends.tail, chunk, k)) {
            --k;
            ++ends.tail;
        }
        if (k >= 0)
            break;
    }
    return ends;
}

} // namespace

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
    // When an eighth of the list or more is clips the neighbour does not hold (a
    // ripple moved every later clip, or there is no neighbour), the step holds
    // those clips anyway, some 300 bytes each, and one pointer per clip more is
    // small beside them: the list is kept whole as one run, its storage shared
    // with the timeline, instead of taking a share of each clip again run by run
    // (runs cut next to a neighbour kept whole share nothing with it, and cost
    // more than the one array). Expanding such a state then hands back that very
    // storage. The runs matched above bound what changed; only a wide span (or a
    // neighbour kept whole itself) is counted clip by clip.
    if (clips.size() >= kWholeAt && (end - begin) * kWholeShare >= clips.size()) {
        const ClipList::SharedEnds shared = neighbour ? sharedWithChunks(clips, *neighbour) : ClipList::SharedEnds{};
        if ((clips.size() - shared.head - shared.tail) * kWholeShare >= clips.size())
            return Chunks{clips};
    }
    for (qsizetype at = begin; at < end; at += kChunk)
        head.append(clips.mid(at, std::min(kChunk, end - at)));
    std::reverse(tail.begin(), tail.end());
    head.append(tail);
    return head;
}

ClipList CompactTimeline::joined(const Chunks& chunks, qsizetype count)
{
    if (chunks.size() == 1 && chunks.first().size() == count)
        return chunks.first();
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
