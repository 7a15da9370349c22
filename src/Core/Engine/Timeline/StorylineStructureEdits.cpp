#include "Core/Engine/Timeline/StorylineStructureEdits.h"

#include "Core/Engine/FrameMath.h"
#include "Core/Engine/Timeline/TimelineAccess.h"
#include "Core/Engine/Timeline/TimelineEngine.h"
#include "Core/Models/Timeline/ClipKind.h"
#include "Platform/Foundation/Uuid.h"

#include <algorithm>

namespace oryn::StorylineStructureEdits {

Clip gapClip(qint64 start, qint64 duration, qint64 layerIndex)
{
    Clip gap;
    gap.id = newUuidString();
    gap.type = NLEClipType::gap;
    gap.name = QStringLiteral("Gap");
    gap.timelineStartFrame = start;
    gap.durationFrames = duration;
    gap.sourceInFrame = 0;
    gap.sourceOutFrame = duration;
    gap.layerIndex = layerIndex;
    return gap;
}

void sortByStart(ClipList& clips)
{
    std::stable_sort(clips.begin(), clips.end(),
                     [](const Clip& a, const Clip& b) { return a.timelineStartFrame < b.timelineStartFrame; });
}

Timeline overwriteWithGap(const Timeline& timeline, const QSet<QString>& selected)
{
    Timeline result = timeline;
    for (const ClipList* list : {&timeline.primaryStoryline, &timeline.connectedClips}) {
        for (const Clip& clip : *list) {
            if (!selected.contains(clip.id))
                continue;
            if (indexOfClip(result.primaryStoryline, clip.id) >= 0) {
                const qsizetype at = indexOfClip(result.primaryStoryline, clip.id);
                const Clip removed = result.primaryStoryline.at(at);
                result.primaryStoryline.removeIf([&](const Clip& c) { return c.id == clip.id; });
                result.primaryStoryline.append(
                    gapClip(removed.timelineStartFrame, removed.durationFrames, removed.layerIndex));
                sortByStart(result.primaryStoryline);
            } else {
                result.connectedClips.removeIf([&](const Clip& c) { return c.id == clip.id; });
            }
        }
    }
    return result;
}

Timeline liftFromStoryline(const Timeline& timeline, const QSet<QString>& selected, QList<QString>* liftedIDs)
{
    Timeline result = timeline;
    ClipList lifted;
    for (const Clip& clip : timeline.primaryStoryline) {
        if (!selected.contains(clip.id))
            continue;
        Clip copy = clip;
        copy.parentClipId.reset();
        copy.connectionFrame = clip.timelineStartFrame;
        copy.layerIndex = -1;
        lifted.append(std::move(copy));
        result.primaryStoryline.removeIf([&](const Clip& c) { return c.id == clip.id; });
        result.primaryStoryline.append(gapClip(clip.timelineStartFrame, clip.durationFrames, 0));
        sortByStart(result.primaryStoryline);
    }
    if (liftedIDs) {
        liftedIDs->clear();
        for (const Clip& clip : std::as_const(lifted))
            liftedIDs->append(clip.id);
    }
    result.connectedClips.append(lifted);
    return result;
}

Timeline closeAllGaps(const Timeline& timeline)
{
    Timeline result = timeline;
    result.primaryStoryline.removeIf([](const Clip& c) { return ClipKind::isGap(c.type); });
    sortByStart(result.primaryStoryline);
    qint64 cursor = 0;
    for (qsizetype i = 0; i < result.primaryStoryline.size(); ++i) {
        if (result.primaryStoryline.at(i).timelineStartFrame != cursor)
            result.primaryStoryline[i].timelineStartFrame = cursor;
        cursor = frames::plus(cursor, result.primaryStoryline.at(i).durationFrames);
    }
    return result;
}

std::optional<Timeline> promoteConnectedClip(const Timeline& timeline, const QString& clipID)
{
    const qsizetype at = indexOfClip(timeline.connectedClips, clipID);
    if (at < 0)
        return std::nullopt;
    const Clip clip = timeline.connectedClips.at(at);
    const qint64 frame = clip.connectionFrame.value_or(clip.timelineStartFrame);
    Timeline result = timeline;
    for (qsizetype i = 0; i < result.primaryStoryline.size(); ++i)
        if (result.primaryStoryline.at(i).timelineStartFrame >= frame)
            result.primaryStoryline[i].timelineStartFrame =
                frames::plus(result.primaryStoryline.at(i).timelineStartFrame, clip.durationFrames);
    Clip promoted = clip;
    promoted.timelineStartFrame = frame;
    promoted.parentClipId.reset();
    promoted.connectionFrame.reset();
    promoted.editDetails().relationshipType.reset();
    result.connectedClips.removeAt(at);
    result.primaryStoryline.append(std::move(promoted));
    sortByStart(result.primaryStoryline);
    return result;
}

std::optional<Timeline> liftConnectedClip(const Timeline& timeline, const QString& clipID)
{
    if (indexOfClip(timeline.connectedClips, clipID) < 0)
        return std::nullopt;
    Timeline result = timeline;
    for (qsizetype i = 0; i < result.connectedClips.size(); ++i)
        if (result.connectedClips.at(i).id == clipID)
            result.connectedClips[i].parentClipId.reset();
    return result;
}

std::optional<Timeline> overwriteToSpine(const Timeline& timeline, const QString& clipID)
{
    const qsizetype at = indexOfClip(timeline.connectedClips, clipID);
    if (at < 0)
        return std::nullopt;
    Clip spine = timeline.connectedClips.at(at);
    spine.layerIndex = 0;
    spine.parentClipId.reset();
    Timeline result = timeline;
    result.connectedClips.removeIf([&](const Clip& c) { return c.id == clipID; });
    result.primaryStoryline.append(std::move(spine));
    sortByStart(result.primaryStoryline);
    return result;
}

Timeline bladeNonGapClipsKeepingIDs(const Timeline& timeline, qint64 frame, qsizetype* cut)
{
    QList<Clip> candidates;
    for (const ClipList* list : {&timeline.primaryStoryline, &timeline.connectedClips})
        for (const Clip& clip : *list)
            if (!ClipKind::isGap(clip.type) && clip.timelineStartFrame < frame && frame < frames::endOf(clip))
                candidates.append(clip);
    Timeline result = timeline;
    for (const Clip& candidate : std::as_const(candidates)) {
        const qint64 offset = frame - candidate.timelineStartFrame;
        const bool inPrimary = indexOfClip(result.primaryStoryline, candidate.id) >= 0;
        ClipList& list = inPrimary ? result.primaryStoryline : result.connectedClips;
        const qsizetype at = indexOfClip(list, candidate.id);
        if (at < 0)
            continue;
        Clip& left = list[at];
        left.durationFrames = offset;
        left.sourceOutFrame = frames::plus(left.sourceInFrame, offset);

        Clip right;
        right.id = newUuidString();
        right.timelineStartFrame = frame;
        right.durationFrames = candidate.durationFrames - offset;
        right.sourceInFrame = frames::plus(candidate.sourceInFrame, offset);
        right.sourceOutFrame = candidate.sourceOutFrame;
        right.assetId = candidate.assetId;
        right.type = candidate.type;
        right.name = candidate.name;
        right.layerIndex = candidate.layerIndex;
        right.parentClipId = candidate.parentClipId;
        right.connectionFrame = candidate.connectionFrame;
        right.disabled = candidate.disabled;
        right.locked = candidate.locked;
        right.editDetails().effects = candidate.details().effects;
        right.editDetails().transform = candidate.details().transform;
        right.editDetails().audio = candidate.details().audio;
        right.editDetails().semanticRole = candidate.details().semanticRole;
        TimelineEngine::keepEdgesApart(left, right, candidate);
        list.append(std::move(right));
    }
    if (cut)
        *cut = candidates.size();
    return result;
}

bool isSoloed(const Timeline& timeline, const QSet<QString>& selected)
{
    const Clip* first = nullptr;
    bool othersDisabled = true;
    for (const ClipList* list : {&timeline.primaryStoryline, &timeline.connectedClips}) {
        for (const Clip& clip : *list) {
            if (selected.contains(clip.id)) {
                if (!first)
                    first = &clip;
            } else if (!clip.disabled) {
                othersDisabled = false;
            }
        }
    }
    return first && !first->disabled && othersDisabled;
}

QList<std::pair<QString, bool>> soloChanges(const Timeline& timeline, const QSet<QString>& selected, bool unsolo)
{
    QList<std::pair<QString, bool>> changes;
    for (const ClipList* list : {&timeline.primaryStoryline, &timeline.connectedClips}) {
        for (const Clip& clip : *list) {
            if (unsolo) {
                if (clip.disabled)
                    changes.append({clip.id, false});
            } else if (selected.contains(clip.id)) {
                if (clip.disabled)
                    changes.append({clip.id, false});
            } else if (!clip.disabled) {
                changes.append({clip.id, true});
            }
        }
    }
    return changes;
}

} // namespace oryn::StorylineStructureEdits
