/*
 * Turns each structural edit into a before/after pair of timelines with a label and hands both to
 * TimelineSnapshotCommand. The edited timeline is built on a copy, either by a TimelineEngine
 * function or by one of the local helpers for adding, blading and re-homing, so the caller's
 * timeline is left alone. Adding, trimming and deleting also produce a derivation, a note of how
 * the new clip lists came from the old ones. The two travel together in a NotedTimelineEdit to a
 * second constructor, because the base must be built from the timeline before the note can be
 * attached to it.
 */
#include "Core/Engine/Timeline/AddClipCommand.h"
#include "Core/Engine/Timeline/BatchMoveClipsCommand.h"
#include "Core/Engine/Timeline/BladeAllCommand.h"
#include "Core/Engine/Timeline/BladeClipCommand.h"
#include "Core/Engine/Timeline/DeleteClipCommand.h"
#include "Core/Engine/Timeline/DemoteClipFromStorylineCommand.h"
#include "Core/Engine/Timeline/DetachAudioCommand.h"
#include "Core/Engine/Timeline/MoveClipCommand.h"
#include "Core/Engine/Timeline/PromoteClipToStorylineCommand.h"
#include "Core/Engine/Timeline/RollTrimCommand.h"
#include "Core/Engine/Timeline/SlideClipCommand.h"
#include "Core/Engine/Timeline/SlipClipCommand.h"
#include "Core/Engine/Timeline/TrimClipCommand.h"

#include "Core/Engine/FrameMath.h"
#include "Core/Engine/Timeline/ClipListDerivation.h"
#include "Core/Engine/Timeline/TimelineAccess.h"
#include "Core/Engine/Timeline/TimelineEngine.h"

