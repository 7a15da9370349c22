/*
 * Checks the output monitor at three levels: the settings model alone, the controller that turns
 * model changes into full-screen windows, and the panel whose widgets show and change the model.
 * The window tests share a fixture that puts one clip of a real H.264 file on a timeline and hands
 * the controller a playback engine and a player cache built from that timeline. Setters on the
 * model drive everything: enabling creates windows, and the other settings alter what those
 * windows draw. Pictures arrive asynchronously, so the tests poll for a state before they compare
 * rendered pixels.
 */
#include "Actions/Registry/PanelContext.h"
#include "App/Editor/UI/FloatingPanels/LandedFloatingPanels.h"
#include "Media/Output/OutputMonitorModel.h"
#include "Media/Viewer/ViewerPlayer.h"
#include "Views/Panels/Export/OutputMonitor/ORYNOutputMonitorPanel.h"
#include "Views/Panels/Export/OutputMonitor/OutputMonitorWindow.h"

#include "Core/Engine/Playback/PlaybackEngine.h"
#include "Core/Engine/Playback/TimelinePlayerCache.h"
#include "Core/Store/EditorStore.h"
#include "Core/Store/StoreFixtures.h"
#include "Platform/Foundation/FakeScheduler.h"
#include "Platform/Foundation/JobRegistry.h"
#include "Theme/OrynIcons.h"
#include "Views/Components/PanelSwitch.h"
#include "Views/Components/WidgetSnapshot.h"
#include "support/MediaFixtures.h"
#include "support/PanelShots.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QSet>
#include <QSlider>
#include <QTest>

#include <cmath>

using namespace Qt::StringLiterals;

namespace oryn {
namespace {

TEST(OutputMonitor, TheDevicesAreTheScreensAndTheOutputGoesOffWhenItsScreenLeaves)
{
    QStringList screens = {u"eDP-1"_s, u"HDMI-1"_s};
    // The provider captures the list by reference, so reassigning screens later acts as plugging
    // or unplugging a monitor. The test follows each such change with refreshDevices().
    OutputMonitorModel model([&] { return screens; });
    EXPECT_EQ(model.devices(), screens);
    EXPECT_EQ(model.device(), u"HDMI-1"_s) << "the second screen by default";
    EXPECT_EQ(model.signal(), OutputSignal::hd1080p);
    EXPECT_EQ(model.frameRate(), OutputFrameRate::fps2997);
    EXPECT_TRUE(model.showTimecode());
    EXPECT_EQ(model.statusText(), u"Output disabled"_s);

    model.setEnabled(true);
    EXPECT_EQ(model.statusText(), u"Output active"_s);
    // A name that is not in the device list is ignored, so the earlier choice stays in force.
    model.setDevice(u"DP-9"_s);
    EXPECT_EQ(model.device(), u"HDMI-1"_s) << "only screens that are there";

    // Unplugged while on: off, saying so, on the screen that is left.
    screens = {u"eDP-1"_s};
    model.refreshDevices();
    EXPECT_FALSE(model.isEnabled());
    EXPECT_EQ(model.statusText(), u"“HDMI-1” was disconnected: output off"_s);
    EXPECT_EQ(model.device(), u"eDP-1"_s);
    // Switching off an output that is already off must leave the status alone. Otherwise the
    // reason for the shutdown would be lost before the user has read it.
    model.setEnabled(false);
    EXPECT_EQ(model.statusText(), u"“HDMI-1” was disconnected: output off"_s) << "nothing changed";

    screens = {};
    model.refreshDevices();
    // With an empty device list the request to enable is refused, and the status gives the reason
    // instead of reporting an active output.
    model.setEnabled(true);
    EXPECT_FALSE(model.isEnabled());
    EXPECT_EQ(model.statusText(), u"No screen to show the output on"_s);

    // The rows run in order on one model, and the accepted range is 0 to 200. So -5 becomes 0, 150
    // passes through and 250 becomes 200. NaN comes last on purpose: the expected 200 is the value
    // already held from the row before, so a NaN must not reach the stored brightness.
    const std::pair<double, double> brightness[] = {{-5, 0}, {150, 150}, {250, 200}, {std::nan(""), 200}};
    for (const auto& [given, kept] : brightness) {
        model.setBrightness(given);
        EXPECT_EQ(model.brightness(), kept) << given;
    }
}

// Supplies the playback side that a controller needs. The clock is declared before the engine that
// is constructed from it, and members are destroyed in reverse, so the engine never outlives its
// clock.
class OutputMonitorOutput : public test::StoreTest {
protected:
    void SetUp() override
    {
        StoreTest::SetUp();
        OrynSymbols::installTheme();
        test::MediaFixtures fixtures(test::fixtureCacheDir());
        MediaAsset asset;
        asset.id = u"A"_s;
        asset.filePath = fixtures.indexedH264Mp4();
        Clip c = test::clip(u"c1"_s, 0, 90);
        // This id ties the clip to the media asset. Without it nothing would lead from the
        // timeline to the video file.
        c.assetId = asset.id;
        Project p = test::project({test::timeline(u"T1"_s, {c})});
        p.mediaAssets = {asset};
        store = makeStore(p);
        // The cache is filled by hand from the current timeline, so it has to be rebuilt after the
        // store exists and before a controller is given it.
        cache.rebuild(*store->currentTimeline(), store->mediaAssets(), 0);
    }

