// Undo, redo, rollback and commit write into the timeline the step was recorded
// on, whichever timeline is selected by then.

#include "StoreFixtures.h"

using namespace oryn;
using namespace oryn::test;

namespace {

const QString T1 = QStringLiteral("T1");
const QString T2 = QStringLiteral("T2");

// Holds a project with two timelines, T1 selected, and keeps the untouched originals to compare
// against. Tests edit through the store and check what the project then holds under each id, not
// just the current timeline, so a write to the wrong timeline shows up.
class TimelineTargetTest : public StoreTest {
protected:
    void SetUp() override
    {
        StoreTest::SetUp();
        // B starts at frame 100, where A ends. It is the clip that dropLastClip removes from T1.
        one = timeline(T1, {clip(QStringLiteral("A"), 0, 100), clip(QStringLiteral("B"), 100, 50)});
        two = timeline(T2, {clip(QStringLiteral("X"), 0, 30)});
        store = makeStore(project({one, two}));
        store->setSelectedTimelineID(T1);
    }
    /// Removes the last storyline clip of the current timeline as one step.
    void dropLastClip()
    {
        // The step carries a full before and after of the timeline. Both are copies, so the
        // store's own timeline changes only when execute applies the step.
        const Timeline before = *store->currentTimeline();
        Timeline after = before;
        after.primaryStoryline.removeLast();
        store->execute(snapshot(QStringLiteral("Delete"), before, after));
    }
    // Searches the ordinary timelines only; compound ones have to be read from their map. A
    // missing id records a failure and returns an empty timeline, so the test goes on to its
    // remaining checks.
    Timeline stored(const QString& id) const
    {
        for (const Timeline& t : store->project()->timelines)
            if (t.id == id)
                return t;
        ADD_FAILURE() << "no timeline " << id.toStdString();
        return {};
    }
    // Keeps project order, so a comparison catches a timeline that was moved, lost or added twice.
    QStringList timelineIds() const
    {
        QStringList result;
        for (const Timeline& t : store->project()->timelines)
            result.append(t.id);
        return result;
    }

