// The beat sync panel over a real editor store and a click track: the music
// track chosen from the library, the analysis shown with its strip, the error
// banner above an earlier result, and Apply marking the beats where the music
// clip plays them (a clip at frame 300 from source frame 60) as one AI step.

#include "AI/BeatSync/AIBeatSyncStore.h"
#include "Actions/Registry/PanelContext.h"
#include "Actions/Registry/PanelRegistry.h"
#include "App/Editor/UI/FloatingPanels/LandedFloatingPanels.h"
#include "Core/Store/StoreFixtures.h"
#include "Platform/Foundation/FakeScheduler.h"
#include "Platform/Foundation/JobRegistry.h"
#include "Theme/OrynIcons.h"
#include "Views/GalleryRender.h"
#include "Views/Panels/AI/BeatSync/ORYNAIBeatSyncPanel.h"
#include "support/MediaFixtures.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>

namespace oryn {
namespace {

using namespace test;

// Puts the panel, built through the registry, over a project with one still, one click track and
// one song clip. Members are destroyed in reverse order, so the panel goes before the store, job
// registry and clock its context refers to.
class AIBeatSyncPanel : public StoreTest {
protected:
    void SetUp() override
    {
        StoreTest::SetUp();
        OrynSymbols::installTheme();
        MediaFixtures fixtures(fixtureCacheDir());
        MediaAsset video;
        video.id = QStringLiteral("V");
        video.name = QStringLiteral("Interview");
        video.filePath = fixtures.stillJpeg();
        MediaAsset music;
        music.id = QStringLiteral("M");
        music.name = QStringLiteral("Drums.WAV");
        // The expression starts a decaying 880 Hz click at 0.25 s and every 0.5 s after it, which
        // makes 120 beats a minute. The 20 seconds run past both ends of the part the clip uses,
        // so some beats fall outside it.
        music.filePath =
            fixtures.expressionWav(QStringLiteral("beat_panel_120"),
                                   QStringLiteral("exp(-mod(t-0.25,0.5)*60)*gte(t,0.25)*0.8*sin(2*PI*880*t)"), 20);
        music.type = NLEMediaAssetType::audio;
        // The clip covers timeline frames 300–599 and plays file frames 60–359, so a file frame
        // lands 240 later on the timeline.
        Clip song = connected(QStringLiteral("song"), 300, 300, QStringLiteral("v"), -1);
        song.type = NLEClipType::audio;
        song.assetId = music.id;
        song.sourceInFrame = 60;
        song.sourceOutFrame = 360;
        Project p = project({timeline(QStringLiteral("T"), {clip(QStringLiteral("v"), 0, 900)}, {song})});
        // The still comes first, so taking the library's first asset would show "Interview" and
        // fail the track name checks.
        p.mediaAssets = {video, music};
        store = makeStore(p);
        store->setScheduler(clock);
        const PanelRegistry& registry = LandedFloatingPanels::registry();
        ASSERT_TRUE(registry.hasFactory(QStringLiteral("showAIBeatSyncPanel")));
        const PanelContext context{*store,
                                   clock,
                                   jobs,
                                   QStringLiteral("showAIBeatSyncPanel"),
                                   [] {},
                                   [this] {
                                       // The callbacks record instead of acting: status texts
                                       // collect in a list and close requests are counted, for the
                                       // tests to compare.
                                       return PanelApplyContext{
                                           *store,
                                           {},
                                           [this](const QString& m, WorkspaceActionTone) { statuses.append(m); },
                                           [this](const QString&) { ++closed; }};
                                   },
                                   nullptr};
        panel.reset(qobject_cast<ORYNAIBeatSyncPanel*>(registry.build(context)));
        // A failed assertion here makes GoogleTest skip the test body, so the tests use the panel
        // without checking it again.
        ASSERT_NE(panel, nullptr);
    }
    // Looks a child up by its object name and type. It yields null when nothing matches, and
    // callers dereference the result directly, so the names here must match those the panel sets.
    template <class T>
    T* child(const char* name)
    {
        return panel->findChild<T*>(QString::fromLatin1(name));
    }

