/*
 * Lays a clip over a stretch of the primary storyline and returns the changed copy, leaving the
 * given timeline as it was. Storyline clips clear of the stretch stay in place, covered ones are
 * dropped and overlapping ones are cut, so nothing later shifts. Connected clips are dealt with
 * after the storyline is rebuilt, since a split gives part of a clip a new id.
 */
#include "Core/Engine/Timeline/TimelineEngine.h"

#include "Core/Engine/FrameMath.h"
#include "Platform/Foundation/Uuid.h"

#include <algorithm>

namespace oryn::TimelineEngine {

Timeline overwriteRange(const Timeline& timeline, const Clip& clip, qint64 at)
{
    if (clip.durationFrames <= 0)
        return timeline;
    const qint64 from = at;
    const qint64 to = frames::plus(at, clip.durationFrames);

    Timeline result = timeline;
    ClipList kept;
    kept.reserve(timeline.primaryStoryline.size() + 2);
    struct Split {
        QString id;
        QString rightId;
    };
    QList<Split> splits;
    for (const Clip& existing : timeline.primaryStoryline) {
        const qint64 start = existing.timelineStartFrame;
        const qint64 end = frames::endOf(existing);
        if (end <= from || start >= to) {
            kept.append(existing);
            continue;
        }
        if (start >= from && end <= to)
            continue; // wholly covered
        // A clip on 0 to 100 with source in 10, overwritten from 40 to 70, leaves 0 to 40 with
        // source 10 to 50 here, and 70 to 100 with source in 80 below.
        if (start < from) {
            Clip left = existing;
            left.durationFrames = frames::minus(from, start);
            left.sourceOutFrame = frames::plus(left.sourceInFrame, left.durationFrames);
            kept.append(std::move(left));
        }
        if (end > to) {
            // The part after the range shows the frames it showed before.
            Clip right = existing;
            // The left piece already holds the old id, so this one needs its own; a clip that only
            // loses its head keeps its id.
            if (start < from) {
                right.id = newUuidString();
                splits.append({existing.id, right.id});
            }
            right.timelineStartFrame = to;
            right.durationFrames = frames::minus(end, to);
            right.sourceInFrame = frames::plus(existing.sourceInFrame, frames::minus(to, start));
            kept.append(std::move(right));
        }
    }
    Clip placed = clip;
    placed.timelineStartFrame = from;
    kept.append(std::move(placed));
    // The placed clip was appended last and has to move to its position by start frame.
    std::stable_sort(kept.begin(), kept.end(),
                     [](const Clip& a, const Clip& b) { return a.timelineStartFrame < b.timelineStartFrame; });
    result.primaryStoryline = std::move(kept);
    for (const Split& split : std::as_const(splits))
        reattachSplitChildren(result.connectedClips, split.id, split.id, split.rightId, to);
    result.durationFrames = timelineDurationFrames(result);
    return result;
}

} // namespace oryn::TimelineEngine
