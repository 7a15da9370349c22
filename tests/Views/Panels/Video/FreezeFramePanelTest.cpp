// The "Freeze Frame" panel built by its factory over a real store and a generated
// clip: the defaults, the best-frame section following the source choice, a
// detection with its result row, presets and zoom, and the insert as one undo step.
#include "Actions/Registry/PanelContext.h"
#include "Actions/Registry/PanelRegistry.h"
#include "App/Editor/UI/FloatingPanels/LandedFloatingPanels.h"
#include "Core/Store/EditorStore.h"
#include "Core/Store/StoreFixtures.h"
#include "Core/Store/Video/FreezeFrameStore.h"
#include "Platform/Foundation/FakeScheduler.h"
#include "Platform/Foundation/JobRegistry.h"
#include "Theme/OrynIcons.h"
#include "Views/Components/BoundControls.h"
#include "Views/Components/WidgetSnapshot.h"
#include "Views/Panels/Video/FreezeFrame/ORYNFreezeFramePanel.h"
#include "support/MediaFixtures.h"
#include "support/TestSupport.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

using namespace oryn;
using namespace oryn::test;

namespace {

// Fixture for the panel tests: a project with one selected clip over a generated H.264 file, and a
// panel built through the same registry the app's floating panels use. A test builds the panel,
// clicks children found by object name, calls syncNow() and reads the labels. The callbacks given
// to the panel record what it asks for in closed and statuses.
class FreezeFramePanel : public StoreTest {
protected:
    void SetUp() override
    {
        StoreTest::SetUp();
        OrynSymbols::installTheme();
        out = buildDir() + QStringLiteral("/ui-gallery");
        QDir().mkpath(out);
        MediaFixtures fixtures(fixtureCacheDir());
        // The clip fills timeline frames 0 to 60 and shows source frames 30 to 90. At 30 fps that
        // is two seconds, taken from second 1 to second 3 of the file, so clip time and source
        // time differ by one second.
        Clip shown = clip(QStringLiteral("a"), 0, 60);
        shown.assetId = QStringLiteral("ASSET");
        shown.sourceInFrame = 30;
        shown.sourceOutFrame = 90;
        Project p = project({timeline(QStringLiteral("T1"), {shown})});
        MediaAsset asset;
        // The id must equal the clip's assetId; that link leads from the clip to the file on disk.
        asset.id = QStringLiteral("ASSET");
        asset.name = QStringLiteral("card");
        asset.filePath = fixtures.indexedH264Mp4();
        asset.frameRate = 30;
        p.mediaAssets = {asset};
        store = makeStore(p);
        // Detection works on the selected clip. Without this line the detect button would start
        // nothing, as the last test shows.
        store->setSelectedClipIDs({QStringLiteral("a")});
    }
    void TearDown() override
    {
        // Jobs are shut down before the base fixture and the members go, so that detection work is
        // not left running while its surroundings are taken apart.
        jobs.shutdown();
        StoreTest::TearDown();
    }
    // Builds the panel on the current store, so a test that replaces the store must do it before
    // calling this. The caller owns the result and should drop it before the fixture's members go,
    // which a local variable in the test body ensures. A panel of another type gives null, hence
    // the ASSERT after each call.
    std::unique_ptr<ORYNFreezeFramePanel> build()
    {
        const PanelContext context{*store,
                                   clock,
                                   jobs,
                                   QStringLiteral("showFreezeFramePanel"),
                                   [this] { ++closed; },
                                   [this] {
                                       // A new context is made on each request. It names clip "a"
                                       // whatever the selection is, which matters in the last
                                       // test, where the selection is cleared before the insert.
                                       return PanelApplyContext{
                                           *store,
                                           QStringLiteral("a"),
                                           [this](const QString& m, WorkspaceActionTone) { statuses.append(m); },
                                           {}};
                                   },
                                   nullptr};
        const PanelRegistry& registry = LandedFloatingPanels::registry();
        EXPECT_TRUE(registry.hasFactory(QStringLiteral("showFreezeFramePanel")));
        auto* panel = qobject_cast<ORYNFreezeFramePanel*>(registry.build(context));
        EXPECT_NE(panel, nullptr);
        return std::unique_ptr<ORYNFreezeFramePanel>(panel);
    }
    // Saves the panel at single and double scale. An ASSERT in a helper leaves only the helper, so
    // if the window is not exposed the test is marked as failed but goes on.
    void render(QWidget* panel, const QString& name)
    {
        panel->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(panel));
        // Widgets that were just shown or hidden have layout requests waiting in the event queue.
        // Delivering them now keeps the picture from catching the old arrangement.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        EXPECT_TRUE(WidgetSnapshot::savePng(panel, out + QStringLiteral("/%1-1x.png").arg(name), 1.0, Qt::black));
        EXPECT_TRUE(WidgetSnapshot::savePng(panel, out + QStringLiteral("/%1-2x.png").arg(name), 2.0, Qt::black));
    }
    template <class T>
    static T* child(QWidget* panel, const char* name)
    {
        // Both the type and the object name have to match, so a wrong T is reported just like a
        // missing widget.
        T* found = panel->findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    static QString text(QWidget* panel, const char* name) { return child<QLabel>(panel, name)->text(); }
    // Asks about visibility relative to the panel, so it also works before the panel has been
    // shown.
    static bool shown(QWidget* panel, const char* name) { return child<QWidget>(panel, name)->isVisibleTo(panel); }
    static void waitWhileDetecting(ORYNFreezeFramePanel& panel)
    {
        // The spy is connected before the first check of isDetecting(), and its wait() runs the
        // event loop through which the store's news arrives.
        QSignalSpy changed(&panel.freezeStore(), &FreezeFrameStore::changed);
        // A change need not be the end of the detection, so the state is checked again after each
        // signal. The limit of 600'000 ms, ten minutes, applies to each wait and not to the whole
        // detection. If nothing is running, the loop is skipped and only the sync remains.
        while (panel.freezeStore().isDetecting())
            ASSERT_TRUE(changed.wait(600'000));
        panel.syncNow();
    }

    QString out;
    FakeScheduler clock;
    JobRegistry jobs{1};
    // Members are destroyed in reverse order, so the store goes before the job registry and the
    // clock; TearDown has already stopped the jobs by then.
    std::unique_ptr<EditorStore> store;
    int closed = 0;
    QStringList statuses;
};

// Takes the best-frame section through its states: hidden, ready, detecting, found, and hidden
// again with the result kept.
TEST_F(FreezeFramePanel, OpensAtTheDefaultsAndTheBestFrameSectionFollowsTheSource)
{
    auto panel = build();
    ASSERT_TRUE(panel);
    panel->syncNow();
    // The source buttons mark the current choice with a "chosen" property, whereas the position
    // picker below uses the checked state of its segments.
    EXPECT_TRUE(child<QPushButton>(panel.get(), "source0")->property("chosen").toBool());
    EXPECT_EQ(child<QPushButton>(panel.get(), "source0")->text(), QStringLiteral("At Playhead"));
    EXPECT_TRUE(child<BoundSegmentedPicker>(panel.get(), "insertPositionPicker")->segment(1)->isChecked());
    EXPECT_EQ(child<BoundSegmentedPicker>(panel.get(), "insertPositionPicker")->segment(3)->text(),
              QStringLiteral("Replace Selection"));
    EXPECT_EQ(text(panel.get(), "durationValue"), QStringLiteral("2.0s"));
    EXPECT_EQ(text(panel.get(), "dissolveInValue"), QStringLiteral("0.0s"));
    EXPECT_EQ(text(panel.get(), "dissolveOutValue"), QStringLiteral("0.0s"));
    EXPECT_FALSE(child<QCheckBox>(panel.get(), "zoomToggle")->isChecked());
    EXPECT_FALSE(shown(panel.get(), "zoomValue"));
    EXPECT_FALSE(shown(panel.get(), "bestFrameSection"));
    EXPECT_TRUE(child<QPushButton>(panel.get(), "insertButton")->isEnabled());
    render(panel.get(), QStringLiteral("freeze-frame-before"));

    // Of the sources clicked here, number 3 opens the best-frame section. Choosing it must not
    // start a detection, so there is no result row yet.
    child<QPushButton>(panel.get(), "source3")->click();
    panel->syncNow();
    EXPECT_TRUE(shown(panel.get(), "bestFrameSection"));
    EXPECT_TRUE(child<QPushButton>(panel.get(), "detectButton")->isEnabled());
    EXPECT_FALSE(shown(panel.get(), "resultRow"));

    child<QPushButton>(panel.get(), "detectButton")->click();
    panel->syncNow();
    // These checks come before waitWhileDetecting, while the detection still counts as running:
    // progress is visible, and the disabled button prevents a second start.
    EXPECT_TRUE(shown(panel.get(), "detectProgress"));
    EXPECT_FALSE(child<QPushButton>(panel.get(), "detectButton")->isEnabled());
    waitWhileDetecting(*panel);
    const FreezeFrameConfig& c = panel->freezeStore().config();
    // Both values are optional and dereferenced below, so the test stops here if either is absent.
    ASSERT_TRUE(c.detectedBestFrameSeconds && c.detectedBestFrameScore);
    // The time counts from the start of the clip: 60 frames at 30 fps allow at most 2.0, although
    // the source range ends at second 3.
    EXPECT_LE(*c.detectedBestFrameSeconds, 2.0) << "within the clip's two seconds";
    EXPECT_FALSE(shown(panel.get(), "detectProgress"));
    EXPECT_TRUE(shown(panel.get(), "resultRow"));
    // The score is a fraction shown as a percentage, so 0.87 would read "87%".
    EXPECT_EQ(text(panel.get(), "resultText"),
              QString::asprintf("Best frame at %.1fs (score %.0f%%)", *c.detectedBestFrameSeconds,
                                *c.detectedBestFrameScore * 100));
    render(panel.get(), QStringLiteral("freeze-frame-detected"));

    // Another source hides the section and keeps what was found.
    const FreezeFrameConfig found = panel->freezeStore().config();
    // The found config is a copy, while c refers to the store's live config. Comparing against c
    // after this click would compare the config with itself.
    child<QPushButton>(panel.get(), "source1")->click();
    panel->syncNow();
    EXPECT_FALSE(shown(panel.get(), "bestFrameSection"));
    EXPECT_EQ(panel->freezeStore().config().detectedBestFrameSeconds, found.detectedBestFrameSeconds);
}

// The failing counterpart of the detection above: the wait must also end when the file cannot be
// opened, and the message takes the place of the result row.
TEST_F(FreezeFramePanel, AClipWhosePicturesCannotBeReadSaysSoAndShowsNoBestFrame)
{
    // The path is changed in a copy of the project, which then needs a new store. This happens
    // before build(), because the panel is handed the store there, and the selection is set again
    // because it belongs to the store.
    Project p = *store->project();
    p.mediaAssets.front().filePath = QStringLiteral("/nonexistent/clip.mov");
    store = makeStore(p);
    store->setSelectedClipIDs({QStringLiteral("a")});
    auto panel = build();
    ASSERT_TRUE(panel);
    child<QPushButton>(panel.get(), "source3")->click();
    child<QPushButton>(panel.get(), "detectButton")->click();
    waitWhileDetecting(*panel);
    EXPECT_FALSE(shown(panel.get(), "resultRow"));
    EXPECT_TRUE(shown(panel.get(), "failureText"));
    EXPECT_EQ(text(panel.get(), "failureText"), QStringLiteral("Could not read this clip's pictures."));
    render(panel.get(), QStringLiteral("freeze-frame-unreadable"));
}

// Follows the duration and zoom settings into the config, then checks that the chosen ten seconds
// reach the timeline as a single undoable change.
TEST_F(FreezeFramePanel, PresetsZoomAndTheInsertAsOneUndoStep)
{
    auto panel = build();
    ASSERT_TRUE(panel);
    child<QPushButton>(panel.get(), "preset10")->click();
    panel->syncNow();
    EXPECT_EQ(text(panel.get(), "durationValue"), QStringLiteral("10.0s"));
    auto* slider = child<BoundSlider>(panel.get(), "durationSlider");
    // valueAt turns slider positions into seconds, so the two ends give the allowed range, 0.5 to
    // 30 seconds; the preset's 10 lies inside it.
    EXPECT_EQ(slider->valueAt(slider->minimum()), 0.5);
    EXPECT_EQ(slider->valueAt(slider->maximum()), 30.0);

    child<QCheckBox>(panel.get(), "zoomToggle")->click();
    panel->syncNow();
    EXPECT_TRUE(shown(panel.get(), "zoomValue"));
    EXPECT_EQ(text(panel.get(), "zoomValue"), QStringLiteral("1.05x"));
    // setConfig takes a whole config, so the current one is copied and a single field changed; the
    // duration from the preset stays as it was.
    FreezeFrameConfig zoomed = panel->freezeStore().config();
    zoomed.zoomAmount = 1.2;
    panel->freezeStore().setConfig(zoomed);
    // Switching zoom off and on must bring back the 1.20 set above, not the 1.05 it showed when
    // first enabled.
    child<QCheckBox>(panel.get(), "zoomToggle")->click();
    child<QCheckBox>(panel.get(), "zoomToggle")->click();
    panel->syncNow();
    EXPECT_EQ(text(panel.get(), "zoomValue"), QStringLiteral("1.20x"));
    render(panel.get(), QStringLiteral("freeze-frame-zoom"));

    // "Detect" without a clip of the project's media starts nothing.
    store->setSelectedClipIDs({});
    child<QPushButton>(panel.get(), "source3")->click();
    child<QPushButton>(panel.get(), "detectButton")->click();
    panel->syncNow();
    EXPECT_FALSE(panel->freezeStore().isDetecting());
    EXPECT_FALSE(shown(panel.get(), "detectProgress"));
    EXPECT_FALSE(shown(panel.get(), "resultRow"));

    // The count is taken after the preset, zoom and detect clicks, so the difference of one
    // belongs to the insert alone.
    const qsizetype steps = store->undoStack().size();
    child<QPushButton>(panel.get(), "insertButton")->click();
    EXPECT_EQ(store->undoStack().size(), steps + 1);
    EXPECT_EQ(store->undoStack().last()->name(), QStringLiteral("Insert Freeze Frame"));
    // A successful insert also asks for the panel to be closed, once.
    EXPECT_EQ(closed, 1);
    const Timeline after = *store->currentTimeline();
    ASSERT_EQ(after.primaryStoryline.size(), 2);
    const Clip& freeze = after.primaryStoryline.last();
    // The original clip ends at frame 60 and the freeze frame starts right there, with no gap or
    // overlap. Its length follows from the preset: 10 s × 30 fps = 300 frames.
    EXPECT_EQ(freeze.timelineStartFrame, 60);
    EXPECT_EQ(freeze.durationFrames, 300) << "ten seconds at the timeline's 30 fps";
    // The whole list is compared, so the detect click that started nothing must not have left a
    // status of its own.
    EXPECT_EQ(statuses, QStringList{QStringLiteral("Freeze frame inserted (10.0s).")});
}

} // namespace
