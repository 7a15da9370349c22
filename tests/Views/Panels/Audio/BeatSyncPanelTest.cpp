// The beat sync strip over a real store and a generated click track: the tap tempo
// examples on the scheduler's clock, one "Set BPM" step per run of taps, beats
// measured from the music clip and laid again on a tempo change, "Apply Beat Sync"
// moving the storyline's cuts onto the nearest beats and marking them in one step,
// and a render of the strip.

#include "Actions/Registry/PanelContext.h"
#include "Actions/Registry/PanelRegistry.h"
#include "App/Editor/UI/FloatingPanels/LandedFloatingPanels.h"
#include "Core/Store/Audio/BeatSyncModel.h"
#include "Core/Store/EditorOverlayStore.h"
#include "Core/Store/StoreFixtures.h"
#include "Platform/Foundation/FakeScheduler.h"
#include "Platform/Foundation/JobRegistry.h"
#include "Theme/OrynIcons.h"
#include "Views/GalleryRender.h"
#include "Views/Panels/Audio/BeatSync/ORYNBeatSyncPanel.h"
#include "support/MediaFixtures.h"

#include <QAbstractButton>
#include <QLabel>
#include <QTest>

#include <gtest/gtest.h>

#include <cstdlib>

namespace oryn {
namespace {

using namespace test;

TEST(BeatSyncPanelRules, TapTempoFollowsTheWorkedExamples)
{
    // The tempo is 60000 divided by the mean gap in milliseconds, rounded and held between 40 and
    // 300. The uneven taps average 1510 / 3 = 503.3 ms, which is 119.2 and gives 119, while a gap
    // of 2000 ms would be 30 and gives 40.
    struct Case {
        const char* name;
        QList<qint64> taps;
        std::optional<double> tempo;
    } cases[] = {
        {"half a second apart", {0, 500}, 120.0},
        {"uneven", {0, 520, 1000, 1510}, 119.0},
        {"too fast", {0, 100, 200}, 300.0},
        {"too slow", {0, 2000}, 40.0},
        {"one tap", {0}, std::nullopt},
        {"six seconds apart", {0, 6000}, std::nullopt},
        {"after a pause", {0, 500, 6000}, std::nullopt},
        {"quarter seconds", {0, 250, 500}, 240.0},
        {"ten fast taps", {0, 150, 300, 450, 600, 750, 900, 1050, 1200, 1350}, 300.0},
    };
    for (const Case& c : cases) {
        // tapTempo keeps the run of taps in this list from call to call, so each case starts with
        // an empty one. A gap of six seconds ends the run, which leaves a single tap and no tempo.
        QList<qint64> kept;
        std::optional<double> last;
        for (qint64 t : c.taps)
            last = BeatSyncModel::tapTempo(kept, t);
        EXPECT_EQ(last, c.tempo) << c.name;
    }
    // A grid at 120 BPM from a beat at 0.1 s over the source 1 … 3 s, placed at frame 30.
    EXPECT_EQ(BeatSyncModel::beatGrid(0.1, 120, 1.0, 3.0, 30, 30), (QList<qint64>{33, 48, 63, 78}));
}

class BeatSyncPanel : public StoreTest {
protected:
    void SetUp() override
    {
        StoreTest::SetUp();
        OrynSymbols::installTheme();
        MediaFixtures fixtures(fixtureCacheDir());
        MediaAsset clicks;
        clicks.id = QStringLiteral("M");
        // Clicks at 120 BPM from 0.1 s over 8 s, as long as the 240 frames of the music clip at 30
        // fps. On the timeline they fall at frames 3, 18, 33 and so on up to 228, sixteen in all.
        clicks.filePath = fixtures.clickTrackWav(120, 0.1, 8);
        clicks.type = NLEMediaAssetType::audio;
        // Cuts at 50, 130 and 190, off the half-second beats of the clicks.
        const QList<Clip> storyline{clip(QStringLiteral("v1"), 0, 50), clip(QStringLiteral("v2"), 50, 80),
                                    clip(QStringLiteral("v3"), 130, 60), clip(QStringLiteral("v4"), 190, 50)};
        // The music hangs from the first storyline clip at frame 0 and runs under the whole
        // storyline, so beat times in the file and on the timeline share one origin.
        Clip music = connected(QStringLiteral("m"), 0, 240, QStringLiteral("v1"), -1);
        music.type = NLEClipType::audio;
        music.assetId = clicks.id;
        music.editDetails().semanticRole = QStringLiteral("music");
        Project p = project({timeline(QStringLiteral("T"), storyline, {music})});
        p.mediaAssets = {clicks};
        store = makeStore(p);
        // Gives the store the same hand-driven clock as the panel, so time-dependent behaviour
        // moves just when a test advances it.
        store->setScheduler(clock);
        const PanelRegistry& registry = LandedFloatingPanels::registry();
        ASSERT_TRUE(registry.hasFactory(QStringLiteral("showBeatSyncPanel")));
        const PanelContext context{*store,
                                   clock,
                                   jobs,
                                   QStringLiteral("showBeatSyncPanel"),
                                   [this] { ++closed; },
                                   [this] {
                                       return PanelApplyContext{*store, {}, {}, {}};
                                   },
                                   nullptr};
        panel.reset(qobject_cast<ORYNBeatSyncPanel*>(registry.build(context)));
        ASSERT_NE(panel, nullptr);
        panel->resize(640, 44);
        panel->show();
    }

