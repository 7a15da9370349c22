// Connected clips follow their storyline parent.

#include "Core/Engine/FrameMath.h"
#include "Core/Engine/TimelineEngine.h"

#include <QHash>

namespace oryn::TimelineEngine {

Timeline followParents(const Timeline& before, Timeline after)
{
    QHash<QString, qint64> startBefore;
    startBefore.reserve(before.primaryStoryline.size());
    for (const Clip& clip : before.primaryStoryline)
        if (!startBefore.contains(clip.id))
            startBefore.insert(clip.id, clip.timelineStartFrame);
    QHash<QString, qint64> shift;
    for (const Clip& clip : after.primaryStoryline) {
        const auto found = startBefore.constFind(clip.id);
        if (found != startBefore.cend() && *found != clip.timelineStartFrame && !shift.contains(clip.id))
            shift.insert(clip.id, frames::minus(clip.timelineStartFrame, *found));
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

void reattachSplitChildren(QList<Clip>& connectedClips, const QString& splitId, const QString& leftId,
                           const QString& rightId, qint64 frame)
{
    for (Clip& child : connectedClips) {
        if (child.parentClipId != splitId)
            continue;
        const qint64 anchor = child.connectionFrame.value_or(child.timelineStartFrame);
        child.parentClipId = anchor >= frame ? rightId : leftId;
    }
}

} // namespace oryn::TimelineEngine
