// Connected clips follow their storyline parent.

#include "Core/Engine/FrameMath.h"
#include "Core/Engine/TimelineEngine.h"

#include <QHash>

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
    QHash<QString, qint64> shift;
    const auto note = [&shift](const Clip& clip, qint64 oldStart) {
        if (oldStart != clip.timelineStartFrame && !shift.contains(clip.id))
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
    QHash<QString, qint64> startBefore;
    startBefore.reserve(wasBack - aligned);
    for (qsizetype i = aligned; i < wasBack; ++i) {
        const Clip& clip = wasList.at(i);
        if (!startBefore.contains(clip.id))
            startBefore.insert(clip.id, clip.timelineStartFrame);
    }
    for (qsizetype i = aligned; i < nowBack; ++i) {
        const Clip& clip = nowList.at(i);
        const auto found = startBefore.constFind(clip.id);
        if (found != startBefore.cend())
            note(clip, *found);
    }
    if (shift.isEmpty())
        return after;

    QHash<QString, const Clip*> childBefore;
    for (const Clip& clip : before.connectedClips)
        if (!childBefore.contains(clip.id))
            childBefore.insert(clip.id, &clip);
    for (qsizetype i = 0; i < after.connectedClips.size(); ++i) {
        const Clip& child = after.connectedClips.at(i);
        if (!child.parentClipId)
            continue;
        const auto delta = shift.constFind(*child.parentClipId);
        const auto was = childBefore.constFind(child.id);
        if (delta == shift.cend() || was == childBefore.cend())
            continue;
        if ((*was)->timelineStartFrame != child.timelineStartFrame || (*was)->connectionFrame != child.connectionFrame)
            continue;
        Clip& moved = after.connectedClips[i];
        moved.timelineStartFrame = frames::notNegative(frames::plus(moved.timelineStartFrame, *delta));
        if (moved.connectionFrame)
            moved.connectionFrame = frames::notNegative(frames::plus(*moved.connectionFrame, *delta));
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
