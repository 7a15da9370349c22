/*
 * Adds, finds and converts markers, and makes, opens, leaves and dissolves compound clips. Each
 * marker method takes the store's current timeline, does nothing if there is none, picks its
 * target from the playhead, and then either seeks or hands the store a command. Compound methods
 * prefer the selected clip and leave the change itself to the store or to NewCompoundClip. When no
 * target is found, the user gets a refusal and the store is left as it was. The pointers the
 * search helpers return point into the timeline passed in, so it must be kept while they are used.
 */
#include "App/Editor/EditorSession.h"
#include "App/Editor/Wiring/EditorCommandActions.h"

#include "App/Editor/Edits/NewCompoundClip.h"
#include "Core/Engine/Timeline/AddMarkerCommand.h"
#include "Core/Engine/Timeline/SetMarkerKindCommand.h"
#include "Core/Engine/Timeline/ToggleTodoMarkerCommand.h"
#include "Core/Models/Timeline/ClipKind.h"
#include "Core/Store/EditorStore.h"

#include <QUuid>

#include <cstdlib>

// Markers of the current timeline and compound-clip navigation. Marker edits and
// compound creation or dissolution are undo steps; entering and leaving is not.

namespace oryn {

namespace {

// The marker nearest the playhead; the first in list order on equal distances.
const Marker* nearestMarker(const Timeline& timeline, qint64 playhead)
{
    // The strict comparison settles ties: with the playhead at 100 and markers at 90 and then 110,
    // both are 10 frames away and the one at 90 stays. There is no distance limit, so null means
    // the timeline has no markers at all.
    const Marker* best = nullptr;
    for (const Marker& marker : timeline.markers)
        if (!best || std::llabs(marker.frame - playhead) < std::llabs(best->frame - playhead))
            best = &marker;
    return best;
}

// Compound clips first among the selected, all clips in stored order.
const Clip* firstSelectedCompound(const Timeline& timeline, const QSet<QString>& selected)
{
    // The primary storyline is searched first, so a selected compound there wins over a connected
    // one even if the connected clip starts earlier.
    for (const ClipList* list : {&timeline.primaryStoryline, &timeline.connectedClips})
        for (const Clip& clip : *list)
            if (selected.contains(clip.id) && ClipKind::isCompound(clip.type))
                return &clip;
    return nullptr;
}

} // namespace

void EditorCommandActions::addMarker()
{
    EditorStore& store = m_session.store();
    const auto timeline = store.currentTimeline();
    if (!timeline)
        return;
    Marker marker;
    marker.id = QUuid::createUuid().toString(QUuid::WithoutBraces);
    marker.frame = store.playheadFrame();
    marker.name = QStringLiteral("Marker");
    marker.color = QStringLiteral("yellow");
    store.execute(std::make_shared<AddMarkerCommand>(*timeline, marker));
}

void EditorCommandActions::nextMarker()
{
    EditorStore& store = m_session.store();
    const auto timeline = store.currentTimeline();
    if (!timeline)
        return;
    // Scans the whole list, so the markers need not be sorted. With the playhead at 50 and markers
    // at 80, 50 and 60, it takes 80, skips 50 and settles on 60. A marker exactly at the playhead
    // never counts, otherwise repeated presses would stay on it.
    const Marker* target = nullptr;
    for (const Marker& marker : timeline->markers)
        if (marker.frame > store.playheadFrame() && (!target || marker.frame < target->frame))
            target = &marker;
    if (!target) {
        refuse(QStringLiteral("No marker after the playhead."));
        return;
    }
    store.seek(std::max<qint64>(target->frame, 0));
}

void EditorCommandActions::previousMarker()
{
    EditorStore& store = m_session.store();
    const auto timeline = store.currentTimeline();
    if (!timeline)
        return;
    // Mirror of nextMarker(): the largest frame strictly before the playhead. From 60, with
    // markers at 80, 50 and 20, it goes to 50.
    const Marker* target = nullptr;
    for (const Marker& marker : timeline->markers)
        if (marker.frame < store.playheadFrame() && (!target || marker.frame > target->frame))
            target = &marker;
    if (!target) {
        refuse(QStringLiteral("No marker before the playhead."));
        return;
    }
    // The playhead is never sent below frame 0: a marker stored at -5 seeks to 0.
    store.seek(std::max<qint64>(target->frame, 0));
}

void EditorCommandActions::convertNearestMarker(MarkerKind kind, const QString& done)
{
    EditorStore& store = m_session.store();
    const auto timeline = store.currentTimeline();
    if (!timeline)
        return;
    // The nearest marker is converted however far away it is: with the playhead at 0 and a single
    // marker at 5000, that one changes.
    const Marker* marker = nearestMarker(*timeline, store.playheadFrame());
    if (!marker) {
        refuse(QStringLiteral("No marker near playhead."));
        return;
    }
    store.execute(std::make_shared<SetMarkerKindCommand>(*timeline, marker->id, kind, true));
    show(done);
}

void EditorCommandActions::convertMarkerToChapter()
{
    convertNearestMarker(MarkerKind::chapter, QStringLiteral("Marker converted to Chapter."));
}

void EditorCommandActions::convertMarkerToTodo()
{
    convertNearestMarker(MarkerKind::todoIncomplete, QStringLiteral("Marker converted to To-Do."));
}

void EditorCommandActions::toggleTodoMarker()
{
    EditorStore& store = m_session.store();
    const auto timeline = store.currentTimeline();
    if (!timeline)
        return;
    const Marker* marker = nearestMarker(*timeline, store.playheadFrame());
    // A marker without a kind counts as standard. Only the nearest marker is considered: with the
    // playhead at 100, a standard marker at 105 causes a refusal even if a to-do marker sits at
    // 120.
    const MarkerKind kind = marker ? marker->kind.value_or(MarkerKind::standard) : MarkerKind::standard;
    if (!marker || (kind != MarkerKind::todoIncomplete && kind != MarkerKind::todoCompleted)) {
        refuse(QStringLiteral("No to-do marker near playhead."));
        return;
    }
    store.execute(std::make_shared<ToggleTodoMarkerCommand>(*timeline, marker->id));
    show(QStringLiteral("Toggled to-do marker."));
}

void EditorCommandActions::makeCompoundClip()
{
    // The outcome carries its own message for success and for failure; `made` just decides how it
    // is shown.
    const NewCompoundClip::CompoundMade outcome = NewCompoundClip::run(m_session.store());
    if (outcome.made)
        show(outcome.message);
    else
        refuse(outcome.message);
}

void EditorCommandActions::enterCompoundClip()
{
    EditorStore& store = m_session.store();
    const auto timeline = store.currentTimeline();
    if (!timeline)
        return;
    const Clip* target = firstSelectedCompound(*timeline, store.selectedClipIDs());
    const qint64 playhead = store.playheadFrame();
    // Fallback when no compound is selected: the first one under the playhead, primary storyline
    // before connected clips. The end frame is excluded, so a clip starting at 100 and lasting 50
    // frames matches from 100 to 149, and at 150 the next clip takes over. A selected compound is
    // used even if the playhead is elsewhere.
    for (const ClipList* list : {&timeline->primaryStoryline, &timeline->connectedClips})
        for (const Clip& clip : *list)
            if (!target && ClipKind::isCompound(clip.type) && clip.timelineStartFrame <= playhead
                && playhead < clip.timelineStartFrame + clip.durationFrames)
                target = &clip;
    if (!target) {
        refuse(QStringLiteral("Select a compound clip to open."));
        return;
    }
    // The name is copied before the store switches timelines, so the message does not depend on
    // the clip afterwards.
    const QString name = target->name;
    if (store.enterCompoundClip(target->id))
        m_session.showStatus(QStringLiteral("Entered %1.").arg(name), WorkspaceActionTone::running);
}

void EditorCommandActions::exitCompoundClip()
{
    // The store's answer tells whether there was a parent to return to, so no depth is tracked
    // here.
    if (m_session.store().exitCompoundClip())
        m_session.showStatus(QStringLiteral("Returned to parent timeline."), WorkspaceActionTone::running);
    else
        refuse(QStringLiteral("Already at the top-level timeline."));
}

void EditorCommandActions::breakApartCompoundClip()
{
    EditorStore& store = m_session.store();
    const auto timeline = store.currentTimeline();
    if (!timeline)
        return;
    // Unlike entering, this has no playhead fallback: a compound must be selected to be dissolved.
    const Clip* target = firstSelectedCompound(*timeline, store.selectedClipIDs());
    if (!target) {
        refuse(QStringLiteral("Select a compound clip to break apart."));
        return;
    }
    // Taken before the call, which dissolves the clip that the message names.
    const QString name = target->name;
    if (store.breakApartCompoundClip(target->id))
        show(QStringLiteral("Broke apart %1.").arg(name));
}

} // namespace oryn
