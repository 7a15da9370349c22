// Connected clips follow their storyline parent.

#include "Core/Engine/FrameMath.h"
#include "Core/Engine/TimelineEngine.h"

#include "Core/Models/ClipIdTable.h"

#include <optional>

namespace oryn::TimelineEngine {

Timeline followParents(const Timeline& before, Timeline after)
{
    // Storyline clips both states share at the same place did not move; only the
    // clips between those shared ends can have a new start.
    const ClipList& wasList = before.primaryStoryline;
    const ClipList& nowList = after.primaryStoryline;
    const auto [head, tail] = wasList.sharedEnds(nowList);
    const qsizetype wasEnd = wasList.size() - tail;
    const qsizetype nowEnd = nowList.size() - tail;
    // Keyed by views of the ids in `after`, which stays put until the children
    // are moved below (that writes connected clips, never storyline clips).
    ClipIdTable<qint64> shift(nowEnd - head);
    const auto note = [&shift](const Clip& clip, qint64 oldStart) {
        if (oldStart != clip.timelineStartFrame)
            shift.insert(clip.id, frames::minus(clip.timelineStartFrame, oldStart));
    };
    // A ripple keeps the clips in their order: while both sides hold the same id
    // at the same place, the old start is right there, without a lookup.
    qsizetype aligned = head;
    while (aligned < wasEnd && aligned < nowEnd && wasList.at(aligned).id == nowList.at(aligned).id) {
        note(nowList.at(aligned), wasList.at(aligned).timelineStartFrame);
        ++aligned;
    }
    // The same from the back: a clip inserted or removed puts the rest one place
    // off at the front but leaves them aligned at the back.
    qsizetype wasBack = wasEnd;
    qsizetype nowBack = nowEnd;
    while (wasBack > aligned && nowBack > aligned && wasList.at(wasBack - 1).id == nowList.at(nowBack - 1).id) {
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
    if (shift.isEmpty())
        return after;

    // A child the two states share at the same place is one value in both: the
    // edit left it where it was. Only the others are looked up in `before`.
    const ClipList& kidsBefore = before.connectedClips;
    const ClipList& kidsAfter = after.connectedClips;
    const auto [kidsHead, kidsTail] = kidsBefore.sharedEnds(kidsAfter);
    std::optional<ClipIdTable<const Clip*>> childBefore;
    const auto unmoved = [&](qsizetype i) {
        if (i < kidsHead || i >= kidsAfter.size() - kidsTail)
            return true;
        if (!childBefore) {
            childBefore.emplace(kidsBefore.size());
            for (const Clip& clip : kidsBefore)
                childBefore->insert(clip.id, &clip);
        }
        const Clip& child = kidsAfter.at(i);
        const Clip* const* was = childBefore->find(child.id);
        return was && (*was)->timelineStartFrame == child.timelineStartFrame
            && (*was)->connectionFrame == child.connectionFrame;
    };
    for (qsizetype i = 0; i < kidsAfter.size(); ++i) {
        const Clip& child = kidsAfter.at(i);
        if (!child.parentClipId)
            continue;
        const qint64* delta = shift.find(*child.parentClipId);
        if (!delta || !unmoved(i))
            continue;
        const qint64 by = *delta;
        Clip& moved = after.connectedClips[i];
        moved.timelineStartFrame = frames::notNegative(frames::plus(moved.timelineStartFrame, by));
        if (moved.connectionFrame)
            moved.connectionFrame = frames::notNegative(frames::plus(*moved.connectionFrame, by));
    }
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
