/*
 * Exercises the path every timeline edit takes through the store: execute, undo, redo,
 * transactions and the undo log. Tests build a before/after snapshot command, execute it, and then
 * compare the timeline with the two stacks, the mutation count, its signal and the log lines.
 * Outside a transaction an edit is one undo step, one mutation and one log line. Inside a
 * transaction edits change the timeline at once, but only the outermost commit records a step, and
 * it writes no log line. Undo and redo raise the mutation count too, without logging.
 */
#include "Core/Store/TimelineViewState.h"
#include "StoreFixtures.h"
#include "StoreNotices.h"

#include <QSignalSpy>

using namespace oryn;
using namespace oryn::test;

namespace {

class EditPathTest : public StoreTest {
protected:
    void SetUp() override
    {
        StoreTest::SetUp();
        store = makeStore(project({timeline(
            QStringLiteral("T1"), {clip(QStringLiteral("A"), 0, 100), clip(QStringLiteral("B"), 100, 100)})}));
        // Position mode leaves clips where the snapshots put them, so results equal the given
        // timelines exactly.
        store->viewState().setEditMode(TimelineEditMode::position);
    }
    /// A command that renames the current timeline.
    EditorStore::CommandPtr rename(const QString& name, bool ai = false)
    {
        // The current timeline is captured when the command is built, not when it is executed.
        // Build each command right before running it, or its "before" state will be out of date.
        const Timeline before = *store->currentTimeline();
        Timeline after = before;
        after.name = name;
        return snapshot(name, before, after, ai);
    }
    QString currentName() { return store->currentTimeline()->name; }

    std::unique_ptr<EditorStore> store;
};

} // namespace

TEST_F(EditPathTest, ExecuteKeepsTheNewest200StepsAndCountsAndLogsEveryOne)
{
    QSignalSpy counts(store.get(), &EditorStore::mutationCountChanged);
    // One more edit than the stack holds: "Edit 1" falls off the old end, while the count, the
    // signal and the log still cover all 201.
    for (int i = 1; i <= 201; ++i)
        store->execute(rename(QStringLiteral("Edit %1").arg(i)));

    ASSERT_EQ(store->undoStack().size(), 200);
    EXPECT_EQ(store->undoStack().first()->name(), QStringLiteral("Edit 2"));
    EXPECT_EQ(store->undoStack().last()->name(), QStringLiteral("Edit 201"));
    EXPECT_TRUE(store->canUndo());
    EXPECT_FALSE(store->canRedo());
    EXPECT_EQ(store->mutationCount(), 201);
    EXPECT_EQ(counts.size(), 201);
    EXPECT_EQ(logLines(), 201);

    // All 200 steps undo back to the state after the first edit, which the cap dropped.
    for (int i = 0; i < 200; ++i)
        store->undo();
    EXPECT_EQ(currentName(), QStringLiteral("Edit 1"));
    EXPECT_FALSE(store->canUndo());
    EXPECT_EQ(store->redoStack().size(), 200);
    store->undo(); // empty: nothing
    // 201 edits plus 200 undos that did something; the extra undo on the empty stack adds nothing.
    EXPECT_EQ(store->mutationCount(), 401);
    EXPECT_EQ(logLines(), 201); // undo writes no log line
}

TEST_F(EditPathTest, UndoRedoWalkTheHistoryAndANewEditDropsRedo)
{
    const Timeline original = *store->currentTimeline();
    store->execute(rename(QStringLiteral("One")));
    store->execute(rename(QStringLiteral("Two")));
    const Timeline afterTwo = *store->currentTimeline();

    store->undo();
    EXPECT_EQ(currentName(), QStringLiteral("One"));
    EXPECT_TRUE(store->canRedo());
    store->undo();
    EXPECT_EQ(*store->currentTimeline(), original);
    store->redo();
    store->redo();
    EXPECT_EQ(*store->currentTimeline(), afterTwo);
    EXPECT_FALSE(store->canRedo());

    store->undo();
    store->execute(rename(QStringLiteral("Three")));
    EXPECT_FALSE(store->canRedo());
    EXPECT_TRUE(store->redoStack().isEmpty());
    // Two edits, four undo and redo moves, one more undo and the last edit: 8. Each move through
    // the history counts like an edit.
    EXPECT_EQ(store->mutationCount(), 2 + 4 + 1 + 1);
}

