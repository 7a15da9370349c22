// Coalesced undo in the store: keyed steps inside one gesture, or a quick run of
// them outside one, become one undo step that keeps the first "before" and the
// last "after"; every change still reaches the timeline at once; the crash-safe
// log and its replay journal get the merged step once.

#include "Core/Engine/Timeline/TimelineAccess.h"
#include "Core/Engine/Timeline/UpdateClipAudioCommand.h"
#include "Core/Store/EditGestureHold.h"
#include "Core/Store/StoreFixtures.h"
#include "Platform/Foundation/FakeScheduler.h"

#include <QSignalSpy>

namespace oryn {
namespace {

using namespace test;

class UndoCoalescing : public StoreTest {
public:
    // Public: the case tables below reach the fixture through a reference.
    void SetUp() override
    {
        StoreTest::SetUp();
        store = makeStore(project({timeline(QStringLiteral("T"), {clip(QStringLiteral("a"), 0, 60)})}));
        store->setScheduler(clock);
    }

    /// One slider move: the clip's volume set to `volume` under `key`.
    void move(double volume, const QString& key = QStringLiteral("volume/a"))
    {
        const Timeline t = *store->currentTimeline();
        AudioSettings audio = findClip(t, QStringLiteral("a"))->details().audio;
        audio.volume = volume;
        store->execute(std::make_shared<const UpdateClipAudioCommand>(t, QStringLiteral("a"), audio), key);
    }
    double volume() const
    {
        const Timeline t = *store->currentTimeline();
        return findClip(t, QStringLiteral("a"))->details().audio.volume;
    }
    qsizetype replayLines()
    {
        CrashSafeUndoLog::flush();
        const auto path = CrashSafeUndoLog::replayFilePath(QStringLiteral("PROJECT-1"));
        QFile file(path.value_or(QString()));
        if (!file.open(QIODevice::ReadOnly))
            return 0;
        return file.readAll().count('\n');
    }