    // Detection runs in real time, not on the fake clock, so this keeps the event loop going until
    // the model is done. It returns false after ten minutes, and callers assert on it before they
    // read any beats.
    bool detected()
    {
        return QTest::qWaitFor([&] { return !panel->model().isDetecting(); }, 600'000);
    }

    // Declared before the panel so that the clock, the jobs and the store outlive it.
    FakeScheduler clock;
    JobRegistry jobs{1};
    int closed = 0;
    std::unique_ptr<EditorStore> store;
    std::unique_ptr<ORYNBeatSyncPanel> panel;
};

TEST_F(BeatSyncPanel, BeatsComeFromTheMusicAndFollowTheTempo)
{
    EXPECT_EQ(panel->model().musicClipID(), QStringLiteral("m"));
    ASSERT_TRUE(detected());
    panel->syncNow();
    ASSERT_TRUE(panel->model().firstBeatSeconds().has_value());
    // The first beat is measured from the sound, so it may be off by about one frame at 30 fps.
    EXPECT_NEAR(*panel->model().firstBeatSeconds(), 0.1, 0.03);
    EXPECT_EQ(panel->model().bpm(), 120);
    // A copy of the grid at 120 BPM, kept for comparison once the tempo change has replaced the
    // model's own list.
    const QList<qint64> beats = panel->model().beatFrames();
    ASSERT_GE(beats.size(), 15);
    EXPECT_EQ(beats[1] - beats[0], 15) << "half a second at 30 fps";
    EXPECT_EQ(panel->title()->text(), QStringLiteral("Beat Sync \u2014 %1 beats detected").arg(beats.size()));

    // A new tempo lays the grid again from the first beat.
    panel->model().commitBPM(60);
    // At 60 BPM a beat lasts one second, or 30 frames. The first beat stays where it was measured,
    // so only the spacing changes.
    EXPECT_EQ(panel->model().beatFrames()[1] - panel->model().beatFrames()[0], 30);
    EXPECT_EQ(panel->model().beatFrames()[0], beats[0]);
    EXPECT_EQ(store->currentTimeline()->bpm, 60.0);
    EXPECT_EQ(store->undoStack().last()->name(), QStringLiteral("Set BPM"));

    panel->applyButton()->click();
    // The markers follow the grid at the new tempo, not the one first detected. Applying also asks
    // for the panel to be closed, which the counter below records.
    EXPECT_EQ(store->beatMarkerFrames(), panel->model().beatFrames());
    EXPECT_EQ(store->undoStack().last()->name(), QStringLiteral("Sync to Beat"));
    EXPECT_EQ(closed, 1);
}

/// The first of the beats nearest to `frame`.
qint64 nearestBeat(const QList<qint64>& beats, qint64 frame)
{
    qint64 best = beats.first();
    for (qint64 b : beats)
        if (std::abs(b - frame) < std::abs(best - frame))
            best = b;
    return best;
}

TEST_F(BeatSyncPanel, ApplyMovesEachCutToItsNearestBeatAndMarksTheBeatsAsOneStep)
{
    ASSERT_TRUE(detected());
    const QList<qint64> beats = panel->model().beatFrames();
    ASSERT_GE(beats.size(), 15);
    const Timeline before = *store->currentTimeline();
    const qsizetype steps = store->undoStack().size();
    // The targets are worked out from the measured beats, because a detection one frame off can
    // change the nearest one. With beats at 3, 18, 33 and so on, the cut at 50 goes to 48 and the
    // one at 130 to 123, which is 7 frames away against 8 for 138.
    const qint64 second = nearestBeat(beats, 50), third = nearestBeat(beats, 130);
    // A cut that already lay on a beat would pass the checks below without having moved.
    ASSERT_NE(second, 50);
    ASSERT_NE(third, 130);

    panel->applyButton()->click();
    const Timeline after = *store->currentTimeline();
    ASSERT_EQ(after.primaryStoryline.size(), 4);
    EXPECT_EQ(after.primaryStoryline[0].timelineStartFrame, 0) << "the head of the storyline stays";
    EXPECT_EQ(after.primaryStoryline[1].timelineStartFrame, second);
    EXPECT_EQ(after.primaryStoryline[2].timelineStartFrame, third);
    // The last clip has no neighbour to slide against: it follows its neighbour's
    // slide, the storyline stays packed and keeps its end.
    EXPECT_EQ(after.primaryStoryline[3].timelineStartFrame, third + after.primaryStoryline[2].durationFrames);
    // 240 is the sum of the original lengths, 50 + 80 + 60 + 50, so moving the cuts must neither
    // lengthen nor shorten the storyline.
    EXPECT_EQ(after.primaryStoryline[3].timelineStartFrame + after.primaryStoryline[3].durationFrames, 240);
    QList<qint64> music;
    // Beat markers are told apart by their name. Comparing the list unsorted also checks the order
    // in which the timeline stores them.
    for (const Marker& m : after.markers)
        if (m.name == QStringLiteral("Music"))
            music.append(m.frame);
    EXPECT_EQ(music, beats) << "every beat marked, in frame order";
    EXPECT_EQ(store->beatMarkerFrames(), beats);
    ASSERT_EQ(store->undoStack().size(), steps + 1) << "slides and markers are one step";
    EXPECT_EQ(store->undoStack().last()->name(), QStringLiteral("Sync to Beat"));

    store->undo();
    // Compares the whole timeline, so the single undo has to bring back clip lengths and markers
    // as well as the cuts.
    EXPECT_EQ(*store->currentTimeline(), before);
    EXPECT_TRUE(store->beatMarkerFrames().isEmpty());
}

TEST_F(BeatSyncPanel, ARunOfTapsSetsTheTempoAsOneStep)
{
    ASSERT_TRUE(detected());
    const qsizetype steps = store->undoStack().size();
    panel->tapButton()->click();
    EXPECT_TRUE(panel->model().tapFlash());
    clock.advance(100);
    EXPECT_FALSE(panel->model().tapFlash());
    // The first wait is 400 because 100 ms have already passed since the first tap, which makes
    // the first gap 500 like the others.
    for (qint64 wait : {400, 500, 500}) { // taps at 0, 0.5, 1 and 1.5 s
        clock.advance(wait);
        panel->tapButton()->click();
    }
    EXPECT_EQ(panel->model().bpm(), 120);
    clock.advance(250);
    panel->tapButton()->click(); // the mean of 0.5, 0.5, 0.5 and 0.25 s
    // The mean gap is (3 × 500 + 250) / 4 = 437.5 ms, and 60000 / 437.5 = 137.1, rounded to 137.
    EXPECT_EQ(panel->model().bpm(), 137);
    EXPECT_EQ(store->undoStack().size(), steps) << "nothing recorded while the run goes on";
    // The tempo reaches the undo stack only once no tap has come for the whole window, so five
    // taps leave one step carrying the last value.
    clock.advance(BeatSyncModel::kTapWindowMs);
    ASSERT_EQ(store->undoStack().size(), steps + 1);
    EXPECT_EQ(store->undoStack().last()->name(), QStringLiteral("Set BPM"));
    EXPECT_EQ(store->currentTimeline()->bpm, 137.0);
    panel->syncNow();
    EXPECT_EQ(panel->tempo()->text(), QStringLiteral("137"));
}

TEST_F(BeatSyncPanel, Renders)
{
    // Waiting for detection first lets the picture show the strip with its beat count rather than
    // in its busy state.
    ASSERT_TRUE(detected());
    panel->syncNow();
    renderToGallery(panel.get(), QStringLiteral("beat-sync-strip"));
}

} // namespace
} // namespace oryn