TEST_F(EditPathTest, StackKeepsTheCommandsIdentityNameAndFlag)
{
    const auto command = rename(QStringLiteral("AI rename"), true);
    store->execute(command);
    EXPECT_EQ(store->undoStack().last()->id(), command->id());
    EXPECT_EQ(store->undoStack().last()->name(), QStringLiteral("AI rename"));
    EXPECT_TRUE(store->undoStack().last()->isAIGenerated());
    // The log is flushed before it is read back, so that the entry just written is included.
    CrashSafeUndoLog::flush();
    const auto log = CrashSafeUndoLog::recent(1);
    ASSERT_EQ(log.size(), 1);
    EXPECT_EQ(log[0].commandName, QStringLiteral("AI rename"));
    EXPECT_TRUE(log[0].isAIGenerated);
    EXPECT_EQ(log[0].projectID, QStringLiteral("PROJECT-1"));
    EXPECT_EQ(log[0].beforeTimelineID, QStringLiteral("T1"));
    EXPECT_EQ(log[0].afterTimelineID, QStringLiteral("T1"));
    // The timeline's two storyline clips are counted, although the command only changed a name.
    EXPECT_EQ(log[0].affectedClipCount, 2);
    EXPECT_TRUE(log[0].timestampISO8601.endsWith(u'Z'));
}

TEST_F(EditPathTest, AffectedClipCountIsTheLargerStorylineCount)
{
    const Timeline before = *store->currentTimeline();
    Timeline grown = before;
    grown.primaryStoryline.append(clip(QStringLiteral("C"), 200, 50));
    grown.primaryStoryline.append(clip(QStringLiteral("D"), 250, 50));
    store->execute(snapshot(QStringLiteral("Add"), before, grown));
    // Taken from the store rather than from grown, so that the snapshot starts from what is really
    // there. Four clips minus the first three leaves one.
    Timeline shrunk = *store->currentTimeline();
    shrunk.primaryStoryline.remove(0, 3);
    store->execute(snapshot(QStringLiteral("Delete"), *store->currentTimeline(), shrunk));
    CrashSafeUndoLog::flush();
    const auto log = CrashSafeUndoLog::recent(2);
    ASSERT_EQ(log.size(), 2);
    // The first edit goes from 2 clips to 4 and the second from 4 to 1. Taking the larger side
    // gives 4 both times, so the order of the two entries does not matter here.
    EXPECT_EQ(log[0].affectedClipCount, 4);
    EXPECT_EQ(log[1].affectedClipCount, 4);
}

TEST_F(EditPathTest, RedoPutsBackTheResolvedResultWhateverTheEditModeNow)
{
    store->viewState().setEditMode(TimelineEditMode::constrained);
    const Timeline before = *store->currentTimeline();
    Timeline spread = before;
    spread.primaryStoryline[1].timelineStartFrame = 400; // the solver packs it back to 100
    store->execute(snapshot(QStringLiteral("Spread"), before, spread));
    const Timeline produced = *store->currentTimeline();
    EXPECT_EQ(starts(*store), (QList<qint64>{0, 100}));

    store->undo();
    // In position mode nothing is packed. If redo ran the command afresh, the second clip would
    // land on 400; it has to come back at 100, where the solver had put it.
    store->viewState().setEditMode(TimelineEditMode::position);
    store->redo();
    EXPECT_EQ(*store->currentTimeline(), produced);
}

