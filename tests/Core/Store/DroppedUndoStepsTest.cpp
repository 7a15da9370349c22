// The undo steps a full history drops as it takes a new one: let go of on the
// editing thread's next turn, oldest first, never more than a few of them held
// when no turn comes, and with their session when it closes first. Each step
// here renames every clip, so each holds clips of its own.

#include "Platform/Foundation/FakeScheduler.h"
#include "Platform/Foundation/OffThreadRelease.h"
#include "StoreFixtures.h"

#include <array>
#include <memory>
#include <vector>

using namespace oryn;
using namespace oryn::test;

namespace {

using Step = std::weak_ptr<const RecordedCommand>;

class DroppedUndoSteps : public StoreTest {
protected:
    void SetUp() override
    {
        StoreTest::SetUp();
        CrashSafeUndoLog::flush();
        OffThreadRelease::waitForReleased();
        m_empty = ClipList::liveNodeBytes();
    }

    std::unique_ptr<EditorStore> openStore(const QString& id)
    {
        QList<Clip> clips;
        for (int i = 0; i < 40; ++i)
            clips.append(clip(QStringLiteral("%1-%2").arg(id).arg(i), i * 10, 10));
        Project p = project({timeline(QStringLiteral("T1"), clips)});
        p.id = id;
        auto store = makeStore(std::move(p));
        store->setScheduler(clock);
        return store;
    }

    /// Renames every clip: a new copy of each clip for the step.
    static void renameAll(EditorStore& store)
    {
        const Timeline before = *store.currentTimeline();
        Timeline after = before;
        const QString take = QString::number(store.mutationCount());
        for (Clip& c : after.primaryStoryline)
            c.name = c.id + u'/' + take;
        store.execute(snapshot(QStringLiteral("Rename all"), before, after));
    }

    /// Fills the history to its cap; the next step drops its oldest.
    static void fill(EditorStore& store)
    {
        while (store.undoStack().size() < EditorStore::kUndoDepthCap)
            renameAll(store);
    }

    static std::vector<Step> oldest(const EditorStore& store, qsizetype n)
    {
        std::vector<Step> steps;
        for (qsizetype i = 0; i < n; ++i)
            steps.push_back(store.undoStack().at(i));
        return steps;
    }

    /// Clip memory held beyond what the test began with, every queue drained.
    std::size_t heldClipBytes() const
    {
        CrashSafeUndoLog::flush();
        OffThreadRelease::waitForReleased();
        return ClipList::liveNodeBytes() - m_empty;
    }

    FakeScheduler clock;
    std::size_t m_empty = 0;
};

std::vector<bool> freed(const std::vector<Step>& steps)
{
    std::vector<bool> result;
    for (const Step& step : steps)
        result.push_back(step.expired());
    return result;
}

TEST_F(DroppedUndoSteps, AStepOffTheHistoryIsFreedOnTheNextTurnAndABacklogOldestFirst)
{
    const auto store = openStore(QStringLiteral("P1"));
    fill(*store);
    const std::vector<Step> steps = oldest(*store, 7);

    renameAll(*store);
    ASSERT_EQ(store->undoStack().size(), EditorStore::kUndoDepthCap);
    // The edit returned with the dropped step still waiting for its turn.
    EXPECT_EQ(freed(steps), (std::vector<bool>{false, false, false, false, false, false, false}));
    clock.advance(0);
    EXPECT_EQ(freed(steps), (std::vector<bool>{true, false, false, false, false, false, false}));

    // Six more drops with no turn between them: four wait, the two oldest went at once.
    for (int i = 0; i < 6; ++i)
        renameAll(*store);
    EXPECT_EQ(freed(steps), (std::vector<bool>{true, true, true, false, false, false, false}));
    clock.advance(0);
    EXPECT_EQ(freed(steps), (std::vector<bool>{true, true, true, true, true, true, true}));
    EXPECT_EQ(clock.pendingCount(), 0);

    // Undo and redo reach the states the kept history names.
    const Timeline previous = *store->currentTimeline();
    renameAll(*store);
    clock.advance(0);
    const Timeline last = *store->currentTimeline();
    store->undo();
    EXPECT_EQ(*store->currentTimeline(), previous);
    store->redo();
    EXPECT_EQ(*store->currentTimeline(), last);
}

// A script of edits in one call gives the thread no turn: the clips held stay
// those of a full history and the few steps waiting, however long it goes on.
TEST_F(DroppedUndoSteps, EditsWithNoTurnBetweenThemHoldNoMoreClipsAsTheyGoOn)
{
    const auto store = openStore(QStringLiteral("P1"));
    const std::size_t oneState = heldClipBytes();
    ASSERT_GT(oneState, 0u);
    fill(*store);
    for (int i = 0; i < 10; ++i)
        renameAll(*store);
    const std::size_t held = heldClipBytes();
    for (int i = 0; i < 40; ++i)
        renameAll(*store);
    EXPECT_EQ(heldClipBytes(), held);
    clock.advance(0);
    // The four steps that waited held one state's clips each: every clip was renamed.
    EXPECT_EQ(held - heldClipBytes(), 4 * oneState);
}

// Two sessions in one process, each with steps waiting: closing one lets go of
// its own steps and of every clip it held, the other's wait for their turn.
TEST_F(DroppedUndoSteps, StepsWaitingWhenTheirSessionClosesAreFreedWithItAndOnlyTheirs)
{
    auto first = openStore(QStringLiteral("P1"));
    auto second = openStore(QStringLiteral("P2"));
    fill(*first);
    fill(*second);
    const std::vector<Step> firstSteps = oldest(*first, 3);
    const std::vector<Step> secondSteps = oldest(*second, 3);
    for (int i = 0; i < 3; ++i) {
        renameAll(*first);
        renameAll(*second);
    }
    EXPECT_EQ(freed(firstSteps), (std::vector<bool>{false, false, false}));
    EXPECT_EQ(freed(secondSteps), (std::vector<bool>{false, false, false}));

    first.reset();
    CrashSafeUndoLog::flush();
    OffThreadRelease::waitForReleased();
    EXPECT_EQ(freed(firstSteps), (std::vector<bool>{true, true, true}));
    EXPECT_EQ(freed(secondSteps), (std::vector<bool>{false, false, false}));

    // The second session goes on: its waiting steps go on its next turn.
    renameAll(*second);
    clock.advance(0);
    EXPECT_EQ(freed(secondSteps), (std::vector<bool>{true, true, true}));

    second.reset();
    clock.advance(0);
    EXPECT_EQ(heldClipBytes(), 0u);
}

} // namespace
