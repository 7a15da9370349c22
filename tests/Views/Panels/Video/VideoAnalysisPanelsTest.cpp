#include "Core/Models/RollingShutterConfig.h"
#include "Core/Store/Video/RollingShutterStore.h"
#include "Platform/Foundation/JobRegistry.h"
#include "Theme/OrynIcons.h"
#include "Views/Components/WidgetSnapshot.h"
#include "Views/Panels/Video/RollingShutter/ORYNRollingShutterPanel.h"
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

} // namespace
} // namespace oryn