TEST_F(EditPathTest, NestedTransactionsCommitOneNamedAIMarkedStepWithoutLogLines)
{
    const Timeline opening = *store->currentTimeline();
    QSignalSpy counts(store.get(), &EditorStore::mutationCountChanged);
    store->beginTransaction();
    store->execute(rename(QStringLiteral("a")));
    store->beginTransaction();
    store->execute(rename(QStringLiteral("b")));
    // The inner commit only lowers the depth. Its name and its AI flag are dropped, and the edits
    // stay pending until the outer commit.
    store->commitTransaction(QStringLiteral("Inner"), false);
    store->execute(rename(QStringLiteral("c")));
    EXPECT_EQ(store->mutationCount(), 0);
    EXPECT_FALSE(store->canUndo());
    store->commitTransaction(QStringLiteral("Nudge"), true);

    ASSERT_EQ(store->undoStack().size(), 1);
    EXPECT_EQ(store->undoStack().last()->name(), QStringLiteral("Nudge"));
    EXPECT_TRUE(store->undoStack().last()->isAIGenerated());
    // The step spans the whole transaction: its "before" is the timeline from the outermost begin,
    // so one undo takes back a, b and c together.
    EXPECT_EQ(store->undoStack().last()->before().expand(), opening);
    EXPECT_EQ(store->mutationCount(), 1);
    EXPECT_EQ(counts.size(), 1);
    EXPECT_EQ(store->transactionDepth(), 0);
    EXPECT_EQ(logLines(), 0);

    store->undo();
    EXPECT_EQ(*store->currentTimeline(), opening);
}

TEST_F(EditPathTest, AnEmptyTransactionStillRecordsAStep)
{
    store->beginTransaction();
    // A commit does not check whether anything changed. With no transaction open, though, it is
    // ignored, as the second commit below shows.
    store->commitTransaction(QStringLiteral("Nothing"), false);
    EXPECT_EQ(store->undoStack().size(), 1);
    EXPECT_EQ(store->mutationCount(), 1);
    store->commitTransaction(QStringLiteral("Unmatched"), false); // ignored
    EXPECT_EQ(store->undoStack().size(), 1);
}

TEST_F(EditPathTest, RollbackAtAnyDepthRestoresTheOpeningTimelineAndRecordsNothing)
{
    const Timeline opening = *store->currentTimeline();
    QSignalSpy counts(store.get(), &EditorStore::mutationCountChanged);
    store->beginTransaction();
    store->beginTransaction();
    store->execute(rename(QStringLiteral("changed")));
    // Called at depth 2, it closes both levels at once. The later commit therefore finds no open
    // transaction and records nothing.
    store->rollbackTransaction();
    EXPECT_EQ(*store->currentTimeline(), opening);
    EXPECT_EQ(store->transactionDepth(), 0);
    store->commitTransaction(QStringLiteral("Outer"), false);
    EXPECT_TRUE(store->undoStack().isEmpty());
    EXPECT_EQ(store->mutationCount(), 0);
    EXPECT_EQ(counts.size(), 0);
    EXPECT_EQ(logLines(), 0);
}

TEST_F(EditPathTest, RollbackOfATransactionOpenedWithoutATimelineOnlyClosesIt)
{
    auto empty = makeStore(std::nullopt);
    empty->beginTransaction();
    // No timeline was there to remember at the start, so there is nothing to put back, but the
    // depth must still return to 0. Otherwise the edit below would vanish into the open
    // transaction and never reach the undo stack.
    empty->rollbackTransaction();
    EXPECT_EQ(empty->transactionDepth(), 0);
    empty->setProject(project({timeline(QStringLiteral("T9"), {clip(QStringLiteral("X"), 0, 10)})}));
    const Timeline t = *empty->currentTimeline();
    Timeline renamed = t;
    renamed.name = QStringLiteral("after");
    empty->execute(snapshot(QStringLiteral("Rename"), t, renamed));
    EXPECT_EQ(empty->undoStack().size(), 1);
}

TEST_F(EditPathTest, UndoAndRedoAreRefusedWhileATransactionIsOpen)
{
    store->execute(rename(QStringLiteral("One")));
    store->execute(rename(QStringLiteral("Two")));
    store->undo();
    store->beginTransaction();
    store->execute(rename(QStringLiteral("Inside")));
    // Either call would move the timeline away from under the open transaction, so both do
    // nothing. The waiting redo step also stays, as an edit inside a transaction does not drop it.
    store->undo();
    store->redo();
    EXPECT_EQ(currentName(), QStringLiteral("Inside"));
    EXPECT_EQ(store->undoStack().size(), 1);
    EXPECT_EQ(store->redoStack().size(), 1);
    EXPECT_EQ(store->mutationCount(), 3);
    store->commitTransaction(QStringLiteral("Step"), false);
    store->undo();
    // The committed step started from "One", the state after the earlier undo, so that is where
    // undoing it leads.
    EXPECT_EQ(currentName(), QStringLiteral("One"));
}

