#include "Core/Store/StoreFixtures.h"

#include "Core/Models/RollingShutterConfig.h"
#include "Core/Store/EditorStore.h"
#include "Core/Store/Video/RollingShutterStore.h"
#include "Core/Store/Video/VideoDenoiseStore.h"
#include "Panels/EffectWriterCallbacks.h"
#include "Panels/PanelApplyContext.h"
#include "Platform/Foundation/JobRegistry.h"
#include "Theme/OrynIcons.h"
#include "Views/Components/WidgetSnapshot.h"
#include "Views/Panels/Video/RollingShutter/ORYNRollingShutterPanel.h"
#include "Views/Panels/Video/VideoDenoise/ORYNVideoDenoisePanel.h"
#include "support/MediaFixtures.h"
#include "support/TestSupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

namespace oryn {
namespace {

using test::MediaFixtures;

class VideoAnalysisPanels : public ::testing::Test {
protected:
    void SetUp() override
    {
        OrynSymbols::installTheme();
        out = test::buildDir() + QStringLiteral("/ui-gallery");
        QDir().mkpath(out);
    }
    void TearDown() override { jobs.shutdown(); }

    void render(QWidget* panel, const QString& name)
    {
        panel->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(panel));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        EXPECT_TRUE(WidgetSnapshot::savePng(panel, out + QStringLiteral("/%1-1x.png").arg(name), 1.0, Qt::black));
        EXPECT_TRUE(WidgetSnapshot::savePng(panel, out + QStringLiteral("/%1-2x.png").arg(name), 2.0, Qt::black));
    }
    template <class Store>
    void waitWhile(Store& s, const std::function<bool()>& busy)
    {
        QSignalSpy changed(&s, &Store::changed);
        while (busy())
            ASSERT_TRUE(changed.wait(30000));
    }

    JobRegistry jobs;
    QString out;
};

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
    const int checked = int(*panel.shutterStore().suggestedAmount());
    EXPECT_TRUE(panel.findChildren<QRadioButton*>().at(checked)->isChecked());

    // Custom strength hides the presets and shows the slider at 50 %.
    RollingShutterConfig custom = panel.shutterStore().config();
    custom.useCustomStrength = true;
    panel.shutterStore().setConfig(custom);
    panel.syncNow();
    EXPECT_EQ(panel.findChild<QLabel*>(QStringLiteral("strengthValue"))->text(), QStringLiteral("50%"));
    EXPECT_TRUE(panel.findChild<QLabel*>(QStringLiteral("strengthValue"))->isVisibleTo(&panel));
    EXPECT_FALSE(panel.findChildren<QRadioButton*>().front()->isVisibleTo(&panel));
    render(&panel, QStringLiteral("rolling-shutter-custom"));
    panel.findChild<QPushButton*>(QStringLiteral("applyButton"))->click();
    ASSERT_EQ(applied.size(), 2);
    EXPECT_EQ(applied.back(), custom);

    // A clip whose pictures cannot be read says so and suggests nothing.
    ClipAnalysisSource gone = clip;
    gone.filePath = QStringLiteral("/nonexistent/clip.mov");
    ORYNRollingShutterPanel failing(jobs, gone, {});
    failing.analyze();
    waitWhile(failing.shutterStore(), [&] { return failing.shutterStore().isAnalyzing(); });
    failing.syncNow();
    EXPECT_EQ(failing.findChild<QLabel*>(QStringLiteral("resultText"))->text(),
              QStringLiteral("Could not read this clip's pictures."));
    EXPECT_FALSE(failing.findChild<QPushButton*>(QStringLiteral("applySuggestedButton"))->isVisibleTo(&failing));
    render(&failing, QStringLiteral("rolling-shutter-unreadable"));
}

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
        Json missing = j;
        missing.erase(key);
        EXPECT_FALSE(RollingShutterConfig::fromJson(missing)) << key;
    }
    Json wrongAmount = j;
    wrongAmount["amount"] = "High";
    EXPECT_FALSE(RollingShutterConfig::fromJson(wrongAmount));
}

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

    // Analyze switches denoise on at once (one commit), then the suggestion lands
    // as one more.
    panel.analyze();
    ASSERT_EQ(commits.size(), 1);
    EXPECT_TRUE(commits.front().enabled);
    waitWhile(panel.denoiseStore(), [&] { return panel.denoiseStore().isAnalyzing(); });
    panel.syncNow();
    ASSERT_EQ(commits.size(), 2);
    const auto [luma, chroma] = std::pair(commits.back().lumaAmount, commits.back().chromaAmount);
    EXPECT_TRUE(luma == 0.2 || luma == 0.5 || luma == 0.8);
    EXPECT_NEAR(chroma, std::min(luma * 1.2, 1.0), 1e-12);
    EXPECT_EQ(panel.findChild<QLabel*>(QStringLiteral("lumaValue"))->text(), QString::number(luma, 'f', 2));
    EXPECT_TRUE(panel.findChild<QLabel*>(QStringLiteral("floorBadge"))->text().startsWith(QStringLiteral("L: ")));
    EXPECT_TRUE(panel.findChild<QWidget*>(QStringLiteral("floorResults"))->isVisibleTo(&panel));
    VideoDenoiseSettings more = panel.denoiseStore().settings();
    more.temporalFrames = 4;
    panel.denoiseStore().setSettings(more);
    panel.syncNow();
    EXPECT_EQ(panel.findChild<QLabel*>(QStringLiteral("ghostWarning"))->text(),
              QStringLiteral("! May ghost on motion"));
    EXPECT_EQ(commits.size(), 3);
    render(&panel, QStringLiteral("video-denoise-after"));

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
    EXPECT_EQ(failedCommits, 1) << "only the switch";
    EXPECT_EQ(failing.denoiseStore().noiseFloorLuma(), -1);
}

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
        EffectWriterCallbacks::videoDenoise(context, s);
    }
    store->endGesture();
    EXPECT_EQ(store->undoStack().size(), before + 1);
    EXPECT_TRUE(closed.isEmpty());
    const Effect* e = nullptr;
    const Timeline now = *store->currentTimeline(); // alive for the whole loop
    for (const Effect& effect : now.primaryStoryline.front().details().effects)
        if (effect.type == QStringLiteral("video_denoise"))
            e = &effect;
    ASSERT_TRUE(e);
    const CodableValue luma = e->parameters.value(QStringLiteral("lumaAmount"));
    ASSERT_TRUE(luma.asDouble());
    EXPECT_EQ(*luma.asDouble(), 0.7);
    // A second drag is a second step.
    store->beginGesture();
    s.chromaAmount = 0.9;
    EffectWriterCallbacks::videoDenoise(context, s);
    store->endGesture();
    EXPECT_EQ(store->undoStack().size(), before + 2);
}

} // namespace
} // namespace oryn
