/*
 * Runs the editor's command slots against a wired session and checks what they leave behind. A
 * test usually shapes the fixture's timeline with setTimeline, selects clips or moves the
 * playhead, and then triggers a slot with call() or a handler through actions(). Results are read
 * from the store, the playback engine, the window state and the status message. Undo steps are
 * checked by count and name, because the number of steps an action makes is part of its behaviour.
 * Steps within a test build on one another, so their order matters.
 */
#include "App/Editor/SessionReadouts.h"
#include "Core/Models/Effects/Effect.h"
#include "Core/Store/TimelineViewState.h"
#include "WiringFixture.h"
#include "support/StoredEffectType.h"

namespace oryn {
namespace {

// Behaviour of the wiring's own handlers, reached through their slots.
class CommandActions : public test::WiringTest {
protected:
    PlaybackEngine& engine() { return session->playbackEngine(); }
    // Replaces the store's selection instead of adding to it, so an empty list clears it.
    void select(std::initializer_list<const char*> ids)
    {
        QSet<QString> set;
        for (const char* id : ids)
            set.insert(QString::fromLatin1(id));
        store().setSelectedClipIDs(set);
    }
    // Returns a copy from the timeline as it is at the time of the call. Call it again after a
    // command or an undo; a clip fetched earlier does not change. The index must be within the
    // primary storyline.
    Clip clipAt(qsizetype i) const { return timeline().primaryStoryline.at(i); }
};

// ---- transport, marks and view

TEST_F(CommandActions, PlayheadStepsAndEditJumps)
{
    // Ten frames back from 6 would be -4, and ten forward from 245 would be 255. Both stop at the
    // ends, 0 and 250.
    store().seek(6);
    call("previousTenFrames");
    EXPECT_EQ(engine().playheadFrame(), 0);
    store().seek(245);
    call("nextTenFrames");
    EXPECT_EQ(engine().playheadFrame(), 250); // the engine's duration

    // Edges of connected clips count as edits too: the connected clip runs from 20 to 60, and 60
    // is nearer to 100 than the storyline's start. Forward from 100, the next edit is the end at
    // 250.
    store().seek(100);
    call("jumpToPreviousEdit");
    EXPECT_EQ(store().playheadFrame(), 60); // the connected clip's end
    store().seek(100);
    call("jumpToNextEdit");
    EXPECT_EQ(store().playheadFrame(), 250);

    engine().setPlaybackRate(1);
    call("forwardPlayback");
    EXPECT_EQ(engine().playbackRate(), 2);
    EXPECT_TRUE(engine().isPlaying());
    // Reverse does not slow the forward rate down step by step; it goes from 2 straight to -1.
    call("reversePlayback");
    EXPECT_EQ(engine().playbackRate(), -1);
    call("goToStart");
    EXPECT_FALSE(engine().isPlaying());
    // The engine and the store each report a playhead, and both have to be back at 0.
    EXPECT_EQ(engine().playheadFrame(), 0);
    EXPECT_EQ(store().playheadFrame(), 0);
}

TEST_F(CommandActions, ZoomStepsClampAndFitLeavesRoomBesideTheTimeline)
{
    store().viewState().setTimelinePixelsPerFrame(2.0);
    call("zoomInTimeline");
    EXPECT_DOUBLE_EQ(store().viewState().timelinePixelsPerFrame(), 2.5);
    store().viewState().setTimelinePixelsPerFrame(0.025);
    call("zoomOutTimeline");
    EXPECT_DOUBLE_EQ(store().viewState().timelinePixelsPerFrame(), 0.02);

    // Pairs of the measured width and the width that the zoom is expected to fit. The room left
    // free is not the same for both: 1000 - 740 = 260, but 500 - 320 = 180.
    for (const auto& [measured, fitted] : {std::pair{500.0, 320.0}, std::pair{1000.0, 740.0}}) {
        session->updateWindowState([&](EditorWindowState& w) { w.measuredTimelineWidth = measured; });
        call("fitTimeline");
        const double byWiring = store().viewState().timelinePixelsPerFrame();
        // Moves the zoom away from the wiring's result first, so that the direct call has to
        // compute it again and the comparison cannot pass on a leftover value.
        store().viewState().setTimelinePixelsPerFrame(1);
        store().fitTimelineToViewport(fitted);
        EXPECT_DOUBLE_EQ(byWiring, store().viewState().timelinePixelsPerFrame()) << measured;
        EXPECT_EQ(status(), QStringLiteral("Timeline fitted."));
    }
}

TEST_F(CommandActions, LoopToSelectionSpansTheSelectedClips)
{
    Timeline t = timeline();
    // x covers 10 to 40 and y covers 100 to 130. The loop runs from the earliest start to the
    // latest end, 10 to 130, including the space between the clips.
    t.primaryStoryline = {makeClip("x", 10, 30), makeClip("y", 100, 30)};
    t.connectedClips = {};
    setTimeline(t);
    select({"x", "y"});
    call("setLoopToSelection");
    ASSERT_TRUE(engine().loopRange());
    EXPECT_EQ(engine().loopRange()->lowerBound, 10);
    EXPECT_EQ(engine().loopRange()->upperBound, 130);
    EXPECT_EQ(status(), QStringLiteral("Loop set to 2 selected clips."));

    // The id tells a new message from the old one even if both had the same text.
    const QUuid shown = session->workspaceStatus()->id;
    select({});
    call("setLoopToSelection");
    // With nothing selected the loop covers the whole timeline, from 0 to the end of y at 130,
    // instead of being cleared or left as it was.
    EXPECT_EQ(engine().loopRange()->lowerBound, 0);
    EXPECT_EQ(engine().loopRange()->upperBound, 130);
    EXPECT_EQ(session->workspaceStatus()->id, shown); // no message
}

TEST_F(CommandActions, MarksFollowTheStoresRuleWhenTheInPassesTheOut)
{
    store().seek(50);
    call("setOutPoint");
    EXPECT_EQ(status(), QStringLiteral("Out point set at 00:00:02:00.")); // 50 frames at 25 fps
    call("goToOutPoint");
    EXPECT_EQ(store().playheadFrame(), 50);
    EXPECT_EQ(status(), QStringLiteral("Jumped to Out Point."));
    // Frame 80 is behind the Out at 50, so the two marks can no longer form a range.
    store().seek(80);
    call("setInPoint");
    // The In passed the Out, which the store cleared; nothing else remembers it.
    EXPECT_EQ(store().outPoint(), std::nullopt);
    call("goToOutPoint");
    // A jump to a mark that is not set leaves the playhead where it was.
    EXPECT_EQ(store().playheadFrame(), 80);
    EXPECT_EQ(status(), QStringLiteral("No Out Point set."));
    call("clearIORange");
    EXPECT_EQ(store().inPoint(), std::nullopt);
    call("goToInPoint");
    EXPECT_EQ(status(), QStringLiteral("No In Point set."));
    EXPECT_EQ(tone(), WorkspaceActionTone::blocked);
}

TEST_F(CommandActions, ViewSwitchesReportTheirNewState)
{
    // Messages expected after the first and the second call. Skimming, the inspector and snapping
    // start switched on, so their first message is the one for off.
    struct Case {
        const char* slot;
        const char* first;
        const char* second;
    };
    const Case cases[] = {
        {"toggleTimelineSkimming", "Skimming off.", "Skimming on."},
        {"toggleTimelineAudioSkimming", "Audio skim on.", "Audio skim off."},
        {"toggleFixedPlayhead", "Fixed playhead on.", "Fixed playhead off."},
        {"toggleTimelineIndex", "Timeline Index shown.", "Timeline Index hidden."},
        {"toggleInspector", "Inspector hidden.", "Inspector shown."},
        {"toggleAudioAnimation", "Audio animation on.", "Audio animation off."},
        {"toggleVideoAnimation", "Video animation on.", "Video animation off."},
        {"toggleGradesBypass", "Color grades bypassed.", "Color grades restored."},
        {"toggleTimelineSnapping", "Snapping off.", "Snapping on."},
        {"toggleAudioRoleMixer", "Audio Roles Mixer shown.", "Audio Roles Mixer hidden."},
    };
    // Each slot is called twice, which returns its switch to the starting state before the next
    // row.
    for (const Case& c : cases) {
        call(c.slot);
        EXPECT_EQ(status(), QString::fromUtf8(c.first)) << c.slot;
        call(c.slot);
        EXPECT_EQ(status(), QString::fromUtf8(c.second)) << c.slot;
    }
    // Tall is the last height in the cycle, so the next step wraps round to compact.
    session->updateWindowState([](EditorWindowState& w) { w.clipHeightMode = ORYNClipHeightMode::tall; });
    call("cycleClipHeight");
    EXPECT_EQ(session->windowState().clipHeightMode, ORYNClipHeightMode::compact);
    EXPECT_EQ(status(), QStringLiteral("Clip height: Compact."));
    commands.callSetClipAppearance(ORYNClipAppearancePreset::nameOnly);
    // A preset sets several switches at once: name only turns waveforms and thumbnails off and
    // keeps the names on.
    EXPECT_FALSE(session->windowState().showTimelineWaveforms);
    EXPECT_FALSE(session->windowState().showTimelineThumbnails);
    EXPECT_TRUE(session->windowState().showTimelineClipNames);
    EXPECT_EQ(status(), QStringLiteral("Clip appearance: Name Only."));
    call("positionTool");
    EXPECT_EQ(store().viewState().activeTool(), EditorTool::position);
    EXPECT_EQ(status(), QStringLiteral("Position tool."));
    EXPECT_TRUE(store().undoStack().isEmpty()); // view switches are no undo steps
}

TEST_F(CommandActions, SelectionSteppingFollowsTheWindowClip)
{
    select({"a"});
    call("selectNextClip");
    // A QSet has no order, so reading its first element is only meaningful because the step
    // replaces the selection and leaves a single clip in it. The window's readout must name that
    // same clip.
    EXPECT_EQ(SessionReadouts::selectedClipID(*session), *store().selectedClipIDs().cbegin());
    select({"t"});
    call("selectAllClipsInLane");
    // t is the only clip in its lane, so the selection stays as it is and the storyline clips are
    // not added.
    EXPECT_EQ(store().selectedClipIDs(), (QSet<QString>{"t"}));
    select({"b", "t"});
    call("selectAllClipsInLane"); // the first selected in storyline order is b, lane 0
    EXPECT_EQ(store().selectedClipIDs(), (QSet<QString>{"a", "b"}));
}

// ---- clip flags, effects and attributes

TEST_F(CommandActions, FlagTogglesFlipEachClipOrAllTogether)
{
    Timeline t = timeline();
    // Only the first clip is muted and soloed, because a mixed selection is what tells the two
    // rules apart.
    t.primaryStoryline[0].editDetails().audio.muted = true;
    t.primaryStoryline[0].editDetails().audio.solo = true;
    setTimeline(t);
    select({"a", "b"});
    call("toggleClipMute");
    // Mute flips each clip by itself, so the two clips swap states, and both changes share one
    // undo step.
    EXPECT_FALSE(clipAt(0).details().audio.muted);
    EXPECT_TRUE(clipAt(1).details().audio.muted);
    EXPECT_EQ(store().undoStack().size(), 1);
    EXPECT_EQ(lastStep(), QStringLiteral("Toggle Mute"));
    call("toggleClipSolo");
    // Solo treats the selection as one: the single soloed clip makes the first toggle turn solo
    // off for both, and the next turns it on for both.
    EXPECT_FALSE(clipAt(0).details().audio.solo);
    EXPECT_FALSE(clipAt(1).details().audio.solo);
    call("toggleClipSolo");
    EXPECT_TRUE(clipAt(0).details().audio.solo);
    EXPECT_TRUE(clipAt(1).details().audio.solo);

    select({"a", "b", "t"});
    const qsizetype steps = store().undoStack().size();
    call("toggleClipDisabled");
    // Unlike mute, disabling makes one undo step for each clip, so three selected clips add three
    // steps.
    EXPECT_EQ(store().undoStack().size(), steps + 3);
    EXPECT_TRUE(clipAt(0).disabled);
    EXPECT_TRUE(timeline().connectedClips[0].disabled);

    // Nothing selected anywhere: neither makes a step, and mute says what to do.
    select({});
    call("toggleClipDisabled");
    EXPECT_EQ(store().undoStack().size(), steps + 3);
    call("toggleClipMute");
    EXPECT_EQ(store().undoStack().size(), steps + 3);
    ASSERT_TRUE(session->workspaceStatus());
    EXPECT_EQ(session->workspaceStatus()->message, QStringLiteral("Select clips to mute or unmute."));
}

TEST_F(CommandActions, AttributesCopyAndPasteAsOneStep)
{
    Timeline t = timeline();
    Effect blur;
    blur.id = QStringLiteral("e1");
    blur.type = test::storedEffectType(QStringLiteral("blur"));
    // The copied clip gets two effects, a speed and a volume, so the paste can be checked for
    // every kind of value and for the number of effects.
    t.primaryStoryline[0].editDetails().effects = {blur, blur};
    t.primaryStoryline[0].editDetails().speed = 2.0;
    t.primaryStoryline[0].editDetails().audio.volume = 0.5;
    setTimeline(t);

    // Nothing is copied and nothing is selected yet. The missing copy is reported first, so the
    // message names the first thing to do.
    call("pasteEffects");
    EXPECT_EQ(status(), QStringLiteral("Copy a clip's attributes first (Ctrl+Alt+Shift+C), then paste effects."));
    select({"a"});
    call("copyClipAttributes");
    EXPECT_EQ(status(), QStringLiteral("Attributes copied from \"A\"."));
    // Clip a is still selected, but it is the clip the attributes came from and does not count as
    // a target.
    call("pasteEffects");
    EXPECT_EQ(status(), QStringLiteral("Select target clips to paste effects to."));
    EXPECT_EQ(tone(), WorkspaceActionTone::blocked);

    select({"b", "t"});
    const qsizetype steps = store().undoStack().size();
    call("pasteClipAttributes");
    EXPECT_EQ(store().undoStack().size(), steps + 1);
    EXPECT_EQ(lastStep(), QStringLiteral("Paste Attributes"));
    EXPECT_EQ(status(), QStringLiteral("Attributes pasted to 2 clips."));
    // The reference keeps clipAt's temporary copy alive until the end of the test. It goes on
    // showing the pasted state after the undo, which is why the clip is fetched again below.
    const Clip& b = clipAt(1);
    ASSERT_EQ(b.details().effects.size(), 2);
    // A pasted effect does not keep the source id e1. Its id is made from the effect's type and
    // the target clip, here blur and b.
    EXPECT_EQ(b.details().effects[0].id, QStringLiteral("blur_b"));
    EXPECT_EQ(b.details().effects[1].id, QStringLiteral("blur_b"));
    EXPECT_EQ(b.details().speed, 2.0);
    EXPECT_DOUBLE_EQ(b.details().audio.volume, 0.5);
    EXPECT_EQ(timeline().connectedClips[0].details().effects[0].id, QStringLiteral("blur_t"));
    store().undo();
    EXPECT_TRUE(clipAt(1).details().effects.isEmpty());
    EXPECT_TRUE(timeline().connectedClips[0].details().effects.isEmpty());
}

TEST_F(CommandActions, EffectRemovalNeedsASelection)
{
    call("removeAllEffects");
    EXPECT_EQ(status(), QStringLiteral("Select clips to remove effects from."));
    call("toggleAllEffects");
    EXPECT_EQ(status(), QStringLiteral("Select a clip to toggle its effects."));
    select({"a", "b"});
    call("removeAllEffects");
    // The number is that of the selected clips, not of the effects removed: b has no effects in
    // this fixture and is still counted.
    EXPECT_EQ(status(), QStringLiteral("All effects removed from 2 clips."));
}

// ---- trims, gaps, labels and volumes

TEST_F(CommandActions, TrimEdgeNudgeMovesTheOutEdgeOfNonGapClips)
{
    Timeline t = timeline();
    // A clip of 3 frames cannot lose 5. It is cut to the minimum of 1 frame, and its source out
    // follows: 200 + 1 = 201.
    t.primaryStoryline[0].durationFrames = 3;
    t.primaryStoryline[0].sourceInFrame = 200;
    t.primaryStoryline[0].sourceOutFrame = 203;
    t.primaryStoryline[1].type = NLEClipType::gap;
    setTimeline(t);
    select({"a", "b", "t"});
    actions().trimSelectedClipsEdge(-5);
    EXPECT_EQ(clipAt(0).durationFrames, 1);
    EXPECT_EQ(clipAt(0).sourceOutFrame, 201);
    EXPECT_EQ(clipAt(1).durationFrames, 150); // the gap
    // Only the out edge moves: the length goes from 40 to 35 while the start stays at 20.
    EXPECT_EQ(timeline().connectedClips[0].durationFrames, 35);
    EXPECT_EQ(timeline().connectedClips[0].timelineStartFrame, 20);
    // The message gives the requested change, although clip a lost only 2 frames, and writes it
    // with a true minus sign.
    EXPECT_EQ(status(), QStringLiteral("Trimmed \u22125 frames."));
    select({"b"});
    const qsizetype steps = store().undoStack().size();
    actions().trimSelectedClipsEdge(1);
    EXPECT_EQ(store().undoStack().size(), steps); // only a gap: nothing
}

TEST_F(CommandActions, GapInsertionOpensThreeSecondsAtThePlayhead)
{
    Timeline t = timeline();
    // Three seconds at 29.97 are 89.91 frames. The fraction is cut off, not rounded, so the gap
    // has 89 frames.
    t.frameRate = 29.97;
    t.primaryStoryline = {makeClip("a", 0, 100), makeClip("b", 100, 150), makeClip("c", 250, 10)};
    setTimeline(t);
    // Frame 100 is exactly the cut between a and b, so no clip is split and the storyline grows
    // from three clips to four.
    store().seek(100);
    call("insertGap");
    const Timeline after = timeline();
    ASSERT_EQ(after.primaryStoryline.size(), 4);
    EXPECT_EQ(after.primaryStoryline[0].timelineStartFrame, 0);
    EXPECT_EQ(after.primaryStoryline[1].name, QStringLiteral("Gap"));
    EXPECT_EQ(after.primaryStoryline[1].type, NLEClipType::gap);
    EXPECT_EQ(after.primaryStoryline[1].durationFrames, 89);
    EXPECT_EQ(after.primaryStoryline[1].sourceOutFrame, 89);
    EXPECT_EQ(after.primaryStoryline[2].id, QStringLiteral("b"));
    // Clips behind the gap move by its length, 100 + 89 = 189. The connected clip at 20 lies
    // before the playhead and stays.
    EXPECT_EQ(after.primaryStoryline[2].timelineStartFrame, 189);
    EXPECT_EQ(after.connectedClips[0].timelineStartFrame, 20);
    EXPECT_EQ(lastStep(), QStringLiteral("Insert Gap"));
    EXPECT_EQ(status(), QStringLiteral("3-second gap inserted at playhead."));
}

TEST_F(CommandActions, GapInsertionRefusesAFrameRateThatCannotSizeIt)
{
    Timeline t = timeline();
    // Three seconds at an infinite rate have no finite frame count, and converting infinity to an
    // integer is undefined in C++. The command has to refuse before it gets that far.
    t.frameRate = std::numeric_limits<double>::infinity();
    setTimeline(t);
    call("insertGap");
    EXPECT_TRUE(store().undoStack().isEmpty());
    EXPECT_EQ(tone(), WorkspaceActionTone::blocked);
}

TEST_F(CommandActions, TrimToSelectionKeepsTheRangeFromFrameZero)
{
    Timeline t = timeline();
    t.primaryStoryline = {makeClip("a", 0, 100), makeClip("b", 100, 100)};
    t.connectedClips = {makeClip("in", 60, 20, 1), makeClip("out", 170, 20, 1)};
    setTimeline(t);
    actions().trimToSelection();
    EXPECT_EQ(status(), QStringLiteral("Set In and Out points first."));
    // The range cuts both storyline clips in half. Of the connected clips, the one at 60 to 80
    // lies inside it, and the one at 170 to 190 lies outside and is dropped.
    placeMarks(50, 150);
    store().seek(120);
    actions().trimToSelection();
    const Timeline after = timeline();
    ASSERT_EQ(after.primaryStoryline.size(), 2);
    // The piece of b (left part keeps its id) comes before the right part of a.
    EXPECT_EQ(after.primaryStoryline[0].id, QStringLiteral("b"));
    // Kept pieces move back by the In point: b's piece from 100 to 50, a's from 50 to 0. The
    // connected clip goes from 60 to 10.
    EXPECT_EQ(after.primaryStoryline[0].timelineStartFrame, 50);
    EXPECT_EQ(after.primaryStoryline[0].durationFrames, 50);
    EXPECT_EQ(after.primaryStoryline[1].timelineStartFrame, 0);
    EXPECT_EQ(after.primaryStoryline[1].sourceInFrame, 50);
    ASSERT_EQ(after.connectedClips.size(), 1);
    EXPECT_EQ(after.connectedClips[0].timelineStartFrame, 10);
    // The range is 100 frames long, which is 4.0 seconds at 25 fps.
    EXPECT_EQ(status(), QStringLiteral("Trimmed to selection (4.0s)."));
    // The marks and the playhead refer to positions from before the trim, so the marks are cleared
    // and the playhead goes from 120 to 0.
    EXPECT_EQ(store().inPoint(), std::nullopt);
    EXPECT_EQ(store().outPoint(), std::nullopt);
    EXPECT_EQ(store().playheadFrame(), 0);
    store().undo();
    EXPECT_EQ(timeline().primaryStoryline.size(), 2);
    // The trim also left two storyline clips, so it is this count, from one back to two, that
    // shows the undo.
    EXPECT_EQ(timeline().connectedClips.size(), 2);
}

TEST_F(CommandActions, VolumesAreLimitedAndRoleStepsNameTheirGain)
{
    // Volumes are held between 0 and 2: 2.7 is stored as 2.0 and -0.5 as 0.0.
    actions().handleAudioVolumeChange(QStringLiteral("a"), 2.7);
    EXPECT_DOUBLE_EQ(clipAt(0).details().audio.volume, 2.0);
    actions().handleAudioVolumeChange(QStringLiteral("a"), -0.5);
    EXPECT_DOUBLE_EQ(clipAt(0).details().audio.volume, 0.0);
    EXPECT_EQ(lastStep(), QStringLiteral("Adjust Volume"));

    Timeline t = timeline();
    // The two spellings differ in case on purpose. Roles are compared without regard to case, so
    // both clips must follow each change below.
    t.primaryStoryline[0].editDetails().semanticRole = QStringLiteral("dialogue");
    t.primaryStoryline[1].editDetails().semanticRole = QStringLiteral("DIALOGUE");
    Clip gap = makeClip("g", 250, 10);
    gap.type = NLEClipType::gap;
    t.primaryStoryline.append(gap);
    setTimeline(t);
    struct Case {
        const char* role;
        double volume;
        const char* step;
        double stored;
    };
    // The step names the requested gain, while the clip stores the limited one. A volume of 3.0 is
    // 20 * log10(3) = 9.5, named +10 dB, yet 2.0 is stored. Likewise 0.5 is about -6 dB, and 0 has
    // no finite value and is named as minus infinity.
    const Case cases[] = {
        {"Dialogue", 0.5, "Role Volume (Dialogue) -6 dB", 0.5},
        {"dialogue", 1.0, "Role Volume (Dialogue) +0 dB", 1.0},
        {"Dialogue", 0.0, "Role Volume (Dialogue) \u2212\u221E dB", 0.0},
        {"Dialogue", 3.0, "Role Volume (Dialogue) +10 dB", 2.0},
    };
    for (const Case& c : cases) {
        actions().applyRoleVolume(QString::fromUtf8(c.role), c.volume);
        EXPECT_EQ(lastStep(), QString::fromUtf8(c.step));
        EXPECT_DOUBLE_EQ(clipAt(0).details().audio.volume, c.stored);
        EXPECT_DOUBLE_EQ(clipAt(1).details().audio.volume, c.stored);
    }
    // Unassigned stands for clips without a role, which here includes the connected clip.
    actions().applyRoleVolume(QStringLiteral("Unassigned"), 0.25);
    EXPECT_DOUBLE_EQ(timeline().connectedClips[0].details().audio.volume, 0.25);
    EXPECT_DOUBLE_EQ(clipAt(2).details().audio.volume, 1.0); // never a gap
    const qsizetype steps = store().undoStack().size();
    // No clip has the music role, so there is nothing to change and no undo step is made.
    actions().applyRoleVolume(QStringLiteral("music"), 0.5);
    EXPECT_EQ(store().undoStack().size(), steps);
}

// ---- markers and compound clips

TEST_F(CommandActions, MarkersAreFoundByDistanceFromThePlayhead)
{
    store().seek(10);
    // Two markers may share a frame. They stay separate entries with ids of their own.
    call("addMarker");
    call("addMarker");
    EXPECT_EQ(timeline().markers.size(), 2);
    EXPECT_NE(timeline().markers[0].id, timeline().markers[1].id);
    EXPECT_EQ(lastStep(), QStringLiteral("Add Marker"));
    store().seek(30);
    call("addMarker");
    store().seek(20);
    call("convertMarkerToChapter"); // 10 and 30 are as near: the first in the list wins
    EXPECT_EQ(timeline().markers[0].kind, MarkerKind::chapter);
    EXPECT_EQ(status(), QStringLiteral("Marker converted to Chapter."));
    // The nearest marker may be a chapter by now; the toggle acts on to-do markers only and
    // reports that there is none.
    call("toggleTodoMarker");
    EXPECT_EQ(status(), QStringLiteral("No to-do marker near playhead."));
    store().seek(10);
    call("nextMarker");
    EXPECT_EQ(store().playheadFrame(), 30);
    // The search looks only past the playhead and does not wrap, so at the last marker the
    // playhead stays put.
    call("nextMarker");
    EXPECT_EQ(store().playheadFrame(), 30);
    call("previousMarker");
    EXPECT_EQ(store().playheadFrame(), 10);
    // The marker need not be exactly under the playhead: from 31 the one at 30 is nearest, the
    // third in the list. It has to become a to-do marker before it can be toggled to completed.
    store().seek(31);
    call("convertMarkerToTodo");
    call("toggleTodoMarker");
    EXPECT_EQ(timeline().markers[2].kind, MarkerKind::todoCompleted);
    EXPECT_EQ(status(), QStringLiteral("Toggled to-do marker."));
}

TEST_F(CommandActions, CompoundClipsAreNumberedAndEnteredByTheirSlots)
{
    // With nothing selected and the top-level timeline open, each of the four slots refuses with a
    // message of its own.
    call("makeCompoundClip");
    EXPECT_EQ(status(), QStringLiteral("Select at least one clip to wrap into a compound."));
    call("exitCompoundClip");
    EXPECT_EQ(status(), QStringLiteral("Already at the top-level timeline."));
    call("enterCompoundClip");
    EXPECT_EQ(status(), QStringLiteral("Select a compound clip to open."));
    call("breakApartCompoundClip");
    EXPECT_EQ(status(), QStringLiteral("Select a compound clip to break apart."));

    store().updateProject([](Project& p) {
        // The new name comes from the number of compound timelines in the project: three exist, so
        // the next is number 4. The ids x, y and z play no part in it.
        QMap<QString, Timeline> three;
        for (const char* id : {"x", "y", "z"})
            three.insert(QString::fromLatin1(id), Timeline{});
        p.compoundTimelines = three;
    });
    select({"a", "b"});
    call("makeCompoundClip");
    EXPECT_EQ(status(), QStringLiteral("New compound clip Compound Clip 4."));
    // The compound takes the place of the wrapped clips at the front of the storyline. The copy
    // keeps its id at hand for the selections below, also after the timeline has been switched.
    const Clip compound = clipAt(0);
    EXPECT_EQ(compound.type, NLEClipType::compound);
    store().setSelectedClipIDs({compound.id});
    call("enterCompoundClip");
    EXPECT_EQ(status(), QStringLiteral("Entered Compound Clip 4."));
    EXPECT_EQ(tone(), WorkspaceActionTone::running);
    call("exitCompoundClip");
    EXPECT_EQ(status(), QStringLiteral("Returned to parent timeline."));
    // Breaking apart works on the selection, so the compound is selected again after the return to
    // the parent timeline.
    store().setSelectedClipIDs({compound.id});
    call("breakApartCompoundClip");
    EXPECT_EQ(status(), QStringLiteral("Broke apart Compound Clip 4."));
}

} // namespace
} // namespace oryn