TEST_F(EditPathTest, ACommandWhoseResultLandsNowhereIsNotRecorded)
{
    // With no explicit selection the result is written under its own id; a
    // timeline id the project does not have means nothing was changed.
    store->setSelectedTimelineID(std::nullopt);
    const Timeline before = *store->currentTimeline();
    Timeline elsewhere = before;
    elsewhere.id = QStringLiteral("NOT-IN-PROJECT");
    QSignalSpy counts(store.get(), &EditorStore::mutationCountChanged);
    store->execute(snapshot(QStringLiteral("Lost"), before, elsewhere));
    EXPECT_FALSE(store->canUndo());
    EXPECT_EQ(store->mutationCount(), 0);
    EXPECT_EQ(counts.size(), 0);
    EXPECT_EQ(logLines(), 0);
    EXPECT_EQ(*store->currentTimeline(), before);
}

TEST_F(EditPathTest, NoCurrentTimelineMeansNothingHappens)
{
    auto empty = makeStore(std::nullopt);
    // Attached after the store is created, so only notices caused by the calls below are
    // collected.
    StoreNotices notices(*empty);
    empty->execute(snapshot(QStringLiteral("X"), Timeline{}, Timeline{}));
    empty->undo();
    empty->redo();
    empty->replaceTimeline(Timeline{});
    EXPECT_EQ(notices.names, QStringList{});
    EXPECT_EQ(empty->mutationCount(), 0);
    EXPECT_EQ(logLines(), 0);
}

TEST_F(EditPathTest, UndoWithAnEmptyStackPublishesNothing)
{
    StoreNotices notices(*store);
    store->undo();
    store->redo();
    EXPECT_EQ(notices.names, QStringList{});
}

TEST_F(EditPathTest, FirstEditWithoutSelectionWritesTheFirstTimelineAndSelectsIt)
{
    auto two = makeStore(project({timeline(QStringLiteral("T1"), {}), timeline(QStringLiteral("T2"), {})}));
    two->setSelectedTimelineID(std::nullopt);
    StoreNotices notices(*two);
    Timeline after = *two->currentTimeline();
    after.name = QStringLiteral("renamed");
    two->execute(snapshot(QStringLiteral("R"), *two->currentTimeline(), after));
    // With no selection the first timeline counts as the current one. Writing the edit also makes
    // it the selected one, with a single timeline notice rather than one for the edit and one for
    // the selection.
    EXPECT_EQ(two->selectedTimelineID(), QStringLiteral("T1"));
    EXPECT_EQ(two->project()->timelines[0].name, QStringLiteral("renamed"));
    EXPECT_EQ(notices.names.count(QStringLiteral("timeline")), 1);
    EXPECT_EQ(notices.timelineIDs, QStringList{QStringLiteral("T1")});
}

TEST_F(EditPathTest, EditsOfACompoundTimelineGoIntoTheCompoundMap)
{
    store->updateProject([](Project& p) {
        p.compoundTimelines =
            QMap<QString, Timeline>{{QStringLiteral("compound-1"), timeline(QStringLiteral("compound-1"), {})}};
    });
    // A compound timeline is selected by its id like any other, but it lives in the project's map
    // and not in the timelines list, so the result has to be written back there.
    store->setSelectedTimelineID(QStringLiteral("compound-1"));
    Timeline after = *store->currentTimeline();
    after.name = QStringLiteral("inner edit");
    store->execute(snapshot(QStringLiteral("R"), *store->currentTimeline(), after));
    EXPECT_EQ(store->project()->compoundTimelines->value(QStringLiteral("compound-1")).name,
              QStringLiteral("inner edit"));
    EXPECT_EQ(store->project()->timelines[0].name, QStringLiteral("T1"));
}

TEST_F(EditPathTest, ReplaceTimelineIsOneLoggedRestoreStep)
{
    Timeline saved = *store->currentTimeline();
    saved.primaryStoryline.removeLast();
    // Goes through the normal edit path, so restoring a snapshot can be undone and is logged like
    // any other edit.
    store->replaceTimeline(saved);
    EXPECT_EQ(store->undoStack().last()->name(), QStringLiteral("Restore Snapshot"));
    EXPECT_EQ(store->currentTimeline()->primaryStoryline.size(), 1);
    EXPECT_EQ(logLines(), 1);
}