namespace oryn {

// Commands that add, split, move, trim, delete or re-home clips. Each computes
// its `after` timeline in its constructor; most wrap one TimelineEngine
// operation and take its result unchanged.

namespace {

using namespace TimelineEngine;

// Adds the clip without noting how the lists were built; added() falls back to it when it has no
// packed insert to offer. A storyline clip is appended at the end of the list, and
// constrainedPrimaryStoryline then settles the final positions. A connected clip moves nothing
// else, so only the duration has to be worked out again.
Timeline appended(Timeline timeline, const Clip& clip, bool primaryStoryline)
{
    if (primaryStoryline) {
        // Copied before the append, since followParents needs the old storyline to tell how far
        // each parent clip has moved.
        const Timeline before = timeline;
        timeline.primaryStoryline.append(clip);
        // The packing reads every clip and tells the storyline's end on the way.
        qint64 storylineEnd = 0;
        timeline.primaryStoryline = constrainedPrimaryStoryline(std::move(timeline.primaryStoryline), storylineEnd);
        // An insert before other clips moves them; their children come along.
        timeline = followParents(before, std::move(timeline));
        // Comes after the children have moved, because a connected clip may now end later than
        // before. Passing storylineEnd spares a second walk over the storyline.
        timeline.durationFrames = timelineDurationFrames(timeline, storylineEnd);
        return timeline;
    }
    timeline.connectedClips.append(clip);
    timeline.durationFrames = timelineDurationFrames(timeline);
    return timeline;
}

/// The timeline with `clip` added, and the note of how its clip lists were built
/// when the storyline was packed (see insertedIntoPacked).
NotedTimelineEdit added(const Timeline& timeline, const Clip& clip, bool primaryStoryline)
{
    // Starts with an empty derivation, which stays empty on every path but the packed insert.
    // AddClipCommand tests for exactly that before it attaches the note.
    NotedTimelineEdit edit;
    if (primaryStoryline) {
        qint64 storylineEnd = 0;
        std::vector<qint64> starts;
        ClipListDerivation storyline;
        // An empty result means the clip could not be placed this way, and control drops through
        // to appended(). On success storylineEnd, starts and the storyline note have been filled
        // in for the steps below.
        if (auto inserted = insertedIntoPacked(timeline.primaryStoryline, clip, storylineEnd, starts, &storyline)) {
            edit.after = timeline;
            edit.after.primaryStoryline = std::move(*inserted);
            // An insert before other clips moves them; their children come along.
            ClipListDerivation children;
            // The starts are handed over so that followParents can use them; they are moved from
            // here and must not be read again afterwards.
            edit.after = followParents(timeline, std::move(edit.after), std::move(starts), &children);
            // The base is the connected list from before the edit and the result the one after it,
            // so the result can only be taken once followParents has returned.
            children.base = timeline.connectedClips;
            children.result = edit.after.connectedClips;
            edit.after.durationFrames = timelineDurationFrames(edit.after, storylineEnd);
            edit.derivation.primary = std::move(storyline);
            edit.derivation.connected = std::move(children);
            return edit;
        }
    }
    // No note goes with this result: the lists were built without recording which clips they share
    // with the old ones.
    edit.after = appended(timeline, clip, primaryStoryline);
    return edit;
}

// Feeds the result of each cut into the next, so all cuts end up in one timeline. With an empty
// set nothing is cut and just the duration is computed afresh.
Timeline bladedEach(Timeline timeline, const QSet<QString>& ids, qint64 frame)
{
    for (const QString& id : ids)
        timeline = bladeClip(id, frame, timeline);
    timeline.durationFrames = timelineDurationFrames(timeline);
    return timeline;
}

// Cuts the clips of both lists that have the frame strictly inside them. A clip from 100 to 160 is
// cut at 101 to 159, but not at 100 or 160, where one of the halves would have no frames.
Timeline bladedAll(Timeline timeline, qint64 frame)
{
    // The ids are gathered before the first cut because each cut replaces the timeline, and with
    // it the lists the loops are walking. It also means the new halves are not considered for
    // cutting again.
    QList<QString> ids;
    for (const ClipList* list : {&timeline.primaryStoryline, &timeline.connectedClips})
        for (const Clip& clip : *list)
            if (clip.timelineStartFrame < frame && frame < frames::endOf(clip))
                ids.append(clip.id);
    for (const QString& id : ids)
        timeline = bladeClip(id, frame, timeline);
    timeline.durationFrames = timelineDurationFrames(timeline);
    return timeline;
}

// Moves a connected clip into the primary storyline. An id that is not among the connected clips,
// including one already in the storyline, returns the timeline unchanged.
Timeline promoted(const Timeline& timeline, const QString& clipID)
{
    const qsizetype i = indexOfClip(timeline.connectedClips, clipID);
    if (i < 0)
        return timeline;
    Timeline result = timeline;
    Clip clip = result.connectedClips.takeAt(i);
    // A storyline clip sits on layer 0 and hangs from no other clip, so the parent and the
    // connection frame are cleared along with the layer.
    clip.layerIndex = 0;
    clip.parentClipId.reset();
    clip.connectionFrame.reset();
    result.primaryStoryline.append(std::move(clip));
    // The clip was appended whatever its start frame, so the storyline has to be packed again
    // before the duration is read from it.
    result.primaryStoryline = constrainedPrimaryStoryline(std::move(result.primaryStoryline));
    result.durationFrames = timelineDurationFrames(result);
    return result;
}

// The reverse of promoted(): takes a clip out of the storyline and makes it a connected clip on
// layer 1. The storyline is not packed here, so the clips that stay keep their start frames. An id
// not found in the storyline returns the timeline unchanged.
Timeline demoted(const Timeline& timeline, const QString& clipID)
{
    const qsizetype i = indexOfClip(timeline.primaryStoryline, clipID);
    if (i < 0)
        return timeline;
    Timeline result = timeline;
    Clip clip = result.primaryStoryline.takeAt(i);
    clip.layerIndex = 1;
    // The clip connects at the place it already has: one starting at frame 60 keeps that start and
    // gets connection frame 60.
    clip.connectionFrame = clip.timelineStartFrame;
    result.connectedClips.append(std::move(clip));
    result.durationFrames = timelineDurationFrames(result);
    return result;
}

} // namespace

AddClipCommand::AddClipCommand(const Timeline& timeline, const Clip& clip, bool primaryStoryline)
    : AddClipCommand(timeline, added(timeline, clip, primaryStoryline))
{
}

// Only edit.after is moved into the base, so edit.derivation is still whole when the body reads
// it.
AddClipCommand::AddClipCommand(const Timeline& timeline, NotedTimelineEdit edit)
    : TimelineSnapshotCommand(QStringLiteral("Add Clip"), timeline, std::move(edit.after), false)
{
    markChildrenFollowed();
    // A clip refused for a value it brings leaves the timeline as it was, which
    // the note does not tell of.
    if (!refusal() && (edit.derivation.primary || edit.derivation.connected))
        setDerivation(std::move(edit.derivation));
}

MoveClipCommand::MoveClipCommand(const Timeline& timeline, const QString& clipID, qint64 toFrame, qint64 layerIndex,
                                 TimelineEditMode mode)
    : TimelineSnapshotCommand(QStringLiteral("Move Clip"), timeline,
                              moveClip(clipID, toFrame, layerIndex, timeline, mode), false)
{
}

BatchMoveClipsCommand::BatchMoveClipsCommand(const Timeline& timeline, const QList<QString>& clipIDs,
                                             const QString& anchoredClipID, qint64 toFrame,
                                             qint64 destinationLayerIndex, TimelineEditMode mode)
    : TimelineSnapshotCommand(QStringLiteral("Move Clips"), timeline,
                              moveClipsBatch(clipIDs, anchoredClipID, toFrame, destinationLayerIndex, timeline, mode),
                              false)
{
}

SlideClipCommand::SlideClipCommand(const Timeline& timeline, const QString& clipID, qint64 toFrame)
    : TimelineSnapshotCommand(QStringLiteral("Slide Clip"), timeline, slideClip(clipID, toFrame, timeline), false)
{
}

SlipClipCommand::SlipClipCommand(const Timeline& timeline, const QString& clipID, qint64 deltaFrames)
    : TimelineSnapshotCommand(QStringLiteral("Slip Clip"), timeline, slipClip(clipID, deltaFrames, timeline), false)
{
}

// The lambda runs at once, before the delegated constructor, and lets trimClip return the timeline
// and fill in the derivation of the same edit.
TrimClipCommand::TrimClipCommand(const Timeline& timeline, const QString& clipID, TimelineTrimEdge edge, qint64 toFrame,
                                 bool ripple)
    : TrimClipCommand(timeline, [&] {
        NotedTimelineEdit edit;
        edit.after = trimClip(clipID, edge, toFrame, timeline, ripple, &edit.derivation);
        return edit;
    }())
{
}

// Unlike the add, the note is attached without a test for refusal or for an empty derivation.
TrimClipCommand::TrimClipCommand(const Timeline& timeline, NotedTimelineEdit edit)
    : TimelineSnapshotCommand(QStringLiteral("Trim Clip"), timeline, std::move(edit.after), false, Inputs::framesAndIds)
{
    markChildrenFollowed();
    setDerivation(std::move(edit.derivation));
}

RollTrimCommand::RollTrimCommand(const Timeline& timeline, const QString& leftClipID, const QString& rightClipID,
                                 qint64 boundaryFrame)
    : TimelineSnapshotCommand(QStringLiteral("Roll Trim"), timeline,
                              rollTrim(leftClipID, rightClipID, boundaryFrame, timeline), false)
{
}

// All the given clips are cut at the same frame within a single command.
BladeClipCommand::BladeClipCommand(const Timeline& timeline, const QSet<QString>& clipIDs, qint64 frame)
    : TimelineSnapshotCommand(QStringLiteral("Blade Clip"), timeline, bladedEach(timeline, clipIDs, frame), false)
{
}

BladeAllCommand::BladeAllCommand(const Timeline& timeline, qint64 frame)
    : TimelineSnapshotCommand(QStringLiteral("Blade All"), timeline, bladedAll(timeline, frame), false)
{
}

// Built like the trim: deleteClips yields the timeline and its derivation in one call, and the
// delegated constructor takes them apart again.
DeleteClipCommand::DeleteClipCommand(const Timeline& timeline, const QSet<QString>& clipIDs, TimelineEditMode mode)
    : DeleteClipCommand(timeline, [&] {
        NotedTimelineEdit edit;
        edit.after = deleteClips(clipIDs, timeline, mode, &edit.derivation);
        return edit;
    }())
{
}

DeleteClipCommand::DeleteClipCommand(const Timeline& timeline, NotedTimelineEdit edit)
    : TimelineSnapshotCommand(QStringLiteral("Delete Clip"), timeline, std::move(edit.after), false,
                              Inputs::framesAndIds)
{
    markChildrenFollowed();
    setDerivation(std::move(edit.derivation));
}

// detachAudio returns a pair; the command keeps its first part, the edited timeline, and drops the
// second.
DetachAudioCommand::DetachAudioCommand(const Timeline& timeline, const QString& clipID)
    : TimelineSnapshotCommand(QStringLiteral("Detach Audio"), timeline, detachAudio(clipID, timeline).first, false)
{
}

PromoteClipToStorylineCommand::PromoteClipToStorylineCommand(const Timeline& timeline, const QString& clipID)
    : TimelineSnapshotCommand(QStringLiteral("Promote to Storyline"), timeline, promoted(timeline, clipID), false)
{
}

DemoteClipFromStorylineCommand::DemoteClipFromStorylineCommand(const Timeline& timeline, const QString& clipID)
    : TimelineSnapshotCommand(QStringLiteral("Demote to Connected Clip"), timeline, demoted(timeline, clipID), false)
{
}

} // namespace oryn
