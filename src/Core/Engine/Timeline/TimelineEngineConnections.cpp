// Connected clips follow their storyline parent.

#include "Core/Engine/FrameMath.h"
#include "Core/Engine/Timeline/ClipListDerivation.h"
#include "Core/Engine/Timeline/TimelineEngine.h"
#include "Core/Models/Timeline/ClipPrefetch.h"

#include "Core/Models/Timeline/ClipIdTable.h"

#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

namespace oryn::TimelineEngine {

namespace {

/// Applies `shift(child, by)` to the children at the positions `moves` names,
/// noting each child it moved in `note` when there is one.
///
/// When the children are still the very list of the state before (an edit that
/// moved storyline clips only), every one of them is shared with it: the list
/// is then built anew, sharing the children that stay and copying those that
/// move, instead of copying the whole list first (a share of every child) and
/// then replacing the moved ones (giving those shares back).
template <class Shift>
void moveChildren(const ClipList& kidsBefore, ClipList& kids, std::vector<std::pair<qsizetype, qint64>> moves,
                  const Shift& shift, ClipListDerivation* note)
{
    if (moves.empty())
        return;
    if (!kids.sharesStorageWith(kidsBefore)) {
        // What each moved child was, for the note: a place named twice moves twice.
        struct Was {
            qsizetype at;
            qint64 start;
            std::optional<qint64> connection;
        };
        std::vector<Was> was;
        if (note) {
            was.reserve(moves.size());
            for (const auto& move : moves)
                was.push_back(
                    {move.first, kids.at(move.first).timelineStartFrame, kids.at(move.first).connectionFrame});
            std::stable_sort(was.begin(), was.end(), [](const Was& a, const Was& b) { return a.at < b.at; });
            was.erase(std::unique(was.begin(), was.end(), [](const Was& a, const Was& b) { return a.at == b.at; }),
                      was.end());
        }
        for (const auto& [i, by] : moves)
            shift(kids[i], by);
        for (const Was& child : was)
            note->noteMoved(child.at, child.start, child.connection, kids.at(child.at));
        return;
    }
    // Moves are mostly found in list order already (a ripple's are); sorting
    // them then only costs time.
    if (!std::is_sorted(moves.cbegin(), moves.cend()))
        std::sort(moves.begin(), moves.end());
    ClipList moved;
    moved.reserve(kids.size());
    constexpr qsizetype nodesAhead = 16;
    constexpr std::size_t copiesAhead = 4;
    for (std::size_t m = 0; m < std::min(copiesAhead, moves.size()); ++m)
        ClipPrefetch::copy(kids.at(moves[m].first));
    auto next = moves.cbegin();
    for (qsizetype i = 0; i < kids.size(); ++i) {
        if (i + nodesAhead < kids.size())
            ClipPrefetch::node(kids.at(i + nodesAhead));
        if (next == moves.cend() || next->first != i) {
            moved.appendShared(kids, i);
            continue;
        }
        // Copied straight into its own node and shifted there.
        moved.append(kids.at(i));
        Clip& child = moved[i];
        // A position named twice moves twice, as shifting in place would.
        for (; next != moves.cend() && next->first == i; ++next) {
            shift(child, next->second);
            if (std::size_t(next - moves.cbegin()) + copiesAhead < moves.size())
                ClipPrefetch::copy(kids.at(next[copiesAhead].first));
        }
        if (note)
            note->noteMoved(i, kids.at(i), child);
    }
    kids = std::move(moved);
}

// Only a child the edit left where it was can have to follow: one the two states
// share at the same place, or one whose start and connection did not change. Most
// edits keep the children in their order, so the child before the edit is looked
// for at the same place, counted from the front and from the back, and only then
// by id.
class UnmovedChildren {
public:
    UnmovedChildren(const ClipList& kidsBefore, const ClipList& kidsAfter)
        : m_before(kidsBefore)
        , m_after(kidsAfter)
    {
        const auto [head, tail] = kidsBefore.sharedEnds(kidsAfter);
        m_head = head;
        m_end = kidsAfter.size() - tail;
        m_offset = kidsBefore.size() - kidsAfter.size();
    }

