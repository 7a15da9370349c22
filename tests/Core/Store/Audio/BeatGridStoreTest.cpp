/*
 * Checks how a beat grid gets its tempo, from taps, setters or imported beat frames, and how it
 * writes bar marks to a timeline. Time comes from a fake clock that the tests advance by hand, so
 * tap gaps are exact. The grid holds tempo, signature and subdivision, while beat frames, markers
 * and undo steps belong to the EditorStore passed into each export or import.
 */
#include "Core/Store/Audio/BeatGridStore.h"

#include "../StoreFixtures.h"
#include "Core/Store/Audio/AudioAnalysisEdits.h"
#include "Platform/Foundation/FakeScheduler.h"

#include <QSignalSpy>

using namespace oryn;
using namespace oryn::test;

namespace {

class BeatGridStoreTest : public StoreTest {
protected:
    void SetUp() override
    {
        StoreTest::SetUp();
        Timeline t = timeline(QStringLiteral("T1"), {clip(QStringLiteral("A"), 0, 240)});
        store = makeStore(project({t}));
        grid = std::make_unique<BeatGridStore>(clock);
        grid->setEnabled(true);
    }
    // Declared before grid, which reads it: members are destroyed in reverse order, so the clock
    // outlives the grid.
    FakeScheduler clock{1'000'000};
    std::unique_ptr<EditorStore> store;
    std::unique_ptr<BeatGridStore> grid;
};

TEST_F(BeatGridStoreTest, TapTempoRunsOnTheMonotonicClock)
{
    grid->tapTempo();
    EXPECT_EQ(grid->bpm(), 120.0); // one tap changes nothing
    clock.advance(500);
    grid->tapTempo();
    EXPECT_EQ(grid->bpm(), 120.0);
    clock.advance(400);
    grid->tapTempo(); // 0.5 s then 0.4 s
    // The tempo comes from the mean gap: (0.5 + 0.4) / 2 = 0.45 s, about 133.3 bpm.
    EXPECT_DOUBLE_EQ(grid->bpm(), 60.0 / 0.45);
    clock.advance(4000); // the old taps age out; a lone tap starts again
    grid->tapTempo();
    EXPECT_DOUBLE_EQ(grid->bpm(), 60.0 / 0.45);
    clock.advance(100);
    grid->tapTempo();
    // A gap of 0.1 s would be 600 bpm, so the upper limit of 300 applies. The 4 s pause is not
    // averaged in.
    EXPECT_EQ(grid->bpm(), 300.0);
}

TEST_F(BeatGridStoreTest, SettersKeepValuesInRangeAndSayNothingWhenUnchanged)
{
    QSignalSpy changed(grid.get(), &BeatGridStore::changed);
    grid->setBpm(120.0);
    // NaN compares false with any limit, so it is ignored instead of clamped, and no signal goes
    // out.
    grid->setBpm(std::nan(""));
    EXPECT_EQ(changed.count(), 0);
    grid->setBpm(5000);
    EXPECT_EQ(grid->bpm(), 300.0);
    grid->setTimeSignatureNumerator(0);
    EXPECT_EQ(grid->timeSignatureNumerator(), 1);
    EXPECT_EQ(changed.count(), 2);
}

TEST_F(BeatGridStoreTest, AddToTimelineIsOneUndoableStep)
{
    store->setBeatMarkerFrames({7, 99});
    ASSERT_TRUE(grid->exportBeatsToTimeline(*store));
    // Marks bar starts, not every beat. At 120 bpm a beat is 0.5 s, or 15 frames at 30 fps, so a
    // 4/4 bar takes 60 frames and the 240-frame clip gets four marks. The earlier 7 and 99 are
    // replaced.
    EXPECT_EQ(store->beatMarkerFrames(), (QList<qint64>{0, 60, 120, 180}));
    // Setting the frames directly left no undo step, so the one step here is the export.
    ASSERT_EQ(store->undoStack().size(), 1);
    EXPECT_EQ(store->undoStack().last()->name(), QString::fromLatin1(kAddBeatGridStepName));
    store->undo();
    EXPECT_EQ(store->beatMarkerFrames(), (QList<qint64>{7, 99}));
    store->redo();
    EXPECT_EQ(store->beatMarkerFrames(), (QList<qint64>{0, 60, 120, 180}));

    grid->setTimeSignatureNumerator(3);
    ASSERT_TRUE(grid->exportBeatsToTimeline(*store));
    // Three beats of 15 frames make a 45-frame bar.
    EXPECT_EQ(store->beatMarkerFrames(), (QList<qint64>{0, 45, 90, 135, 180, 225}));
    // An eighth grid in 4/4: every fourth eighth note.
    grid->setTimeSignatureNumerator(4);
    grid->setSubdivision(BeatGridSubdivision::eighth);
    ASSERT_TRUE(grid->exportBeatsToTimeline(*store));
    EXPECT_EQ(store->beatMarkerFrames(), (QList<qint64>{0, 30, 60, 90, 120, 150, 180, 210}));
}

TEST_F(BeatGridStoreTest, WithoutATimelineAddDoesNothing)
{
    auto empty = makeStore(std::nullopt);
    EXPECT_FALSE(grid->exportBeatsToTimeline(*empty));
    EXPECT_TRUE(empty->undoStack().isEmpty());
}

TEST_F(BeatGridStoreTest, ImportTakesTheTempoAndHandsTheFramesOnAsMarkers)
{
    store->setBeatMarkerFrames({0, 15, 30, 45});
    // Reads the frames and sets the tempo, but makes no markers; that is left to
    // importBeatMarkers, which returns how many it added.
    const QList<qint64> frames = grid->importBeatsFromAnalysis(*store);
    EXPECT_EQ(frames, (QList<qint64>{0, 15, 30, 45}));
    EXPECT_EQ(grid->bpm(), 120.0);
    EXPECT_EQ(importBeatMarkers(*store, frames), 4);
    EXPECT_EQ(store->undoStack().last()->name(), QStringLiteral("Import Beat Grid"));
    const Timeline t = *store->currentTimeline();
    ASSERT_EQ(t.markers.size(), 4);
    EXPECT_EQ(t.markers[2].frame, 30);
    EXPECT_EQ(t.markers[2].name, QStringLiteral("Beat"));
    EXPECT_EQ(beatImportStatus(4), QStringLiteral("4 beat markers imported."));
    EXPECT_EQ(beatImportStatus(1), QStringLiteral("1 beat marker imported."));

    // A single frame keeps the tempo; none does nothing at all.
    grid->setBpm(90);
    store->setBeatMarkerFrames({12});
    EXPECT_EQ(grid->importBeatsFromAnalysis(*store), (QList<qint64>{12}));
    EXPECT_EQ(grid->bpm(), 90.0);
    store->setBeatMarkerFrames({});
    EXPECT_TRUE(grid->importBeatsFromAnalysis(*store).isEmpty());
    EXPECT_EQ(importBeatMarkers(*store, {}), 0);
    // Equal frames would mean an endless tempo: the fastest one is taken.
    store->setBeatMarkerFrames({10, 10});
    grid->importBeatsFromAnalysis(*store);
    EXPECT_EQ(grid->bpm(), 300.0);
}

} // namespace
