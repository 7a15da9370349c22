/*
 * Runs timeline commands against small fixture timelines and tests that executing gives the
 * expected clips, that undoing gives back the starting timeline and that executing again gives the
 * same result. `runAll` walks a table of checks in order and stops at the first failure. Most
 * checks build a baseline, make one command from it and leave the execute, undo and redo steps to
 * `singleCommandCheck`. The workflow and effect stack checks drive several commands by hand, each
 * made from the state its predecessor leaves, so they must run in that order and be undone in
 * reverse.
 */
#include "Core/Engine/Timeline/TimelineCommandParityChecks.h"

#include "Core/Engine/Timeline/AddClipCommand.h"
#include "Core/Engine/Timeline/AddEffectCommand.h"
#include "Core/Engine/Timeline/BatchMoveClipsCommand.h"
#include "Core/Engine/Timeline/BladeClipCommand.h"
#include "Core/Engine/Timeline/DeleteClipCommand.h"
#include "Core/Engine/Timeline/MoveClipCommand.h"
#include "Core/Engine/Timeline/RemoveEffectCommand.h"
#include "Core/Engine/Timeline/RollTrimCommand.h"
#include "Core/Engine/Timeline/SetEffectEnabledCommand.h"
#include "Core/Engine/Timeline/SlideClipCommand.h"
#include "Core/Engine/Timeline/TimelineAccess.h"
#include "Core/Engine/Timeline/TimelineEngine.h"
#include "Core/Engine/Timeline/TrimClipCommand.h"
#include "Core/Models/Effects/EffectTypeName.h"
#include "Core/Models/Timeline/ClipKind.h"

#include <algorithm>
#include <functional>
#include <optional>