    bool operator()(qsizetype i)
    {
        if (i < m_head || i >= m_end)
            return true;
        const Clip* was = asItWas(i);
        const Clip& child = m_after.at(i);
        return was && was->timelineStartFrame == child.timelineStartFrame
            && was->connectionFrame == child.connectionFrame;
    }

private:
    const Clip* asItWas(qsizetype i)
    {
        const Clip& child = m_after.at(i);
        for (const qsizetype j : {i, i + m_offset})
            if (j >= 0 && j < m_before.size() && sameId(m_before.at(j).id, child.id))
                return &m_before.at(j);
        if (!m_byId) {
            m_byId.emplace(m_before.size());
            for (const Clip& clip : m_before)
                m_byId->insert(clip.id, &clip);
        }
        const Clip* const* was = m_byId->find(child.id);
        return was ? *was : nullptr;
    }

    const ClipList& m_before;
    const ClipList& m_after;
    qsizetype m_head = 0;
    qsizetype m_end = 0;
    qsizetype m_offset = 0;
    std::optional<ClipIdTable<const Clip*>> m_byId;
};

void shiftBy(Clip& child, qint64 by)
{
    child.timelineStartFrame = frames::notNegative(frames::plus(child.timelineStartFrame, by));
    if (child.connectionFrame)
        child.connectionFrame = frames::notNegative(frames::plus(*child.connectionFrame, by));
}

/// The storyline before an edit and after it, and the stretch between the clips
/// both share at the same place: only the clips there can have a new start.
struct StorylineChange {
    const ClipList& was;
    const ClipList& now;
    qsizetype head = 0;
    qsizetype wasEnd = 0;
    qsizetype nowEnd = 0;

    StorylineChange(const ClipList& wasList, const ClipList& nowList)
        : was(wasList)
        , now(nowList)
    {
        const auto [sharedHead, tail] = wasList.sharedEnds(nowList);
        head = sharedHead;
        wasEnd = wasList.size() - tail;
        nowEnd = nowList.size() - tail;
    }
};

// An edit that changes a few clips in place or moves one (most edits): those few,
// with how far each moved, and every child looks its parent up among them.
std::vector<std::pair<qsizetype, qint64>> fewParentsMoves(const StorylineChange& s, const ClipList& kidsAfter,
                                                          UnmovedChildren& unmoved)
{
    ClipIdTable<qint64> shifts(s.nowEnd - s.head);
    for (qsizetype i = s.head; i < s.nowEnd; ++i) {
        const Clip& now = s.now.at(i);
        for (qsizetype j = s.head; j < s.wasEnd; ++j) {
            if (sameId(s.was.at(j).id, now.id)) {
                if (s.was.at(j).timelineStartFrame != now.timelineStartFrame)
                    shifts.insert(now.id, frames::minus(now.timelineStartFrame, s.was.at(j).timelineStartFrame));
                break;
            }
        }
    }
    std::vector<std::pair<qsizetype, qint64>> moves;
    if (shifts.isEmpty())
        return moves;
    for (qsizetype i = 0; i < kidsAfter.size(); ++i) {
        const Clip& child = kidsAfter.at(i);
        if (child.parentClipId && unmoved(i))
            if (const qint64* by = shifts.find(*child.parentClipId))
                moves.emplace_back(i, *by);
    }
    return moves;
}

// The last clip of the storyline before the edit starting at or before a frame.
// The searches read starts only: taken out of the clips' nodes once, at the first
// search, in one walk that asks for the nodes ahead (unless the edit handed them
// in), they are read from one array.
class LastStartingBy {
public:
    LastStartingBy(const ClipList& wasList, std::vector<qint64> wasStarts)
        : m_list(wasList)
        , m_starts(std::move(wasStarts))
    {
    }

