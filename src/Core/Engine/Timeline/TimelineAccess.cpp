/*
 * Finds clips by id across the two lists of a timeline and marks those that touch a protected
 * range. The lookups build on indexOfClip through locateClip, which fixes the order of search;
 * clipsByID gives the same answers from a hash. Pointers handed out lead into the timeline passed
 * in, so they are good only while it lives unchanged.
 */
#include "Core/Engine/Timeline/TimelineAccess.h"

#include "Core/Engine/FrameMath.h"
#include "Core/Engine/Timeline/ClipIdMatch.h"

#include <QSet>

namespace oryn {

qsizetype indexOfClip(const ClipList& clips, QStringView id)
{
    // Each clip sits in a node of its own and its id's characters in a block of
    // their own: ask for the nodes well ahead and, once a node is at hand, for
    // its id's characters, so the walk does not wait on memory twice per clip.
    constexpr qsizetype nodesAhead = 16;
    constexpr qsizetype idsAhead = 8;
    const qsizetype n = clips.size();
    for (qsizetype i = 0; i < n; ++i) {
        if (i + nodesAhead < n)
            __builtin_prefetch(&clips.at(i + nodesAhead));
        // Reading the id here touches a node whose own prefetch was asked for eight steps earlier,
        // which is why nodesAhead has to be larger than idsAhead.
        if (i + idsAhead < n)
            __builtin_prefetch(clips.at(i + idsAhead).id.constData());
        // Most often the id asked for is a clip's own, sharing its characters.
        if (ClipIdMatch::sameText(clips.at(i).id, id))
            return i;
    }
    return -1;
}

std::optional<ClipLocation> locateClip(const Timeline& timeline, QStringView id)
{
    if (const qsizetype i = indexOfClip(timeline.primaryStoryline, id); i >= 0)
        return ClipLocation{true, i};
    if (const qsizetype i = indexOfClip(timeline.connectedClips, id); i >= 0)
        return ClipLocation{false, i};
    return std::nullopt;
}

const Clip* findClip(const Timeline& timeline, QStringView id)
{
    const auto location = locateClip(timeline, id);
    if (!location)
        return nullptr;
    const ClipList& list = location->inPrimaryStoryline ? timeline.primaryStoryline : timeline.connectedClips;
    return &list.at(location->index);
}

// The contains test matters because QHash::insert would replace the entry, letting the last clip
// of an id win instead of the first.
QHash<QString, const Clip*> clipsByID(const Timeline& timeline)
{
    QHash<QString, const Clip*> index;
    index.reserve(timeline.primaryStoryline.size() + timeline.connectedClips.size());
    for (const ClipList* list : {&timeline.primaryStoryline, &timeline.connectedClips})
        for (const Clip& clip : *list)
            if (!index.contains(clip.id))
                index.insert(clip.id, &clip);
    return index;
}

bool containsClip(const Timeline& timeline, QStringView id)
{
    return locateClip(timeline, id).has_value();
}

namespace {

// Clip and range both exclude their end frame, so merely meeting is not touching: a clip from 0 to
// 30 misses a range starting at 30 but touches one starting at 29.
bool touchesProtectedRange(const Clip& clip, const QList<ProtectedRange>& ranges)
{
    const qint64 end = frames::endOf(clip);
    for (const ProtectedRange& range : ranges)
        if (clip.timelineStartFrame < range.endFrame && range.startFrame < end)
            return true;
    return false;
}

// Goes by id alone, so clips that share an id are marked together. Clips already marked are
// skipped.
void markProtected(ClipList& clips, const QSet<QString>& ids)
{
    for (qsizetype i = 0; i < clips.size(); ++i) {
        const Clip& clip = clips.at(i);
        if (!ids.contains(clip.id) || (clip.details().constraints && clip.details().constraints->protectedRegion))
            continue;
        // Writable access is taken just for a clip that will change; the tests above read through
        // the const at(). Existing constraints keep their other flags.
        Clip& target = clips[i];
        if (target.details().constraints)
            target.editDetails().constraints->protectedRegion = true;
        else
            target.editDetails().constraints =
                ClipConstraints{.locked = false, .preserveSync = false, .protectedRegion = true};
    }
}

} // namespace

QList<Clip> clipsInProtectedRange(const Timeline& timeline)
{
    QList<Clip> result;
    if (timeline.protectedRanges.isEmpty())
        return result;
    for (const ClipList* list : {&timeline.primaryStoryline, &timeline.connectedClips})
        for (const Clip& clip : *list)
            if (touchesProtectedRange(clip, timeline.protectedRanges))
                result.append(clip);
    return result;
}

// With no clip in a protected range, the copy is returned before either list is opened for
// writing.
Timeline withProtectedRegionsEnforced(const Timeline& timeline)
{
    QSet<QString> ids;
    for (const Clip& clip : clipsInProtectedRange(timeline))
        ids.insert(clip.id);
    Timeline result = timeline;
    if (ids.isEmpty())
        return result;
    markProtected(result.primaryStoryline, ids);
    markProtected(result.connectedClips, ids);
    return result;
}

} // namespace oryn