namespace oryn::TimelineCommandParityChecks {

namespace {

using Outcome = std::optional<QString>; // the failure message, or none when the check passed

QString s(const char* text)
{
    return QString::fromUtf8(text);
}

// Builds a video clip whose source range is as long as its place on the timeline: a duration of 40
// gives source frames 0 to 40 wherever the clip starts. By default it sits on layer 0 with no
// parent; a connected clip needs the layer, the parent id and the connection frame passed in.
Clip fixtureClip(const QString& id, qint64 start, qint64 duration, qint64 layer = 0,
                 std::optional<QString> parent = std::nullopt, std::optional<qint64> connection = std::nullopt)
{
    Clip clip;
    clip.id = id;
    clip.type = NLEClipType::video;
    clip.name = QStringLiteral("Clip ") + id;
    clip.assetId = QStringLiteral("asset-") + id;
    clip.timelineStartFrame = start;
    clip.durationFrames = duration;
    clip.sourceInFrame = 0;
    clip.sourceOutFrame = duration;
    clip.layerIndex = layer;
    clip.parentClipId = std::move(parent);
    clip.connectionFrame = connection;
    clip.editDetails().transform = Transform::identity();
    clip.editDetails().audio = AudioSettings::neutral();
    return clip;
}

// Starts at frame 100, right where the two clips of `sampleTimeline` end (60 + 40), so adding it
// leaves neither a hole nor an overlap. It begins as an ordinary fixture clip and then drops the
// asset id, as a gap shows no media.
Clip gapFixture()
{
    Clip gap = fixtureClip(s("clip-gap"), 100, 30);
    gap.type = NLEClipType::gap;
    gap.name = s("Gap");
    gap.assetId.reset();
    return gap;
}

Timeline fixtureTimeline(const char* id, const char* name, QList<Clip> storyline, QList<Clip> connected)
{
    Timeline timeline;
    timeline.id = s(id);
    timeline.name = s(name);
    timeline.frameRate = 30.0;
    // The sample timelines replace this value with the engine's own figure. The slide check keeps
    // it, and its clips of 40, 30 and 30 frames add up to the same 100.
    timeline.durationFrames = 100;
    timeline.primaryStoryline = std::move(storyline);
    timeline.connectedClips = std::move(connected);
    return timeline;
}

// Two storyline clips end to end: clip-a covers frames 0 to 60 and clip-b covers 60 to 100. The
// frame numbers expected by the checks below are worked out from these, so changing a length here
// means changing them too.
Timeline sampleTimeline()
{
    Timeline timeline = fixtureTimeline("timeline-parity", "Parity",
                                        {fixtureClip(s("clip-a"), 0, 60), fixtureClip(s("clip-b"), 60, 40)}, {});
    timeline.durationFrames = TimelineEngine::timelineDurationFrames(timeline);
    return timeline;
}

// The same storyline with a child of clip-a on layer 1, covering frames 20 to 45 and connected at
// frame 20. Start and connection frame are equal, so a shift of the child has to show up in both
// by the same amount.
Timeline sampleTimelineWithConnectedChild()
{
    Timeline timeline = fixtureTimeline("timeline-connected-parity", "ConnectedParity",
                                        {fixtureClip(s("clip-a"), 0, 60), fixtureClip(s("clip-b"), 60, 40)},
                                        {fixtureClip(s("clip-child-a"), 20, 25, 1, s("clip-a"), 20)});
    timeline.durationFrames = TimelineEngine::timelineDurationFrames(timeline);
    return timeline;
}

// Gives null for an unknown id, which is why callers test the pointer before reading a field. The
// pointer leads into the list passed in and holds only as long as that list lives unchanged.
const Clip* firstIn(const ClipList& clips, const char* id)
{
    const qsizetype i = indexOfClip(clips, QString::fromUtf8(id));
    return i < 0 ? nullptr : &clips.at(i);
}

// Execute on a copy of the baseline, test the expectations, then undo (must give
// the baseline) and redo (must give the executed state again).
Outcome singleCommandCheck(const Timeline& baseline, const TimelineCommand& command,
                           const std::function<Outcome(const Timeline&)>& expectations, const char* undoMessage,
                           const char* redoMessage)
{
    // The command must have been made from this same baseline, because undo puts back the timeline
    // the command stored and not one worked out from `working`.
    Timeline working = baseline;
    command.execute(working);
    // Kept as a separate copy, since `working` is about to be undone and the redo needs the first
    // result to compare with.
    const Timeline executed = working;
    // A filled `Outcome` is a failure, so a true condition here means the expectations were not
    // met, and their message wins over the undo and redo messages.
    if (Outcome failure = expectations(executed))
        return failure;
    command.undo(working);
    // Undo and redo are judged by comparing whole timelines, so the expectations need to look only
    // at the clips the edit is about.
    if (!(working == baseline))
        return s(undoMessage);
    command.execute(working);
    if (!(working == executed))
        return s(redoMessage);
    return std::nullopt;
}

// Returns a filled `Outcome` for a plain message, so the lambdas can return it directly next to
// `std::nullopt`.
Outcome fail(const char* message)
{
    return s(message);
}

Outcome checkBladeUndoRedo()
{
    const Timeline baseline = sampleTimeline();
    // Frame 45 lies inside clip-a (0 to 60), so the cut gives one storyline clip more: three
    // instead of two.
    const BladeClipCommand command(baseline, {s("clip-a")}, 45);
    return singleCommandCheck(
        baseline, command,
        [&](const Timeline& t) -> Outcome {
            if (t.primaryStoryline.size() != baseline.primaryStoryline.size() + 1)
                return fail("blade should split one primary clip into two");
            return std::nullopt;
        },
        "blade undo should restore baseline", "blade redo should restore split result");
}

Outcome checkTrimUndoRedo()
{
    const Timeline baseline = sampleTimeline();
    // clip-a starts at frame 0, so moving its end to frame 50 also makes its duration 50, down
    // from 60.
    const TrimClipCommand command(baseline, s("clip-a"), TimelineTrimEdge::end, 50, false);
    return singleCommandCheck(
        baseline, command,
        [](const Timeline& t) -> Outcome {
            const Clip* a = firstIn(t.primaryStoryline, "clip-a");
            if (!a || a->durationFrames != 50)
                return fail("trim should set clip duration to expected frame count");
            return std::nullopt;
        },
        "trim undo should restore baseline", "trim redo should restore trimmed state");
}

Outcome checkRollTrimUndoRedo()
{
    const Timeline baseline = sampleTimeline();
    // Moves the shared cut from frame 60 to 55. clip-a gets 55 frames and clip-b has to start at
    // 55; the total must stay 100, so the five frames clip-a gives up go to clip-b.
    const RollTrimCommand command(baseline, s("clip-a"), s("clip-b"), 55);
    return singleCommandCheck(
        baseline, command,
        [&](const Timeline& t) -> Outcome {
            const Clip* a = firstIn(t.primaryStoryline, "clip-a");
            if (!a || a->durationFrames != 55)
                return fail("roll trim should extend left clip");
            const Clip* b = firstIn(t.primaryStoryline, "clip-b");
            if (!b || b->timelineStartFrame != 55)
                return fail("roll trim should move right clip boundary");
            if (TimelineEngine::timelineDurationFrames(t) != TimelineEngine::timelineDurationFrames(baseline))
                return fail("roll trim should preserve total duration");
            return std::nullopt;
        },
        "roll trim undo should restore baseline", "roll trim redo should restore rolled boundary");
}

Outcome checkDeleteMagneticUndoRedo()
{
    const Timeline baseline = sampleTimeline();
    const DeleteClipCommand command(baseline, {s("clip-a")}, TimelineEditMode::constrained);
    return singleCommandCheck(
        baseline, command,
        [](const Timeline& t) -> Outcome {
            if (t.primaryStoryline.size() != 1)
                return fail("constrained delete should remove selected clip");
            // Constrained mode closes the hole: clip-b, which started at 60, must now start at 0.
            if (t.primaryStoryline.first().timelineStartFrame != 0)
                return fail("constrained delete should pack primary storyline");
            return std::nullopt;
        },
        "constrained delete undo should restore baseline", "constrained delete redo should restore deleted state");
}

Outcome checkDeletePositionUndoRedo()
{
    const Timeline baseline = sampleTimeline();
    const DeleteClipCommand command(baseline, {s("clip-a")}, TimelineEditMode::position);
    return singleCommandCheck(
        baseline, command,
        [](const Timeline& t) -> Outcome {
            // Position mode must keep the storyline's first place filled, with a gap where clip-a
            // was. The empty test comes first because `first()` needs at least one clip.
            if (t.primaryStoryline.isEmpty() || !ClipKind::isGap(t.primaryStoryline.first().type))
                return fail("position delete should replace selected clip with gap");
            return std::nullopt;
        },
        "position delete undo should restore baseline", "position delete redo should restore gap state");
}

Outcome checkMoveAcrossLanesUndoRedo()
{
    const Timeline baseline = sampleTimeline();
    // Asks for frame 20 on layer 1. Leaving layer 0 takes the clip out of the storyline, so the
    // check looks for its absence there as well as its presence among the connected clips.
    const MoveClipCommand command(baseline, s("clip-a"), 20, 1, TimelineEditMode::position);
    return singleCommandCheck(
        baseline, command,
        [](const Timeline& t) -> Outcome {
            if (firstIn(t.primaryStoryline, "clip-a"))
                return fail("move to non-primary lane should remove clip from primary storyline");
            const Clip* a = firstIn(t.connectedClips, "clip-a");
            if (!a)
                return fail("move to non-primary lane should place clip in connected clips");
            if (a->timelineStartFrame != 20)
                return fail("move should apply destination frame");
            return std::nullopt;
        },
        "move undo should restore baseline", "move redo should restore moved state");
}

Outcome checkBatchMoveUndoRedo()
{
    const Timeline baseline = sampleTimelineWithConnectedChild();
    // Both the parent and its child are in the moved set, with clip-a as the clip whose target is
    // given: frame 20 on layer 0. The requested shift is therefore 20 frames (0 to 20).
    const BatchMoveClipsCommand command(baseline, {s("clip-a"), s("clip-child-a")}, s("clip-a"), 20, 0,
                                        TimelineEditMode::constrained);
    return singleCommandCheck(
        baseline, command,
        [](const Timeline& t) -> Outcome {
            const Clip* a = firstIn(t.primaryStoryline, "clip-a");
            // Packing puts clip-a back at frame 0, as it is still the first storyline clip.
            if (!a || a->timelineStartFrame != 0)
                return fail("batch constrained move should preserve packed primary storyline");
            const Clip* child = firstIn(t.connectedClips, "clip-child-a");
            // The child keeps the requested shift even though its parent was packed back: 20 + 20
            // = 40, for its start and its connection frame alike.
            if (!child || child->timelineStartFrame != 40)
                return fail("batch move should preserve child frame delta");
            if (child->connectionFrame != 40)
                return fail("batch move should preserve child connection frame delta");
            return std::nullopt;
        },
        "batch move undo should restore baseline", "batch move redo should restore moved state");
}

Outcome checkSlideUndoRedo()
{
    const Timeline baseline =
        fixtureTimeline("timeline-slide-parity", "SlideParity",
                        {fixtureClip(s("clip-slide-1"), 0, 40), fixtureClip(s("clip-slide-2"), 40, 30),
                         fixtureClip(s("clip-slide-3"), 70, 30)},
                        {});
    // The middle clip moves from 40 to 50 and keeps its 30 frames, so it ends at 80 and the third
    // clip must start there instead of at 70. The first clip stays at 0, and the total stays at
    // 100, so the outer edges do not move while the neighbours take up the change.
    const SlideClipCommand command(baseline, s("clip-slide-2"), 50);
    return singleCommandCheck(
        baseline, command,
        [&](const Timeline& t) -> Outcome {
            const Clip* first = firstIn(t.primaryStoryline, "clip-slide-1");
            if (!first || first->timelineStartFrame != 0)
                return fail("slide should keep left neighbor start fixed");
            const Clip* third = firstIn(t.primaryStoryline, "clip-slide-3");
            if (!third || third->timelineStartFrame != 80)
                return fail("slide should shift right neighbor start to preserve adjacency");
            const Clip* middle = firstIn(t.primaryStoryline, "clip-slide-2");
            if (!middle || middle->timelineStartFrame != 50)
                return fail("slide should set middle clip start to requested frame");
            if (TimelineEngine::timelineDurationFrames(t) != TimelineEngine::timelineDurationFrames(baseline))
                return fail("slide should preserve outer timeline duration");
            return std::nullopt;
        },
        "slide undo should restore baseline", "slide redo should restore slided state");
}

Outcome checkAddUndoRedo()
{
    const Timeline baseline = sampleTimeline();
    // The new clip starts at frame 100, the end of the sample storyline, and must land in the
    // storyline list.
    const AddClipCommand command(baseline, fixtureClip(s("clip-added"), 100, 25), true);
    return singleCommandCheck(
        baseline, command,
        [](const Timeline& t) -> Outcome {
            if (!firstIn(t.primaryStoryline, "clip-added"))
                return fail("add clip should append clip to primary storyline");
            return std::nullopt;
        },
        "add clip undo should restore baseline", "add clip redo should restore added state");
}

Outcome checkGapAddUndoRedo()
{
    const Timeline baseline = sampleTimeline();
    // Sends a clip without an asset through the same add command as a media clip; the type has to
    // come out as a gap still.
    const AddClipCommand command(baseline, gapFixture(), true);
    return singleCommandCheck(
        baseline, command,
        [](const Timeline& t) -> Outcome {
            const Clip* gap = firstIn(t.primaryStoryline, "clip-gap");
            if (!gap || !ClipKind::isGap(gap->type))
                return fail("gap add should preserve gap clip type");
            return std::nullopt;
        },
        "gap add undo should restore baseline", "gap add redo should restore added gap");
}

Outcome checkWorkflowSequenceUndoRedo()
{
    const Timeline baseline = sampleTimeline();
    const AddClipCommand add(baseline, fixtureClip(s("clip-copy"), 100, 20), true);
    // Each command is made from the `after()` of the one before. A command stores a complete
    // result, so one made from the baseline would put back a timeline without the earlier edits
    // when executed.
    const MoveClipCommand move(add.after(), s("clip-copy"), 18, 1, TimelineEditMode::position);
    const DeleteClipCommand remove(move.after(), {s("clip-b")}, TimelineEditMode::position);
    const TimelineCommand* const commands[] = {&add, &move, &remove};

    Timeline working = baseline;
    for (const TimelineCommand* command : commands)
        command->execute(working);
    const Timeline finalState = working;

    if (!firstIn(finalState.connectedClips, "clip-copy"))
        return fail("workflow sequence should keep moved copy in connected clips");
    // Looks for a gap anywhere in the storyline, so the check does not depend on its position.
    const bool hasGap = std::any_of(finalState.primaryStoryline.cbegin(), finalState.primaryStoryline.cend(),
                                    [](const Clip& c) { return ClipKind::isGap(c.type); });
    // The gap that takes the place of clip-b must have an id of its own: finding the id clip-b in
    // the storyline counts as a failure even when a gap is there.
    if (!hasGap || firstIn(finalState.primaryStoryline, "clip-b"))
        return fail("workflow sequence should produce keep-gap replacement with new gap identity");

    // Undo runs from the last command to the first. Each undo puts back the state before its own
    // edit, so in forward order the deletion's undo would come last and leave the added and moved
    // clip in place instead of the baseline.
    for (auto it = std::rbegin(commands); it != std::rend(commands); ++it)
        (*it)->undo(working);
    if (!(working == baseline))
        return fail("workflow sequence undo replay should restore baseline");
    for (const TimelineCommand* command : commands)
        command->execute(working);
    if (!(working == finalState))
        return fail("workflow sequence redo replay should restore final state");
    return std::nullopt;
}

Outcome checkConnectedMovePropagationUndoRedo()
{
    const Timeline baseline = sampleTimelineWithConnectedChild();
    // Moves only the parent, from frame 0 to a requested 25, and leaves the child to follow by
    // itself.
    const MoveClipCommand command(baseline, s("clip-a"), 25, 0, TimelineEditMode::constrained);
    return singleCommandCheck(
        baseline, command,
        [](const Timeline& t) -> Outcome {
            const Clip* a = firstIn(t.primaryStoryline, "clip-a");
            if (!a || a->timelineStartFrame != 0)
                return fail("constrained move should pack primary storyline start");
            const Clip* child = firstIn(t.connectedClips, "clip-child-a");
            // The child follows the requested shift and not the packed position: clip-a ends at 0
            // again, yet the child goes from 20 to 20 + 25 = 45, and its connection frame with it.
            if (!child || child->timelineStartFrame != 45)
                return fail("connected child should move by parent frame delta");
            if (child->connectionFrame != 45)
                return fail("connected child connection frame should move with parent");
            return std::nullopt;
        },
        "connected move undo should restore baseline", "connected move redo should restore moved state");
}

Outcome checkDeleteParentRemovesConnectedUndoRedo()
{
    const Timeline baseline = sampleTimelineWithConnectedChild();
    // Only the parent is named in the deletion; the child has to go with it, and undo must bring
    // both back.
    const DeleteClipCommand command(baseline, {s("clip-a")}, TimelineEditMode::constrained);
    return singleCommandCheck(
        baseline, command,
        [](const Timeline& t) -> Outcome {
            if (firstIn(t.connectedClips, "clip-child-a"))
                return fail("deleting parent should remove connected child clip");
            return std::nullopt;
        },
        "delete parent undo should restore baseline", "delete parent redo should restore child removal");
}

Outcome checkEffectStackUndoRedo()
{
    const Timeline baseline = sampleTimeline();
    Effect effect;
    effect.id = s("effect-color-pop");
    effect.type = EffectTypeName::colorGrade;
    effect.enabled = true;
    effect.parameters.insert(s("kind"), CodableValue(s("effect")));

    // Takes the timeline as a parameter because the check looks at clip-a in several states; the
    // pointer leads into the timeline passed in.
    const auto clipA = [](const Timeline& t) { return firstIn(t.primaryStoryline, "clip-a"); };

    Timeline working = baseline;
    const AddEffectCommand add(baseline, s("clip-a"), effect);
    add.execute(working);
    const Timeline added = working;
    if (const Clip* a = clipA(added); !a || a->details().effects.size() != 1)
        return fail("add effect should append to selected clip stack");

    // Made from `added`, since the effect it switches off does not exist in the baseline.
    const SetEffectEnabledCommand disable(added, s("clip-a"), s("effect-color-pop"), false);
    disable.execute(working);
    const Timeline disabled = working;
    // The tests run left to right: the clip must exist and have an effect before `first()` may be
    // read.
    if (const Clip* a = clipA(disabled); !a || a->details().effects.isEmpty() || a->details().effects.first().enabled)
        return fail("disable effect should update enabled state");

    // Undoes and then repeats the switch before going on, so this step is tested alone as well as
    // in the full replay below.
    disable.undo(working);
    if (!(working == added))
        return fail("effect enable undo should restore added state");

    // Brings `working` back to the `disabled` state, the one the removal is made from.
    disable.execute(working);
    const RemoveEffectCommand remove(disabled, s("clip-a"), s("effect-color-pop"));
    remove.execute(working);
    if (const Clip* a = clipA(working); !a || !a->details().effects.isEmpty())
        return fail("remove effect should clear effect from selected clip stack");

    // Steps back through the stack one command at a time, comparing with the snapshot taken after
    // each earlier edit: `disabled`, then `added`, then the baseline.
    remove.undo(working);
    if (!(working == disabled))
        return fail("remove effect undo should restore disabled effect");
    disable.undo(working);
    if (!(working == added))
        return fail("disable effect undo replay should restore enabled effect");
    add.undo(working);
    if (!(working == baseline))
        return fail("effect stack undo replay should restore baseline");

    // Replays the three commands in their first order without making them anew, so this also shows
    // that they can be executed again after a complete undo.
    add.execute(working);
    disable.execute(working);
    remove.execute(working);
    if (const Clip* a = clipA(working); !a || !a->details().effects.isEmpty())
        return fail("effect stack redo replay should restore removed effect state");
    return std::nullopt;
}

// The checks take no arguments and build their own fixtures, so a plain function pointer is enough
// and no check depends on another having run.
struct Check {
    const char* name;
    Outcome (*run)();
};

// The order here is the order of running and of the names `runAll` returns. A new check runs only
// once it has an entry in this table.
constexpr Check kChecks[] = {
    {"timeline-command-blade-undo-redo", checkBladeUndoRedo},
    {"timeline-command-trim-undo-redo", checkTrimUndoRedo},
    {"timeline-command-roll-trim-undo-redo", checkRollTrimUndoRedo},
    {"timeline-command-delete-magnetic-undo-redo", checkDeleteMagneticUndoRedo},
    {"timeline-command-delete-position-undo-redo", checkDeletePositionUndoRedo},
    {"timeline-command-move-lane-undo-redo", checkMoveAcrossLanesUndoRedo},
    {"timeline-command-batch-move-undo-redo", checkBatchMoveUndoRedo},
    {"timeline-command-slide-undo-redo", checkSlideUndoRedo},
    {"timeline-command-add-undo-redo", checkAddUndoRedo},
    {"timeline-command-gap-add-undo-redo", checkGapAddUndoRedo},
    {"timeline-command-workflow-sequence-undo-redo", checkWorkflowSequenceUndoRedo},
    {"timeline-command-connected-move-propagation-undo-redo", checkConnectedMovePropagationUndoRedo},
    {"timeline-command-delete-parent-removes-connected-undo-redo", checkDeleteParentRemovesConnectedUndoRedo},
    {"timeline-command-effect-stack-undo-redo", checkEffectStackUndoRedo},
};

} // namespace

std::expected<QStringList, Failure> runAll()
{
    QStringList passed;
    for (const Check& check : kChecks) {
        // The first failure ends the run: the names collected so far are dropped, the later checks
        // do not run, and the caller gets just the failure's message.
        if (Outcome failure = check.run())
            return std::unexpected(Failure{*failure});
        passed.append(QString::fromUtf8(check.name));
    }
    return passed;
}

} // namespace oryn::TimelineCommandParityChecks
