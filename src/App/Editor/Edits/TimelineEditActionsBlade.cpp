// Blade, delete, paste, duplicate, gap and join handlers of TimelineEditActions.

#include "App/Editor/EditorSession.h"
#include "App/Editor/Edits/EditStatusText.h"
#include "App/Editor/Edits/TimelineEditActions.h"
#include "App/Editor/ShellEditHandlers.h"
#include "Core/Engine/FrameMath.h"
#include "Core/Engine/Timeline/AddClipCommand.h"
#include "Core/Engine/Timeline/BladeAllCommand.h"
#include "Core/Engine/Timeline/BladeClipCommand.h"
#include "Core/Engine/Timeline/DeleteClipCommand.h"
#include "Core/Engine/Timeline/SourceRangeInvariant.h"
#include "Core/Engine/Timeline/StorylineStructureEdits.h"
#include "Core/Engine/Timeline/TimelineEngine.h"
#include "Core/Models/Timecode.h"
#include "Core/Models/Timeline/ClipKind.h"
#include "Core/Store/EditorStore.h"
#include "Core/Store/TimelineViewState.h"
#include "Platform/Foundation/Uuid.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace oryn {

void TimelineEditActions::bladeAtPlayhead()
{
    EditorStore& store = m_session.store();
    const auto timeline = store.currentTimeline();
    if (!timeline)
        return;
    const qint64 playhead = store.playheadFrame();
    const auto crossed = [&](const QSet<QString>& ids) {
        for (const ClipList* list : {&timeline->primaryStoryline, &timeline->connectedClips})
            for (const Clip& clip : *list)
                if (ids.contains(clip.id) && clip.timelineStartFrame < playhead && playhead < frames::endOf(clip))
                    return true;
        return false;
    };
    QSet<QString> storyline;
    for (const Clip& clip : timeline->primaryStoryline)
        storyline.insert(clip.id);
    // The selected clips, or with none selected the storyline. When the playhead
    // crosses none of the selected clips, the menu item's name is the promise: the
    // storyline is cut under the playhead, and the status says so. A blade that
    // would cut nothing says why instead of adding an empty step. Ids of clips that
    // are gone (a blade gives both halves new ids) select nothing.
    QSet<QString> selected;
    for (const ClipList* list : {&timeline->primaryStoryline, &timeline->connectedClips})
        for (const Clip& clip : *list)
            if (store.selectedClipIDs().contains(clip.id))
                selected.insert(clip.id);
    const bool selectionMissed = !selected.isEmpty() && !crossed(selected);
    const QSet<QString> ids = selected.isEmpty() || selectionMissed ? storyline : selected;
    if (!crossed(ids)) {
        blocked(QStringLiteral("Nothing cut: no clip is under the playhead."));
        return;
    }
    store.execute(std::make_shared<const BladeClipCommand>(*timeline, ids, playhead));
    if (selectionMissed)
        success(QStringLiteral("Cut the clip under the playhead: the selected clip is not under it."));
}

void TimelineEditActions::bladeAllNonGapAtPlayhead()
{
    EditorStore& store = m_session.store();
    const auto timeline = store.currentTimeline();
    if (!timeline)
        return;
    QSet<QString> ids;
    for (const ClipList* list : {&timeline->primaryStoryline, &timeline->connectedClips})
        for (const Clip& clip : *list)
            if (!ClipKind::isGap(clip.type))
                ids.insert(clip.id);
    const qint64 playhead = store.playheadFrame();
    store.execute(std::make_shared<const BladeClipCommand>(*timeline, ids, playhead));
    success(QStringLiteral("Blade All at ")
            + EditStatusText::minutesSeconds(EditStatusText::wholeSecondsTruncatedRate(playhead, timeline->frameRate))
            + QLatin1Char('.'));
}

void TimelineEditActions::bladeAllAtPlayhead()
{
    EditorStore& store = m_session.store();
    const auto timeline = store.currentTimeline();
    if (!timeline)
        return;
    const qint64 playhead = store.playheadFrame();
    store.execute(std::make_shared<const BladeAllCommand>(*timeline, playhead));
    const qint64 rate = EditStatusText::truncatedRate(timeline->frameRate);
    const qint64 seconds = rate >= 1 ? playhead / rate : 0;
    success(QStringLiteral("Blade All at ") + EditStatusText::minutesSeconds(seconds) + QLatin1Char('.'));
}

void TimelineEditActions::bladeAtPoint(std::optional<qint64> frame)
{
    if (!frame)
        return;
    EditorStore& store = m_session.store();
    const auto timeline = store.currentTimeline();
    if (!timeline)
        return;
    qsizetype cut = 0;
    const Timeline after = StorylineStructureEdits::bladeNonGapClipsKeepingIDs(*timeline, *frame, &cut);
    if (cut == 0)
        return;
    const QString name = QStringLiteral("Blade All at ") + Timecode::readout(*frame, timeline->frameRate, u"m:ss");
    executeSnapshot(name, *timeline, after);
    success(QStringLiteral("Bladed ") + EditStatusText::counted(cut, QStringLiteral("clip"))
            + QStringLiteral(" at frame ") + QString::number(*frame) + QLatin1Char('.'));
}

