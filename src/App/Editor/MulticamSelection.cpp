/*
 * Looks up selected clips in a timeline, storyline before connected clips, and measures or orders
 * the copies it hands back.
 */
#include "App/Editor/MulticamSelection.h"

#include "App/Editor/EditorShellHelpers.h"
#include "Core/Models/Timeline/Timeline.h"

#include <algorithm>

namespace oryn::MulticamSelection {

// The result follows list order, not start time, and ids that the timeline no longer holds are
// skipped.
QList<Clip> selectedClips(const Timeline& timeline, const QSet<QString>& selected)
{
    QList<Clip> clips;
    for (const ClipList* list : {&timeline.primaryStoryline, &timeline.connectedClips})
        for (const Clip& clip : *list)
            if (selected.contains(clip.id))
                clips.append(clip);
    return clips;
}

// Returns start and length, not start and end: clips at 10 for 20 frames and at 25 for 15 give
// {10, 30}.
std::pair<qint64, qint64> combinedRange(const QList<Clip>& clips)
{
    if (clips.isEmpty())
        return {0, 1};
    qint64 start = clips.first().timelineStartFrame;
    qint64 end = start + clips.first().durationFrames;
    for (const Clip& c : clips) {
        start = std::min(start, c.timelineStartFrame);
        end = std::max(end, c.timelineStartFrame + c.durationFrames);
    }
    // The length is at least 1, even when all clips have zero duration.
    return {start, std::max<qint64>(1, end - start)};
}

void sortByStart(QList<Clip>& clips)
{
    // Stable, so clips that start on the same frame keep their given order.
    std::stable_sort(clips.begin(), clips.end(),
                     [](const Clip& a, const Clip& b) { return a.timelineStartFrame < b.timelineStartFrame; });
}

std::optional<Clip> clipWithID(const Timeline& timeline, const QString& id)
{
    for (const ClipList* list : {&timeline.primaryStoryline, &timeline.connectedClips})
        for (const Clip& clip : *list)
            if (clip.id == id)
                return clip;
    return std::nullopt;
}

QString firstID(const std::optional<Timeline>& timeline, const QSet<QString>& selected)
{
    if (timeline)
        if (auto id = EditorShellHelpers::firstSelectedClipID(*timeline, selected))
            return *id;
    // A QSet has no fixed iteration order; sorting makes the fallback id repeatable.
    QList<QString> ids(selected.cbegin(), selected.cend());
    std::sort(ids.begin(), ids.end());
    return ids.isEmpty() ? QString() : ids.first();
}

} // namespace oryn::MulticamSelection
