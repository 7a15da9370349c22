#include "Core/Engine/FrameMath.h"
#include "Core/Engine/Timeline/TimelineAccess.h"
#include "Core/Engine/Timeline/TimelineEngine.h"

#include <QHash>

#include <algorithm>
#include <vector>

namespace oryn::TimelineEngine {

namespace {

// Shifts a child by a parent's displacement: start and, where set, the absolute
// connection frame move together, neither below frame 0.
void shiftChild(Clip& child, qint64 offset)
{
    child.timelineStartFrame = frames::notNegative(frames::plus(child.timelineStartFrame, offset));
    if (child.connectionFrame)
        child.connectionFrame = frames::notNegative(frames::plus(*child.connectionFrame, offset));
}

bool childNeedsShift(const Clip& child, qint64 offset)
{
    // A zero offset still raises a negative start or connection frame to 0.
    return offset != 0 || child.timelineStartFrame < 0 || (child.connectionFrame && *child.connectionFrame < 0);
}

} // namespace

bool repositionClip(const QString& clipID, qint64 toFrame, qint64 layerIndex, Timeline& timeline)
{
    const auto location = locateClip(timeline, clipID);
    if (!location)
        return false;
    ClipList& source = location->inPrimaryStoryline ? timeline.primaryStoryline : timeline.connectedClips;
    Clip clip = source.takeAt(location->index);
    clip.timelineStartFrame = frames::notNegative(toFrame);
    clip.layerIndex = layerIndex;
    (layerIndex == 0 ? timeline.primaryStoryline : timeline.connectedClips).append(std::move(clip));
    return true;
}

Timeline moveClip(const QString& clipID, qint64 toFrame, qint64 layerIndex, const Timeline& timeline,
                  TimelineEditMode mode)
{
    Timeline result = timeline;
    const Clip* existing = findClip(timeline, clipID);
    const qint64 oldStart = existing ? existing->timelineStartFrame : toFrame;
    // The displacement is taken from the requested frame before it is clamped.
    const qint64 delta = frames::minus(toFrame, oldStart);

    repositionClip(clipID, toFrame, layerIndex, result);
    if (mode == TimelineEditMode::constrained)
        result.primaryStoryline = constrainedPrimaryStoryline(std::move(result.primaryStoryline));

    // Children follow the requested displacement, not where packing put the parent.
    for (qsizetype i = 0; i < result.connectedClips.size(); ++i) {
        const Clip& child = result.connectedClips.at(i);
        if (child.parentClipId == clipID && childNeedsShift(child, delta))
            shiftChild(result.connectedClips[i], delta);
    }
    result.durationFrames = timelineDurationFrames(result);
    return result;
}

Timeline moveClipsBatch(const QList<QString>& clipIDs, const QString& anchoredClipID, qint64 toFrame,
                        qint64 destinationLayerIndex, const Timeline& timeline, TimelineEditMode mode)
{
    QList<QString> distinct;
    QSet<QString> seen;
    for (const QString& id : clipIDs)
        if (!seen.contains(id)) {
            seen.insert(id);
            distinct.append(id);
        }
    if (distinct.isEmpty() || !seen.contains(anchoredClipID))
        return timeline;

    // The clips as they were before the batch, first occurrence of each id.
    QHash<QString, Clip> earlier;
    for (const ClipList* list : {&timeline.primaryStoryline, &timeline.connectedClips})
        for (const Clip& clip : *list)
            if (seen.contains(clip.id) && !earlier.contains(clip.id))
                earlier.insert(clip.id, clip);
    const auto anchor = earlier.constFind(anchoredClipID);
    if (anchor == earlier.cend())
        return timeline;

    // Unlike the single move, the batch clamps the requested frame first.
    const qint64 delta = frames::minus(frames::notNegative(toFrame), anchor->timelineStartFrame);

    std::vector<const Clip*> moving;
    for (const QString& id : distinct)
        if (const auto it = earlier.constFind(id); it != earlier.cend())
            moving.push_back(&*it);
    // Leftmost first when moving left, rightmost first otherwise, so clips of
    // the batch do not pass through each other's old places.
    std::sort(moving.begin(), moving.end(), [delta](const Clip* a, const Clip* b) {
        if (a->timelineStartFrame != b->timelineStartFrame)
            return delta < 0 ? a->timelineStartFrame < b->timelineStartFrame
                             : a->timelineStartFrame > b->timelineStartFrame;
        return delta < 0 ? a->id < b->id : a->id > b->id;
    });

    QSet<QString> movingIds;
    for (const Clip* clip : moving)
        movingIds.insert(clip->id);

    Timeline result = timeline;
    for (const Clip* clip : moving) {
        const qint64 lane = clip->id == anchoredClipID ? destinationLayerIndex : clip->layerIndex;
        const qint64 start = frames::notNegative(frames::plus(clip->timelineStartFrame, delta));
        if (!repositionClip(clip->id, start, lane, result))
            continue;
        if (lane != 0) {
            if (clip->connectionFrame) {
                const qsizetype i = indexOfClip(result.connectedClips, clip->id);
                if (i >= 0)
                    result.connectedClips[i].connectionFrame =
                        frames::notNegative(frames::plus(*clip->connectionFrame, delta));
            }
        } else if (const qsizetype i = indexOfClip(result.primaryStoryline, clip->id); i >= 0) {
            // A clip moved into the storyline is no longer attached to anything.
            result.primaryStoryline[i].parentClipId.reset();
            result.primaryStoryline[i].connectionFrame.reset();
        }
    }
    if (mode == TimelineEditMode::constrained)
        result.primaryStoryline = constrainedPrimaryStoryline(std::move(result.primaryStoryline));

    // Children outside the batch follow the displacement their parent really
    // underwent after packing. Every child has one parent, so one pass suffices.
    QHash<QString, qint64> offsets;
    for (const Clip* clip : moving)
        if (const Clip* now = findClip(result, clip->id)) {
            const qint64 offset = frames::minus(now->timelineStartFrame, clip->timelineStartFrame);
            if (offset != 0)
                offsets.insert(clip->id, offset);
        }
    if (!offsets.isEmpty())
        for (qsizetype i = 0; i < result.connectedClips.size(); ++i) {
            const Clip& child = result.connectedClips.at(i);
            if (!child.parentClipId || movingIds.contains(child.id))
                continue;
            if (const auto it = offsets.constFind(*child.parentClipId); it != offsets.cend())
                shiftChild(result.connectedClips[i], *it);
        }

    result.durationFrames = timelineDurationFrames(result);
    return result;
}

} // namespace oryn::TimelineEngine
