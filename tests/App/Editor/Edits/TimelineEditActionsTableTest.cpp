// Every handler as the user reaches it (a command slot, the clip menu, a canvas
// gesture) on one fixture timeline: the resulting timeline, the undo step's name,
// how many steps were recorded, the status text and tone, and that one undo
// gives back exactly the timeline before.

#include "Core/Models/Effects/EffectTypeName.h"
#include "Core/Store/TimelineViewState.h"
#include "EditActionsFixture.h"

#include "App/Editor/SessionReadouts.h"
#include "Core/Engine/Timeline/TimelineEngine.h"
#include "TimelineCanvas/TimelineCanvasHandlers.h"

namespace oryn {
namespace {

using test::EditActionsTest;
using test::idsOf;
using test::spansOf;
using K = ClipContextAction::Kind;
using Tone = WorkspaceActionTone;
using Check = std::function<void(const Timeline& before, const Timeline& after, EditActionsTest& f)>;
using Step = std::function<void(EditActionsTest& f)>;

// One row of the table, filled by position. The body of the parameterized test runs arrange, takes
// its snapshots, runs act and then compares, so only what act does is measured.
struct Case {
    // Becomes part of the test's name, so it has to be unique in the table and made of characters
    // that GoogleTest accepts in names.
    const char* name;
    // May be null. It runs before the snapshots are taken, so steps and messages that it causes
    // itself do not count against the row.
    Step arrange;
    // Called without a null check, so a row cannot leave it out.
    Step act;
    /// Null: no undo step may be recorded.
    const char* undoName;
    /// Null: no new status may be shown.
    const char* status;
    // Compared only when a status is expected. Rows without one carry success here merely to fill
    // the position.
    Tone tone;
    // May be null when name, status and undo say enough. It runs while the edit is still in place,
    // so it can also look at the live selection through f.
    Check check;
};

// Returns a step that calls a command by name. The call is expected to return true even in rows
// where the command refuses: true means that the slot is bound, not that it edited anything.
// Capturing the bare pointer is fine for string literals, which live as long as the program.
Step slot(const char* name)
{
    return [name](EditActionsTest& f) { EXPECT_TRUE(f.commands.call(QString::fromLatin1(name))) << name; };
}

// Returns a step that sends one action to the clip menu for the given clip. The clip need not
// exist: several rows pass "ghost" to pin what happens to an id that is gone.
Step menu(const char* clipID, ClipContextAction action)
{
    return [clipID, action](EditActionsTest& f) {
        f.actions.handleClipContextAction(QString::fromLatin1(clipID), action);
    };
}

// Sets selection and playhead together. Leaving the second argument out moves the playhead to 0
// and does not keep it where it was, which matters when steps are chained.
Step selecting(QSet<QString> ids, qint64 playhead = 0)
{
    return [ids, playhead](EditActionsTest& f) {
        f.select(ids);
        f.store().seek(playhead);
    };
}

// Sets In and Out without ordering them; one row passes 60 and 40 to reach the refusal of a
// reversed range.
Step marks(qint64 in, qint64 out)
{
    return [in, out](EditActionsTest& f) { f.placeMarks(in, out); };
}

// Runs two steps in order. Where both set the same thing the later one wins, as in the menu blade
// row, whose second selection moves the playhead to 150.
Step both(Step first, Step second)
{
    return [first, second](EditActionsTest& f) {
        first(f);
        second(f);
    };
}

// Compares whole timelines, not just clip counts. It mostly goes with a null undo name, but the
// last row of the table pairs it with a recorded step that changes nothing.
void unchanged(const Timeline& before, const Timeline& after, EditActionsTest&)
{
    EXPECT_EQ(after, before);
}

// Searches a single list, so a check made with it also proves whether a clip is in the storyline
// or among the connected clips. A missing id fails the row and yields an empty clip, which keeps
// the checks behind it from reading out of range.
const Clip& in(const ClipList& list, const char* id)
{
    // Has to outlive the call, because a reference to it is returned.
    static const Clip none;
    // The index is negative when no clip has the id, so it must be tested before it is used on the
    // list.
    const qsizetype at = indexOfClip(list, QString::fromLatin1(id));
    EXPECT_GE(at, 0) << id;
    return at >= 0 ? list.at(at) : none;
}

// The rows rely on this layout, at 25 fps: a, b and c fill the storyline from 0, 100 and 200 with
// 100 frames each; k is connected to b and runs from 150 to 250; t is a title of 40 frames that
// ends by 100; marker m stands at 120. A change to the fixture timeline shifts the numbers in most
// rows.
const Case kCases[] = {
    // ---- blade
    {"BladeSlotWithoutSelectionCutsTheStorylineOnly", selecting({}, 150), slot("bladeAtPlayhead"), "Blade Clip",
     nullptr, Tone::success,
     [](const Timeline&, const Timeline& after, EditActionsTest&) {
         // Frame 150 is the middle of b, which falls into 100 to 150 and 150 to 200; a and c keep
         // their spans.
         EXPECT_EQ(spansOf(after.primaryStoryline),
                   (QList<std::pair<qint64, qint64>>{{0, 100}, {100, 50}, {150, 50}, {200, 100}}));
         // The right half continues in the media where the left one stops: b reads from source
         // frame 100, plus the 50 frames before the cut.
         EXPECT_EQ(after.primaryStoryline[2].sourceInFrame, 150);
         EXPECT_EQ(after.connectedClips[0].durationFrames, 100);
     }},
    {"BladeSlotCutsOnlySelectedClips", selecting({"k", "a"}, 170), slot("bladeAtPlayhead"), "Blade Clip", nullptr,
     Tone::success,
     [](const Timeline& before, const Timeline& after, EditActionsTest&) {
         // Frame 170 also lies in b, but b is not selected. Of the two selected clips only k is
         // under the playhead, so the storyline stays whole.
         EXPECT_EQ(after.primaryStoryline, before.primaryStoryline);
         ASSERT_EQ(after.connectedClips.size(), 3);
         // k spans 150 to 250, so a cut at 170 leaves 20 and 80 frames. The halves take its place
         // in the list, ahead of t.
         EXPECT_EQ(spansOf(after.connectedClips).first(2),
                   (QList<std::pair<qint64, qint64>>{{150, 20}, {170, 80}}));
     }},
    // A blade that cuts nothing records no step and says why.
    {"BladeOnACutCutsNothingAndSaysWhy", selecting({}, 100), slot("bladeAtPlayhead"), nullptr,
     "Nothing cut: no clip is under the playhead.", Tone::blocked, unchanged},
    {"BladePastTheEndCutsNothingAndSaysWhy", selecting({}, 1'000'000), slot("bladeAtPlayhead"), nullptr,
     "Nothing cut: no clip is under the playhead.", Tone::blocked, unchanged},
    {"BladeOfUnknownIdsCutsTheStorylineAsWithoutSelection", selecting({"ghost"}, 150), slot("bladeAtPlayhead"),
     "Blade Clip", nullptr, Tone::success,
     [](const Timeline&, const Timeline& after, EditActionsTest&) {
         // An id that names no clip is dropped first. What is left is an empty selection, and the
         // result is the same cut as in the row without one.
         EXPECT_EQ(spansOf(after.primaryStoryline),
                   (QList<std::pair<qint64, qint64>>{{0, 100}, {100, 50}, {150, 50}, {200, 100}}));
     }},
    {"BladeAwayFromTheSelectionCutsTheStorylineAndSaysSo", selecting({"k"}, 120), slot("bladeAtPlayhead"),
     "Blade Clip", "Cut the clip under the playhead: the selected clip is not under it.", Tone::success,
     [](const Timeline&, const Timeline& after, EditActionsTest&) {
         // The selected k starts at 150, behind the playhead at 120, and so cannot be cut. The
         // command falls back to the storyline clip there and tells the user, since the cut is not
         // where the selection is.
         EXPECT_EQ(in(after.connectedClips, "k").timelineStartFrame, 150);
         EXPECT_EQ(in(after.connectedClips, "k").durationFrames, 100);
         // Within b the cut falls 20 frames after its start, leaving 20 and 80.
         EXPECT_EQ(spansOf(after.primaryStoryline),
                   (QList<std::pair<qint64, qint64>>{{0, 100}, {100, 20}, {120, 80}, {200, 100}}));
     }},
    {"BladeAllSlotCutsEveryLaneAndSaysWhen", selecting({}, 150), slot("bladeAllAtPlayhead"), "Blade All",
     "Blade All at 0:06.", Tone::success,
     [](const Timeline&, const Timeline& after, EditActionsTest&) {
         // Only b spans frame 150. A clip that merely starts on the frame has nothing to its left
         // to split off.
         EXPECT_EQ(after.primaryStoryline.size(), 4);
         EXPECT_EQ(after.connectedClips.size(), 2); // k starts at 150: not spanned
     }},
    {"BladeAtInPointKeepsLeftIdsAndCountsClips", marks(170, 400),
     [](EditActionsTest& f) { f.actions.bladeAtPoint(f.store().inPoint()); }, "Blade All at 0:06",
     "Bladed 2 clips at frame 170.", Tone::success,
     [](const Timeline&, const Timeline& after, EditActionsTest&) {
         // Frame 170 cuts both b and k. Looking the left halves up by their old ids works because
         // this command keeps those ids, unlike a blade that renames both halves.
         EXPECT_EQ(in(after.primaryStoryline, "b").durationFrames, 70);
         EXPECT_EQ(in(after.connectedClips, "k").durationFrames, 20);
         // The right half of k is added at the end of the connected list, behind t, and not next
         // to its left half.
         EXPECT_EQ(after.connectedClips.last().timelineStartFrame, 170);
         // k reads its media from frame 0, so 20 frames further in is source frame 20.
         EXPECT_EQ(after.connectedClips.last().sourceInFrame, 20);
     }},
    {"BladeAtAnUnsetPointDoesNothing", nullptr, [](EditActionsTest& f) { f.actions.bladeAtPoint(std::nullopt); },
     nullptr, nullptr, Tone::success, unchanged},
    {"CanvasBladeWithoutSelectionCutsTheStorylineClip", nullptr,
     [](EditActionsTest& f) { f.actions.canvasHandlers().bladeAtFrame(175, false, QString()); }, "Blade Clip",
     "Blade at 0:07.", Tone::success,
     [](const Timeline&, const Timeline& after, EditActionsTest&) {
         // Frame 175 lies in k as well, but without the all-lanes flag and without a selection
         // only the storyline is cut. The time in the message is 175 / 25, or 7 seconds.
         EXPECT_EQ(after.primaryStoryline.size(), 4);
         EXPECT_EQ(after.connectedClips.size(), 2);
     }},
    {"CanvasBladeOnNothingSaysNothing", nullptr,
     [](EditActionsTest& f) { f.actions.canvasHandlers().bladeAtFrame(5000, true, QString()); }, nullptr, nullptr,
     Tone::success, unchanged},

    // ---- delete, paste, duplicate, gap
    {"DeleteClosesTheStorylineAndTakesChildren", selecting({"b"}), slot("deleteSelection"), "Delete Clip",
     "Deleted.", Tone::success,
     [](const Timeline&, const Timeline& after, EditActionsTest& f) {
         // k goes together with b because b is its parent; t does not hang on b and stays.
         EXPECT_EQ(idsOf(after.primaryStoryline), (QList<QString>{"a", "c"}));
         // c moves from 200 to 100 to close the hole.
         EXPECT_EQ(after.primaryStoryline[1].timelineStartFrame, 100);
         EXPECT_EQ(idsOf(after.connectedClips), QList<QString>{"t"});
         // The selection has one home: the deleted clip leaves it.
         EXPECT_TRUE(SessionReadouts::selectedClipID(*f.session).isEmpty());
         EXPECT_TRUE(f.store().selectedClipIDs().isEmpty());
     }},
    {"DeleteKeepGapLeavesAGap", selecting({"b"}), slot("deleteSelectionKeepGap"), "Delete Clip",
     "Deleted, gap kept.", Tone::success,
     [](const Timeline&, const Timeline& after, EditActionsTest&) {
         // The count stays at three: a gap as long as b takes its place, and that is what holds c
         // at 200.
         ASSERT_EQ(after.primaryStoryline.size(), 3);
         EXPECT_EQ(after.primaryStoryline[1].type, NLEClipType::gap);
         EXPECT_EQ(after.primaryStoryline[2].timelineStartFrame, 200);
     }},
    {"DeleteWithoutSelectionIsRefused", selecting({}), slot("deleteSelection"), nullptr, "Select a clip first.",
     Tone::blocked, unchanged},
    // A stale selection (a blade renames both halves) selects nothing.
    {"DeleteOfUnknownIdsIsRefused", selecting({"ghost"}), slot("deleteSelectionKeepGap"), nullptr,
     "Select a clip first.", Tone::blocked, unchanged},
    {"PasteWithoutClipboardIsRefused", nullptr, slot("pasteAtPlayhead"), nullptr, "Copy a clip first.",
     Tone::blocked, unchanged},
    {"DuplicatePastesACopyThirtyFramesOn", both(selecting({"c"}, 0), [](EditActionsTest&) {}),
     slot("duplicateSelection"), "Add Clip", "Pasted clip.", Tone::success,
     [](const Timeline&, const Timeline& after, EditActionsTest& f) {
         // The playhead is at 0, so the copy is meant for frame 30. The storyline has no overlaps,
         // so that position only decides the order.
         ASSERT_EQ(after.primaryStoryline.size(), 4);
         // Starting at 30 it sorts after a (0) and is packed behind it.
         EXPECT_EQ(after.primaryStoryline[1].name, QStringLiteral("C copy"));
         EXPECT_EQ(after.primaryStoryline[1].timelineStartFrame, 100);
         // The selection moves from the original to the copy, so a following command acts on the
         // new clip.
         EXPECT_EQ(f.store().selectedClipIDs(), QSet<QString>{after.primaryStoryline[1].id});
         // Duplicating leaves the original in the clipboard, still under its own name.
         EXPECT_EQ(f.shell.copiedClip()->name, QStringLiteral("C"));
     }},
    {"GapAtPlayheadIsTwoSecondsAndSelected", selecting({}, 250), slot("addGapClip"), "Add Clip", "Gap added.",
     Tone::success,
     [](const Timeline&, const Timeline& after, EditActionsTest& f) {
         // The playhead at 250 is in the middle of c, yet c is not split: the count only grows by
         // the gap itself.
         ASSERT_EQ(after.primaryStoryline.size(), 4);
         const Clip& gap = after.primaryStoryline[3];
         EXPECT_EQ(gap.type, NLEClipType::gap);
         // Two seconds at the fixture's 25 fps.
         EXPECT_EQ(gap.durationFrames, 50);
         // A start of 250 sorts the gap behind c, which starts at 200, and packing then moves it
         // to the end of c at 300.
         EXPECT_EQ(gap.timelineStartFrame, 300);
         EXPECT_EQ(SessionReadouts::selectedClipID(*f.session), gap.id);
     }},

    // ---- join
    {"JoinTwoFramesAfterTheCut", selecting({}, 102), slot("joinClipsAtPlayhead"), "Join Clips",
     "Through-edit removed — clips joined.", Tone::success,
     [](const Timeline&, const Timeline& after, EditActionsTest&) {
         // Playhead 102 is two frames off the cut at 100, which is still near enough; the row
         // below tries 97, three frames off, and finds nothing. The left clip keeps its id and b
         // disappears into it.
         EXPECT_EQ(idsOf(after.primaryStoryline), (QList<QString>{"a", "c"}));
         // The clips can be joined because b goes on in the same media exactly where a stops, at
         // source frame 100.
         EXPECT_EQ(after.primaryStoryline[0].durationFrames, 200);
         // The joined clip plays on from its in point: its saved range says so.
         EXPECT_EQ(after.primaryStoryline[0].sourceOutFrame, 200);
     }},
    {"JoinThreeFramesAwayFindsNoCut", selecting({}, 97), slot("joinClipsAtPlayhead"), nullptr,
     "No through-edit found at playhead. Position playhead on a cut point.", Tone::blocked, unchanged},
    {"JoinOfDifferentMediaFindsNoCut", selecting({}, 200), slot("joinClipsAtPlayhead"), nullptr,
     "No through-edit found at playhead. Position playhead on a cut point.", Tone::blocked, unchanged},

    // ---- grades and project rate
    {"CopyGradeNeedsTheWindowsClip", nullptr, slot("copyGrade"), nullptr, "Select a clip to copy its color grade.",
     Tone::blocked, unchanged},
    {"PasteGradeNeedsACopiedGrade", selecting({"a"}), slot("pasteGrade"), nullptr, "Copy a grade first (Ctrl+Alt+C).",
     Tone::blocked, unchanged},
    {"PasteGradeOntoUnknownIdsIsRefused",
     [](EditActionsTest& f) {
         // Copies a real grade first, so that the refusal comes from the missing target and not
         // from an empty clipboard. The row before this one covers the empty clipboard.
         Timeline t = f.fixtureTimeline();
         Effect grade;
         grade.id = QStringLiteral("g");
         grade.type = EffectTypeName::colorGrade;
         t.primaryStoryline[1].editDetails().effects = {grade};
         f.load(t);
         f.store().setSelectedClipIDs({QStringLiteral("b")});
         f.actions.copyGradeFromSelection();
         // The clip the grade was copied from must not stay selected, or the paste would find a
         // real target in it.
         f.store().setSelectedClipIDs({});
         f.select({QStringLiteral("ghost")});
     },
     slot("pasteGrade"), nullptr, "Select clips to paste grade to.", Tone::blocked, unchanged},
    {"ConformOfUnknownIdsIsRefused", selecting({"ghost"}), slot("conformToProjectRate"), nullptr,
     "Select clips to conform.", Tone::blocked, unchanged},
    {"ConformClearsRealSpeedChangesOfTheStoryline",
     [](EditActionsTest& f) {
         // Two speeds on either side of the tolerance: 2.0 is a real change, while 1.0005 is close
         // enough to normal to be left alone.
         Timeline t = f.fixtureTimeline();
         t.primaryStoryline[1].editDetails().speed = 2.0;
         t.primaryStoryline[2].editDetails().speed = 1.0005;
         f.load(t);
     },
     slot("conformToProjectRate"), "Conform to Project Rate (25 fps)", "Conformed 3 clips to 25 fps.",
     Tone::success,
     [](const Timeline&, const Timeline& after, EditActionsTest&) {
         // The speed is removed altogether and not set to 1.0.
         EXPECT_FALSE(after.primaryStoryline[1].details().speed);
         // c keeps its 1.0005 but still counts in the message, which names all three storyline
         // clips that were looked at.
         EXPECT_EQ(after.primaryStoryline[2].details().speed, 1.0005);
         // Conforming does not restretch the clip: its length stays at 100 frames although it no
         // longer plays at double speed.
         EXPECT_EQ(after.primaryStoryline[1].durationFrames, 100);
     }},

    // ---- layers, range selection, default transitions, secondary storylines
    {"NudgeLayerUpKeepsTheClipInItsList", selecting({"b"}),
     [](EditActionsTest& f) { f.actions.nudgeClipLayer(1); }, "Move Clip Up", "Clip moved up.", Tone::success,
     [](const Timeline&, const Timeline& after, EditActionsTest&) {
         // The layer number rises to 1 while the clip stays in the storyline list; nudging does
         // not turn it into a connected clip.
         EXPECT_EQ(in(after.primaryStoryline, "b").layerIndex, 1);
     }},
    {"NudgeWithNothingSelectedSaysNothing", selecting({}), [](EditActionsTest& f) { f.actions.nudgeClipLayer(-1); },
     nullptr, nullptr, Tone::success, unchanged},
    {"SelectInRangeCountsOverlappingClips", marks(100, 200), [](EditActionsTest& f) { f.actions.selectAllOrInRange(); },
     nullptr, "Selected 2 clips in range.", Tone::success,
     [](const Timeline&, const Timeline&, EditActionsTest& f) {
         // The range from 100 to 200 overlaps b and the first half of k. Clip a ends at 100 and c
         // starts at 200, and touching an edge does not count.
         EXPECT_EQ(f.store().selectedClipIDs(), (QSet<QString>{"b", "k"}));
     }},
    {"DefaultTransitionsGoToEveryEditPointButTheLast", nullptr,
     [](EditActionsTest& f) { f.actions.applyDefaultTransitionToSelection(); }, "Add Default Transitions",
     "Cross Dissolve added to 2 edit points.", Tone::success,
     [](const Timeline&, const Timeline& after, EditActionsTest&) {
         // With nothing selected every storyline clip is considered, and a transition of 30 frames
         // sits on the clip before the cut.
         EXPECT_EQ(after.primaryStoryline[0].details().transitionOut->durationFrames, 30);
         EXPECT_TRUE(after.primaryStoryline[1].details().transitionOut);
         // c has no clip after it, so there is no edit point for it: three clips give two.
         EXPECT_FALSE(after.primaryStoryline[2].details().transitionOut);
     }},
    {"DefaultTransitionOnTheLastClipIsRefused", selecting({"c"}),
     [](EditActionsTest& f) { f.actions.applyDefaultTransitionToSelection(); }, nullptr,
     "No eligible edit points: no storyline clip in the selection has another clip after it.", Tone::blocked,
     unchanged},
    {"SecondaryStorylineGroupsSelectedConnectedClips", selecting({"k", "t", "a"}),
     [](EditActionsTest& f) { f.actions.createSecondaryStoryline(); }, "Create Storyline",
     "Secondary storyline created (2 clips).", Tone::success,
     [](const Timeline&, const Timeline& after, EditActionsTest&) {
         // The storyline clip a is selected too but ignored, which is why the message counts two.
         // What ties k and t together is one shared group id.
         EXPECT_TRUE(after.connectedClips[0].details().storyGroupID);
         EXPECT_EQ(after.connectedClips[0].details().storyGroupID, after.connectedClips[1].details().storyGroupID);
         EXPECT_FALSE(after.primaryStoryline[0].details().storyGroupID);
     }},
    {"SecondaryStorylineNeedsTwoConnectedClips", selecting({"k", "a"}),
     [](EditActionsTest& f) { f.actions.createSecondaryStoryline(); }, nullptr,
     "Select 2 or more connected clips to create a storyline.", Tone::blocked, unchanged},
    {"BreakApartFromTheClipMenuFreesOnlyThatClip",
     both(selecting({"k", "t"}), [](EditActionsTest& f) { f.actions.createSecondaryStoryline(); }),
     [](EditActionsTest& f) {
         // Both clips of the storyline are selected from the arrange step, but the menu is opened
         // on k. The action is expected to narrow itself to the clicked clip.
         f.actions.handleClipContextAction(QStringLiteral("k"),
                                           ClipContextAction::plain(ClipContextAction::Kind::breakApartStoryline));
     },
     "Break Apart Storyline", "Storyline broken apart.", Tone::success,
     [](const Timeline& before, const Timeline& after, EditActionsTest& f) {
         // Makes sure that the arrange step did form the group; otherwise the next check would
         // pass for the wrong reason.
         EXPECT_TRUE(in(before.connectedClips, "k").details().storyGroupID);
         EXPECT_FALSE(in(after.connectedClips, "k").details().storyGroupID);
         EXPECT_TRUE(in(after.connectedClips, "t").details().storyGroupID);
         // t keeps the very same group id, even as the only clip left in that group.
         EXPECT_EQ(in(after.connectedClips, "t").details().storyGroupID, in(before.connectedClips, "t").details().storyGroupID);
         // The menu action also leaves k as the only selected clip, where the arrange step had k
         // and t.
         EXPECT_EQ(f.store().selectedClipIDs(), QSet<QString>{QStringLiteral("k")});
     }},
    {"BreakApartOutsideAStorylineIsRefused", selecting({"k", "a"}),
     [](EditActionsTest& f) { f.actions.breakApartSecondaryStoryline(); }, nullptr,
     "Selected clips are not part of a secondary storyline.", Tone::blocked, unchanged},

    // ---- browser media
    {"InsertRipplesTheStorylineFromThePlayhead",
     both(selecting({}, 100), [](EditActionsTest& f) { f.window([](EditorWindowState& w) { w.selectedBrowserAssetID = "m1"; }); }),
     slot("insertAtPlayhead"), "Insert \"Interview\"", "\"Interview\" inserted at playhead with ripple.",
     Tone::success,
     [](const Timeline&, const Timeline& after, EditActionsTest& f) {
         // The 50 frames of m1 go in at 100, where b begins, so no clip is cut. b and c then start
         // 50 frames later, at 150 and 250.
         EXPECT_EQ(spansOf(after.primaryStoryline),
                   (QList<std::pair<qint64, qint64>>{{0, 100}, {100, 50}, {150, 100}, {250, 100}}));
         EXPECT_EQ(after.primaryStoryline[1].assetId, QStringLiteral("m1"));
         EXPECT_EQ(f.store().selectedClipIDs(), QSet<QString>{after.primaryStoryline[1].id});
     }},
    {"InsertWithoutBrowserAssetIsRefused", nullptr, slot("insertAtPlayhead"), nullptr,
     "Select an asset in the browser first.", Tone::blocked, unchanged},
    {"AppendAudioWithBothAudioLanesOffIsRefused",
     [](EditActionsTest& f) {
         // m2 is an audio asset, so the audio lanes decide. Both have to be off for the refusal:
         // one open lane would be enough to take it.
         f.window([](EditorWindowState& w) {
             w.selectedBrowserAssetID = "m2";
             w.destinationLanes.audio1 = false;
             w.destinationLanes.audio2 = false;
         });
     },
     slot("appendToTimeline"), nullptr, "Audio destination lane (A1/A2) is disabled. Enable A1 or A2 first.",
     Tone::blocked, unchanged},
    {"AppendVideoGoesToTheEnd",
     [](EditActionsTest& f) { f.window([](EditorWindowState& w) { w.selectedBrowserAssetID = "m1"; }); },
     slot("appendToTimeline"), "Add Clip", "\"Interview\" appended to timeline.", Tone::success,
     [](const Timeline&, const Timeline& after, EditActionsTest&) {
         // c ends at 300 and m1 is 50 frames long.
         EXPECT_EQ(spansOf(after.primaryStoryline).last(), (std::pair<qint64, qint64>{300, 50}));
     }},
    {"ConnectAttachesToTheClipUnderThePlayhead",
     both(selecting({}, 120),
          [](EditActionsTest& f) { f.window([](EditorWindowState& w) { w.selectedBrowserAssetID = "m2"; }); }),
     slot("connectToStoryline"), "Connect \"Music\"", "\"Music\" connected to primary storyline.", Tone::success,
     [](const Timeline&, const Timeline& after, EditActionsTest&) {
         // The playhead at 120 lies in b, which becomes the parent of the new clip.
         const Clip& added = after.connectedClips.last();
         EXPECT_EQ(added.parentClipId, QStringLiteral("b"));
         EXPECT_EQ(added.durationFrames, 250); // no length: ten seconds at 25 fps
         // The audio clip lands on the lane below the storyline, which is numbered -1.
         EXPECT_EQ(added.layerIndex, -1);
     }},

    // ---- storyline structure
    {"OverwriteWithGapGapsStorylineClipsAndDropsConnectedOnes", selecting({"b", "t"}), slot("overwriteWithGap"),
     "Overwrite with Gap", "Selection replaced with gap.", Tone::success,
     [](const Timeline&, const Timeline& after, EditActionsTest& f) {
         // The two selected clips are treated differently: b is in the storyline and is swapped
         // for a gap of equal span, so that c stays put, while the connected t is simply removed.
         EXPECT_EQ(after.primaryStoryline[1].type, NLEClipType::gap);
         EXPECT_EQ(spansOf(after.primaryStoryline)[1], (std::pair<qint64, qint64>{100, 100}));
         // k survives although its parent b has just become a gap.
         EXPECT_EQ(idsOf(after.connectedClips), QList<QString>{"k"});
         EXPECT_TRUE(f.store().selectedClipIDs().isEmpty());
     }},
    {"LiftFromStorylineMovesToLaneMinusOne", selecting({"b"}), slot("liftFromStoryline"), "Lift from Storyline",
     "Lifted 1 clip from storyline.", Tone::success,
     [](const Timeline&, const Timeline& after, EditActionsTest& f) {
         // A gap stays behind in the storyline to keep c in place.
         EXPECT_EQ(after.primaryStoryline[1].type, NLEClipType::gap);
         const Clip& lifted = in(after.connectedClips, "b");
         EXPECT_EQ(lifted.layerIndex, -1);
         // The lifted clip is pinned to the frame where it used to start.
         EXPECT_EQ(lifted.connectionFrame, 100);
         // It keeps its id through the move and therefore also stays selected.
         EXPECT_EQ(f.store().selectedClipIDs(), QSet<QString>{"b"});
     }},
    {"CloseAllGapsPacksFromZero",
     [](EditActionsTest& f) {
         // Puts a gap where b was, since the fixture timeline has none to close.
         Timeline t = f.fixtureTimeline();
         t.primaryStoryline[1] = test::EditActionsTest::make("gap", 100, 100, std::nullopt, 0, NLEClipType::gap);
         f.load(t);
     },
     slot("closeGapsInTimeline"), "Close All Gaps", "All gaps closed.", Tone::success,
     [](const Timeline&, const Timeline& after, EditActionsTest&) {
         // The gap is gone and c follows directly on a, at 100 instead of 200.
         EXPECT_EQ(spansOf(after.primaryStoryline), (QList<std::pair<qint64, qint64>>{{0, 100}, {100, 100}}));
     }},
    {"PromoteNeedsAConnectedClip", selecting({"a"}), slot("promoteToStoryline"), nullptr,
     "Select a connected clip to promote.", Tone::blocked, unchanged},
    {"PromoteMovesTheConnectedClipIntoTheStoryline", selecting({"a", "k"}), slot("promoteToStoryline"),
     "Promote to Primary Storyline", "K moved to primary storyline.", Tone::success,
     [](const Timeline&, const Timeline& after, EditActionsTest&) {
         // The selection also holds a, which is already in the storyline; the command passes over
         // it and promotes k.
         EXPECT_EQ(idsOf(after.connectedClips), QList<QString>{"t"});
         // Only membership is checked, not the position that k gets in the storyline.
         EXPECT_GE(indexOfClip(after.primaryStoryline, QStringLiteral("k")), 0);
     }},
    {"DemoteNeedsAStorylineClip", selecting({"k"}), slot("demoteFromStoryline"), nullptr,
     "Select a primary-storyline clip to demote.", Tone::blocked, unchanged},
    {"DemoteMovesTheClipOut", selecting({"c", "k"}), slot("demoteFromStoryline"), "Demote to Connected Clip",
     "C moved to connected storyline.", Tone::success,
     [](const Timeline&, const Timeline& after, EditActionsTest&) {
         // Of c and k only c is a storyline clip, so it is the one moved, as the message also
         // says.
         EXPECT_GE(indexOfClip(after.connectedClips, QStringLiteral("c")), 0);
     }},
    {"SelectToEndTakesClipsStartingAtThePlayhead", selecting({}, 150), slot("selectClipsToEnd"), nullptr,
     "Selected 2 clips to end.", Tone::success,
     [](const Timeline&, const Timeline&, EditActionsTest& f) {
         // A start exactly at the playhead counts, so k at 150 is included. b is under the
         // playhead but starts before it and is left out.
         EXPECT_EQ(f.store().selectedClipIDs(), (QSet<QString>{"c", "k"}));
     }},
    {"SelectBeforeTakesClipsEndingAtThePlayhead", selecting({}, 100), slot("selectClipsBefore"), nullptr,
     "Selected 2 clips before playhead.", Tone::success,
     [](const Timeline&, const Timeline&, EditActionsTest& f) {
         // An end exactly at the playhead counts, which brings in a, whose last frame is followed
         // by 100.
         EXPECT_EQ(f.store().selectedClipIDs(), (QSet<QString>{"a", "t"}));
     }},
    {"ExpandAudioWithoutSelectionTargetsEveryVideoClip", nullptr, slot("expandAudioInTimeline"), nullptr,
     "Audio expanded for 4 clips.", Tone::success,
     [](const Timeline&, const Timeline&, EditActionsTest& f) {
         // Every clip of the fixture except the title t, connected clips included. The expanded
         // set belongs to the handlers and not to the timeline, so no undo step goes with it.
         EXPECT_EQ(f.actions.expandedAudioClipIDs(), (QSet<QString>{"a", "b", "c", "k"}));
     }},
    {"SoloDisablesEverythingElseInOneStep", selecting({"b"}), slot("soloSelectedClip"), "Solo", "Clip soloed.",
     Tone::success,
     [](const Timeline&, const Timeline& after, EditActionsTest&) {
         // Everything but b is switched off in both lists, even k, which is connected to b.
         for (const ClipList* list : {&after.primaryStoryline, &after.connectedClips})
             for (const Clip& c : *list)
                 EXPECT_EQ(c.disabled, c.id != QStringLiteral("b")) << c.id.toStdString();
     }},
    {"SoloOfUnknownIdsSwitchesNothingOff", selecting({"ghost"}), slot("soloSelectedClip"), nullptr,
     "Select a clip to solo.", Tone::blocked, unchanged},
    {"SoloIgnoresUnknownIdsBesideRealOnes", selecting({"ghost", "c"}), slot("soloSelectedClip"), "Solo",
     "Clip soloed.", Tone::success,
     [](const Timeline&, const Timeline& after, EditActionsTest&) {
         // The unknown id is dropped and c is soloed as usual. In the row before, dropping it
         // leaves nothing, and a solo of nothing would have switched off the whole timeline.
         EXPECT_FALSE(in(after.primaryStoryline, "c").disabled);
         EXPECT_TRUE(in(after.primaryStoryline, "a").disabled);
     }},
    {"OverwriteWithGapOfUnknownIdsDoesNothing", selecting({"ghost"}), slot("overwriteWithGap"), nullptr,
     "Select clips to replace with a gap.", Tone::blocked, unchanged},

    // ---- In/Out range
    {"TrimToSelectionKeepsTheRangeAndItsMarkers", marks(100, 424),
     [](EditActionsTest& f) { f.shell.trimTimelineToSelection(); }, "Trim to Selection",
     "Timeline trimmed to selection (13 s).", Tone::success, // 12.96 s
     [](const Timeline&, const Timeline& after, EditActionsTest& f) {
         // a lies wholly before the In point and is removed, so b moves to 0. The two trim
         // messages fit a length taken to tenths and then cut to whole seconds: 324 frames are
         // 12.96, so 13.0 and 13; 323 frames are 12.92, so 12.9 and 12.
         EXPECT_EQ(after.primaryStoryline.first().id, QStringLiteral("b"));
         EXPECT_EQ(after.primaryStoryline.first().timelineStartFrame, 0);
         ASSERT_EQ(after.markers.size(), 1);
         // The marker stood at 120 and moves by the 100 frames cut off in front.
         EXPECT_EQ(after.markers[0].frame, 20);
         // The marks are cleared because they refer to frames of the timeline as it was before the
         // trim.
         EXPECT_FALSE(f.store().inPoint() || f.store().outPoint());
     }},
    {"TrimToSelectionRoundsTenthsDown", marks(100, 423), [](EditActionsTest& f) { f.shell.trimTimelineToSelection(); },
     "Trim to Selection", "Timeline trimmed to selection (12 s).", Tone::success, nullptr}, // 12.92 s
    {"RangeEditsNeedBothMarks", nullptr, slot("deleteIORange"), nullptr,
     "Set an In point (I) and Out point (O) first.", Tone::blocked, unchanged},
    {"RangeEditsRefuseAnInAfterTheOut", marks(60, 40), slot("liftIORange"), nullptr,
     "Set an In point (I) and Out point (O) first.", Tone::blocked, unchanged},
    {"DeleteRangeSplitsAndCloses", both(marks(40, 60), selecting({"a"})), slot("deleteIORange"), "Delete Range",
     "Deleted 0.8s range.", Tone::success,
     [](const Timeline&, const Timeline& after, EditActionsTest& f) {
         // Frames 40 to 60 come out of the middle of a. The left part ends at 40, and the right
         // part, once 60 to 100, closes up to it with its 40 frames.
         EXPECT_EQ(spansOf(after.primaryStoryline).first(2),
                   (QList<std::pair<qint64, qint64>>{{0, 40}, {40, 40}}));
         // The right part skips the deleted 20 frames in the media too, so it reads from source
         // frame 60.
         EXPECT_EQ(after.primaryStoryline[1].sourceInFrame, 60);
         EXPECT_FALSE(f.store().inPoint());
         // The range edit splits the selected clip, so the selection is emptied along with the
         // marks.
         EXPECT_TRUE(f.store().selectedClipIDs().isEmpty());
     }},
    {"LiftRangeLeavesAGap", marks(40, 60), slot("liftIORange"), "Lift from Range", "Lifted 0.8s range to gap.",
     Tone::success,
     [](const Timeline&, const Timeline& after, EditActionsTest&) {
         // Same split as in the deleting row, but a gap of 20 frames fills the hole and the right
         // part stays at 60.
         EXPECT_EQ(after.primaryStoryline[1].type, NLEClipType::gap);
         EXPECT_EQ(spansOf(after.primaryStoryline).first(3),
                   (QList<std::pair<qint64, qint64>>{{0, 40}, {40, 20}, {60, 40}}));
     }},
    {"ExtractRangeMovesMarkersAndShortens", marks(100, 140), slot("extractIORange"), "Extract Range",
     "Extracted 1.6s range.", Tone::success,
     [](const Timeline&, const Timeline& after, EditActionsTest&) {
         // The marker at 120 lies inside the extracted range of 100 to 140 and goes with it.
         EXPECT_TRUE(after.markers.isEmpty());
         // b loses its first 40 frames and keeps its id, as nothing of it is left on the other
         // side of the range.
         const Clip& b = in(after.primaryStoryline, "b");
         EXPECT_EQ(b.durationFrames, 60);
         // Its source range shrinks from the front only: 100 plus 40 is 140, while the out point
         // stays at 200.
         EXPECT_EQ(b.sourceInFrame, 140);
         EXPECT_EQ(b.sourceOutFrame, 200);
     }},

    // ---- clip menu
    {"MenuBladeCutsOnlyThatClip", both(selecting({"c"}), selecting({"c"}, 150)), menu("b", ClipContextAction::plain(K::bladeAtPlayhead)),
     "Blade Clip", nullptr, Tone::success,
     [](const Timeline&, const Timeline& after, EditActionsTest&) { EXPECT_EQ(after.primaryStoryline.size(), 4); }},
    {"MenuJCutStoresTheNegativeOffset", nullptr, menu("b", ClipContextAction::withFrames(K::jCut, 12)),
     "J-Cut (12f)", "J-Cut applied — audio leads video by 12 frames.", Tone::success,
     [](const Timeline&, const Timeline& after, EditActionsTest&) {
         // The menu passes a positive count, and the lead is stored as a negative offset.
         EXPECT_EQ(in(after.primaryStoryline, "b").details().audioEditOffset, -12);
     }},
    // "a" starts at its file's first frame, "b" 100 frames into its file.
    {"MenuJCutAtTheFilesFirstFrameIsRefused", nullptr, menu("a", ClipContextAction::withFrames(K::jCut, 12)),
     nullptr,
     "\u201CA\u201D starts at its file's first frame: there is no sound before it to lead with. Trim its start "
     "later first.",
     Tone::blocked, unchanged},
    {"MenuJCutLongerThanTheMediaBeforeIsRefused", nullptr, menu("b", ClipContextAction::withFrames(K::jCut, 101)),
     nullptr, "A J-Cut is at most the clip's length: \u201CB\u201D is 100 frames long.", Tone::blocked, unchanged},
    {"MenuJCutOfAnUnknownClipDoesNothing", nullptr, menu("ghost", ClipContextAction::withFrames(K::jCut, 3)),
     nullptr, "Nothing was changed: the clip is no longer on the timeline.", Tone::info, unchanged},
    {"MenuKeywordOfAnUnknownClipDoesNothing", nullptr,
     menu("ghost", ClipContextAction::withText(K::addKeyword, "x")), nullptr, "Nothing was changed: the clip is no longer on the timeline.", Tone::info, unchanged},
    {"MenuSlipOneFrameBack", nullptr, menu("b", ClipContextAction::withFrames(K::slipClip, -1)), "Slip Clip",
     "Slip 1 frame back.", Tone::success,
     [](const Timeline&, const Timeline& after, EditActionsTest&) {
         // Slipping moves the window onto the media, here from 100 to 99, and not the clip on the
         // timeline.
         EXPECT_EQ(in(after.primaryStoryline, "b").sourceInFrame, 99);
     }},
    {"MenuDuplicateOfAConnectedClipStaysConnected", nullptr, menu("k", ClipContextAction::plain(K::duplicate)),
     "Add Clip", "Clip duplicated.", Tone::success,
     [](const Timeline&, const Timeline& after, EditActionsTest&) {
         ASSERT_EQ(after.connectedClips.size(), 3);
         // The copy starts where the original ends: 150 plus its 100 frames.
         EXPECT_EQ(after.connectedClips.last().timelineStartFrame, 250);
         // It hangs on the same parent as the original, although b ends at 200, before the copy
         // begins.
         EXPECT_EQ(after.connectedClips.last().parentClipId, QStringLiteral("b"));
     }},
    {"MenuDuplicateOfAnUnknownClipDoesNothing", nullptr, menu("ghost", ClipContextAction::plain(K::duplicate)),
     nullptr, "Nothing was changed: the clip is no longer on the timeline.", Tone::info, unchanged},
    {"MenuLiftConnectedOnAStorylineClipIsRefused", nullptr,
     menu("a", ClipContextAction::plain(K::liftConnectedClip)), nullptr, "Clip is not a connected clip.",
     Tone::blocked, unchanged},
    {"MenuLiftConnectedDropsOnlyTheParent", nullptr, menu("k", ClipContextAction::plain(K::liftConnectedClip)),
     "Lift Connected Clip", "Clip lifted from storyline connection.", Tone::success,
     [](const Timeline&, const Timeline& after, EditActionsTest&) {
         // Lifting only cuts the link. The clip stays in the connected list, on its lane, at the
         // frame where it was attached.
         const Clip& k = in(after.connectedClips, "k");
         EXPECT_FALSE(k.parentClipId);
         EXPECT_EQ(k.connectionFrame, 150);
         EXPECT_EQ(k.layerIndex, 1);
     }},
    {"MenuKeywordIsTrimmed", nullptr, menu("a", ClipContextAction::withText(K::addKeyword, "  interview ")),
     "Add Keyword: interview", "Keyword \"interview\" added.", Tone::success,
     [](const Timeline&, const Timeline& after, EditActionsTest&) {
         // The spaces around the word are dropped before it is stored, and the undo step's name
         // shows the trimmed form as well. A text of nothing but spaces is refused in the next
         // row.
         EXPECT_EQ(in(after.primaryStoryline, "a").details().keywords, QList<QString>{"interview"});
     }},
    {"MenuBlankKeywordDoesNothing", nullptr, menu("a", ClipContextAction::withText(K::addKeyword, "   ")), nullptr,
     "Nothing was changed: no keyword was typed.", Tone::info, unchanged},
    {"MenuColorLabel", nullptr, menu("a", ClipContextAction::withLabel(QStringLiteral("red"))), "Color Label: Red",
     "Red label applied.", Tone::success, nullptr},
    {"MenuHalfSpeed", nullptr, menu("a", ClipContextAction::withNumber(K::setSpeed, 0.5)), "50%",
     "50% speed applied.", Tone::success,
     [](const Timeline&, const Timeline& after, EditActionsTest&) {
         // The speed is kept as a factor; the 50% appears only in the messages.
         EXPECT_EQ(in(after.primaryStoryline, "a").details().speed, 0.5);
     }},
    {"MenuTransitionTypeGivesThirtyCentredFrames", nullptr,
     menu("a", ClipContextAction::withText(K::setTransitionType, "crossfade")), "Set Transition: Cross Dissolve",
     "Cross Dissolve transition applied.", Tone::success,
     [](const Timeline&, const Timeline& after, EditActionsTest&) {
         const auto& transition = in(after.primaryStoryline, "a").details().transitionOut;
         // Has to be an ASSERT: the next lines dereference the transition, which is absent when
         // nothing was applied.
         ASSERT_TRUE(transition);
         // These are the defaults for a clip that had no transition before: 30 frames, centered on
         // the cut.
         EXPECT_EQ(transition->durationFrames, 30);
         EXPECT_EQ(transition->alignment, QStringLiteral("centered"));
     }},
    {"MenuAlignmentWithoutTransitionDoesNothing", nullptr,
     menu("a", ClipContextAction::withText(K::setTransitionType, "__align_end__")), nullptr,
     "Nothing was changed: \"A\" has no transition.", Tone::info, unchanged},
    {"MenuRemoveTransitionWithoutTransitionDoesNothing", nullptr,
     menu("a", ClipContextAction::plain(K::removeTransition)), nullptr, "Nothing was changed: \"A\" has no transition.",
     Tone::info, unchanged},
    {"MenuAuditionNeedsMedia", nullptr, menu("t", ClipContextAction::plain(K::addToAudition)), nullptr,
     "Clip must have source media to create an Audition.", Tone::blocked, unchanged},
    {"AuditionSlotNeedsASelection", selecting({}), slot("addToAudition"), nullptr, "Select a clip first.",
     Tone::blocked, unchanged},
    {"AuditionSlotCreatesAnAuditionForTheSelectedClip", selecting({"c"}), slot("addToAudition"), "Create Audition",
     "Audition created. Add alternates via drag from Browser.", Tone::success,
     [](const Timeline&, const Timeline& after, EditActionsTest&) {
         // The clip belonged to no audition, so a group is created and named after it.
         ASSERT_EQ(after.auditionGroups.size(), 1);
         EXPECT_EQ(after.auditionGroups[0].name, QStringLiteral("Audition – C"));
         // The clip has to carry the new group's id, since the take commands find the group
         // through that link.
         EXPECT_EQ(in(after.primaryStoryline, "c").details().auditionGroupID, after.auditionGroups[0].id);
     }},
    {"MenuReplaceFromBrowserNeedsAnAsset", nullptr, menu("b", ClipContextAction::plain(K::replaceFromBrowser)),
     nullptr, "Select a source clip in the browser first.", Tone::blocked, unchanged},
    {"MenuActionsWithoutHandlerDoNothing", nullptr, menu("b", ClipContextAction::plain(K::matchFrame)), nullptr,
     nullptr, Tone::success, unchanged},

    // ---- canvas gestures
    {"DragEndSnapsToThePlayheadWithinTwelvePoints", selecting({}, 1000),
     [](EditActionsTest& f) {
         // The snapping distance is measured on screen, so the scale has to be fixed first. At one
         // pixel per frame the drop at 990 is 10 points from the playhead at 1000, within the 12.
         // At two pixels per frame it would be 20 and would not snap.
         f.store().viewState().setTimelinePixelsPerFrame(1.0);
         f.actions.canvasHandlers().clipDragEnd(QStringLiteral("t"), 990, 2);
     },
     "Move Clip", nullptr, Tone::success,
     [](const Timeline&, const Timeline& after, EditActionsTest&) {
         EXPECT_EQ(in(after.connectedClips, "t").timelineStartFrame, 1000);
     }},
    {"MarkerEditRenamesAndRecolours", nullptr,
     [](EditActionsTest& f) { f.actions.canvasHandlers().markerEdit(QStringLiteral("m"), "New", "#ff0000"); },
     "Edit Marker", nullptr, Tone::success,
     [](const Timeline&, const Timeline& after, EditActionsTest&) {
         // The fixture has a single marker, so index 0 is the one edited.
         EXPECT_EQ(after.markers[0].name, QStringLiteral("New"));
         EXPECT_EQ(after.markers[0].color, QStringLiteral("#ff0000"));
     }},
    {"MarkerEditOfAnUnknownMarkerIsAnUnchangedStep", nullptr,
     [](EditActionsTest& f) { f.actions.handleMarkerEdit(QStringLiteral("ghost"), "New", "#ff0000"); },
     "Edit Marker", nullptr, Tone::success, unchanged},
};

// Joins the shared fixture with a table row as parameter. GoogleTest builds a new fixture object
// for each row, so no row sees the edits of another. The steps take the base fixture by reference
// because the table is set up before any such object exists.
class EditActionsTable : public EditActionsTest, public ::testing::WithParamInterface<Case> { };

// One body for all rows. It brackets act with snapshots of the timeline, the undo stack size and
// the status, compares them with what the row promises, and ends with an undo for the rows that
// record a step.
TEST_P(EditActionsTable, ResultUndoStepStatusAndExactUndo)
{
    const Case& c = GetParam();
    if (c.arrange)
        c.arrange(*this);
    // The snapshots come after arrange and before act. Taken any earlier, they would mix the
    // preparation into the comparison and the undo at the end could not match.
    const Timeline before = current();
    const qsizetype steps = store().undoStack().size();
    // Copied by value, so that it still holds the old message once act has replaced the session's
    // one.
    const auto statusBefore = session->workspaceStatus();

    c.act(*this);

    const Timeline after = current();
    if (c.undoName) {
        // Exactly one more: an edit that records two steps would need two undos from the user. It
        // is an ASSERT because the next line reads the last entry of the stack.
        ASSERT_EQ(store().undoStack().size(), steps + 1);
        EXPECT_EQ(store().undoStack().last()->name(), QString::fromUtf8(c.undoName));
    } else {
        // Refusals, selections and display changes must leave the stack as arrange left it, which
        // need not be empty.
        EXPECT_EQ(store().undoStack().size(), steps);
    }
    if (c.status) {
        // Stops the row here if there is no message, as the lines below dereference it.
        ASSERT_TRUE(session->workspaceStatus());
        // Compares ids and not just texts: arrange may already have shown the same words, and then
        // only a new id proves that act spoke. Without an earlier message the null id stands in
        // for it.
        EXPECT_NE(session->workspaceStatus()->id, statusBefore ? statusBefore->id : QUuid());
        EXPECT_EQ(status(), QString::fromUtf8(c.status));
        EXPECT_EQ(session->workspaceStatus()->tone, c.tone);
    } else {
        // For silent rows the whole earlier status has to survive, including the case that there
        // was none.
        EXPECT_EQ(session->workspaceStatus(), statusBefore) << status().toStdString();
    }
    // Must run before the undo below, because some checks read the live selection, clipboard or
    // marks from the fixture and not just the two snapshots.
    if (c.check)
        c.check(before, after, *this);
    // Rows without a step of their own must not undo: the call would take back something that
    // arrange recorded.
    if (c.undoName) {
        store().undo();
        // Full equality, so a handler that changes even one field outside its recorded step is
        // caught here, in every row that expects a step.
        EXPECT_EQ(current(), before);
    }
}

// Creates one test per row and uses the row's name instead of its index. A failure then names the
// case directly, and a filter keeps working when rows are added or moved.
INSTANTIATE_TEST_SUITE_P(Slots, EditActionsTable, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& param) { return std::string(param.param.name); });

} // namespace
} // namespace oryn
