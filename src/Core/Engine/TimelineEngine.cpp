#include "Core/Engine/TimelineEngine.h"

#include "Core/Engine/FrameMath.h"
#include "Core/Engine/TimelineAccess.h"
#include "Platform/Foundation/Uuid.h"

#include <QCollator>
#include <QHash>
#include <QLocale>

#include <algorithm>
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
    const QCollator& collator = nameCollator();
    const auto before = [&](const Clip& a, const Clip& b) {
        if (a.timelineStartFrame != b.timelineStartFrame)
            return a.timelineStartFrame < b.timelineStartFrame;
        return collator.compare(a.name, b.name) < 0;
    };
    const ClipList& input = std::as_const(clips);

    // Most lists come in packed already (an edit packs what it changed): then
    // one read of each clip settles it, and nothing is written.
    qint64 expected = 0;
    qsizetype inPlace = 0;
    for (; inPlace < input.size(); ++inPlace) {
        const Clip& clip = input.at(inPlace);
        if (clip.timelineStartFrame != expected
            || (inPlace > 0 && input.at(inPlace - 1).timelineStartFrame == expected
                && before(clip, input.at(inPlace - 1))))
            break;
        expected = frames::plus(expected, frames::notNegative(clip.durationFrames));
    }
    if (inPlace == input.size())
        return clips;

    const bool sorted = std::is_sorted(input.begin(), input.end(), before);
    if (!sorted) {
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
        std::stable_sort(order.begin(), order.end(), [&](const Key& a, const Key& b) {
            if (a.start != b.start)
                return a.start < b.start;
            return collator.compare(input.at(a.index).name, input.at(b.index).name) < 0;
        });
        // The clips change places, not values: the reordered list shares them.
        std::vector<qsizetype> positions;
        positions.reserve(order.size());
        for (const Key& key : order)
            positions.push_back(key.index);
        clips.reorder(positions);
    }
    ClipList& packed = clips;
    // Only starts that differ are written, so the clips a packing leaves in
    // place stay shared with the list before it.
    qint64 cursor = 0;
    for (qsizetype i = 0; i < packed.size(); ++i) {
        if (std::as_const(packed).at(i).timelineStartFrame != cursor)
            packed[i].timelineStartFrame = cursor;
        cursor = frames::plus(cursor, frames::notNegative(std::as_const(packed).at(i).durationFrames));
    }
    return packed;
}

qint64 timelineDurationFrames(const Timeline& timeline)
{
    // Each list contributes its largest end, or 0 when it is empty.
    const auto largestEnd = [](const ClipList& clips) {
        if (clips.isEmpty())
            return qint64{0};
        qint64 largest = frames::endOf(clips.first());
        for (const Clip& clip : clips)
            largest = std::max(largest, frames::endOf(clip));
        return largest;
    };
    qint64 lastMarker = 0;
    if (!timeline.markers.isEmpty()) {
        lastMarker = timeline.markers.first().frame;
        for (const Marker& marker : timeline.markers)
            lastMarker = std::max(lastMarker, marker.frame);
    }
    return std::max({timeline.durationFrames, largestEnd(timeline.primaryStoryline),
                     largestEnd(timeline.connectedClips), lastMarker});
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

    clips[index] = std::move(left);
    clips.insert(index + 1, std::move(right));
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
