// The store's clip, marker and range edits: each one named undo step.

#include "Core/Engine/FrameMath.h"
#include "Core/Engine/Timeline/TimelineEditMode.h"
#include "Core/Engine/Timeline/TimelineEngine.h"
#include "Core/Models/Timeline/ClipKind.h"
#include "Core/Store/EditorStore.h"
#include "Core/Store/TimelineViewState.h"
#include "Platform/Foundation/Uuid.h"

#include <QHash>
#include <QSet>

#include <algorithm>
#include <optional>
#include <vector>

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

// Shifts a child by its parent's move: start and, where set, the connection
// frame together, neither below frame 0.
void shiftChild(Clip& child, qint64 offset)
{
    // A zero offset still raises a negative start or connection frame to 0.
    if (offset == 0 && child.timelineStartFrame >= 0 && !(child.connectionFrame && *child.connectionFrame < 0))
        return;
    child.timelineStartFrame = frames::notNegative(frames::plus(child.timelineStartFrame, offset));
    if (child.connectionFrame)
        child.connectionFrame = frames::notNegative(frames::plus(*child.connectionFrame, offset));
}

/// `timeline` with every clip of `chosen` moved by `delta` frames (each stopping
/// at frame 0) in one pass: the single-clip move's rules applied to all of them
/// at once, storyline clips first, then connected clips, in list order. A moved
/// clip goes to the end of its lane's list, its children move with it, an
/// attached clip's connection frame moves with it, and in `constrained` mode the
/// storyline is packed once at the end. Null when no clip of `chosen` is there.
std::optional<Timeline> nudged(const Timeline& timeline, const QSet<QString>& chosen, qint64 delta,
                               TimelineEditMode mode)
{
    struct Target {
        bool inStoryline;
        qsizetype index;
    };
    std::vector<Target> targets;
    for (const bool inStoryline : {true, false}) {
        const ClipList& list = inStoryline ? timeline.primaryStoryline : timeline.connectedClips;
        for (qsizetype i = 0; i < list.size(); ++i)
            if (chosen.contains(list.at(i).id))
                targets.push_back({inStoryline, i});
    }
    if (targets.empty())
        return std::nullopt;
    // Each connected clip has one parent: the children of the clips moved, by parent.
    QHash<QString, QList<qsizetype>> children;
    for (qsizetype i = 0; i < timeline.connectedClips.size(); ++i) {
        const Clip& clip = timeline.connectedClips.at(i);
        if (clip.parentClipId && chosen.contains(*clip.parentClipId))
            children[*clip.parentClipId].append(i);
    }
    ClipList storyline = timeline.primaryStoryline;
    ClipList connected = timeline.connectedClips;
    for (const Target& target : targets) {
        const Clip& original =
            (target.inStoryline ? timeline.primaryStoryline : timeline.connectedClips).at(target.index);
        Clip& clip = (target.inStoryline ? storyline : connected)[target.index];
        const qint64 toFrame = frames::notNegative(frames::plus(original.timelineStartFrame, delta));
        // Its children follow what the clip really moves from where it is now (a
        // chosen child may have moved with its parent already).
        const qint64 moved = frames::minus(toFrame, clip.timelineStartFrame);
        clip.timelineStartFrame = toFrame;
        // An attached clip sits at its connection frame: that is what moves, or
        // the constraint pass would put the clip straight back.
        if (original.layerIndex != 0 && original.parentClipId && original.connectionFrame)
            clip.connectionFrame = frames::notNegative(
                frames::plus(*original.connectionFrame, frames::minus(toFrame, original.timelineStartFrame)));
        if (const auto found = children.constFind(original.id); found != children.cend())
            for (const qsizetype child : *found)
                shiftChild(connected[child], moved);
    }
    // The moved clips go to the end of their lane's list, in the order they moved.
    Timeline result = timeline;
    result.primaryStoryline.clear();
    result.connectedClips.clear();
    for (const bool inStoryline : {true, false}) {
        const ClipList& list = inStoryline ? storyline : connected;
        for (const Clip& clip : list)
            if (!chosen.contains(clip.id))
                (inStoryline ? result.primaryStoryline : result.connectedClips).append(clip);
    }
    for (const Target& target : targets) {
        const Clip& clip = (target.inStoryline ? storyline : connected).at(target.index);
        (clip.layerIndex == 0 ? result.primaryStoryline : result.connectedClips).append(clip);
    }
    if (mode == TimelineEditMode::constrained)
        result.primaryStoryline = TimelineEngine::constrainedPrimaryStoryline(std::move(result.primaryStoryline));
    result.durationFrames = TimelineEngine::timelineDurationFrames(result);
    return result;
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
    nudgeClips(QList<QString>(m_selectedClipIDs.cbegin(), m_selectedClipIDs.cend()), delta);
}

void EditorStore::nudgeClips(const QList<QString>& clipIDs, qint64 delta)
{
    const auto before = currentTimeline();
    if (!before || clipIDs.isEmpty())
        return;
    const QSet<QString> chosen(clipIDs.cbegin(), clipIDs.cend());
    std::optional<Timeline> after = nudged(*before, chosen, delta, m_viewState->editMode());
    if (!after)
        return;
    const QString direction = delta >= 0 ? QStringLiteral("right") : QStringLiteral("left");
    const quint64 magnitude = delta >= 0 ? quint64(delta) : quint64(0) - quint64(delta);
    executeSnapshot(QStringLiteral("Nudge %1 %2f").arg(direction).arg(magnitude), *before, *after, false);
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
