// The store's clip, marker and range edits: each one named undo step.

#include "Core/Engine/FrameMath.h"
#include "Core/Engine/Timeline/MoveClipCommand.h"
#include "Core/Engine/Timeline/TimelineEngine.h"
#include "Core/Models/Timeline/ClipKind.h"
#include "Core/Store/EditorStore.h"
#include "Core/Store/TimelineViewState.h"
#include "Platform/Foundation/Uuid.h"

#include <algorithm>

namespace oryn {

namespace {

/// The clip with the id: storyline first, then connected clips; null when none.
Clip* findClip(Timeline& timeline, const QString& id)
{
    // Read while looking, so only the clip found is made private to this timeline.
    for (auto* list : {&timeline.primaryStoryline, &timeline.connectedClips}) {
        for (qsizetype i = 0; i < list->size(); ++i) {
            if (std::as_const(*list).at(i).id == id)
                return &(*list)[i];
        }
    }
    return nullptr;
}

void splitFirst(ClipList& clips, const QString& clipID, qint64 atFrame)
{
    for (qsizetype i = 0; i < clips.size(); ++i) {
        if (std::as_const(clips).at(i).id != clipID)
            continue;
        const Clip original = std::as_const(clips).at(i);
        const qint64 offset = frames::minus(atFrame, original.timelineStartFrame);
        if (offset <= 0 || offset >= original.durationFrames)
            return;
        Clip right = TimelineEngine::cutOffRight(clips[i], offset);
        clips.insert(i + 1, std::move(right));
        return;
    }
}

void sortMarkers(QList<Marker>& markers)
{
    std::stable_sort(markers.begin(), markers.end(),
                     [](const Marker& a, const Marker& b) { return a.frame < b.frame; });
}

} // namespace

void EditorStore::addEffect(const Effect& effect, const QString& toClipID)
{
    const auto before = currentTimeline();
    if (!before)
        return;
    Timeline after = *before;
    Clip* clip = findClip(after, toClipID);
    if (!clip)
        return;
    clip->editDetails().effects.append(effect);
    executeSnapshot(QStringLiteral("Add Effect (%1)").arg(effect.type.name()), *before, after, false);
}

void EditorStore::replaceGapWithGenerator(const QString& gapID, const QString& generatorType,
                                          const std::optional<Effect>& effect)
{
    const auto before = currentTimeline();
    if (!before)
        return;
    Timeline after = *before;
    for (qsizetype i = 0; i < after.primaryStoryline.size(); ++i) {
        if (std::as_const(after.primaryStoryline).at(i).id != gapID)
            continue;
        Clip& clip = after.primaryStoryline[i];
        clip.type = NLEClipType::generator;
        clip.name = generatorType;
        if (effect)
            clip.editDetails().effects.append(*effect);
        break;
    }
    executeSnapshot(QStringLiteral("Replace Gap"), *before, after, false);
}

void EditorStore::splitClip(const QString& clipID, qint64 atFrame)
{
    const auto before = currentTimeline();
    if (!before)
        return;
    Timeline after = *before;
    const qsizetype storylineSize = after.primaryStoryline.size();
    splitFirst(after.primaryStoryline, clipID, atFrame);
    if (after.primaryStoryline.size() > storylineSize) {
        // The right half is a new clip: children past the cut hang on it.
        for (qsizetype i = 0; i + 1 < after.primaryStoryline.size(); ++i)
            if (after.primaryStoryline.at(i).id == clipID) {
                TimelineEngine::reattachSplitChildren(after.connectedClips, clipID, clipID,
                                                      after.primaryStoryline.at(i + 1).id, atFrame);
                break;
            }
    }
    splitFirst(after.connectedClips, clipID, atFrame);
    executeSnapshot(QStringLiteral("Split Clip"), *before, after, false);
}

void EditorStore::disableClip(const QString& clipID, bool disabled)
{
    const auto before = currentTimeline();
    if (!before)
        return;
    Timeline after = *before;
    if (Clip* clip = findClip(after, clipID))
        clip->disabled = disabled;
    executeSnapshot(disabled ? QStringLiteral("Disable Clip") : QStringLiteral("Enable Clip"), *before, after, false);
}

void EditorStore::insertConnectedClip(const Clip& clip)
{
    const auto before = currentTimeline();
    if (!before)
        return;
    Timeline after = *before;
    after.connectedClips.append(clip);
    after.durationFrames = TimelineEngine::timelineDurationFrames(after);
    executeSnapshot(QStringLiteral("Insert Connected Clip"), *before, after, false);
}

void EditorStore::addMarker(const Marker& marker)
{
    const auto before = currentTimeline();
    if (!before)
        return;
    Timeline after = *before;
    after.markers.append(marker);
    sortMarkers(after.markers);
    executeSnapshot(QStringLiteral("Add Marker"), *before, after, false);
}

void EditorStore::updateMarker(const QString& id, const std::optional<QString>& name,
                               const std::optional<QString>& notes)
{
    const auto before = currentTimeline();
    if (!before)
        return;
    Timeline after = *before;
    auto found =
        std::find_if(after.markers.begin(), after.markers.end(), [&](const Marker& marker) { return marker.id == id; });
    if (found == after.markers.end())
        return;
    if (name)
        found->name = *name;
    if (notes)
        found->note = *notes;
    executeSnapshot(QStringLiteral("Update Marker"), *before, after, false);
}

void EditorStore::nudgeSelectedClips(qint64 delta)
{
    const auto timeline = currentTimeline();
    if (!timeline || m_selectedClipIDs.isEmpty())
        return;
    ClipList targets;
    for (const auto* list : {&timeline->primaryStoryline, &timeline->connectedClips}) {
        for (const Clip& clip : *list) {
            if (m_selectedClipIDs.contains(clip.id))
                targets.append(clip);
        }
    }
    if (targets.isEmpty())
        return;
    beginTransaction();
    for (const Clip& target : targets) {
        const auto current = currentTimeline();
        if (!current)
            break;
        const qint64 toFrame = frames::notNegative(frames::plus(target.timelineStartFrame, delta));
        const auto move = std::make_shared<const MoveClipCommand>(*current, target.id, toFrame, target.layerIndex,
                                                                  m_viewState->editMode());
        if (target.layerIndex == 0 || !target.parentClipId || !target.connectionFrame) {
            execute(move);
            continue;
        }
        // An attached clip sits at its connection frame: that is what moves, or
        // the constraint pass would put the clip straight back.
        Timeline moved = move->after();
        for (qsizetype i = 0; i < moved.connectedClips.size(); ++i)
            if (std::as_const(moved.connectedClips).at(i).id == target.id) {
                moved.connectedClips[i].connectionFrame = frames::notNegative(
                    frames::plus(*target.connectionFrame, frames::minus(toFrame, target.timelineStartFrame)));
                break;
            }
        execute(std::make_shared<const TimelineSnapshotCommand>(move->name(), *current, moved, false));
    }
    const QString direction = delta >= 0 ? QStringLiteral("right") : QStringLiteral("left");
    const quint64 magnitude = delta >= 0 ? quint64(delta) : quint64(0) - quint64(delta);
    commitTransaction(QStringLiteral("Nudge %1 %2f").arg(direction).arg(magnitude), false);
}

qint64 EditorStore::closeAllGaps()
{
    const auto before = currentTimeline();
    if (!before)
        return 0;
    ClipList sorted;
    for (const Clip& clip : before->primaryStoryline) {
        if (!ClipKind::isGap(clip.type))
            sorted.append(clip);
    }
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const Clip& a, const Clip& b) { return a.timelineStartFrame < b.timelineStartFrame; });
    if (sorted.size() < 2)
        return 0;
    Timeline after = *before;
    qint64 end = frames::endOf(sorted.first());
    qint64 count = 0;
    for (qsizetype i = 1; i < sorted.size(); ++i) {
        qint64 start = sorted.at(i).timelineStartFrame;
        if (start > frames::plus(end, 1)) {
            for (qsizetype k = 0; k < after.primaryStoryline.size(); ++k) {
                if (std::as_const(after.primaryStoryline).at(k).id == sorted.at(i).id) {
                    after.primaryStoryline[k].timelineStartFrame = end;
                    break;
                }
            }
            ++count;
            start = end;
        }
        end = frames::plus(start, sorted.at(i).durationFrames);
    }
    if (count == 0)
        return 0;
    executeSnapshot(QStringLiteral("Close Gaps"), *before, after, false);
    return count;
}

