/*
 * Turns a timeline into one serial list of items, then hangs everything else on that list. Primary
 * clips are sorted by start and laid down with gaps between them, which fixes the spine.
 * Transitions are then measured against each item's successor, and connected clips and markers are
 * attached by position in the list. The order matters: the later steps keep indexes into the
 * spine, so no item may be inserted, removed or reordered once they begin.
 */
#include "Export/TimelineXMLSpinePlan.h"

#include "Core/Engine/Timeline/TransitionSpan.h"
#include "Core/Models/Timeline/Clip.h"
#include "Core/Models/Timeline/ClipKind.h"
#include "Core/Models/Timeline/Marker.h"
#include "Core/Models/Timeline/Timeline.h"
#include "Platform/Foundation/Checked.h"

#include <algorithm>

namespace oryn {

namespace {

/// The spine item that holds `frame`, or -1.
qsizetype itemAt(const QList<TimelineXMLSpinePlan::Item>& spine, qint64 frame)
{
    // Relies on offsets in ascending order. The search lands on the first item starting after
    // `frame`, so the candidate is the one before it: with items at 0 and 10, frame 10 steps back
    // to the second.
    auto it = std::upper_bound(spine.begin(), spine.end(), frame,
                               [](qint64 f, const TimelineXMLSpinePlan::Item& item) { return f < item.offset; });
    while (it != spine.begin()) {
        --it;
        if (it->covers(frame))
            return it - spine.begin();
        if (it->end() <= frame)
            break;
    }
    return -1;
}

/// Transitions: at the cut after each clip, into the clip that starts there
/// (or into the gap or the end, which plays as black).
void placeTransitions(QList<TimelineXMLSpinePlan::Item>& spine)
{
    using Item = TimelineXMLSpinePlan::Item;
    for (qsizetype i = 0; i < spine.size(); ++i) {
        Item& item = spine[i];
        if (!item.clip || ClipKind::isGap(item.clip->type))
            continue;
        const Item* next = i + 1 < spine.size() ? &spine[i + 1] : nullptr;
        // Only a clip starting exactly at the cut counts as incoming. A filler gap has no clip, so
        // it gives null as well.
        const Clip* incoming = next && next->clip && next->offset == item.end() ? next->clip : nullptr;
        auto transition = TransitionSpan::between(*item.clip, incoming);
        if (!transition)
            continue;
        // The transition can be no longer than the item on either side, gaps included: 30 frames
        // between items of 20 and 12 become 12.
        qint64 length = std::min(transition->durationFrames, item.duration);
        if (next)
            length = std::min(length, next->duration);
        if (length < 1)
            continue;
        // Where nothing follows the cut, the whole transition ends on it.
        qint64 before = length / 2;
        // Otherwise the transition straddles the cut, with the odd frame after it: 7 frames at a
        // cut on 100 start at 97, 3 before and 4 after.
        if (!next || transition->alignment == u"end_on_cut")
            before = length;
        else if (transition->alignment == u"start_on_cut")
            before = 0;
        item.transition = std::move(transition);
        item.transitionOffset = item.end() - before;
        item.transitionDuration = length;
    }
}

/// Each marker on the clip it names, when the clip is there at its frame; else on
/// whatever the spine plays there.
void placeMarkers(TimelineXMLSpinePlan& plan, const QList<Marker>& markers, const QHash<QString, qsizetype>& spineIndex,
                  const QHash<QString, const Clip*>& anchoredById)
{
    for (const Marker& marker : markers) {
        const qint64 frame = std::max<qint64>(0, marker.frame);
        if (marker.targetClipId) {
            // A target that is on the spine but doesn't cover the frame falls through to the
            // position lookup below.
            if (const auto it = spineIndex.constFind(*marker.targetClipId);
                it != spineIndex.cend() && plan.spine[*it].covers(frame)) {
                plan.spine[*it].markers.append(&marker);
                continue;
            }
            if (const Clip* anchored = anchoredById.value(*marker.targetClipId)) {
                const qint64 from = std::max<qint64>(0, anchored->timelineStartFrame);
                // Uses the same minimum of one frame as spine items, so a connected clip of zero
                // length can still hold a marker on its first frame.
                if (frame >= from && frame < saturatingAdd(from, std::max<qint64>(1, anchored->durationFrames))) {
                    plan.anchoredMarkers[anchored->id].append(&marker);
                    continue;
                }
            }
        }
        if (const qsizetype i = itemAt(plan.spine, frame); i >= 0)
            plan.spine[i].markers.append(&marker);
    }
}

} // namespace

qint64 TimelineXMLSpinePlan::Item::end() const
{
    return saturatingAdd(offset, duration);
}

// The range is half-open: an item at 10 lasting 5 covers 10 to 14, and frame 15 belongs to its
// successor.
bool TimelineXMLSpinePlan::Item::covers(qint64 frame) const
{
    return frame >= offset && frame < end();
}

qint64 TimelineXMLSpinePlan::laneOf(const Clip& clip)
{
    // Layer 0 counts as no layer, so the clip's type picks the side.
    if (clip.layerIndex != 0)
        return clip.layerIndex;
    return ClipKind::isAudio(clip.type) ? -1 : 1;
}

TimelineXMLSpinePlan TimelineXMLSpinePlan::make(const Timeline& timeline, bool includeMarkers)
{
    TimelineXMLSpinePlan plan;
    QList<const Clip*> primary;
    for (const Clip& clip : timeline.primaryStoryline)
        primary.append(&clip);
    // Stable, so clips with equal starts keep their stored order.
    std::stable_sort(primary.begin(), primary.end(),
                     [](const Clip* a, const Clip* b) { return a->timelineStartFrame < b->timelineStartFrame; });

    // Everything placed must lie on the spine, so a trailing gap runs on to the
    // last connected clip or marker beyond the last primary clip.
    qint64 needed = std::max<qint64>(0, timeline.durationFrames);
    // Only the start has to lie on the spine, not the whole clip. The extra frame is there because
    // ends are exclusive: a clip starting at 100 needs a spine of 101.
    for (const Clip& clip : timeline.connectedClips)
        if (!ClipKind::isGap(clip.type))
            needed = std::max(needed, saturatingAdd(std::max<qint64>(0, clip.timelineStartFrame), 1));
    // Markers that won't be placed must not lengthen the spine.
    if (includeMarkers)
        for (const Marker& marker : timeline.markers)
            needed = std::max(needed, saturatingAdd(std::max<qint64>(0, marker.frame), 1));

    qint64 cursor = 0;
    // Adds a gap only when `frame` is past the cursor: from 50 to 80 it is 30 frames long at 50.
    // Touching or overlapping clips add none.
    const auto fillTo = [&](qint64 frame) {
        if (frame <= cursor)
            return;
        Item gap;
        gap.offset = cursor;
        gap.duration = frame - cursor;
        plan.spine.append(gap);
        cursor = frame;
    };
    for (const Clip* clip : primary) {
        const qint64 offset = std::max<qint64>(0, clip->timelineStartFrame);
        fillTo(offset);
        Item item;
        item.clip = clip;
        item.offset = offset;
        item.duration = std::max<qint64>(1, clip->durationFrames);
        item.start = std::max<qint64>(0, clip->sourceInFrame);
        // Keeps the cursor from moving back when a clip ends inside an earlier, longer one.
        cursor = std::max(cursor, item.end());
        plan.spine.append(item);
    }
    fillTo(needed);
    plan.end = cursor;

    placeTransitions(plan.spine);

    // For a repeated id the last item wins, since insert replaces the earlier index.
    QHash<QString, qsizetype> spineIndex;
    for (qsizetype i = 0; i < plan.spine.size(); ++i)
        if (plan.spine[i].clip)
            spineIndex.insert(plan.spine[i].clip->id, i);

    QHash<QString, const Clip*> anchoredById;
    for (const Clip& clip : timeline.connectedClips) {
        // A gap shows nothing and cannot be connected to a clip.
        if (ClipKind::isGap(clip.type))
            continue;
        const qint64 at = std::max<qint64>(0, clip.timelineStartFrame);
        qsizetype parent = -1;
        // The named parent is used only if it covers the clip's start; otherwise the clip hangs on
        // whatever lies there.
        if (clip.parentClipId)
            if (const auto it = spineIndex.constFind(*clip.parentClipId);
                it != spineIndex.cend() && plan.spine[*it].covers(at))
                parent = *it;
        if (parent < 0)
            parent = itemAt(plan.spine, at);
        if (parent < 0)
            continue; // cannot happen: the spine runs past every connected clip
        plan.spine[parent].anchored.append(&clip);
        anchoredById.insert(clip.id, &clip);
    }

    if (!includeMarkers)
        return plan;
    placeMarkers(plan, timeline.markers, spineIndex, anchoredById);
    return plan;
}

} // namespace oryn
