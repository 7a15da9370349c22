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

QList<Clip> constrainedPrimaryStoryline(QList<Clip> clips)
{
    const QCollator& collator = nameCollator();
    const auto before = [&](const Clip& a, const Clip& b) {
        if (a.timelineStartFrame != b.timelineStartFrame)
            return a.timelineStartFrame < b.timelineStartFrame;
        return collator.compare(a.name, b.name) < 0;
    };
    const QList<Clip>& input = std::as_const(clips);

    std::vector<qsizetype> order(static_cast<size_t>(input.size()));
    std::iota(order.begin(), order.end(), qsizetype{0});
    const bool sorted = std::is_sorted(input.begin(), input.end(), before);
    if (!sorted)
        std::stable_sort(order.begin(), order.end(), [&](qsizetype a, qsizetype b) {
            return before(input.at(a), input.at(b));
        });

    if (sorted) {
        // Most edits leave the storyline in order: only starts that differ are
        // written, so an already packed storyline stays the same shared list.
        qint64 cursor = 0;
        for (qsizetype i = 0; i < input.size(); ++i) {
            if (input.at(i).timelineStartFrame != cursor)
                clips[i].timelineStartFrame = cursor;
            cursor = frames::plus(cursor, frames::notNegative(input.at(i).durationFrames));
        }
        return clips;
    }

    QList<Clip> result;
    result.reserve(input.size());
    qint64 cursor = 0;
    const bool owned = clips.isDetached(); // no one else holds these clips: move them
    for (const qsizetype index : order) {
        Clip clip = owned ? std::move(clips[index]) : input.at(index);
        clip.timelineStartFrame = cursor;
        cursor = frames::plus(cursor, frames::notNegative(clip.durationFrames));
        result.append(std::move(clip));
    }
    return result;
}

qint64 timelineDurationFrames(const Timeline& timeline)
{
    // Each list contributes its largest end, or 0 when it is empty.
    const auto largestEnd = [](const QList<Clip>& clips) {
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

QList<Clip> visibleClips(const QList<Clip>& clips, const TimelineViewport& viewport)
{
    QList<Clip> result;
    for (const Clip& clip : clips)
        if (frames::endOf(clip) >= viewport.startFrame && clip.timelineStartFrame <= viewport.endFrame)
            result.append(clip);
    return result;
}

void splitClip(qsizetype index, qint64 frame, QList<Clip>& clips)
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