    /// The last clip starting at or before `frame` (the first clip when none does),
    /// searched outward from the previous answer: children mostly come in time order.
    qsizetype operator()(qint64 frame)
    {
        if (m_starts.empty())
            takeStarts();
        const qsizetype n = qsizetype(m_starts.size());
        qsizetype lo = 0;
        qsizetype hi = n;
        qsizetype step = 1;
        if (startOf(m_hint) <= frame) {
            lo = m_hint;
            while (lo + step < n && startOf(lo + step) <= frame) {
                lo += step;
                step *= 2;
            }
            hi = std::min(n, lo + step);
        } else {
            hi = m_hint;
            while (hi - step >= 0 && startOf(hi - step) > frame) {
                hi -= step;
                step *= 2;
            }
            lo = std::max<qsizetype>(0, hi - step);
        }
        // startOf(lo) <= frame (or lo is 0) and startOf(hi) > frame (or hi is n).
        while (hi - lo > 1) {
            const qsizetype mid = lo + (hi - lo) / 2;
            (startOf(mid) <= frame ? lo : hi) = mid;
        }
        m_hint = lo;
        return lo;
    }

private:
    qint64 startOf(qsizetype i) const { return m_starts[std::size_t(i)]; }

    void takeStarts()
    {
        m_starts.resize(static_cast<std::size_t>(m_list.size()));
        for (qsizetype i = 0; i < m_list.size(); ++i) {
            if (i + 16 < m_list.size())
                __builtin_prefetch(&m_list.at(i + 16));
            m_starts[std::size_t(i)] = m_list.at(i).timelineStartFrame;
        }
    }