void EditorStore::setInPoint()
{
    // An out mark at or before the new in mark no longer closes a range: it goes.
    const bool keepOut = m_outPoint && *m_outPoint > m_playheadFrame;
    publishMarks(m_playheadFrame, keepOut ? m_outPoint : std::nullopt);
}

void EditorStore::setOutPoint()
{
    const bool keepIn = m_inPoint && *m_inPoint < m_playheadFrame;
    publishMarks(keepIn ? m_inPoint : std::nullopt, m_playheadFrame);
}

void EditorStore::deleteRange()
{
    if (!m_inPoint || !m_outPoint || *m_inPoint >= *m_outPoint)
        return;
    const auto before = currentTimeline();
    if (!before)
        return;
    const qint64 in = *m_inPoint;
    const qint64 out = *m_outPoint;
    const qint64 length = frames::minus(out, in);
    Timeline after = *before;
    for (auto* list : {&after.primaryStoryline, &after.connectedClips}) {
        list->removeIf([&](const Clip& clip) { return clip.timelineStartFrame >= in && frames::endOf(clip) <= out; });
        for (qsizetype i = 0; i < list->size(); ++i) {
            if (std::as_const(*list).at(i).timelineStartFrame >= out) {
                Clip& clip = (*list)[i];
                clip.timelineStartFrame = frames::minus(clip.timelineStartFrame, length);
                // The connection frame is absolute: it moves with the clip, or the
                // constraint pass would put the clip back where it was.
                if (clip.connectionFrame)
                    *clip.connectionFrame = frames::notNegative(frames::minus(*clip.connectionFrame, length));
            }
        }
    }
    executeSnapshot(QStringLiteral("Delete Range"), *before, after, false);
    publishMarks(std::nullopt, std::nullopt);
}

} // namespace oryn