    FakeScheduler clock;
    std::unique_ptr<EditorStore> store;
};

TEST_F(UndoCoalescing, ADragOf200MovesIsOneStepThatUndoesToThePressAndRedoesToTheRelease)
{
    const qint64 mutationsBefore = store->mutationCount();
    QSignalSpy timeline(store.get(), &EditorStore::timelineChanged);
    store->beginGesture();
    for (int i = 1; i <= 200; ++i) {
        move(1.0 - i / 400.0);
        // Live preview: each move is on the timeline at once.
        ASSERT_DOUBLE_EQ(volume(), 1.0 - i / 400.0);
        clock.advance(2000); // a slow drag: the gesture, not the clock, holds it together
    }
    store->endGesture();
    EXPECT_EQ(timeline.size(), 200);
    EXPECT_EQ(store->mutationCount(), mutationsBefore + 200);
    ASSERT_EQ(store->undoStack().size(), 1);
    EXPECT_EQ(store->undoStack().last()->name(), QStringLiteral("Audio"));

    store->undo();
    EXPECT_DOUBLE_EQ(volume(), 1.0);
    EXPECT_FALSE(store->canUndo());
    store->redo();
    EXPECT_DOUBLE_EQ(volume(), 0.5);
    EXPECT_EQ(store->undoStack().size(), 1);
}

TEST_F(UndoCoalescing, AKeyboardNudgeSeriesIsOneStepUntilThePauseEndsIt)
{
    for (int i = 1; i <= 10; ++i) {
        move(1.0 + i / 100.0);
        clock.advance(EditorStore::kMergeWindowMs / 5); // key repeat
    }
    EXPECT_EQ(store->undoStack().size(), 1);
    clock.advance(EditorStore::kMergeWindowMs); // the user lets go
    move(2.0);
    EXPECT_EQ(store->undoStack().size(), 2);
    store->undo();
    EXPECT_DOUBLE_EQ(volume(), 1.1);
    store->undo();
    EXPECT_DOUBLE_EQ(volume(), 1.0);
}

TEST_F(UndoCoalescing, WhatBreaksAMerge)
{
    struct Case {
        const char* name;
        std::function<void(UndoCoalescing&)> between;
    };
    const QList<Case> cases{
        {"another key", [](UndoCoalescing& t) { t.move(0.7, QStringLiteral("pan/a")); }},
        {"an unkeyed edit",
         [](UndoCoalescing& t) {
             Marker marker;
             marker.id = QStringLiteral("m");
             marker.frame = 10;
             t.store->addMarker(marker);
         }},
        {"a transaction",
         [](UndoCoalescing& t) {
             t.store->beginTransaction();
             t.store->commitTransaction(QStringLiteral("Empty"), false);
         }},
        {"a new gesture",
         [](UndoCoalescing& t) {
             t.store->beginGesture();
             t.store->endGesture();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        store.reset();
        SetUp();
        move(0.9);
        c.between(*this);
        const qsizetype afterBetween = store->undoStack().size();
        const double left = volume();
        move(0.8);
        EXPECT_EQ(store->undoStack().size(), afterBetween + 1);
        // Undoing the last step gives back the state the interruption left, not the first move's.
        store->undo();
        EXPECT_DOUBLE_EQ(volume(), left);
    }
}

TEST_F(UndoCoalescing, UndoInsideAGestureEndsTheMergeAndLaterMovesMakeANewStep)
{
    store->beginGesture();
    move(0.9);
    move(0.8);
    store->undo();
    EXPECT_DOUBLE_EQ(volume(), 1.0);
    move(0.7);
    move(0.6);
    store->endGesture();
    ASSERT_EQ(store->undoStack().size(), 1);
    EXPECT_TRUE(store->redoStack().isEmpty());
    store->undo();
    EXPECT_DOUBLE_EQ(volume(), 1.0);
}

TEST_F(UndoCoalescing, AGestureThatChangesNothingRecordsNothing)
{
    QSignalSpy undoState(store.get(), &EditorStore::undoStateChanged);
    // A press and release with no move.
    store->beginGesture();
    store->endGesture();
    // A "move" to the value the clip already has.
    store->beginGesture();
    move(1.0);
    store->endGesture();
    EXPECT_TRUE(store->undoStack().isEmpty());
    EXPECT_FALSE(store->isModified());
    // A drag that comes back to where it began.
    store->beginGesture();
    move(0.5);
    move(1.0);
    store->endGesture();
    EXPECT_TRUE(store->undoStack().isEmpty());
    EXPECT_FALSE(store->canUndo());
    EXPECT_EQ(logLines(), 0);
    EXPECT_EQ(replayLines(), 0);
}

TEST_F(UndoCoalescing, TheLogAndTheReplayJournalHoldOneEntryForTheMergedStep)
{
    store->beginGesture();
    for (int i = 1; i <= 50; ++i)
        move(1.0 - i / 100.0);
    // Nothing is written while the gesture is open.
    EXPECT_EQ(logLines(), 0);
    store->endGesture();
    EXPECT_EQ(logLines(), 1);
    EXPECT_EQ(replayLines(), 1);
    // The journal holds the last state, which a replay after a crash restores.
    const auto replay = CrashSafeUndoLog::unsavedSteps(QStringLiteral("PROJECT-1"));
    ASSERT_TRUE(replay);
    ASSERT_EQ(replay->timelines.size(), 1);
    EXPECT_DOUBLE_EQ(findClip(replay->timelines.first().second, QStringLiteral("a"))->details().audio.volume, 0.5);

    // A keyed series outside a gesture is written once its window closes.
    move(0.4);
    move(0.3);
    EXPECT_EQ(logLines(), 1);
    clock.advance(EditorStore::kMergeWindowMs);
    EXPECT_EQ(logLines(), 2);
    EXPECT_EQ(replayLines(), 2);
}

TEST_F(UndoCoalescing, ASaveDuringADragLeavesTheLaterMovesUnsaved)
{
    store->beginGesture();
    move(0.9);
    store->markSaved();
    EXPECT_FALSE(store->isModified());
    move(0.8);
    EXPECT_TRUE(store->isModified());
    store->endGesture();
    store->undo();
    EXPECT_TRUE(store->isModified());
}

TEST_F(UndoCoalescing, TheControlsGestureReachesEveryStore)
{
    auto other = makeStore(project({timeline(QStringLiteral("T"), {clip(QStringLiteral("a"), 0, 60)})}));
    {
        EditGestureHold hold;
        hold.begin();
        EXPECT_TRUE(store->inGesture());
        EXPECT_TRUE(other->inGesture());
        for (int i = 1; i <= 20; ++i) {
            move(1.0 - i / 100.0);
            clock.advance(EditorStore::kMergeWindowMs * 2);
        }
        // The hold goes away without a release (the control was deleted mid-drag).
    }
    EXPECT_FALSE(store->inGesture());
    EXPECT_EQ(store->undoStack().size(), 1);
    // An unmatched end changes nothing.
    EditGestures::shared().end();
    EXPECT_FALSE(store->inGesture());
}

} // namespace
} // namespace oryn
