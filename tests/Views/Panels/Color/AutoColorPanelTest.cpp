// The auto colour panel over a real clip: looks, the measured correction with the
// frame at the playhead before and after it, and one "Auto Color" step on apply.
#include "Core/Models/Effects/EffectTypeName.h"
#include "Views/Panels/Color/AutoColor/ORYNAutoColorPanel.h"

#include "Actions/Apply/PanelApplyContext.h"
#include "Core/Models/CodableValue.h"
#include "Core/Models/Media/MediaAsset.h"
#include "Core/Store/Color/AutoColorStore.h"
#include "Core/Store/EditorStore.h"
#include "Core/Store/StoreFixtures.h"
#include "Platform/Foundation/JobRegistry.h"
#include "Theme/OrynIcons.h"
#include "Views/Components/BoundControls.h"
#include "Views/Components/PanelKit.h"
#include "Views/Components/WidgetSnapshot.h"
#include "support/MediaFixtures.h"
#include "support/TestSupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

namespace oryn {
namespace {

using namespace Qt::Literals::StringLiterals;
using test::MediaFixtures;
namespace Kit = PanelKit;

class AutoColorPanel : public test::StoreTest {
protected:
    void SetUp() override
    {
        StoreTest::SetUp();
        OrynSymbols::installTheme();
        out = test::buildDir() + u"/ui-gallery"_s;
        QDir().mkpath(out);
        store = makeStore(test::project({test::timeline(u"T1"_s, {test::clip(u"c1"_s, 0, 90)})}));
        store->setSelectedClipIDs({u"c1"_s});
    }
    void TearDown() override
    {
        jobs.shutdown();
        StoreTest::TearDown();
    }
    PanelApplyContext context()
    {
        return PanelApplyContext{*store, u"c1"_s, [this](const QString& m, WorkspaceActionTone) { statuses.append(m); },
                                 [this](const QString& flag) { closed.append(flag); }};
    }
    void render(QWidget* panel, const QString& name)
    {
        panel->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(panel));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        EXPECT_TRUE(WidgetSnapshot::savePng(panel, out + u"/%1-1x.png"_s.arg(name), 1.0, Qt::black));
        EXPECT_TRUE(WidgetSnapshot::savePng(panel, out + u"/%1-2x.png"_s.arg(name), 2.0, Qt::black));
    }
    void waitForAnalysis(ORYNAutoColorPanel& panel)
    {
        QSignalSpy changed(&panel.colorStore(), &AutoColorStore::changed);
        while (panel.colorStore().isAnalyzing())
            ASSERT_TRUE(changed.wait(600'000));
        panel.syncNow();
    }
    void waitForPreview(ORYNAutoColorPanel& panel, const std::function<bool()>& ready)
    {
        QSignalSpy changed(&panel.colorStore(), &AutoColorStore::changed);
        while (!ready())
            ASSERT_TRUE(changed.wait(600'000));
        panel.syncNow();
    }
    QString text(QWidget& panel, const QString& name) { return panel.findChild<QLabel*>(name)->text(); }
    QPushButton* button(QWidget& panel, const QString& name) { return panel.findChild<QPushButton*>(name); }

    MediaFixtures fixtures{test::fixtureCacheDir()};
    std::unique_ptr<EditorStore> store;
    JobRegistry jobs;
    QString out;
    QStringList statuses;
    QStringList closed;
};

TEST_F(AutoColorPanel, AnalysesTheClipShowsBeforeAndAfterAndAppliesOneStep)
{
    ORYNAutoColorPanel::AutoColorClip clip;
    clip.source.filePath =
        fixtures.lavfiH264(u"ac_warm_rgb"_s, u"testsrc2=s=320x180:r=30:d=3,lutrgb=g=val*0.8:b=val*0.5"_s);
    clip.source.durationSeconds = 3;
    clip.name = u"Beach Take 3"_s;
    clip.playheadSeconds = 1.5;
    // The preview draws the clip's frame at the playhead through the picture chain.
    MediaAsset asset;
    asset.id = u"warm"_s;
    asset.name = asset.id;
    asset.filePath = clip.source.filePath;
    asset.frameRate = 30;
    asset.durationFrames = 90;
    asset.width = 320;
    asset.height = 180;
    Clip shown = test::clip(u"c1"_s, 0, 90);
    shown.assetId = asset.id;
    AutoColorPreviewScene scene;
    scene.timeline = test::timeline(u"T1"_s, {shown});
    scene.assets.insert(asset.id, asset);
    scene.clipID = shown.id;
    scene.frame = 45;
    clip.scene = scene;
    ORYNAutoColorPanel panel(jobs, clip, [this](const AutoColorResult& r, double strength) {
        ORYNAutoColorPanel::recordColor(context(), r, strength);
    });
    panel.syncNow();
    EXPECT_EQ(text(panel, u"clipName"_s), u"Beach Take 3"_s);
    EXPECT_TRUE(button(panel, u"analyzeButton"_s)->isEnabled());
    EXPECT_TRUE(button(panel, u"analyzeClipButton"_s)->isVisibleTo(&panel));
    render(&panel, u"auto-color-empty"_s);

    button(panel, u"mode_Vibrant"_s)->click();
    button(panel, u"analyzeClipButton"_s)->click();
    panel.syncNow();
    EXPECT_FALSE(button(panel, u"analyzeButton"_s)->isEnabled());
    render(&panel, u"auto-color-analyzing"_s);
    waitForAnalysis(panel);
    ASSERT_TRUE(panel.colorStore().result());
    const AutoColorResult r = *panel.colorStore().result();
    EXPECT_EQ(text(panel, u"tile_Exposure"_s), QString::asprintf("%+.2fEV", r.exposureShift));
    EXPECT_EQ(text(panel, u"tile_Temp"_s), QString::asprintf("%+.2fK", r.temperatureShift));
    EXPECT_GT(r.temperatureShift, 0); // the warm frame is cooled toward the look
    EXPECT_EQ(text(panel, u"confidenceText"_s), QString::asprintf("AI confidence: %.0f%%", r.confidence * 100));
    const auto drawn = [&] { return !panel.colorStore().previewAfter().isNull(); };
    waitForPreview(panel, drawn);
    const QImage before = panel.colorStore().previewBefore();
    ASSERT_EQ(before.size(), AutoColorStore::kPreviewSize);
    // Warm before, cooler after: blue gains on red across the frame.
    const auto blueOverRed = [](const QImage& image) {
        double red = 0, blue = 0;
        for (int y = 0; y < image.height(); y += 4)
            for (int x = 0; x < image.width(); x += 4) {
                red += qRed(image.pixel(x, y));
                blue += qBlue(image.pixel(x, y));
            }
        return blue / red;
    };
    EXPECT_GT(blueOverRed(panel.colorStore().previewAfter()), blueOverRed(before) * 1.2);
    // A new strength draws the after picture again; at 0 it is the before picture.
    panel.colorStore().setStrength(0);
    waitForPreview(panel, [&] { return panel.colorStore().previewAfter() == before; });
    panel.colorStore().setStrength(0.75);
    waitForPreview(panel, [&] { return drawn() && panel.colorStore().previewAfter() != before; });
    panel.syncNow();
    EXPECT_EQ(text(panel, u"blendText"_s), u"75%"_s);
    render(&panel, u"auto-color-result"_s);

    button(panel, u"applyButton"_s)->click();
    ASSERT_EQ(store->undoStack().size(), 1);
    EXPECT_EQ(store->undoStack().last()->name(), u"Auto Color"_s);
    const QList<Effect> effects = store->currentTimeline()->primaryStoryline[0].details().effects;
    ASSERT_EQ(effects.size(), 1);
    EXPECT_EQ(effects[0].type, EffectTypeName::autoColor);
    EXPECT_DOUBLE_EQ(*effects[0].parameters.value(u"temperatureShift"_s).asDouble(), 0.75 * r.temperatureShift);
    EXPECT_DOUBLE_EQ(*effects[0].parameters.value(u"strength"_s).asDouble(), 0.75);
    EXPECT_EQ(statuses, QStringList{u"Auto color applied (75% strength)."_s});
    EXPECT_EQ(closed, QStringList{u"showAutoColorPanel"_s});

    // Picking a look, also the current one, returns to the empty state.
    button(panel, u"mode_Vibrant"_s)->click();
    panel.syncNow();
    EXPECT_FALSE(panel.colorStore().result());
    EXPECT_TRUE(button(panel, u"analyzeClipButton"_s)->isVisibleTo(&panel));

    // A blend of 0 still records its step, and says so.
    ORYNAutoColorPanel::recordColor(context(), r, 0);
    EXPECT_EQ(statuses.last(), u"Auto color applied (0% strength)."_s);
    EXPECT_EQ(store->undoStack().size(), 2);
}

TEST_F(AutoColorPanel, WithoutAClipNothingStartsAndUnreadablePicturesSaySo)
{
    ORYNAutoColorPanel none(jobs, std::nullopt, {});
    none.syncNow();
    EXPECT_FALSE(none.findChild<QLabel*>(u"clipName"_s));
    EXPECT_FALSE(button(none, u"analyzeButton"_s)->isEnabled());
    EXPECT_FALSE(button(none, u"analyzeClipButton"_s)->isEnabled());
    none.analyze();
    EXPECT_FALSE(none.colorStore().isAnalyzing());

    ORYNAutoColorPanel::AutoColorClip audio;
    audio.source.filePath = fixtures.sineWav(48000);
    audio.source.durationSeconds = 1;
    audio.name = u"Tone"_s;
    ORYNAutoColorPanel panel(jobs, audio, {});
    panel.analyze();
    waitForAnalysis(panel);
    EXPECT_FALSE(panel.colorStore().result());
    EXPECT_EQ(text(panel, u"errorText"_s), u"Could not read this clip's pictures."_s);
    render(&panel, u"auto-color-unreadable"_s);
}

TEST_F(AutoColorPanel, SceneTextsConfidenceAndTileColours)
{
    EXPECT_EQ(ORYNAutoColorPanel::confidenceColour(0.85), Kit::systemOrange());
    EXPECT_EQ(ORYNAutoColorPanel::confidenceColour(0.851), Kit::systemGreen());
    EXPECT_EQ(ORYNAutoColorPanel::confidenceColour(0), Kit::systemOrange());
    const struct {
        double value;
        bool standsOut;
    } tiles[] = {{0.1, false}, {-0.1, false}, {0.11, true}, {-0.11, true}, {0, false}, {-2500, true}};
    for (const auto& t : tiles)
        EXPECT_EQ(ORYNAutoColorPanel::standsOut(t.value), t.standsOut) << t.value;
    const struct {
        const char* scene;
        const char* text;
    } scenes[] = {
        {"balanced", "Scene: Balanced"}, {"high-key", "Scene: High Key"}, {"flat-contrast", "Scene: Flat Contrast"}};
    for (const auto& s : scenes)
        EXPECT_EQ(ORYNAutoColorPanel::sceneText(QString::fromLatin1(s.scene)), QString::fromLatin1(s.text));
}

} // namespace
} // namespace oryn