    FakeScheduler clock;
    JobRegistry jobs{1};
    PlaybackEngine engine{clock};
    TimelinePlayerCache cache;
    std::unique_ptr<EditorStore> store;
    QObject session;
};

TEST_F(OutputMonitorOutput, OnShowsTheProgramFullScreenOnTheChosenScreenWithItsOverlays)
{
    OutputMonitorModel model;
    ASSERT_FALSE(model.devices().isEmpty());
    // The device's position in the model's list is used as an index into Qt's screen list, so both
    // must have the same order. value() yields null for an index out of range, including the -1 of
    // a failed indexOf(), and the assertion below catches that.
    QScreen* screen = QGuiApplication::screens().value(model.devices().indexOf(model.device()));
    ASSERT_NE(screen, nullptr);
    OutputMonitorController controller(model, engine, cache, &session);
    EXPECT_EQ(controller.window(), nullptr);

    model.setShowSafeArea(true);
    model.setEnabled(true);
    OutputMonitorWindow* window = controller.window();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isFullScreen());
    EXPECT_EQ(window->screen(), screen);
    EXPECT_EQ(window->geometry(), screen->geometry());
    // The 600,000 ms is only an upper limit. qWaitFor() returns as soon as the first picture is
    // there.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !window->picture().isNull(); }, 600'000));
    test::savePanelShots(window, u"output-monitor-window"_s);

    // A frame whose picture is not symmetric: the flip mirrors it, the timecode
    // names it, brightness 0 leaves no light.
    engine.configure(30, 90);
    engine.seek(37);
    // This alone does not prove that the new frame has arrived, because the picture from before
    // the seek is also non-null. The later wait, which decodes the frame number from the picture
    // itself, settles that.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !window->picture().isNull() && engine.playheadFrame() == 37; }, 600'000));
    QTest::qWait(0);
    // Keeps the middle half of the height, for example rows 270 to 809 of a 1080-row shot, in one
    // pixel format so that two shots can be compared directly.
    const auto pictureBand = [&](const QImage& shot) {
        return shot.copy(0, shot.height() / 4, shot.width(), shot.height() / 2).convertToFormat(QImage::Format_RGB32);
    };
    // Both overlays go off before the reference shot. Their text and lines would not be mirrored
    // along with the picture and would spoil the comparison.
    model.setShowSafeArea(false);
    model.setShowTimecode(false);
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return test::MediaFixtures::decodeFrameIndex(window->picture()) == 37; }, 600'000));
    const QImage plain = pictureBand(WidgetSnapshot::render(window, 1.0));
    const QImage mirrored = plain.mirrored(true, false);
    // Guards the flip check below: with a nearly symmetric picture, that check would pass even if
    // nothing had been flipped.
    ASSERT_GT(test::MediaFixtures::greyDifference(plain, mirrored), 5.0) << "frame 37's picture is not symmetric";
    model.setFlipHorizontal(true);
    // Scaled pictures differ by a rounding step at their edges, nothing more.
    EXPECT_LT(test::MediaFixtures::greyDifference(pictureBand(WidgetSnapshot::render(window, 1.0)), mirrored), 1.0);

