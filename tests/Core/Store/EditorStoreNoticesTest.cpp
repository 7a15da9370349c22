// What the store tells its observers: one specific notice per kind of change,
// nothing for a call that changes nothing, and whether the document is modified
// since it was last saved.

#include "Core/Store/AnalysisResults.h"
#include "Core/Store/CustomRoleStore.h"
#include "Core/Store/TimelineChange.h"
#include "Core/Store/TimelineViewState.h"
#include "StoreFixtures.h"
#include "StoreNotices.h"

#include <functional>

using namespace oryn;
using namespace oryn::test;

namespace {

// These ids have static storage, so the lambdas in the tables below can use them without a
// capture.
const QString A = QStringLiteral("A");
const QString B = QStringLiteral("B");

class NoticesTest : public StoreTest {
protected:
    void SetUp() override
    {
        StoreTest::SetUp();
        // T1 is the timeline shown at the start, with A on frames 0 to 99 and B directly after it.
        // The empty T2 is there so that a case can select another timeline.
        store = makeStore(project({timeline(QStringLiteral("T1"), {clip(A, 0, 100), clip(B, 100, 100)}),
                                   timeline(QStringLiteral("T2"), {})}));
    }
    // Makes one undoable step whose before and after states differ only in the timeline's name.
    // Tests use it when they need a step in the history that touches no clip.
    void rename(const QString& name)
    {
        const Timeline before = *store->currentTimeline();
        Timeline after = before;
        after.name = name;
        store->execute(snapshot(QStringLiteral("Rename"), before, after));
    }
    std::unique_ptr<EditorStore> store;
};

struct NoticeCase {
    const char* what;
    std::function<void(EditorStore&)> call;
    // Compared as a list, so the order counts as well as the content. An empty list means that the
    // call must tell nothing.
    QStringList notices;
};

TEST_F(NoticesTest, EachKindOfChangeTellsItsOwnNoticeAndARepeatTellsNothing)
{
    const QList<NoticeCase> cases = {
        {"select clips", [](EditorStore& s) { s.setSelectedClipIDs({A}); }, {"selection"}},
        {"select timeline",
         [](EditorStore& s) { s.setSelectedTimelineID(QStringLiteral("T2")); },
         {"selectedTimeline"}},
        {"seek", [](EditorStore& s) { s.seek(42); }, {"playhead"}},
        {"tool", [](EditorStore& s) { s.viewState().setActiveTool(EditorTool::blade); }, {"view"}},
        {"zoom", [](EditorStore& s) { s.viewState().setTimelinePixelsPerFrame(1.5); }, {"view"}},
        {"viewport",
         [](EditorStore& s) {
             s.viewState().setVisibleFrameRange({10, 20});
         },
         {"view"}},
        {"skimmer", [](EditorStore& s) { s.viewState().setSkimmerFrame(7); }, {"view"}},
        {"edit mode", [](EditorStore& s) { s.viewState().setEditMode(TimelineEditMode::position); }, {"view"}},
        {"hidden roles", [](EditorStore& s) { s.viewState().setHiddenRoles({QStringLiteral("music")}); }, {"view"}},
        {"role volume",
         [](EditorStore& s) {
             s.viewState().setAudioRoleVolumes({{QStringLiteral("music"), 0.5}});
         },
         {"view"}},
        {"grade bypass", [](EditorStore& s) { s.viewState().setGradesBypassEnabled(true); }, {"view"}},
        {"beats",
         [](EditorStore& s) {
             s.setBeatMarkerFrames({1, 2});
         },
         {"beats"}},
        {"silences", [](EditorStore& s) { s.analysis().setSilenceRegions({SilenceRegion{}}); }, {"silences"}},
        {"status",
         [](EditorStore& s) { s.analysis().setBackgroundTaskStatus(QStringLiteral("Analysing")); },
         {"status"}},
        {"quality",
         [](EditorStore& s) {
             s.analysis().setClipQualityReports({{A, ClipQualityReport{}}});
         },
         {"quality"}},
        {"transcript", [](EditorStore& s) { s.analysis().setTranscriptWords({TranscriptWord{}}); }, {"transcript"}},
        {"AI draft", [](EditorStore& s) { s.analysis().setPendingAIDraft(AIEditPlan{}); }, {"aiDraft"}},
        {"zoom to selection",
         [](EditorStore& s) {
             // The zoom works on the selection, so B is selected first and the case expects two
             // notices. On the second run the selection and the zoom are both already in place,
             // and neither is told again.
             s.setSelectedClipIDs({B});
             s.zoomToSelection(800);
         },
         {"selection", "view"}},
        {"in mark",
         [](EditorStore& s) {
             // The mark is taken from the playhead, so the seek decides that it lands on frame 30.
             // It also accounts for the "playhead" notice that comes before "marks".
             s.seek(30);
             s.setInPoint();
         },
         {"playhead", "marks"}},
        // The user's roles are their own store: adding one tells the document store's listeners nothing.
        {"custom role",
         [](EditorStore& s) { CustomRoleStore::forDefaults(s.defaults())->add(QStringLiteral("foley")); },
         {}},
        {"in-place change",
         [](EditorStore& s) { s.updateProject([](Project& p) { p.name = QStringLiteral("N"); }); },
         {"project", "modified"}},
        {"timeline edit",
         [](EditorStore& s) {
             // The edit is built from the store's current timeline each time. On the second run
             // the clip already bears the new name, so before and after are equal and only the
             // mutation count moves.
             Timeline after = *s.currentTimeline();
             after.primaryStoryline[1].name = QStringLiteral("renamed");
             s.execute(snapshot(QStringLiteral("Rename Clip"), *s.currentTimeline(), after));
         },
         {"timeline", "undoState", "mutationCount", "modified"}},
    };
    for (const NoticeCase& c : cases) {
        SCOPED_TRACE(c.what);
        // The fixture's own store serves only as the source of the project. Each case changes a
        // new store, so no selection, mark or history carries over to the next.
        auto fresh = makeStore(store->project());
        // Starts listening once the store is built, so nothing told during its set-up is counted.
        StoreNotices notices(*fresh);
        c.call(*fresh);
        EXPECT_EQ(notices.kinds(), c.notices);
        notices.clear();
        c.call(*fresh); // the same value again: nothing changed, nothing told
        QStringList repeat = notices.kinds();
        // Re-running an edit still records a step by design; it tells only the count.
        repeat.removeAll(QStringLiteral("mutationCount"));
        EXPECT_EQ(repeat, QStringList{});
    }
}

TEST_F(NoticesTest, ATimelineEditNamesTheTimelineAndOnlyTheClipsItChanged)
{
    StoreNotices notices(*store);
    store->viewState().setEditMode(TimelineEditMode::position);
    // Drops the "view" notice caused by the change of edit mode, leaving only what the edits tell.
    notices.clear();
    Timeline after = *store->currentTimeline();
    after.primaryStoryline[1].name = QStringLiteral("renamed");
    store->execute(snapshot(QStringLiteral("Rename Clip"), *store->currentTimeline(), after));
    // A list of exactly one id also proves that the timeline was announced once.
    EXPECT_EQ(notices.timelineIDs, QStringList{QStringLiteral("T1")});
    EXPECT_EQ(notices.lastClipIDs, QSet<QString>{B});

    // Undo swaps the two states that are compared, yet the clip that differs is still B.
    store->undo();
    EXPECT_EQ(notices.lastClipIDs, QSet<QString>{B});

    // Removing a clip names it; a timeline-level change names no clip.
    after = *store->currentTimeline();
    after.primaryStoryline.removeFirst();
    store->execute(snapshot(QStringLiteral("Delete"), *store->currentTimeline(), after));
    // Checks only that A is named, not that it is the only one named.
    EXPECT_TRUE(notices.lastClipIDs.contains(A));
    // The last notice still named clips, so an empty set here shows that the rename sent a notice
    // of its own without any.
    rename(QStringLiteral("Other"));
    EXPECT_EQ(notices.lastClipIDs, QSet<QString>{});
}

TEST_F(NoticesTest, AKeptNoticeStillNamesItsOwnEditsClipsAfterLaterEdits)
{
    // A listener may keep the notice and ask for the clips later; by then the
    // store has moved on and no longer holds the states the notice compares.
    std::optional<TimelineChange> kept;
    // Declared after the variable that the listener writes to, so it is destroyed first and takes
    // the connection with it. The store is a fixture member and outlives both.
    QObject context;
    QObject::connect(store.get(), &EditorStore::timelineChanged, &context,
                     [&](const QString&, const TimelineChange& change) {
                         // Keeps the first notice only. The delete and both undos also emit one,
                         // and would otherwise replace the rename of A.
                         if (!kept)
                             kept = change;
                     });
    store->viewState().setEditMode(TimelineEditMode::position);
    Timeline after = *store->currentTimeline();
    after.primaryStoryline[0].name = QStringLiteral("renamed");
    store->execute(snapshot(QStringLiteral("Rename Clip"), *store->currentTimeline(), after));
    after = *store->currentTimeline();
    // Removes B, so a notice that looked at the store's latest edit would answer with B instead of
    // A.
    after.primaryStoryline.removeLast();
    store->execute(snapshot(QStringLiteral("Delete"), *store->currentTimeline(), after));
    store->undo();
    store->undo();
    // Reading an empty optional is undefined, so the test stops here if no notice arrived.
    ASSERT_TRUE(kept.has_value());
    EXPECT_EQ(kept->clipIDs(), QSet<QString>{A});
    // Asking again, or through a copy, gives the same answer.
    const TimelineChange copy = *kept;
    EXPECT_EQ(copy.clipIDs(), QSet<QString>{A});
    // A default change compares nothing with nothing and must answer with an empty set.
    EXPECT_EQ(TimelineChange().clipIDs(), QSet<QString>{});
}

TEST_F(NoticesTest, NoOpCallsTellNothing)
{
    StoreNotices notices(*store);
    // The calls up to the selection of T1 pass the value that a new store already holds: no
    // selection, playhead at 0, the select tool, constrained mode, T1. A changed default would
    // make this test fail.
    store->setSelectedClipIDs({});
    store->seek(-3); // clamps to 0, where the playhead already is
    store->viewState().setActiveTool(EditorTool::select);
    store->viewState().setEditMode(TimelineEditMode::constrained);
    store->setSelectedTimelineID(QStringLiteral("T1"));
    store->updateProject([](Project&) {});
    CustomRoleStore::forDefaults(store->defaults())->remove(QStringLiteral("never-added"));
    // The history is empty, so undo and redo have no step to move to.
    store->undo();
    store->redo();
    store->updateAssetUseProxy(QStringLiteral("no-such-asset"), true);
    EXPECT_EQ(notices.names, QStringList{});
    // The playhead is still at 0, but a mark on frame 0 differs from no mark at all, so this first
    // call is a change.
    store->setInPoint();
    EXPECT_EQ(notices.names, QStringList{QStringLiteral("marks")});
    notices.clear();
    store->setInPoint(); // same frame again
    EXPECT_EQ(notices.names, QStringList{});
}

// A mark that crosses the other clears it in the same change: a listener never
// sees In 100 with Out 50, and hears of the pair once.
TEST_F(NoticesTest, AMarkThatCrossesTheOtherClearsItWithOneNotice)
{
    struct Case {
        const char* what;
        qint64 in, out; // the playhead for the In, then for the Out
        bool outFirst;
        // The marks expected after the second one is set. An empty value means that the mark was
        // cleared.
        std::optional<qint64> wantIn, wantOut;
    };
    // The later mark wins. With In at 100 and then Out at 50, In is cleared and Out stays at 50.
    // Equal frames count as crossing too: Out at 100 on In at 100 clears In. With Out at 20 and
    // then In at 80, it is Out that goes.
    const QList<Case> cases{
        {"out before in", 100, 50, false, std::nullopt, 50},
        {"out on in", 100, 100, false, std::nullopt, 100},
        {"in after out", 80, 20, true, 80, std::nullopt},
        {"a proper range", 20, 80, false, 20, 80},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto fresh = makeStore(store->project());
        fresh->seek(c.outFirst ? c.out : c.in);
        c.outFirst ? fresh->setOutPoint() : fresh->setInPoint();
        QList<std::pair<std::optional<qint64>, std::optional<qint64>>> seen;
        QObject context;
        // Connected after the first mark is set, so only the second is recorded. The listener
        // reads both marks during the notice, which would expose a pair that was only half
        // updated.
        QObject::connect(fresh.get(), &EditorStore::marksChanged, &context, [&] {
            seen.append({fresh->inPoint(), fresh->outPoint()});
        });
        fresh->seek(c.outFirst ? c.in : c.out);
        c.outFirst ? fresh->setInPoint() : fresh->setOutPoint();
        // Must hold before seen[0] is read. A count of two would mean that the clearing and the
        // setting were told separately.
        ASSERT_EQ(seen.size(), 1);
        EXPECT_EQ(seen[0].first, c.wantIn);
        EXPECT_EQ(seen[0].second, c.wantOut);
    }
}

TEST_F(NoticesTest, ModifiedFollowsTheUndoStackAcrossEditSaveUndoAndRedo)
{
    StoreNotices notices(*store);
    EXPECT_FALSE(store->isModified());

    rename(QStringLiteral("one"));
    EXPECT_TRUE(store->isModified());
    // Saving ties the clean state to the current place in the undo stack, here after "one". The
    // checks that follow move away from that place and back in both directions.
    store->markSaved();
    EXPECT_FALSE(store->isModified());

    rename(QStringLiteral("two"));
    EXPECT_TRUE(store->isModified());
    store->undo(); // back at the saved step
    EXPECT_FALSE(store->isModified());
    store->undo(); // before the saved step
    EXPECT_TRUE(store->isModified());
    store->redo();
    EXPECT_FALSE(store->isModified());
    store->redo();
    EXPECT_TRUE(store->isModified());

    // A new branch after undoing past the save never comes back to it.
    store->undo();
    store->undo();
    // Both steps are undone at this point, so a new edit discards the redo steps, and the saved
    // state "one" goes with them. No undo or redo can reach it any more.
    rename(QStringLiteral("branch"));
    EXPECT_TRUE(store->isModified());
    store->undo();
    EXPECT_TRUE(store->isModified());

    // Only flips are told: edit, save, edit, then undo, undo, redo, redo, undo, undo make nine.
    // The branch and its undo leave the document modified throughout and add none.
    EXPECT_EQ(notices.names.count(QStringLiteral("modified")), 9);
}

TEST_F(NoticesTest, AnInPlaceChangeStaysModifiedUntilSavedAndLoadingIsClean)
{
    // updateProject() records no undo step, so walking back through the history can't take this
    // change away. Only a save or a newly loaded project clears it.
    store->updateProject([](Project& p) { p.name = QStringLiteral("N"); });
    EXPECT_TRUE(store->isModified());
    rename(QStringLiteral("x"));
    store->undo();
    EXPECT_TRUE(store->isModified()); // the in-place change is not in the history
    store->markSaved();
    EXPECT_FALSE(store->isModified());

    rename(QStringLiteral("y"));
    // Loaded while an unsaved rename is pending, so the clean state must come from setProject()
    // itself.
    store->setProject(project({timeline(QStringLiteral("T9"), {})}));
    EXPECT_FALSE(store->isModified());
}

TEST_F(NoticesTest, SavingAtTheBottomOfAFullHistoryStaysReachableOnlyThere)
{
    // The saved place is the bottom of an empty history. Five steps more than the cap then push
    // out the five oldest, renames "0" to "4", so undoing everything ends at the name "4" and not
    // at the saved one.
    store->markSaved();
    for (qsizetype i = 0; i < EditorStore::kUndoDepthCap + 5; ++i)
        rename(QString::number(i));
    while (store->canUndo())
        store->undo();
    // The oldest steps were dropped, so the bottom of the stack is not the saved state.
    EXPECT_TRUE(store->isModified());
}

TEST_F(NoticesTest, ATransactionIsOneChangeOfModified)
{
    StoreNotices notices(*store);
    store->beginTransaction();
    rename(QStringLiteral("a"));
    rename(QStringLiteral("b"));
    // Edits inside an open transaction don't count as modified until it is committed.
    EXPECT_FALSE(store->isModified());
    store->commitTransaction(QStringLiteral("Batch"), false);
    EXPECT_TRUE(store->isModified());
    // One undo takes back both renames, because the commit joined them into a single step. That
    // gives the two notices counted below: modified at the commit, clean again here.
    store->undo();
    EXPECT_FALSE(store->isModified());
    EXPECT_EQ(notices.names.count(QStringLiteral("modified")), 2);
}

// The count is a cheap upper bound: it finds clips whose data the two timelines don't share, on
// either side. It may exceed the number of changed clips but must never fall below it.
TEST(TimelineChangeCount, TheUnsharedClipsAreCountedWithoutComparingAndHoldEveryChangedClip)
{
    Timeline base;
    for (int i = 0; i < 100; ++i) {
        Clip clip;
        clip.id = QStringLiteral("c%1").arg(i);
        // Lays the 100 clips end to end, c0 on frames 0 to 9, c1 on 10 to 19 and so on.
        clip.timelineStartFrame = i * 10;
        clip.durationFrames = 10;
        base.primaryStoryline.append(clip);
    }
    struct Case {
        const char* what;
        std::function<void(Timeline&)> edit;
        // A changed clip counts twice, once for its old data and once for its new, while an added
        // or removed clip exists on one side only. So one rename gives 2, moving clips 10 to 99
        // gives 2 x 90 = 180, and a removal gives 1.
        qsizetype unshared;
        qsizetype changed;
    };
    const Case cases[] = {
        {"nothing", [](Timeline&) {}, 0, 0},
        {"one clip renamed", [](Timeline& t) { t.primaryStoryline[50].name = QStringLiteral("x"); }, 2, 1},
        {"a ripple from clip 10 on",
         [](Timeline& t) {
             // Writing to a clip gives it data of its own. The ten clips before the start of the
             // loop remain shared with the base and stay out of the count.
             for (qsizetype i = 10; i < t.primaryStoryline.size(); ++i)
                 t.primaryStoryline[i].timelineStartFrame += 5;
         },
         180, 90},
        {"the first clip removed", [](Timeline& t) { t.primaryStoryline.removeFirst(); }, 1, 1},
        {"a connected clip added",
         [](Timeline& t) {
             Clip title;
             title.id = QStringLiteral("t");
             title.layerIndex = 1;
             t.connectedClips.append(title);
         },
         1, 1},
    };
    for (const Case& c : cases) {
        // The copy shares its clips with the base until the edit writes to them. Building the
        // clips anew, even with equal values, would make all of them count as unshared.
        Timeline after = base;
        c.edit(after);
        const TimelineChange change(base, after);
        EXPECT_EQ(change.unsharedClipCount(), c.unshared) << c.what;
        // Counts ids, so a clip that is present on both sides appears once here, however many
        // times the unshared count includes it.
        EXPECT_EQ(change.clipIDs().size(), c.changed) << c.what;
        // Asked after the ids are known, the count stays what it was.
        EXPECT_EQ(change.unsharedClipCount(), c.unshared) << c.what;
    }
}

} // namespace
