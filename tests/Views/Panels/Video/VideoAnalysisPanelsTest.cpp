/*
 * Runs the rolling shutter, denoise and stabilization panels against real clips, and checks the
 * stores behind them and the effects their settings are written to. An analysis starts as a job;
 * waitWhile() follows the store's changed signal until the busy state ends, and syncNow() then
 * brings the widgets up to the store. The panels differ in what they hand out: the rolling shutter
 * one calls back on an apply, the other two on a change of settings. The last tests leave out the
 * panels and call the effect writers on an editor store, with a gesture around the writes.
 */
#include "Core/Models/Effects/EffectTypeName.h"
#include "Core/Store/StoreFixtures.h"

#include "Actions/Apply/PanelApplyContext.h"
#include "Core/Engine/Analysis/StabilizationPasses.h"
#include "Core/Models/Video/RollingShutterConfig.h"
#include "Core/Store/EditorStore.h"
#include "Core/Store/Video/RollingShutterStore.h"
#include "Core/Store/Video/StabilizationStore.h"
#include "Core/Store/Video/VideoDenoiseStore.h"
#include "Platform/Foundation/JobRegistry.h"
#include "Theme/OrynIcons.h"
#include "Views/Components/WidgetSnapshot.h"
#include "Views/Panels/Video/RollingShutter/ORYNRollingShutterPanel.h"
#include "Views/Panels/Video/Stabilization/ORYNStabilizationPanel.h"
#include "Views/Panels/Video/Stabilization/StabilizationEffectWriter.h"
#include "Views/Panels/Video/VideoDenoise/ORYNVideoDenoisePanel.h"
#include "Views/Panels/Video/VideoDenoise/VideoDenoiseEffectWriter.h"
#include "support/MediaFixtures.h"
#include "support/TestSupport.h"
#include "support/TimelinePictures.h"

#include <QAbstractSpinBox>
#include <QCoreApplication>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QSlider>
#include <QTest>

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <functional>

namespace oryn {
namespace {

using test::MediaFixtures;

// Fixture without an editor store: what a panel hands out is caught by callbacks in the test. The
// registry is a member, so it outlives the panels and passes that a test body builds on it.
class VideoAnalysisPanels : public ::testing::Test {
protected:
    void SetUp() override
    {
        OrynSymbols::installTheme();
        out = test::buildDir() + QStringLiteral("/ui-gallery");
        QDir().mkpath(out);
    }
    void TearDown() override { jobs.shutdown(); }

