#include "Core/Engine/Timeline/TimelineEngine.h"

#include "Core/Engine/FrameMath.h"
#include "Core/Engine/Timeline/ClipListDerivation.h"
#include "Core/Engine/Timeline/TimelineAccess.h"
#include "Core/Models/Timeline/ClipPrefetch.h"
#include "Platform/Foundation/Uuid.h"

#include <QCollator>
#include <QHash>
#include <QLocale>

#include <algorithm>
#include <limits>
#include <numeric>
#include <vector>

namespace oryn::TimelineEngine {

namespace {

// Creating a collator is costly; keep one per thread for the current locale.
const QCollator& nameCollator()
{
    struct Cache {
        QLocale locale;
        QCollator collator;
        bool ready = false;
    };
    thread_local Cache cache;
    const QLocale current;
    if (!cache.ready || cache.locale != current) {
        cache.locale = current;
        cache.collator = QCollator(current);
        cache.collator.setCaseSensitivity(Qt::CaseInsensitive);
        cache.ready = true;
    }
    return cache.collator;
}

} // namespace

ClipList constrainedPrimaryStoryline(ClipList clips)
{
    qint64 largestEnd = 0;
    return constrainedPrimaryStoryline(std::move(clips), largestEnd);
}

namespace {

/// `clips` in the stable sort's order of start, then name: an edit leaves a few
/// clips out of place, so the runs in order are merged rather than sorted afresh.
void sortByStartThenName(ClipList& clips, const QCollator& collator)
{
    const ClipList& input = std::as_const(clips);
    // Starts sit side by side with list positions, so the sort reads one array;
    // only equal starts look at the clips' names.
    struct Key {
        qint64 start;
        qsizetype index;
    };
    std::vector<Key> order;
    order.reserve(static_cast<size_t>(input.size()));
    for (qsizetype i = 0; i < input.size(); ++i)
        order.push_back({input.at(i).timelineStartFrame, i});
    const auto keyBefore = [&](const Key& a, const Key& b) {
        if (a.start != b.start)
            return a.start < b.start;
        return collator.compare(input.at(a.index).name, input.at(b.index).name) < 0;
    };
    // An edit leaves a few clips out of place in a list otherwise in order: the
    // list is a few runs in order, and merging them costs a pass per doubling of
    // runs, where a sort from scratch costs one per doubling of clips. Merging
    // neighbours, earlier run first, keeps equal keys in list order, so the
    // order is the stable sort's.
    std::vector<size_t> runStarts{0};
    for (size_t i = 1; i < order.size(); ++i)
        if (keyBefore(order[i], order[i - 1]))
            runStarts.push_back(i);
    runStarts.push_back(order.size());
    while (runStarts.size() > 2) {
        std::vector<size_t> merged;
        merged.reserve(runStarts.size() / 2 + 2);
        size_t r = 0;
        for (; r + 2 < runStarts.size(); r += 2) {
            merged.push_back(runStarts[r]);
            std::inplace_merge(order.begin() + std::ptrdiff_t(runStarts[r]),
                               order.begin() + std::ptrdiff_t(runStarts[r + 1]),
                               order.begin() + std::ptrdiff_t(runStarts[r + 2]), keyBefore);
        }
        if (r + 1 < runStarts.size()) // a run left without a partner
            merged.push_back(runStarts[r]);
        merged.push_back(order.size());
        runStarts = std::move(merged);
    }
    // The clips change places, not values: the reordered list shares them.
    std::vector<qsizetype> positions;
    positions.reserve(order.size());
    for (const Key& key : order)
        positions.push_back(key.index);
    clips.reorder(positions);
}

} // namespace

ClipList constrainedPrimaryStoryline(ClipList clips, qint64& largestEnd)
{
    const QCollator& collator = nameCollator();
    const auto before = [&](const Clip& a, const Clip& b) {
        if (a.timelineStartFrame != b.timelineStartFrame)
            return a.timelineStartFrame < b.timelineStartFrame;
        return collator.compare(a.name, b.name) < 0;
    };
    const ClipList& input = std::as_const(clips);
    // Each list contributes its largest end, or 0 when it is empty.
    qint64 largest = std::numeric_limits<qint64>::min();
    const auto answer = [&largest, &largestEnd, &input] { largestEnd = input.isEmpty() ? 0 : largest; };

    // Most lists come in packed already (an edit packs what it changed): then
    // one read of each clip settles it, and nothing is written.
    qint64 expected = 0;
    qsizetype inPlace = 0;
    for (; inPlace < input.size(); ++inPlace) {
        // Each clip sits in a node of its own: ask for those a little ahead.
        if (inPlace + 16 < input.size())
            __builtin_prefetch(&input.at(inPlace + 16));
        const Clip& clip = input.at(inPlace);
        if (clip.timelineStartFrame != expected
            || (inPlace > 0 && input.at(inPlace - 1).timelineStartFrame == expected
                && before(clip, input.at(inPlace - 1))))
            break;
        largest = std::max(largest, frames::endOf(clip));
        expected = frames::plus(expected, frames::notNegative(clip.durationFrames));
    }
    if (inPlace == input.size()) {
        answer();
        return clips;
    }

    // The clips in place are in order, and so is the pair where they end: only
    // the rest is looked at.
    const bool sorted = std::is_sorted(input.begin() + std::max<qsizetype>(inPlace - 1, 0), input.end(), before);
    if (!sorted && inPlace == input.size() - 1) {
        // Only the last clip is out of place (an insert appends its clip): the
        // clips before it are packed and in order, so it goes after the last of
        // them that does not come after it, where the stable sort puts it, and
        // the clips before that place keep theirs.
        const qsizetype last = input.size() - 1;
        const qsizetype to =
            std::upper_bound(input.begin(), input.begin() + last, input.at(last), before) - input.begin();
        expected = input.at(to).timelineStartFrame;
        clips.move(last, to);
        inPlace = to;
        largest = std::numeric_limits<qint64>::min();
        for (qsizetype i = 0; i < to; ++i)
            largest = std::max(largest, frames::endOf(input.at(i)));
    } else if (!sorted) {
        sortByStartThenName(clips, collator);
        inPlace = 0;
        expected = 0;
        largest = std::numeric_limits<qint64>::min();
    }
    ClipList& packed = clips;
    // Only starts that differ are written, so the clips a packing leaves in
    // place stay shared with the list before it; the clips in place before the
    // first one out of place keep their starts.
    qint64 cursor = expected;
    for (qsizetype i = inPlace; i < packed.size(); ++i) {
        if (std::as_const(packed).at(i).timelineStartFrame != cursor)
            packed[i].timelineStartFrame = cursor;
        const Clip& clip = std::as_const(packed).at(i);
        largest = std::max(largest, frames::endOf(clip));
        cursor = frames::plus(cursor, frames::notNegative(clip.durationFrames));
    }
    answer();
    return packed;
}

std::optional<ClipList> insertedIntoPacked(const ClipList& storyline, Clip clip, qint64& largestEnd,
                                           std::vector<qint64>& starts, ClipListDerivation* note)
{
    const QCollator& collator = nameCollator();
    const auto before = [&](const Clip& a, const Clip& b) {
        if (a.timelineStartFrame != b.timelineStartFrame)
            return a.timelineStartFrame < b.timelineStartFrame;
        return collator.compare(a.name, b.name) < 0;
    };
    const qsizetype count = storyline.size();
    // Where the stable sort puts the clip among clips in order: after the last
    // that does not come after it. The walk below finds out whether they are in
    // order (packed from 0 as the packing lays them); when they are not, the
    // caller packs the list with the clip appended instead.
    const qsizetype to = std::upper_bound(storyline.begin(), storyline.end(), clip, before) - storyline.begin();
    const qint64 by = frames::notNegative(clip.durationFrames);
    ClipList result;
    result.reserve(count + 1);
    starts.assign(static_cast<std::size_t>(count), 0);
    qint64 expected = 0;
    qint64 largest = std::numeric_limits<qint64>::min();
    const auto place = [&](qint64 at) {
        clip.timelineStartFrame = at;
        largest = std::max(largest, frames::endOf(clip));
        result.append(std::move(clip));
    };
    // Later clips are copied, each in a node of its own: their nodes and what
    // copying them takes a share of are asked for a little ahead.
    constexpr qsizetype nodesAhead = 16;
    constexpr qsizetype copiesAhead = 8;
    const bool moving = by != 0;
    for (qsizetype k = 0; k < count; ++k) {
        if (k + nodesAhead < count)
            ClipPrefetch::ahead(storyline.at(k + nodesAhead), moving && k + nodesAhead >= to);
        if (moving && k + copiesAhead < count && k + copiesAhead >= to)
            ClipPrefetch::copy(storyline.at(k + copiesAhead));
        const Clip& was = storyline.at(k);
        // The packing's own test of a clip in place.
        if (was.timelineStartFrame != expected
            || (k > 0 && storyline.at(k - 1).timelineStartFrame == expected && before(was, storyline.at(k - 1))))
            return std::nullopt;
        starts[std::size_t(k)] = was.timelineStartFrame;
        if (k == to)
            place(expected);
        if (k >= to && moving) {
            result.append(was);
            Clip& later = result[k + 1];
            later.timelineStartFrame = frames::plus(later.timelineStartFrame, by);
            largest = std::max(largest, frames::endOf(later));
        } else {
            result.appendShared(storyline, k);
            largest = std::max(largest, frames::endOf(was));
        }
        expected = frames::plus(expected, frames::notNegative(was.durationFrames));
    }
    if (to == count)
        place(expected);
    largestEnd = largest;
    if (note) {
        note->own.push_back(to);
        if (moving && to < count)
            note->shifted.push_back({to + 1, count - to, by});
        note->base = storyline;
        note->result = result;
    }
    return result;
}

namespace {

/// The largest clip end of a list, or 0 when it is empty.
qint64 largestEndOf(const ClipList& clips)
{
    if (clips.isEmpty())
        return 0;
    qint64 largest = frames::endOf(clips.first());
    // Each clip sits in a node of its own: ask for them a little ahead.
    for (qsizetype i = 0; i < clips.size(); ++i) {
        if (i + 16 < clips.size())
            __builtin_prefetch(&clips.at(i + 16));
        largest = std::max(largest, frames::endOf(clips.at(i)));
    }
    return largest;
}

} // namespace

bool packedFromZero(const ClipList& storyline)
{
    qint64 cursor = 0;
    for (const Clip& clip : storyline) {
        if (clip.timelineStartFrame != cursor || clip.durationFrames < 1)
            return false;
        cursor = frames::plus(cursor, clip.durationFrames);
    }
    return true;
}

qint64 timelineDurationFrames(const Timeline& timeline)
{
    return timelineDurationFrames(timeline, largestEndOf(timeline.primaryStoryline));
}

qint64 timelineDurationFrames(const Timeline& timeline, qint64 storylineEnd)
{
    qint64 lastMarker = 0;
    if (!timeline.markers.isEmpty()) {
        lastMarker = timeline.markers.first().frame;
        for (const Marker& marker : timeline.markers)
            lastMarker = std::max(lastMarker, marker.frame);
    }
    return std::max({timeline.durationFrames, storylineEnd, largestEndOf(timeline.connectedClips), lastMarker});
}

qint64 contentEndFrame(const Timeline& timeline)
{
    Timeline contentOnly;
    contentOnly.durationFrames = 0;
    contentOnly.markers = timeline.markers;
    contentOnly.connectedClips = timeline.connectedClips;
    return timelineDurationFrames(contentOnly, largestEndOf(timeline.primaryStoryline));
}

qint64 lengthAfterEdit(const Timeline& before, const Timeline& after)
{
    // The content's end is the largest of 0, every clip end and every marker
    // frame. The clips both states share at the front and the back of a list end
    // where they ended in both: what lies between them is read first, and the
    // shared runs only when that alone says the end moved earlier. An edit of a
    // few clips reads those clips, not the timeline.
    qint64 endBefore = 0;
    qint64 endAfter = 0;
    const auto largestEnd = [](const ClipList& clips, qsizetype from, qsizetype to, qint64& largest) {
        for (qsizetype i = from; i < to; ++i) {
            if (i + 16 < to)
                __builtin_prefetch(&clips.at(i + 16));
            largest = std::max(largest, frames::endOf(clips.at(i)));
        }
    };
    const std::pair<const ClipList*, const ClipList*> lists[] = {{&before.primaryStoryline, &after.primaryStoryline},
                                                                 {&before.connectedClips, &after.connectedClips}};
    ClipList::SharedEnds shared[2];
    for (std::size_t k = 0; k < 2; ++k) {
        const auto& [was, now] = lists[k];
        shared[k] = now->sharedEnds(*was);
        largestEnd(*was, shared[k].head, was->size() - shared[k].tail, endBefore);
        largestEnd(*now, shared[k].head, now->size() - shared[k].tail, endAfter);
    }
    for (const Marker& marker : before.markers)
        endBefore = std::max(endBefore, marker.frame);
    for (const Marker& marker : after.markers)
        endAfter = std::max(endAfter, marker.frame);
    if (endAfter >= endBefore)
        return after.durationFrames;
    qint64 sharedEnd = 0;
    for (std::size_t k = 0; k < 2; ++k) {
        const ClipList& now = *lists[k].second;
        largestEnd(now, 0, shared[k].head, sharedEnd);
        largestEnd(now, now.size() - shared[k].tail, now.size(), sharedEnd);
    }
    endBefore = std::max(endBefore, sharedEnd);
    endAfter = std::max(endAfter, sharedEnd);
    if (endAfter >= endBefore)
        return after.durationFrames;
    const qint64 roomPastContent = std::max<qint64>(0, frames::minus(before.durationFrames, endBefore));
    return std::min(after.durationFrames, frames::plus(endAfter, roomPastContent));
}

QList<Clip> visibleClips(const ClipList& clips, const TimelineViewport& viewport)
{
    QList<Clip> result;
    for (const Clip& clip : clips)
        if (frames::endOf(clip) >= viewport.startFrame && clip.timelineStartFrame <= viewport.endFrame)
            result.append(clip);
    return result;
}

void splitClip(qsizetype index, qint64 frame, ClipList& clips)
{
    if (index < 0 || index >= clips.size())
        return;
    const Clip& clip = clips.at(index);
    const qint64 start = clip.timelineStartFrame;
    const qint64 end = frames::endOf(clip);
    if (frame <= start || frame >= end)
        return;
    const qint64 headLength = frames::minus(frame, start);
    const qint64 cutSource = frames::plus(clip.sourceInFrame, headLength);

    Clip left = clip;
    left.id = newUuidString();
    left.durationFrames = headLength;
    left.sourceOutFrame = cutSource;

    Clip right = clip;
    right.id = newUuidString();
    right.timelineStartFrame = frame;
    right.durationFrames = frames::minus(end, frame);
    right.sourceInFrame = cutSource;
    right.sourceOutFrame = frames::plus(clip.sourceInFrame, clip.durationFrames);

    keepEdgesApart(left, right, clip);
    // Room for the right part first: a list shared with the timeline before the
    // edit is then copied once, where a full array grown by one clip copies a
    // long list's pointers a second time. A full list grows by half, so a run of
    // splits on one copy (every word of a transcript cut) moves the pointers a
    // few times in all rather than once a split.
    const qsizetype needed = clips.size() + 1;
    clips.reserve(clips.capacity() < needed ? needed + clips.size() / 2 : needed);
    clips[index] = std::move(left);
    clips.insert(index + 1, std::move(right));
}

Clip cutOffRight(Clip& clip, qint64 offset)
{
    const Clip original = clip;
    clip.durationFrames = offset;
    clip.sourceOutFrame = frames::plus(clip.sourceInFrame, offset);
    Clip right = original;
    right.id = newUuidString();
    right.timelineStartFrame = frames::plus(original.timelineStartFrame, offset);
    right.durationFrames = original.durationFrames - offset;
    right.sourceInFrame = frames::plus(original.sourceInFrame, offset);
    keepEdgesApart(clip, right, original);
    return right;
}

void keepEdgesApart(Clip& left, Clip& right, const Clip& original)
{
    if (left.details().transitionOut)
        left.editDetails().transitionOut.reset();
    if (right.details().transitionOut != original.details().transitionOut)
        right.editDetails().transitionOut = original.details().transitionOut;
}

Timeline bladeClip(const QString& clipID, qint64 frame, const Timeline& timeline)
{
    Timeline result = timeline;
    if (const qsizetype i = indexOfClip(result.primaryStoryline, clipID); i >= 0) {
        const qsizetype before = result.primaryStoryline.size();
        splitClip(i, frame, result.primaryStoryline);
        // The halves have new ids: the children go with the half they sit on.
        if (result.primaryStoryline.size() > before)
            reattachSplitChildren(result.connectedClips, clipID, result.primaryStoryline.at(i).id,
                                  result.primaryStoryline.at(i + 1).id, frame);
    } else if (const qsizetype j = indexOfClip(result.connectedClips, clipID); j >= 0)
        splitClip(j, frame, result.connectedClips);
    result.durationFrames = timelineDurationFrames(result);
    return result;
}

} // namespace oryn::TimelineEngine
