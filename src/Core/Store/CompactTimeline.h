#pragma once

#include "Core/Models/Timeline/Timeline.h"

#include <QList>

namespace oryn {

/// A timeline kept for undo, whose clip lists share storage with the neighbouring
/// snapshot clip by clip rather than list by list.
///
/// A ClipList shares its clips, but each copy that changed still holds its own
/// array of one pointer per clip: two hundred undo steps of one-clip edits on a
/// 100,000-clip storyline would hold two hundred such arrays. Here each clip
/// list is cut into short runs ("chunks"); runs that equal a run of the
/// neighbouring snapshot are shared with it, so a step costs the runs its edit
/// touched plus a small index.
///
///     neighbour  [a b c d][e f g h][i j k l]
///     edited     [a b c d][e F g h][i j k l]   ->  shares runs 1 and 3
///
/// Matching is by position from both ends, so an inserted or removed clip costs
/// the runs around it, not the runs after it. expand() gives back an ordinary
/// Timeline equal to the one it was made from.
class CompactTimeline {
public:
    static constexpr qsizetype kChunk = 16;

    CompactTimeline() = default;
    /// `neighbour` is the snapshot most likely to hold the same clips (the state
    /// before or after this one); none keeps every run separately.
    explicit CompactTimeline(const Timeline& timeline, const CompactTimeline* neighbour = nullptr);
    CompactTimeline(const CompactTimeline&) = default;
    CompactTimeline(CompactTimeline&&) = default;
    CompactTimeline& operator=(const CompactTimeline&) = default;
    CompactTimeline& operator=(CompactTimeline&&) = default;
    /// The last snapshot holding a ripple's clips frees thousands of them (see
    /// ClipList::releaseAll).
    ~CompactTimeline();

    Timeline expand() const;

    const QString& id() const { return m_shell.id; }
    qsizetype primaryCount() const { return m_primaryCount; }

private:
    using Chunks = QList<ClipList>;
    static Chunks chunked(const ClipList& clips, const Chunks* neighbour);
    static ClipList joined(const Chunks& chunks, qsizetype count);

    Timeline m_shell; // every field but the two clip lists
    Chunks m_primary;
    Chunks m_connected;
    qsizetype m_primaryCount = 0;
    qsizetype m_connectedCount = 0;
};

} // namespace oryn