    Timeline one;
    Timeline two;
    std::unique_ptr<EditorStore> store;
};

TEST_F(TimelineTargetTest, UndoAndRedoAfterSwitchingTimelinesTouchOnlyTheEditedOne)
{
    dropLastClip();
    const Timeline edited = stored(T1);
    store->setSelectedTimelineID(T2);

    store->undo();
    EXPECT_EQ(timelineIds(), (QStringList{T1, T2}));
    EXPECT_EQ(stored(T1), one);
    EXPECT_EQ(stored(T2), two);
    // Undo writes into T1 but leaves the user on T2; it does not jump to the timeline it changed.
    EXPECT_EQ(store->selectedTimelineID(), T2);

    store->redo();
    EXPECT_EQ(stored(T1), edited);
    EXPECT_EQ(stored(T2), two);
    EXPECT_EQ(store->selectedTimelineID(), T2);
}

TEST_F(TimelineTargetTest, InterleavedEditsOnTwoTimelinesUndoInReverseOrder)
{
    dropLastClip(); // T1
    store->setSelectedTimelineID(T2);
    // Starts from the pristine T2, which is still its current state because only T1 has been
    // edited so far.
    Timeline renamed = two;
    renamed.name = QStringLiteral("renamed");
    store->execute(snapshot(QStringLiteral("Rename"), two, renamed));
    store->setSelectedTimelineID(T1);

    store->undo(); // the rename of T2, though T1 is selected
    EXPECT_EQ(stored(T2), two);
    // T1 still has one clip: the first undo took back only the newest step, although that step
    // belongs to the other timeline.
    EXPECT_EQ(stored(T1).primaryStoryline.size(), 1);
    store->undo();
    EXPECT_EQ(stored(T1), one);
    EXPECT_EQ(stored(T2), two);
    // Redo replays oldest first: the deletion on T1, then the rename on T2, again whatever is
    // selected.
    store->redo();
    store->redo();
    EXPECT_EQ(stored(T2).name, QStringLiteral("renamed"));
    EXPECT_EQ(stored(T1).primaryStoryline.size(), 1);
}

TEST_F(TimelineTargetTest, RollbackAfterSwitchingRestoresTheTimelineTheTransactionOpenedOn)
{
    store->beginTransaction();
    dropLastClip();
    store->setSelectedTimelineID(T2);
    // The transaction remembers T1 from when it began. Restoring into the current timeline would
    // put T1's content over T2.
    store->rollbackTransaction();
    EXPECT_EQ(timelineIds(), (QStringList{T1, T2}));
    EXPECT_EQ(stored(T1), one);
    EXPECT_EQ(stored(T2), two);
}

TEST_F(TimelineTargetTest, CommitAfterSwitchingRecordsTheStepOnTheOpeningTimeline)
{
    store->beginTransaction();
    dropLastClip();
    store->setSelectedTimelineID(T2);
    store->commitTransaction(QStringLiteral("Batch"), false);
    // The edit made inside the transaction and the commit end up as a single step, so one undo is
    // enough below.
    ASSERT_EQ(store->undoStack().size(), 1);
    EXPECT_EQ(store->undoStack().last()->after().expand(), stored(T1));

    store->undo();
    EXPECT_EQ(stored(T1), one);
    EXPECT_EQ(stored(T2), two);
}

TEST_F(TimelineTargetTest, UndoOfANewCompoundClipFromInsideItRestoresTheParent)
{
    store->setSelectedClipIDs({QStringLiteral("B")});
    const auto wrapper = store->makeCompoundClip(QStringLiteral("Wrap"));
    ASSERT_TRUE(wrapper);
    ASSERT_TRUE(store->enterCompoundClip(*wrapper));
    // The id of the timeline inside the new clip, which is now the selected one. Undo therefore
    // runs while the user stands inside the thing being undone.
    const QString inner = *store->selectedTimelineID();
    const Timeline innerBefore = *store->currentTimeline();

    store->undo();
    EXPECT_EQ(stored(T1), one);
    // Undo takes the wrapper clip out of T1 but leaves its inner timeline in the map, so the
    // selection still resolves and redo has something to point to.
    EXPECT_EQ(store->project()->compoundTimelines->value(inner), innerBefore);
    EXPECT_EQ(timelineIds(), (QStringList{T1, T2}));

    store->redo();
    // Redo brings back the same wrapper id in B's place. A fresh id would break the link to the
    // inner timeline.
    EXPECT_EQ(ids(stored(T1).primaryStoryline), (QList<QString>{QStringLiteral("A"), *wrapper}));
    EXPECT_EQ(store->project()->compoundTimelines->value(inner), innerBefore);
}

TEST_F(TimelineTargetTest, EditsInsideACompoundUndoIntoItAfterLeaving)
{
    store->setSelectedClipIDs({QStringLiteral("A"), QStringLiteral("B")});
    const auto wrapper = store->makeCompoundClip(QStringLiteral("Wrap"));
    ASSERT_TRUE(store->enterCompoundClip(*wrapper));
    const QString inner = *store->selectedTimelineID();
    const Timeline innerBefore = *store->currentTimeline();
    dropLastClip();
    // Taken after the wrapping, so it contains the wrapper. Undo must revert only the edit inside
    // and leave the parent in this state.
    const Timeline parent = stored(T1);
    ASSERT_TRUE(store->exitCompoundClip());

    store->undo();
    EXPECT_EQ(store->project()->compoundTimelines->value(inner), innerBefore);
    EXPECT_EQ(stored(T1), parent);
}

TEST_F(TimelineTargetTest, UndoIntoADeletedTimelineIsRefusedAndKeepsTheStep)
{
    dropLastClip();
    store->setSelectedTimelineID(T2);
    // Deleting T1 through updateProject records no step, so the earlier clip deletion stays on top
    // of the undo stack with its target gone.
    store->updateProject([](Project& p) { p.timelines.removeFirst(); });
    store->undo();
    EXPECT_EQ(store->undoStack().size(), 1);
    EXPECT_EQ(stored(T2), two);
    EXPECT_EQ(timelineIds(), QStringList{T2});
}

} // namespace