    const ClipList& m_list;
    std::vector<qint64> m_starts;
    qsizetype m_hint = 0;
};

struct PlacedParent {
    bool found = false;
    qint64 by = 0;
};

// A child most often sits in time on its parent: its parent is looked for first in
// the storyline before the edit at the child's attachment frame, and then at the
// same place in the storyline after it, counted from the front or from the back.
// That costs a few reads per child; only a child whose parent is not found so has
// it looked up by id. A storyline out of time order just sends more children that way.
PlacedParent byPlace(const StorylineChange& s, LastStartingBy& lastStartingBy, const Clip& child)
{
    if (s.was.isEmpty() || s.now.isEmpty())
        return {};
    const QString& parentId = *child.parentClipId;
    const qint64 anchor = child.connectionFrame.value_or(child.timelineStartFrame);
    const qsizetype at = lastStartingBy(anchor);
    for (const qsizetype j : {at, at - 1, at + 1}) {
        if (j < 0 || j >= s.was.size() || !sameId(s.was.at(j).id, parentId))
            continue;
        const Clip& was = s.was.at(j);
        for (const qsizetype k : {j, j + s.now.size() - s.was.size()}) {
            if (k >= 0 && k < s.now.size() && sameId(s.now.at(k).id, was.id))
                return {true, frames::minus(s.now.at(k).timelineStartFrame, was.timelineStartFrame)};
        }
        return {};
    }
    return {};
}

// The children whose parents were not found by place, by id: their parents, each
// with how far the edit moved it. The table holds parents only, not every moved
// storyline clip: a ripple moves far more clips than have children. Keyed by views
// of the children's parent ids in `after`, which nothing changes before the lookups
// are done.
void addMovesById(const StorylineChange& s, const ClipList& kidsAfter, const std::vector<qsizetype>& followers,
                  std::vector<std::pair<qsizetype, qint64>>& moves)
{
    struct Shift {
        qint64 by = 0;
        bool moved = false;
    };
    ClipIdTable<Shift> parents(qsizetype(followers.size()));
    for (const qsizetype i : followers)
        parents.insert(*kidsAfter.at(i).parentClipId, Shift{});

    // The first move seen of an id stands for it.
    const auto note = [&parents](const Clip& clip, qint64 oldStart) {
        if (oldStart == clip.timelineStartFrame)
            return;
        if (Shift* shift = parents.find(clip.id); shift && !shift->moved)
            *shift = {frames::minus(clip.timelineStartFrame, oldStart), true};
    };
    // A ripple keeps the clips in their order: while both sides hold the same id at
    // the same place, the old start is right there, without a lookup.
    qsizetype aligned = s.head;
    while (aligned < s.wasEnd && aligned < s.nowEnd && sameId(s.was.at(aligned).id, s.now.at(aligned).id)) {
        note(s.now.at(aligned), s.was.at(aligned).timelineStartFrame);
        ++aligned;
    }
    // The same from the back: a clip inserted or removed puts the rest one place off
    // at the front but leaves them aligned at the back.
    qsizetype wasBack = s.wasEnd;
    qsizetype nowBack = s.nowEnd;
    while (wasBack > aligned && nowBack > aligned && sameId(s.was.at(wasBack - 1).id, s.now.at(nowBack - 1).id)) {
        note(s.now.at(nowBack - 1), s.was.at(wasBack - 1).timelineStartFrame);
        --wasBack;
        --nowBack;
    }
    if (aligned < wasBack && aligned < nowBack) {
        ClipIdTable<qint64> startBefore(wasBack - aligned);
        for (qsizetype i = aligned; i < wasBack; ++i)
            startBefore.insert(s.was.at(i).id, s.was.at(i).timelineStartFrame);
        for (qsizetype i = aligned; i < nowBack; ++i) {
            const Clip& clip = s.now.at(i);
            if (const qint64* found = startBefore.find(clip.id))
                note(clip, *found);
        }
    }
    for (const qsizetype i : followers)
        if (const Shift* shift = parents.find(*kidsAfter.at(i).parentClipId); shift && shift->moved)
            moves.emplace_back(i, shift->by);
}

} // namespace

Timeline followParents(const Timeline& before, Timeline after)
{
    return followParents(before, std::move(after), {});
}

Timeline followParents(const Timeline& before, Timeline after, std::vector<qint64> beforeStarts,
                       ClipListDerivation* connected)
{
    if (qsizetype(beforeStarts.size()) != before.primaryStoryline.size())
        beforeStarts.clear();
    const ClipList& kidsAfter = after.connectedClips;
    UnmovedChildren unmoved(before.connectedClips, kidsAfter);
    const StorylineChange s(before.primaryStoryline, after.primaryStoryline);

    if (s.wasEnd - s.head <= 64 && s.nowEnd - s.head <= 64) {
        std::vector<std::pair<qsizetype, qint64>> moves = fewParentsMoves(s, kidsAfter, unmoved);
        if (!moves.empty())
            moveChildren(before.connectedClips, after.connectedClips, std::move(moves), shiftBy, connected);
        return after;
    }

    LastStartingBy lastStartingBy(s.was, std::move(beforeStarts));
    std::vector<std::pair<qsizetype, qint64>> moves;
    std::vector<qsizetype> followers;
    for (qsizetype i = 0; i < kidsAfter.size(); ++i) {
        if (i + 16 < kidsAfter.size())
            __builtin_prefetch(&kidsAfter.at(i + 16));
        const Clip& child = kidsAfter.at(i);
        if (!child.parentClipId || !unmoved(i))
            continue;
        if (const PlacedParent placed = byPlace(s, lastStartingBy, child); placed.found) {
            if (placed.by != 0)
                moves.emplace_back(i, placed.by);
        } else {
            followers.push_back(i);
        }
    }
    if (!followers.empty())
        addMovesById(s, kidsAfter, followers, moves);
    moveChildren(before.connectedClips, after.connectedClips, std::move(moves), shiftBy, connected);
    return after;
}

void reattachSplitChildren(ClipList& connectedClips, const QString& splitId, const QString& leftId,
                           const QString& rightId, qint64 frame)
{
    // Read first, so the children of other parents stay shared with the timeline before.
    for (qsizetype i = 0; i < connectedClips.size(); ++i) {
        const Clip& child = std::as_const(connectedClips).at(i);
        if (child.parentClipId != splitId)
            continue;
        const qint64 anchor = child.connectionFrame.value_or(child.timelineStartFrame);
        connectedClips[i].parentClipId = anchor >= frame ? rightId : leftId;
    }
}

} // namespace oryn::TimelineEngine