void TimelineEditActions::deleteSelection(TimelineEditMode mode)
{
    EditorStore& store = m_session.store();
    const auto timeline = store.currentTimeline();
    const QSet<QString> selected = store.selectedClipIDs();
    if (!timeline || selected.isEmpty()) {
        blocked(QStringLiteral("Select a clip first."));
        return;
    }
    bool anyClip = false;
    bool anyNonGap = false;
    for (const ClipList* list : {&timeline->primaryStoryline, &timeline->connectedClips})
        for (const Clip& clip : *list)
            if (selected.contains(clip.id)) {
                anyClip = true;
                anyNonGap = anyNonGap || !ClipKind::isGap(clip.type);
            }
    // A selection left over from clips that are gone (a blade gives both halves
    // new ids) selects nothing: saying "Deleted." would report an edit that
    // did not happen.
    if (!anyClip) {
        blocked(QStringLiteral("Select a clip first."));
        return;
    }
    // Only gaps selected: a deleted gap always closes up.
    const TimelineEditMode used = anyNonGap ? mode : TimelineEditMode::constrained;
    store.execute(std::make_shared<const DeleteClipCommand>(*timeline, selected, used));
    store.setSelectedClipIDs({});
    success(used == TimelineEditMode::position ? QStringLiteral("Deleted, gap kept.") : QStringLiteral("Deleted."));
}

void TimelineEditActions::cutSelection()
{
    m_shell.copySelection();
    deleteSelection(m_session.store().viewState().editMode());
}

void TimelineEditActions::pasteAtPlayhead(qint64 offsetFrames)
{
    EditorStore& store = m_session.store();
    const auto timeline = store.currentTimeline();
    const std::optional<Clip>& copied = m_shell.copiedClip();
    if (!timeline || !copied) {
        blocked(QStringLiteral("Copy a clip first."));
        return;
    }
    Clip clip = *copied;
    clip.id = newUuidString();
    clip.name = copied->name + QStringLiteral(" copy");
    clip.timelineStartFrame = frames::plus(store.playheadFrame(), offsetFrames);
    clip.selected = true;
    const bool primary = ClipKind::isVideo(clip.type) || ClipKind::isGap(clip.type);
    store.execute(std::make_shared<const AddClipCommand>(*timeline, clip, primary));
    selectOnly(clip.id);
    success(QStringLiteral("Pasted clip."));
}

void TimelineEditActions::duplicateSelection()
{
    m_shell.copySelection();
    pasteAtPlayhead(30);
}

void TimelineEditActions::addGapClipAtPlayhead()
{
    EditorStore& store = m_session.store();
    const auto timeline = store.currentTimeline();
    if (!timeline) {
        blocked(QStringLiteral("Open a project first."));
        return;
    }
    const qint64 duration = EditStatusText::framesForSeconds(timeline->frameRate, 2.0);
    Clip gap = StorylineStructureEdits::gapClip(store.playheadFrame(), duration, 0);
    gap.selected = true;
    gap.editDetails().semanticRole = QStringLiteral("gap");
    store.execute(std::make_shared<const AddClipCommand>(*timeline, gap, true));
    selectOnly(gap.id);
    success(QStringLiteral("Gap added."));
}

void TimelineEditActions::handleJoinClipsAtPlayhead()
{
    EditorStore& store = m_session.store();
    const auto timeline = store.currentTimeline();
    if (!timeline)
        return;
    const qint64 playhead = store.playheadFrame();
    QList<Clip> sorted = timeline->primaryStoryline.toList();
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const Clip& a, const Clip& b) { return a.timelineStartFrame < b.timelineStartFrame; });
    const auto nearCut = [&](const Clip& left) {
        const qint64 end = frames::endOf(left);
        return end >= frames::minus(playhead, 2) && end <= frames::plus(playhead, 2);
    };
    std::optional<std::pair<Clip, Clip>> joinable;
    bool missingMedia = false;
    for (qsizetype i = 0; i + 1 < sorted.size(); ++i) {
        const Clip& left = sorted.at(i);
        const Clip& right = sorted.at(i + 1);
        if (!nearCut(left))
            continue;
        if (!left.assetId)
            missingMedia = true;
        if (!joinable && left.assetId && right.assetId && *left.assetId == *right.assetId)
            joinable = std::pair{left, right};
    }
    if (missingMedia) {
        blocked(QStringLiteral("Join requires both clips to share the same source media."));
        return;
    }
    if (!joinable) {
        blocked(QStringLiteral("No through-edit found at playhead. Position playhead on a cut point."));
        return;
    }
    const auto& [left, right] = *joinable;
    Timeline after = *timeline;
    ClipList storyline;
    for (qsizetype i = 0; i < timeline->primaryStoryline.size(); ++i) {
        const Clip& clip = timeline->primaryStoryline.at(i);
        if (clip.id == right.id)
            continue;
        if (clip.id == left.id) {
            Clip joined = clip;
            joined.durationFrames = frames::plus(left.durationFrames, right.durationFrames);
            // The joined clip plays on from the left piece's in point: its saved range says so.
            storyline.append(SourceRangeInvariant::agreed(joined, timeline->frameRate));
        } else {
            storyline.appendShared(timeline->primaryStoryline, i);
        }
    }
    after.primaryStoryline = storyline;
    if (!executeSnapshot(QStringLiteral("Join Clips"), *timeline, after))
        return;
    success(QStringLiteral("Through-edit removed — clips joined."));
}

} // namespace oryn