    // Brings the panel on screen and saves it at both scales. Without the delivery of the layout
    // requests, rows just shown or hidden could be drawn at their former places.
    void render(QWidget* panel, const QString& name)
    {
        panel->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(panel));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        EXPECT_TRUE(WidgetSnapshot::savePng(panel, out + QStringLiteral("/%1-1x.png").arg(name), 1.0, Qt::black));
        EXPECT_TRUE(WidgetSnapshot::savePng(panel, out + QStringLiteral("/%1-2x.png").arg(name), 2.0, Qt::black));
    }
    // The busy state comes as a function because the stores express it differently: two have
    // isAnalyzing(), the stabilization one a progress value that is empty when idle. The state is
    // asked before each wait, so a finished job returns at once. A timeout ends this helper, not
    // the test.
    template <class Store>
    void waitWhile(Store& s, const std::function<bool()>& busy)
    {
        QSignalSpy changed(&s, &Store::changed);
        while (busy())
            ASSERT_TRUE(changed.wait(600'000));
    }

    JobRegistry jobs;
    QString out;
};

// Nothing reaches the callback without an apply: the whole run, with analysis, suggestion and
// custom strength, makes two hand-overs, one at the start and one at the end.
TEST_F(VideoAnalysisPanels, RollingShutterMeasuresSuggestsAndHandsTheCorrection)
{
    MediaFixtures fixtures(test::fixtureCacheDir());
    ClipAnalysisSource clip;
    clip.filePath = fixtures.indexedH264Mp4();
    clip.startSeconds = 1.0;
    clip.durationSeconds = 2.0;
    QList<RollingShutterConfig> applied;
    ORYNRollingShutterPanel panel(jobs, clip, [&](const RollingShutterConfig& c) { applied.append(c); });
    panel.syncNow();
    EXPECT_TRUE(panel.findChild<QLabel*>(QStringLiteral("hint"))->isVisibleTo(&panel));
    EXPECT_FALSE(panel.findChild<QPushButton*>(QStringLiteral("applySuggestedButton"))->isVisibleTo(&panel));
    render(&panel, QStringLiteral("rolling-shutter-before"));
    // "Apply Correction" right away hands the defaults.
    panel.applyCorrection();
    ASSERT_EQ(applied.size(), 1);
    EXPECT_EQ(applied.front(), RollingShutterConfig{});

    panel.analyze();
    panel.syncNow();
    // Only the start of the text is compared, because the progress after it depends on how far the
    // job has come.
    EXPECT_TRUE(panel.findChild<QLabel*>(QStringLiteral("progressText"))
                    ->text()
                    .startsWith(QStringLiteral("Analyzing motion… ")));
    waitWhile(panel.shutterStore(), [&] { return panel.shutterStore().isAnalyzing(); });
    panel.syncNow();
    ASSERT_TRUE(panel.shutterStore().suggestedAmount());
    EXPECT_EQ(panel.findChild<QLabel*>(QStringLiteral("resultText"))->text(), *panel.shutterStore().analysisResult());
    render(&panel, QStringLiteral("rolling-shutter-after"));
    // The suggestion sets the preset amount only.
    panel.findChild<QPushButton*>(QStringLiteral("applySuggestedButton"))->click();
    panel.syncNow();
    EXPECT_EQ(panel.shutterStore().config().amount, *panel.shutterStore().suggestedAmount());
    EXPECT_FALSE(panel.shutterStore().config().useCustomStrength);
    // The amount's number serves as the index of its radio button, so the buttons must stand in
    // the order of the RollingShutterAmount values, and no other radio button may come before them
    // in the panel.
    const int checked = int(*panel.shutterStore().suggestedAmount());
    EXPECT_TRUE(panel.findChildren<QRadioButton*>().at(checked)->isChecked());

    // Custom strength hides the presets and shows the slider at 50 %.
    RollingShutterConfig custom = panel.shutterStore().config();
    // Starts from the present config, so the suggested amount stays in it while the custom
    // strength is in use. The 50 % below is the customStrength that no step has touched.
    custom.useCustomStrength = true;
    panel.shutterStore().setConfig(custom);
    panel.syncNow();
    EXPECT_EQ(panel.findChild<QLabel*>(QStringLiteral("strengthValue"))->text(), QStringLiteral("50%"));
    EXPECT_TRUE(panel.findChild<QLabel*>(QStringLiteral("strengthValue"))->isVisibleTo(&panel));
    EXPECT_FALSE(panel.findChildren<QRadioButton*>().front()->isVisibleTo(&panel));
    render(&panel, QStringLiteral("rolling-shutter-custom"));
    panel.findChild<QPushButton*>(QStringLiteral("applyButton"))->click();
    // Only the second hand-over: neither the suggestion nor setConfig() called back.
    ASSERT_EQ(applied.size(), 2);
    EXPECT_EQ(applied.back(), custom);

    // A clip whose pictures cannot be read says so and suggests nothing.
    ClipAnalysisSource gone = clip;
    gone.filePath = QStringLiteral("/nonexistent/clip.mov");
    ORYNRollingShutterPanel failing(jobs, gone, {});
    // A failed analysis leaves the busy state as well, so the same wait ends for it.
    failing.analyze();
    waitWhile(failing.shutterStore(), [&] { return failing.shutterStore().isAnalyzing(); });
    failing.syncNow();
    EXPECT_EQ(failing.findChild<QLabel*>(QStringLiteral("resultText"))->text(),
              QStringLiteral("Could not read this clip's pictures."));
    EXPECT_FALSE(failing.findChild<QPushButton*>(QStringLiteral("applySuggestedButton"))->isVisibleTo(&failing));
    render(&failing, QStringLiteral("rolling-shutter-unreadable"));
}

// The read is strict: it gives a config only when each of the six keys below is there, and it
// fills no gap with a default.
TEST_F(VideoAnalysisPanels, TheCorrectionReadsBackAsWrittenAndAFlawFailsTheRead)
{
    RollingShutterConfig c;
    c.amount = RollingShutterAmount::high;
    c.scanDirection = RollingShutterScanDir::rightToLeft;
    c.customStrength = 0.25;
    const Json j = c.toJson();
    EXPECT_EQ(RollingShutterConfig::fromJson(j), c);
    for (const char* key :
         {"amount", "scanDirection", "customStrength", "useCustomStrength", "analyzeMotion", "renderQuality"}) {
        // A new copy each round, so exactly one key is missing at a time.
        Json missing = j;
        missing.erase(key);
        EXPECT_FALSE(RollingShutterConfig::fromJson(missing)) << key;
    }
    Json wrongAmount = j;
    // A key that is present with an unusable value fails the read like a missing one.
    wrongAmount["amount"] = "High";
    EXPECT_FALSE(RollingShutterConfig::fromJson(wrongAmount));
}

// Three clips, three outcomes: a clean one is measured and left alone, a grainy one is switched on
// with suggested amounts, an unreadable one gets a message and no commit.
TEST_F(VideoAnalysisPanels, VideoDenoiseMeasuresAndCommitsEveryChange)
{
    MediaFixtures fixtures(test::fixtureCacheDir());
    ClipAnalysisSource clip;
    clip.filePath = fixtures.indexedH264Mp4();
    clip.startSeconds = 1.0;
    clip.durationSeconds = 2.0;
    QList<VideoDenoiseSettings> commits;
    ORYNVideoDenoisePanel panel(jobs, clip, [&](const VideoDenoiseSettings& s) { commits.append(s); });
    panel.syncNow();
    EXPECT_TRUE(panel.findChild<QWidget*>(QStringLiteral("disabledPrompt"))->isVisibleTo(&panel));
    EXPECT_FALSE(panel.findChild<QLabel*>(QStringLiteral("floorBadge"))->isVisibleTo(&panel));
    render(&panel, QStringLiteral("video-denoise-before"));
    EXPECT_TRUE(commits.isEmpty()) << "nothing is committed on first display";

    // Numbered frames over plain grey are clean: measured, shown, left as they are.
    panel.analyze();
    EXPECT_TRUE(commits.isEmpty()) << "nothing changes before the measurement";
    waitWhile(panel.denoiseStore(), [&] { return panel.denoiseStore().isAnalyzing(); });
    panel.syncNow();
    EXPECT_TRUE(commits.isEmpty()) << "a clean picture is not denoised";
    // The label for failures also carries the word that the picture is clean, while the badge
    // shows the measured floor.
    EXPECT_TRUE(panel.findChild<QLabel*>(QStringLiteral("failureText"))->text().contains(QStringLiteral("clean")));
    EXPECT_TRUE(panel.findChild<QLabel*>(QStringLiteral("floorBadge"))->text().startsWith(QStringLiteral("L: ")));
    render(&panel, QStringLiteral("video-denoise-clean"));

    // A grainy picture: one commit, switched on at the suggested amounts.
    ClipAnalysisSource grainy = clip;
    grainy.filePath = fixtures.make(QStringLiteral("denoise_grainy.mkv"), [](const QString& file) {
        // The noise changes from frame to frame (allf=t). FFV1 is lossless and yuv444p keeps the
        // colour planes at full size, so the grain reaches the measurement; a lossy codec would
        // smooth part of it away.
        return MediaFixtures::ffmpeg({"-f", "lavfi", "-i", "smptehdbars=s=320x180:r=30,noise=alls=25:allf=t", "-t", "2",
                                      "-c:v", "ffv1", "-pix_fmt", "yuv444p", file});
    });
    // This file is two seconds long; with the copied start at second 1 the clip would run past its
    // end.
    grainy.startSeconds = 0;
    // Both panels append to the same list, so it is emptied before the second one starts.
    commits.clear();
    ORYNVideoDenoisePanel noisy(jobs, grainy, [&](const VideoDenoiseSettings& s) { commits.append(s); });
    noisy.analyze();
    waitWhile(noisy.denoiseStore(), [&] { return noisy.denoiseStore().isAnalyzing(); });
    noisy.syncNow();
    // The switch and both amounts arrive together in one commit, not as three changes.
    ASSERT_EQ(commits.size(), 1) << "one step";
    EXPECT_TRUE(commits.front().enabled);
    const auto [luma, chroma] = std::pair(commits.back().lumaAmount, commits.back().chromaAmount);
    // The suggestion is one of three luma steps, and chroma is 1.2 times it: 0.2 gives 0.24, 0.5
    // gives 0.6 and 0.8 gives 0.96. None of these reaches the limit of 1.
    EXPECT_TRUE(luma == 0.2 || luma == 0.5 || luma == 0.8);
    EXPECT_NEAR(chroma, std::min(luma * 1.2, 1.0), 1e-12);
    EXPECT_EQ(noisy.findChild<QLabel*>(QStringLiteral("lumaValue"))->text(), QString::number(luma, 'f', 2));
    EXPECT_TRUE(noisy.findChild<QWidget*>(QStringLiteral("floorResults"))->isVisibleTo(&noisy));
    EXPECT_FALSE(noisy.findChild<QLabel*>(QStringLiteral("failureText"))->isVisibleTo(&noisy));
    VideoDenoiseSettings more = noisy.denoiseStore().settings();
    // Four temporal frames are enough to bring up the ghosting warning; it is a hint and does not
    // stop the commit.
    more.temporalFrames = 4;
    noisy.denoiseStore().setSettings(more);
    noisy.syncNow();
    EXPECT_EQ(noisy.findChild<QLabel*>(QStringLiteral("ghostWarning"))->text(),
              QStringLiteral("! May ghost on motion"));
    EXPECT_EQ(commits.size(), 2);
    render(&noisy, QStringLiteral("video-denoise-after"));

    // A clip whose pictures cannot be read: the message, no floors, no suggestion.
    ClipAnalysisSource gone = clip;
    gone.filePath = QStringLiteral("/nonexistent/clip.mov");
    int failedCommits = 0;
    ORYNVideoDenoisePanel failing(jobs, gone, [&](const VideoDenoiseSettings&) { ++failedCommits; });
    failing.analyze();
    waitWhile(failing.denoiseStore(), [&] { return failing.denoiseStore().isAnalyzing(); });
    failing.syncNow();
    EXPECT_EQ(failing.findChild<QLabel*>(QStringLiteral("failureText"))->text(),
              QStringLiteral("Could not read this clip's pictures."));
    EXPECT_EQ(failedCommits, 0) << "nothing was measured, so nothing changes";
    // −1 stands for a floor that was not measured, which keeps it apart from a real floor of 0.
    EXPECT_EQ(failing.denoiseStore().noiseFloorLuma(), -1);
}

// The stabilisation panel before and after its analysis: the button's three
// states, the curve of the clip's pass with its 80 samples, the check mark.
TEST_F(VideoAnalysisPanels, StabilizationAnalysesTheClipsMotionAndShowsItsCurve)
{
    MediaFixtures fixtures(test::fixtureCacheDir());
    // A fresh folder, so no stored pass can answer before the analysis runs. The order of the
    // locals matters: they are destroyed in reverse, so the folder outlives the passes, and the
    // passes outlive the panel that refers to them.
    const auto cache = test::makeTempDir();
    StabilizationPasses passes(jobs, cache->path());
    ClipAnalysisSource clip;
    clip.filePath = fixtures.indexedH264Mp4();
    clip.startSeconds = 0.5;
    clip.durationSeconds = 2.0;
    QList<StabilizationSettings> commits;
    StabilizationSettings on;
    on.enabled = true;
    ORYNStabilizationPanel panel(jobs, passes, on, clip, [&](const StabilizationSettings& s) { commits.append(s); });
    panel.syncNow();
    auto* button = panel.findChild<QPushButton*>(QStringLiteral("analyzeButton"));
    EXPECT_EQ(button->text(), QStringLiteral("Analyze Clip"));
    EXPECT_TRUE(button->isEnabled());
    EXPECT_FALSE(panel.findChild<QWidget*>(QStringLiteral("doneMark"))->isVisibleTo(&panel));
    render(&panel, QStringLiteral("stabilization-before"));
    panel.analyze();
    panel.syncNow();
    EXPECT_EQ(button->text(), QStringLiteral("Analyzing…"));
    EXPECT_FALSE(button->isEnabled());
    EXPECT_TRUE(panel.findChild<QLabel*>(QStringLiteral("analysisPercent"))->text().startsWith(u"Analyzing motion… "));
    // The progress has a value only while the analysis runs, the same state that the text and the
    // disabled button above show.
    waitWhile(panel.stabStore(), [&] { return panel.stabStore().analysisProgress().has_value(); });
    panel.syncNow();
    EXPECT_EQ(button->text(), QStringLiteral("Re-Analyze"));
    EXPECT_TRUE(button->isEnabled());
    // The curve starts from zero and has as many samples as the text below reports as tracked
    // frames.
    EXPECT_EQ(panel.stabStore().motionSamples().size(), 80);
    EXPECT_EQ(panel.stabStore().motionSamples().front(), 0.0f);
    EXPECT_EQ(panel.findChild<QLabel*>(QStringLiteral("trackedText"))->text(),
              QStringLiteral("Motion analysis complete — 80 frames tracked"));
    EXPECT_TRUE(panel.findChild<QWidget*>(QStringLiteral("doneMark"))->isVisibleTo(&panel));
    render(&panel, QStringLiteral("stabilization-after"));
    EXPECT_TRUE(commits.isEmpty()) << "analysing changes no setting";
    // The pass is the one the viewer and the export draw from.
    StabilizationPassSource source{clip.filePath, clip.startSeconds, clip.durationSeconds, {}};
    // The lookup gives file, start and length, so it finds the pass only if the panel asked for
    // the same span.
    EXPECT_TRUE(passes.find(source));

    // An unreadable file says so and shows no curve; no clip leaves the button off.
    ClipAnalysisSource gone = clip;
    gone.filePath = QStringLiteral("/nonexistent/clip.mov");
    // Shares the passes with the first panel; the finished pass of the good clip must not show up
    // here, as the path differs.
    ORYNStabilizationPanel failing(jobs, passes, on, gone, {});
    failing.analyze();
    waitWhile(failing.stabStore(), [&] { return failing.stabStore().analysisProgress().has_value(); });
    failing.syncNow();
    EXPECT_EQ(failing.findChild<QLabel*>(QStringLiteral("failureText"))->text(),
              QStringLiteral("Could not read this clip's pictures."));
    EXPECT_TRUE(failing.stabStore().motionSamples().isEmpty());
    EXPECT_FALSE(failing.findChild<QWidget*>(QStringLiteral("motionGraph"))->isVisibleTo(&failing));
    ORYNStabilizationPanel none(jobs, passes, {}, std::nullopt, {});
    none.syncNow();
    EXPECT_FALSE(none.findChild<QPushButton*>(QStringLiteral("analyzeButton"))->isEnabled());
    EXPECT_EQ(none.findChild<QPushButton*>(QStringLiteral("analyzeButton"))->text(), QStringLiteral("Analyze Clip"));
}

// The viewer's frame of a clip whose pass runs: the clip as it is, with the
// "Stabilizing…" badge in its corner (looked at as a picture).
TEST_F(VideoAnalysisPanels, TheViewerBadgesAClipWhileItsStabilizationPassRuns)
{
    MediaFixtures fixtures(test::fixtureCacheDir());
    const auto cache = test::makeTempDir();
    // The viewer takes its passes from the shared instance, not from a local one. It is pointed at
    // an empty folder and its memory is dropped, since a pass left by an earlier test would be
    // found at once and no badge would show.
    StabilizationPasses::shared().setCacheFolder(cache->path());
    StabilizationPasses::shared().forgetMemory();
    MediaAsset a;
    a.id = QStringLiteral("A");
    a.filePath = fixtures.indexedH264Mp4();
    a.frameRate = 30;
    a.width = 320;
    a.height = 180;
    Clip c;
    c.id = QStringLiteral("c");
    c.assetId = a.id;
    c.type = NLEClipType::video;
    c.durationFrames = 60;
    c.sourceOutFrame = 60;
    Timeline t;
    t.frameRate = 30;
    t.primaryStoryline = {c};
    const QHash<QString, MediaAsset> assets{{a.id, a}};
    // Taken before the effect is added: the clip as it is drawn without stabilization, to compare
    // with.
    const QImage plain = test::TimelinePictures(t, assets).frame(5);
    Effect steady;
    steady.type = EffectTypeName::stabilization;
    steady.parameters = {{QStringLiteral("enabled"), CodableValue(1.0)}};
    t.primaryStoryline.front().editDetails().effects = {steady};
    const QImage shown = test::TimelinePictures(t, assets, {320, 180}, false, true).frame(5);
    shown.scaled(640, 360).save(out + QStringLiteral("/viewer-stabilizing-2x.png"));
    shown.save(out + QStringLiteral("/viewer-stabilizing-1x.png"));
    // From row 40 down the two pictures are equal pixel for pixel, so the clip is not moved while
    // its pass runs. The badge makes the difference in the 110 × 36 pixels at the top left; rows
    // 36 to 39 belong to neither check.
    EXPECT_EQ(shown.copy(0, 40, 320, 140), plain.copy(0, 40, 320, 140));
    EXPECT_NE(shown.copy(0, 0, 110, 36), plain.copy(0, 0, 110, 36));
    // The pass runs on the media registry, which TearDown does not stop. It has to end before the
    // folder is taken away, or it could still write there; then the shared instance is reset for
    // the tests that follow.
    JobRegistry::media().waitForIdle();
    StabilizationPasses::shared().setCacheFolder({});
    StabilizationPasses::shared().forgetMemory();
}

// Opening commits nothing; each control commits the whole settings once; the
// controls show only while stabilisation is on; the crop estimate follows the
// strength; the angle row hides without losing its angle; the stepper stops at
// 4 and 120.
TEST_F(VideoAnalysisPanels, StabilizationCommitsEachChangeAndShowsItsEstimate)
{
    const auto cache = test::makeTempDir();
    StabilizationPasses passes(jobs, cache->path());
    QList<StabilizationSettings> commits;
    ORYNStabilizationPanel panel(jobs, passes, {}, std::nullopt,
                                 [&](const StabilizationSettings& s) { commits.append(s); });
    panel.syncNow();
    EXPECT_TRUE(commits.isEmpty());
    auto* controls = panel.findChild<QWidget*>(QStringLiteral("cropEstimate"));
    EXPECT_FALSE(controls->isVisibleTo(&panel)) << "only the header and the analysis while off";
    render(&panel, QStringLiteral("stabilization-off"));
    QTest::mouseClick(panel.findChild<QWidget*>(QStringLiteral("enabledSwitch")), Qt::LeftButton);
    panel.syncNow();
    ASSERT_EQ(commits.size(), 1);
    EXPECT_TRUE(commits.back().enabled);
    EXPECT_TRUE(controls->isVisibleTo(&panel));

    auto* strength = panel.findChild<QSlider*>(QStringLiteral("strengthSlider"));
    auto* crop = panel.findChild<QLabel*>(QStringLiteral("cropText"));
    struct Case {
        int position; // of 10 000
        const char* shown;
    };
    // The estimate is 15 % times the strength, rounded: 6000 of 10 000 gives 0.6 × 15 = 9, and
    // 5000 gives 7.5, shown as 8. A slider signals only a real change, so each position must
    // differ from the one before, or the commit count below would fall short.
    for (const Case& c : {Case{0, "Estimated crop: 0% per edge"}, Case{6000, "Estimated crop: 9% per edge"},
                          Case{10000, "Estimated crop: 15% per edge"}, Case{5000, "Estimated crop: 8% per edge"}}) {
        strength->setValue(c.position);
        panel.syncNow();
        EXPECT_EQ(crop->text(), QString::fromUtf8(c.shown));
    }
    EXPECT_EQ(commits.size(), 5);

    auto* horizon = panel.findChild<QAbstractButton*>(QStringLiteral("horizonCheck"));
    auto* angleRow = panel.findChild<QWidget*>(QStringLiteral("angleRow"));
    EXPECT_FALSE(angleRow->isVisibleTo(&panel));
    horizon->click();
    panel.syncNow();
    EXPECT_TRUE(angleRow->isVisibleTo(&panel));
    panel.findChild<QSlider*>(QStringLiteral("angleSlider"))->setValue(4167); // −2.5°
    panel.syncNow();
    EXPECT_EQ(panel.findChild<QLabel*>(QStringLiteral("angleText"))->text(), QStringLiteral("-2.5°"));
    render(&panel, QStringLiteral("stabilization-on"));
    horizon->click();
    panel.syncNow();
    EXPECT_FALSE(angleRow->isVisibleTo(&panel));
    // Unticking the box clears horizonLeveling and leaves the angle. The tolerance is needed
    // because a whole slider position only comes near −2.5.
    EXPECT_NEAR(panel.settings().horizonAngle, -2.5, 0.01);
    EXPECT_FALSE(commits.back().horizonLeveling);

    auto* stepper = panel.findChild<QAbstractSpinBox*>(QStringLiteral("smoothingStepper"));
    // Forty presses are meant to run into the stop. The way from 120 down to 4 is 116, so a step
    // much smaller than 3 would not get there in this loop.
    for (int i = 0; i < 40; ++i)
        stepper->stepUp();
    EXPECT_EQ(panel.settings().smoothingWindow, 120);
    for (int i = 0; i < 40; ++i)
        stepper->stepDown();
    EXPECT_EQ(panel.settings().smoothingWindow, 4);
    const qsizetype before = commits.size();
    stepper->stepDown();
    EXPECT_EQ(commits.size(), before) << "no change at the stop, no commit";
}

// Brings the editor store for the writer tests. They build no panel, so they need neither the
// theme nor a job registry.
class VideoDenoiseCommits : public test::StoreTest { };

// Commits while a slider is dragged fold into one undo step, and the panel stays open.
TEST_F(VideoDenoiseCommits, ADragIsOneUndoStepAndThePanelStaysOpen)
{
    std::unique_ptr<EditorStore> store =
        makeStore(test::project({test::timeline(QStringLiteral("T1"), {test::clip(QStringLiteral("c1"), 0, 30)})}));
    QStringList closed;
    const PanelApplyContext context{*store, QStringLiteral("c1"), {}, [&](const QString& f) { closed.append(f); }};
    VideoDenoiseSettings s;
    s.enabled = true;
    const qsizetype before = store->undoStack().size();
    store->beginGesture();
    for (double amount : {0.31, 0.4, 0.55, 0.7}) {
        s.lumaAmount = amount;
        VideoDenoiseEffectWriter::write(context, s);
    }
    store->endGesture();
    EXPECT_EQ(store->undoStack().size(), before + 1);
    EXPECT_TRUE(closed.isEmpty());
    // Points into the copy of the timeline made next, so it is valid as long as that copy lives.
    const Effect* e = nullptr;
    const Timeline now = *store->currentTimeline(); // alive for the whole loop
    for (const Effect& effect : now.primaryStoryline.front().details().effects)
        if (effect.type == EffectTypeName::videoDenoise)
            e = &effect;
    ASSERT_TRUE(e);
    const CodableValue luma = e->parameters.value(QStringLiteral("lumaAmount"));
    ASSERT_TRUE(luma.asDouble());
    EXPECT_EQ(*luma.asDouble(), 0.7);
    // A second drag is a second step.
    store->beginGesture();
    // The settings still hold the luma amount of the first drag, since a write hands over all of
    // them and not just the changed field.
    s.chromaAmount = 0.9;
    VideoDenoiseEffectWriter::write(context, s);
    store->endGesture();
    EXPECT_EQ(store->undoStack().size(), before + 2);
}

// The stabilisation panel's commits: a drag is one "Stabilization" step, each
// field one parameter of the clip's "stabilization" effect, and the panel stays open.
TEST_F(VideoDenoiseCommits, AStabilizationDragIsOneUndoStepWithAParameterPerField)
{
    std::unique_ptr<EditorStore> store =
        makeStore(test::project({test::timeline(QStringLiteral("T1"), {test::clip(QStringLiteral("c1"), 0, 30)})}));
    QStringList closed;
    const PanelApplyContext context{*store, QStringLiteral("c1"), {}, [&](const QString& f) { closed.append(f); }};
    StabilizationSettings s;
    s.enabled = true;
    const qsizetype before = store->undoStack().size();
    store->beginGesture();
    // Each write hands over the complete settings and replaces the one before, so 0.9 is what
    // remains.
    for (double strength : {0.2, 0.5, 0.9}) {
        s.strength = strength;
        StabilizationEffectWriter::write(context, s);
    }
    store->endGesture();
    EXPECT_EQ(store->undoStack().size(), before + 1);
    EXPECT_TRUE(closed.isEmpty());
    const Timeline now = *store->currentTimeline();
    const Effect* e = nullptr;
    for (const Effect& effect : now.primaryStoryline.front().details().effects)
        if (effect.type == EffectTypeName::stabilization)
            e = &effect;
    ASSERT_TRUE(e);
    EXPECT_EQ(e->id, QStringLiteral("stabilization_c1"));
    // Counts the written fields: a setting that gains or loses a parameter in the writer changes
    // this number.
    EXPECT_EQ(e->parameters.size(), 9);
    EXPECT_EQ(e->parameters.value(QStringLiteral("strength")), CodableValue(0.9));
    // A field not set in this test is written with its default; the mode goes in as text.
    EXPECT_EQ(e->parameters.value(QStringLiteral("mode")), CodableValue(QStringLiteral("Smooth")));
    // Switches are stored as numbers, as every panel hands them on.
    EXPECT_EQ(e->parameters.value(QStringLiteral("enabled")), CodableValue(1.0));
}

} // namespace
} // namespace oryn