    FakeScheduler clock;
    JobRegistry jobs{1};
    QStringList statuses;
    int closed = 0;
    std::unique_ptr<EditorStore> store;
    std::unique_ptr<ORYNAIBeatSyncPanel> panel;
};

TEST_F(AIBeatSyncPanel, TheMusicTracksBeatsBecomeMarkersWhereTheClipPlaysThem)
{
    renderToGallery(panel.get(), QStringLiteral("ai-beat-sync-empty"));
    child<QPushButton>("analyzeMusic")->click();
    panel->syncNow();
    EXPECT_EQ(child<QLabel>("musicTrackName")->text(), QStringLiteral("Drums.WAV"));
    // Waiting runs the event loop and ends as soon as the analysis does; ten minutes is only the
    // upper limit.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !panel->beatStore().isAnalyzing(); }, 600'000));
    panel->syncNow();
    ASSERT_TRUE(panel->beatStore().syncResult());
    // A copy, so the expected values below rest on the analysis as it stood before the strategy is
    // set.
    const BeatSyncResult result = *panel->beatStore().syncResult();
    // The tolerance is 3 % of 120, so 116.4 to 123.6 passes.
    EXPECT_NEAR(result.bpm, 120, 3.6);
    EXPECT_EQ(child<QLabel>("headerTempo")->text(), QString::asprintf("%.0f BPM", result.bpm));
    renderToGallery(panel.get(), QStringLiteral("ai-beat-sync-result"));

    panel->beatStore().setStrategy(BeatSyncStrategy::everyBeat);
    child<QPushButton>("previewBeatSync")->click();
    ASSERT_EQ(statuses.size(), 1);
    // The preview counts every beat found in the file, while the undo step's name further down
    // counts only those inside the clip.
    EXPECT_EQ(statuses[0], QStringLiteral("Preview: %1 beats (Every Beat).").arg(result.beatPositions.size()));

    // Taken after the preview, so the single added step can only come from Apply.
    const qsizetype steps = store->undoStack().size();
    child<QPushButton>("applyBeatSync")->click();
    // Beats in file frames [60, 360) land at 300 + (frame − 60); the rest are left out.
    QList<qint64> expected;
    for (const double t : result.beatPositions) {
        // At 30 frames a second a beat at 4.0 s is file frame 120 and is expected at 360; one at
        // 1.0 s is frame 30, before the clip's in point, and gets no marker.
        const qint64 fileFrame = std::llround(t * 30);
        if (fileFrame >= 60 && fileFrame < 360)
            expected.append(300 + fileFrame - 60);
    }
    QList<qint64> placed;
    const Timeline marked = *store->currentTimeline();
    for (const Marker& m : marked.markers)
        placed.append(m.frame);
    // List equality also checks order and count, so a duplicate or stray marker fails.
    EXPECT_EQ(placed, expected);
    ASSERT_EQ(store->undoStack().size(), steps + 1);
    EXPECT_EQ(store->undoStack().last()->name(), QStringLiteral("AI Beat Sync (%1 beats)").arg(expected.size()));
    EXPECT_EQ(closed, 1);
    // One undo has to remove all the markers together.
    store->undo();
    EXPECT_TRUE(store->currentTimeline()->markers.isEmpty());
}

TEST_F(AIBeatSyncPanel, WithoutMediaTheBannerShowsAboveAnEarlierResult)
{
    child<QPushButton>("analyzeMusic")->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !panel->beatStore().isAnalyzing(); }, 600'000));
    panel->syncNow();
    // Emptying the library after a finished analysis leaves a result for the failed second attempt
    // to preserve, along with the track name shown.
    store->commitProjectChange([](Project& p) { p.mediaAssets.clear(); });
    child<QPushButton>("analyzeMusic")->click();
    panel->syncNow();
    EXPECT_EQ(child<QLabel>("beatErrorText")->text(), QString::fromUtf8(AIBeatSyncStore::kNoTrackMessage));
    EXPECT_TRUE(panel->beatStore().syncResult());
    EXPECT_EQ(child<QLabel>("musicTrackName")->text(), QStringLiteral("Drums.WAV"));
    renderToGallery(panel.get(), QStringLiteral("ai-beat-sync-error"));
}

} // namespace
} // namespace oryn