    model.setBrightness(0);
    const QImage dark = pictureBand(WidgetSnapshot::render(window, 1.0));
    int lit = 0;
    // Samples every seventh pixel in both directions, and each one with a grey level above 2 adds
    // one to the count. The small margin lets near-black rounding pass.
    for (int y = 0; y < dark.height(); y += 7)
        for (int x = 0; x < dark.width(); x += 7)
            lit += qGray(dark.pixel(x, y)) > 2;
    EXPECT_EQ(lit, 0) << "no light left at 0 %";

    // Disabling makes the controller give up its window, so the pointer taken earlier must not be
    // used after this.
    model.setEnabled(false);
    EXPECT_EQ(controller.window(), nullptr);
}

TEST_F(OutputMonitorOutput, ScopesShowTheSignalsWaveformAndEveryScreenCanGetThePicture)
{
    OutputMonitorModel model;
    OutputMonitorController controller(model, engine, cache, &session);
    model.setEnabled(true);
    OutputMonitorWindow* window = controller.window();
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !window->picture().isNull(); }, 600'000));
    EXPECT_FALSE(window->player().currentFrame().scopes) << "measured only while shown";
    // Counts clearly green pixels in the bottom right corner, a quarter of the width and height,
    // looking at every second pixel. Green must exceed red by more than 60 and blue by more than
    // 40: (20, 200, 40) counts, while a grey pixel never does.
    const auto greenInCorner = [&] {
        const QImage shot = WidgetSnapshot::render(window, 1.0).convertToFormat(QImage::Format_RGB32);
        int green = 0;
        for (int y = shot.height() * 3 / 4; y < shot.height(); y += 2)
            for (int x = shot.width() * 3 / 4; x < shot.width(); x += 2) {
                const QRgb p = shot.pixel(x, y);
                green += qGreen(p) > qRed(p) + 60 && qGreen(p) > qBlue(p) + 40;
            }
        return green;
    };
    // The video may have green of its own in that corner, so the waveform is judged by the
    // increase over this count.
    const int before = greenInCorner();
    model.setShowScopes(true);
    ASSERT_TRUE(QTest::qWaitFor([&] { return window->player().currentFrame().scopes.has_value(); }, 600'000));
    const ScopePixelData& scopes = *window->player().currentFrame().scopes;
    EXPECT_FALSE(scopes.waveformRows.isEmpty());
    EXPECT_GT(greenInCorner(), before + 20) << "the waveform is drawn in the corner";
    test::savePanelShots(window, u"output-monitor-scopes"_s);

    // Every screen there is gets a window of its own; off again, one.
    model.setSendToAllDisplays(true);
    const QList<OutputMonitorWindow*> all = controller.windows();
    ASSERT_EQ(all.size(), QGuiApplication::screens().size());
    // A set drops duplicates, so a size equal to the number of windows proves that no two windows
    // share a screen.
    QSet<QScreen*> screens;
    for (OutputMonitorWindow* w : all) {
        EXPECT_TRUE(w->isFullScreen());
        screens.insert(w->screen());
    }
    EXPECT_EQ(screens.size(), all.size());
    model.setSendToAllDisplays(false);
    EXPECT_EQ(controller.windows().size(), 1);
    EXPECT_EQ(controller.window(), window) << "the chosen screen's window stays";
    model.setEnabled(false);
    EXPECT_TRUE(controller.windows().isEmpty());
}

// The panel as the window opens it shows the project's rate, for each common rate;
// a rate the user picks stays while the project is the same.
TEST_F(OutputMonitorOutput, TheRateIsTheProjectsUntilTheUserPicksAnother)
{
    const PanelRegistry& registry = LandedFloatingPanels::registry();
    // Opens the panel through the registry on a copy of the project with the given rate, and
    // returns the text of its rate picker. A missing panel or picker gives "no panel", which fails
    // the comparison instead of crashing.
    const auto opened = [&](double fps, const QString& shots = {}) -> QString {
        Project p = *store->project();
        p.timelines.first().frameRate = fps;
        // Declared before the panel so that it is destroyed after it, since the context refers to
        // this store.
        const std::unique_ptr<EditorStore> at = makeStore(p);
        const PanelContext context{*at, clock, jobs, u"showOutputMonitorPanel"_s, [] {}, {}, nullptr};
        std::unique_ptr<QWidget> panel(registry.build(context));
        auto* rate = panel ? panel->findChild<QComboBox*>(u"ratePicker"_s) : nullptr;
        if (panel && !shots.isEmpty())
            test::savePanelShots(panel.get(), shots);
        return rate ? rate->currentText() : u"no panel"_s;
    };
    // The fractional rates are written as exact quotients. 24000/1001 is about 23.976 and is
    // expected as "23.97", so the label is cut off and not rounded to 23.98.
    const std::pair<double, const char*> cases[] = {
        {30, "30"},
        {25, "25"},
        {24, "24"},
        {24000.0 / 1001, "23.97"},
        {60000.0 / 1001, "59.94"},
        {30000.0 / 1001, "29.97"},
        {60, "60"},
        {50, "50"},
    };
    for (const auto& [fps, shown] : cases)
        EXPECT_EQ(opened(fps), QString::fromLatin1(shown)) << fps << " fps project";

    // The table ended at 50, so the 30 fps project is opened again before the pick. The pick goes
    // to the shared model, which outlives each panel: reopening at 30 keeps 60, while opening at
    // 25 replaces it.
    EXPECT_EQ(opened(30), u"30"_s);
    OutputMonitorModel::shared().setFrameRate(OutputFrameRate::fps60);
    EXPECT_EQ(opened(30), u"60"_s) << "the user's pick for this project stays";
    EXPECT_EQ(opened(25, u"output-monitor-25fps-project"_s), u"25"_s) << "another project's rate replaces it";
}

TEST(OutputMonitorPanel, ShowsTheSettingsAndSwitchesTheOutput)
{
    OrynSymbols::installTheme();
    OutputMonitorModel model([] { return QStringList{u"eDP-1"_s, u"HDMI-1"_s}; });
    ORYNOutputMonitorPanel panel(model);
    panel.show();
    auto* device = panel.findChild<QComboBox*>(u"devicePicker"_s);
    ASSERT_NE(device, nullptr);
    EXPECT_EQ(device->currentText(), u"HDMI-1"_s);
    EXPECT_EQ(device->count(), 2);
    EXPECT_EQ(panel.findChild<QComboBox*>(u"signalPicker"_s)->currentText(), u"1080p HD"_s);
    EXPECT_EQ(panel.findChild<QComboBox*>(u"ratePicker"_s)->currentText(), u"29.97"_s);
    EXPECT_EQ(panel.findChild<QLabel*>(u"brightnessValue"_s)->text(), u"100%"_s);
    EXPECT_EQ(panel.findChild<QLabel*>(u"statusText"_s)->text(), u"Output disabled"_s);
    EXPECT_FALSE(panel.findChild<PanelSwitch*>(u"hdrSwitch"_s)->isEnabled()) << "not offered: says why";
    test::savePanelShots(&panel, u"output-monitor"_s);

    panel.findChild<QSlider*>(u"delaySlider"_s)->setValue(250);
    // Brings the labels up to date at once, so the test need not wait for the panel's own refresh.
    panel.syncNow();
    EXPECT_EQ(panel.findChild<QLabel*>(u"delayValue"_s)->text(), u"250 ms"_s);
    EXPECT_EQ(model.activeDelayMs(), 0) << "the sound waits only while the output is on";

    QTest::mouseClick(panel.findChild<PanelSwitch*>(u"outputSwitch"_s), Qt::LeftButton);
    panel.syncNow();
    EXPECT_TRUE(model.isEnabled());
    EXPECT_EQ(model.activeDelayMs(), 250);
    EXPECT_EQ(panel.findChild<QLabel*>(u"statusText"_s)->text(), u"Output active"_s);
    // After having been on, the status reads "Output off", unlike the "Output disabled" of a model
    // that was never enabled.
    QTest::mouseClick(panel.findChild<PanelSwitch*>(u"outputSwitch"_s), Qt::LeftButton);
    panel.syncNow();
    EXPECT_EQ(panel.findChild<QLabel*>(u"statusText"_s)->text(), u"Output off"_s);
}

} // namespace
} // namespace oryn
