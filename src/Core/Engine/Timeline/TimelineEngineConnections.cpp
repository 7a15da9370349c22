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
    const ClipList& kidsBefore = before.connectedClips;
    const ClipList& kidsAfter = after.connectedClips;

    // Only a child the edit left where it was can have to follow: one the two
    // states share at the same place, or one whose start and connection did
    // not change. Most edits keep the children in their order, so the child
    // before the edit is looked for at the same place, counted from the front
    // and from the back, and only then by id.
    const auto [kidsHead, kidsTail] = kidsBefore.sharedEnds(kidsAfter);
    const qsizetype kidsEnd = kidsAfter.size() - kidsTail;
    const qsizetype kidsOffset = kidsBefore.size() - kidsAfter.size();
    std::optional<ClipIdTable<const Clip*>> childBefore;
    const auto childAsItWas = [&](qsizetype i) -> const Clip* {
        const Clip& child = kidsAfter.at(i);
        for (const qsizetype j : {i, i + kidsOffset})
            if (j >= 0 && j < kidsBefore.size() && sameId(kidsBefore.at(j).id, child.id))
                return &kidsBefore.at(j);
        if (!childBefore) {
            childBefore.emplace(kidsBefore.size());
            for (const Clip& clip : kidsBefore)
                childBefore->insert(clip.id, &clip);
        }
        const Clip* const* was = childBefore->find(child.id);
        return was ? *was : nullptr;
    };
    const auto unmoved = [&](qsizetype i) {
        if (i < kidsHead || i >= kidsEnd)
            return true;
        const Clip* was = childAsItWas(i);
        const Clip& child = kidsAfter.at(i);
        return was && was->timelineStartFrame == child.timelineStartFrame
            && was->connectionFrame == child.connectionFrame;
    };
    const ClipList& wasList = before.primaryStoryline;
    const ClipList& nowList = after.primaryStoryline;

    // Storyline clips both states share at the same place did not move; only the
    // clips between those shared ends can have a new start.
    const auto [head, tail] = wasList.sharedEnds(nowList);
    const qsizetype wasEnd = wasList.size() - tail;
    const qsizetype nowEnd = nowList.size() - tail;
    const auto shiftBy = [](Clip& child, qint64 by) {
        child.timelineStartFrame = frames::notNegative(frames::plus(child.timelineStartFrame, by));
        if (child.connectionFrame)
            child.connectionFrame = frames::notNegative(frames::plus(*child.connectionFrame, by));
    };

    // An edit that changes a few clips in place or moves one (most edits): those
    // few, with how far each moved, and every child looks its parent up among them.
    if (wasEnd - head <= 64 && nowEnd - head <= 64) {
        ClipIdTable<qint64> shifts(nowEnd - head);
        for (qsizetype i = head; i < nowEnd; ++i) {
            const Clip& now = nowList.at(i);
            for (qsizetype j = head; j < wasEnd; ++j) {
                if (sameId(wasList.at(j).id, now.id)) {
                    if (wasList.at(j).timelineStartFrame != now.timelineStartFrame)
                        shifts.insert(now.id, frames::minus(now.timelineStartFrame, wasList.at(j).timelineStartFrame));
                    break;
                }
            }
        }
        if (shifts.isEmpty())
            return after;
        std::vector<std::pair<qsizetype, qint64>> moves;
        for (qsizetype i = 0; i < kidsAfter.size(); ++i) {
            const Clip& child = kidsAfter.at(i);
            if (child.parentClipId && unmoved(i))
                if (const qint64* by = shifts.find(*child.parentClipId))
                    moves.emplace_back(i, *by);
        }
        moveChildren(before.connectedClips, after.connectedClips, std::move(moves), shiftBy, connected);
        return after;
    }

    // A child most often sits in time on its parent: its parent is looked for
    // first in the storyline before the edit at the child's attachment frame,
    // and then at the same place in the storyline after it, counted from the
    // front or from the back. That costs a few reads per child; only a child
    // whose parent is not found so has it looked up by id below. A storyline
    // out of time order just sends more children that way.
    // The searches read starts only: taken out of the clips' nodes once, at
    // the first search, in one walk that asks for the nodes ahead (unless the
    // edit handed them in), they are read from one array.
    std::vector<qint64> wasStarts = std::move(beforeStarts);
    qsizetype hint = 0;
    const auto lastStartingBy = [&wasList, &wasStarts, &hint](qint64 frame) {
        if (wasStarts.empty()) {
            wasStarts.resize(static_cast<std::size_t>(wasList.size()));
            for (qsizetype i = 0; i < wasList.size(); ++i) {
                if (i + 16 < wasList.size())
                    __builtin_prefetch(&wasList.at(i + 16));
                wasStarts[std::size_t(i)] = wasList.at(i).timelineStartFrame;
            }
        }
        // The last clip starting at or before `frame` (the first clip when none
        // does), searched outward from the previous answer: children mostly
        // come in time order.
        const auto startOf = [&wasStarts](qsizetype i) { return wasStarts[std::size_t(i)]; };
        const qsizetype n = qsizetype(wasStarts.size());
        qsizetype lo = 0;
        qsizetype hi = n;
        qsizetype step = 1;
        if (startOf(hint) <= frame) {
            lo = hint;
            while (lo + step < n && startOf(lo + step) <= frame) {
                lo += step;
                step *= 2;
            }
            hi = std::min(n, lo + step);
        } else {
            hi = hint;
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
        hint = lo;
        return lo;
    };
    struct Found {
        bool found = false;
        qint64 by = 0;
    };
    const auto byPlace = [&](const Clip& child) -> Found {
        if (wasList.isEmpty() || nowList.isEmpty())
            return {};
        const QString& parentId = *child.parentClipId;
        const qint64 anchor = child.connectionFrame.value_or(child.timelineStartFrame);
        const qsizetype at = lastStartingBy(anchor);
        for (const qsizetype j : {at, at - 1, at + 1}) {
            if (j < 0 || j >= wasList.size() || !sameId(wasList.at(j).id, parentId))
                continue;
            const Clip& was = wasList.at(j);
            for (const qsizetype k : {j, j + nowList.size() - wasList.size()}) {
                if (k >= 0 && k < nowList.size() && sameId(nowList.at(k).id, was.id))
                    return {true, frames::minus(nowList.at(k).timelineStartFrame, was.timelineStartFrame)};
            }
            return {};
        }
        return {};
    };

    std::vector<std::pair<qsizetype, qint64>> moves;
    std::vector<qsizetype> followers;
    for (qsizetype i = 0; i < kidsAfter.size(); ++i) {
        if (i + 16 < kidsAfter.size())
            __builtin_prefetch(&kidsAfter.at(i + 16));
        const Clip& child = kidsAfter.at(i);
        if (!child.parentClipId || !unmoved(i))
            continue;
        if (const Found placed = byPlace(child); placed.found) {
            if (placed.by != 0)
                moves.emplace_back(i, placed.by);
        } else {
            followers.push_back(i);
        }
    }

    if (!followers.empty()) {
        // The rest by id: their parents, each with how far the edit moved it. The
        // table holds parents only, not every moved storyline clip: a ripple moves
        // far more clips than have children. Keyed by views of the children's
        // parent ids in `after`, which nothing changes before the lookups are done.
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
        // A ripple keeps the clips in their order: while both sides hold the same id
        // at the same place, the old start is right there, without a lookup.
        qsizetype aligned = head;
        while (aligned < wasEnd && aligned < nowEnd && sameId(wasList.at(aligned).id, nowList.at(aligned).id)) {
            note(nowList.at(aligned), wasList.at(aligned).timelineStartFrame);
            ++aligned;
        }
        // The same from the back: a clip inserted or removed puts the rest one place
        // off at the front but leaves them aligned at the back.
        qsizetype wasBack = wasEnd;
        qsizetype nowBack = nowEnd;
        while (wasBack > aligned && nowBack > aligned
               && sameId(wasList.at(wasBack - 1).id, nowList.at(nowBack - 1).id)) {
            note(nowList.at(nowBack - 1), wasList.at(wasBack - 1).timelineStartFrame);
            --wasBack;
            --nowBack;
        }
        if (aligned < wasBack && aligned < nowBack) {
            ClipIdTable<qint64> startBefore(wasBack - aligned);
            for (qsizetype i = aligned; i < wasBack; ++i)
                startBefore.insert(wasList.at(i).id, wasList.at(i).timelineStartFrame);
            for (qsizetype i = aligned; i < nowBack; ++i) {
                const Clip& clip = nowList.at(i);
                if (const qint64* found = startBefore.find(clip.id))
                    note(clip, *found);
            }
        }
        for (const qsizetype i : followers)
            if (const Shift* shift = parents.find(*kidsAfter.at(i).parentClipId); shift && shift->moved)
                moves.emplace_back(i, shift->by);
    }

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
