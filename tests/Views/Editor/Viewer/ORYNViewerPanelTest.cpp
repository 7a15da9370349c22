// The viewer panel on the offscreen platform over a real store, engine and
// player cache, playing a clip generated at test time: the picture on screen is
// the frame at the playhead (driven by the fake clock and signals), the grade
// split shows the ungraded frame left of its line, and an on-screen drag is one
// undo step. Also renders the panel to PNG for review.

#include "Views/Editor/Viewer/ORYNViewerPanel.h"
#include "Core/Engine/Playback/PlaybackEngine.h"
#include "Core/Engine/Playback/TimelinePlayerCache.h"
#include "Core/Models/Effects/EffectTypeName.h"
#include "Core/Store/StoreFixtures.h"
#include "Media/Viewer/VideoScopesStore.h"
#include "Media/Viewer/ViewerAudio.h"
#include "Media/Viewer/ViewerPanelState.h"
#include "Media/Viewer/ViewerPlayer.h"
#include "Media/Viewer/ViewerPreview.h"
#include "Media/Viewer/ViewerShownFrame.h"
#include "Platform/Foundation/FakeScheduler.h"
#include "Platform/Foundation/JobRegistry.h"
#include "Theme/OrynIcons.h"
#include "Views/Components/WidgetSnapshot.h"
#include "Views/Editor/Viewer/ORYNAIAnalysisOverlay.h"
#include "Views/Editor/Viewer/ORYNTransportControls.h"
#include "Views/Editor/Viewer/ViewerPictureArea.h"
#include "support/MediaFixtures.h"

#include <QAbstractButton>
#include <QDir>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

namespace oryn {
namespace {

using namespace test;

// Each test drives a real viewer panel over a one-clip project, then checks what it draws or what
// it did to the store. SetUp builds the project and panel; tests change state through buttons,
// panel state, inputs or the store, then poll with syncNow until the expected frame arrives.
// Pictures arrive asynchronously, so nothing is read from the screen before such a wait succeeds.
// Playback time moves only when a test advances the fake clock. The last fixture here needs no
// project and covers the panel with nothing to play.
class ViewerPanelTest : public StoreTest {
protected:
    void SetUp() override
    {
        StoreTest::SetUp();
        OrynSymbols::installTheme();
        MediaFixtures fixtures(fixtureCacheDir());
        MediaAsset asset;
        asset.id = QStringLiteral("A");
        asset.filePath = fixtures.indexedH264Mp4();
        // The clip starts at timeline frame 0 and at source frame 0, so a timeline frame and the
        // index read from its picture can be compared directly. At 30 fps its 90 frames last three
        // seconds.
        Clip c = clip(QStringLiteral("c1"), 0, 90);
        c.assetId = asset.id;
        c.sourceInFrame = 0;
        Effect grade;
        // The grade makes the drawn picture differ from the source, which the split and preview
        // tests rely on when they compare grey levels.
        grade.type = EffectTypeName::colorGrade;
        grade.parameters = {{QStringLiteral("brightness"), CodableValue(40)}};
        c.editDetails().effects = {grade};
        Timeline t = timeline(QStringLiteral("T1"), {c});
        t.frameRate = 30;
        t.durationFrames = 90;
        Project p = project({t});
        p.name = QStringLiteral("Harbour Walk");
        p.mediaAssets = {asset};
        p.width = 320;
        p.height = 180;
        store = makeStore(p);
        panel = std::make_unique<ORYNViewerPanel>(*store, engine, cache, nullptr, m_defaults.get(), clock);
        panel->resize(900, 560);
        panel->show();
    }

    /// Waits, on events, until the picture on screen is the playhead's frame.
    bool showsPlayhead()
    {
        return QTest::qWaitFor(
            [&] {
                panel->syncNow();
                const auto& f = panel->pictureArea()->frame();
                return !f.picture.isNull() && f.frame == engine.playheadFrame();
            },
            600'000);
    }

    /// The frame index read back from the panel as drawn.
    int frameOnScreen()
    {
        const QImage shot = WidgetSnapshot::render(panel.get(), 1.0);
        const QRect r = panel->pictureArea()->pictureRect().toRect().translated(panel->pictureArea()->pos());
        return MediaFixtures::decodeFrameIndex(shot.copy(r));
    }

    // Finds a transport button by its tooltip, so the text must match exactly, shortcut included.
    // ASSERT returns only from this helper: a missing button marks the test failed, but the caller
    // runs on.
    void click(const QString& tooltip)
    {
        QAbstractButton* b = panel->transport()->button(tooltip);
        ASSERT_TRUE(b) << tooltip.toStdString();
        QTest::mouseClick(b, Qt::LeftButton);
        panel->syncNow();
    }

    // Declaration order matters here. Members are destroyed in reverse, so the panel goes first,
    // while the store, cache, engine and clock it was built on still exist; the engine likewise
    // goes before its clock.
    FakeScheduler clock;
    PlaybackEngine engine{clock};
    TimelinePlayerCache cache;
    std::unique_ptr<EditorStore> store;
    std::unique_ptr<ORYNViewerPanel> panel;
};

TEST_F(ViewerPanelTest, ThePictureOnScreenFollowsThePlayhead)
{
    ASSERT_TRUE(showsPlayhead());
    EXPECT_EQ(frameOnScreen(), 0);

    click(QStringLiteral("Step Forward"));
    EXPECT_EQ(engine.playheadFrame(), 1);
    ASSERT_TRUE(showsPlayhead());
    EXPECT_EQ(frameOnScreen(), 1);

    click(QStringLiteral("Play (Space)"));
    ASSERT_TRUE(engine.isPlaying());
    for (int i = 0; i < 6; ++i) {
        // A frame at 30 fps lasts about 33.3 ms, so each 34 ms step covers a little more than one
        // frame, and six steps make 204 ms. The checks below ask only that the playhead moved past
        // 1 and that the picture matches it, not for an exact frame.
        clock.advance(34);
        QCoreApplication::processEvents();
    }
    click(QStringLiteral("Pause (Space)"));
    EXPECT_FALSE(engine.isPlaying());
    ASSERT_GT(engine.playheadFrame(), 1);
    ASSERT_TRUE(showsPlayhead());
    EXPECT_EQ(frameOnScreen(), engine.playheadFrame());

    // The meter shows the tone played from the playhead on (through the meter tap).
    click(QStringLiteral("Play (Space)"));
    ViewerAudio& audio = panel->player().audio();
    QSignalSpy filled(&audio, &ViewerAudio::bufferFilled);
    // The buffer may have filled before the spy was attached, in which case no further signal need
    // come. The fill level is therefore tested first, and the signal is awaited only if it is
    // short.
    ASSERT_TRUE(audio.bufferedFrames() >= ViewerAudio::kBufferFrames || filled.wait(600'000));
    clock.advance(34);
    QCoreApplication::processEvents();
    ASSERT_TRUE(showsPlayhead());
    clock.advance(34);
    QCoreApplication::processEvents();
    EXPECT_GT(panel->transport()->meter()->model().levelL(), 0.05);
    click(QStringLiteral("Pause (Space)"));
    EXPECT_EQ(panel->transport()->meter()->model().levelL(), 0);
}

TEST_F(ViewerPanelTest, TheScopesMeasureThePictureOnScreen)
{
    JobRegistry jobs{1};
    VideoScopesStore scopes(*store, jobs);
    // True only when the measurement is finished, belongs to the frame on screen and equals a
    // fresh analysis of that very picture. Matching frame numbers alone would not show that the
    // scopes read the graded picture being drawn.
    const auto measuresScreen = [&] {
        return QTest::qWaitFor(
            [&] {
                panel->syncNow();
                const ViewerFrame& shown = panel->pictureArea()->frame();
                return !shown.picture.isNull() && shown.frame == engine.playheadFrame() && !scopes.isMeasuring()
                    && scopes.measuredFrame() == shown.frame
                    && scopes.scopes() == ScopePixelData::analyze(shown.picture);
            },
            600'000);
    };
    ASSERT_TRUE(measuresScreen());
    // Kept as a separate value, because the scopes' own result is replaced when the next frame is
    // measured and the two are compared below.
    const ScopePixelData first = *scopes.scopes();
    EXPECT_EQ(ViewerShownFrame::of(*store).frame().picture, panel->pictureArea()->frame().picture);

    click(QStringLiteral("Step Forward"));
    ASSERT_TRUE(measuresScreen()) << "the scopes follow the frame on screen";
    EXPECT_EQ(scopes.measuredFrame(), 1);
    EXPECT_NE(*scopes.scopes(), first);

    // Without the viewer the scopes draw the playhead frame themselves.
    panel.reset();
    EXPECT_FALSE(ViewerShownFrame::of(*store).hasPublisher());
    // With the panel gone, the playhead is moved through the store, and the scopes must reach
    // frame 2 with no picture published to them.
    store->seek(2);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !scopes.isMeasuring() && scopes.measuredFrame() == 2 && scopes.scopes(); },
                                600'000));
    // Stops the jobs while the scopes store still exists; at the end of the scope it would be
    // destroyed before the registry.
    jobs.shutdown();
}

TEST_F(ViewerPanelTest, TheGradeSplitShowsTheOriginalLeftOfTheLine)
{
    ASSERT_TRUE(showsPlayhead());
    panel->state().toggleGradeSplit();
    // The ungraded picture arrives separately from the graded one, so the wait is for it to be
    // present before the snapshot is taken.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            panel->syncNow();
            return !panel->pictureArea()->frame().original.isNull();
        },
        600'000));
    // Here the picture area itself is rendered, so its rectangle needs no shift, unlike in
    // frameOnScreen.
    const QImage shot = WidgetSnapshot::render(panel->pictureArea(), 1.0);
    const QRectF r = panel->pictureArea()->pictureRect();
    // The fixture's lower half is mid grey; the grade brightens it.
    const int y = int(r.top() + r.height() * 0.8);
    // The samples sit at 20% and 80% of the picture's width, one on each side of the split line,
    // and at the same height. The left must stay near the source grey, 116 to 140, and the right
    // must exceed 190.
    const int left = qGray(shot.pixel(int(r.left() + r.width() * 0.2), y));
    const int right = qGray(shot.pixel(int(r.left() + r.width() * 0.8), y));
    EXPECT_NEAR(left, 128, 12);
    EXPECT_GT(right, 190);
}

// A panel's preview (a preset under the pointer) is drawn in place of the
// timeline until it is taken back or the next edit; the document never changes.
TEST_F(ViewerPanelTest, APreviewIsDrawnWithoutAnEditUntilTakenBackOrTheNextEdit)
{
    ASSERT_TRUE(showsPlayhead());
    // The fixture's lower half is mid grey; the clip's grade brightens it.
    const auto lowerGrey = [&] {
        const QImage& picture = panel->pictureArea()->frame().picture;
        return picture.isNull() ? -1 : qGray(picture.pixel(picture.width() / 2, picture.height() * 4 / 5));
    };
    // The playhead never moves in this test, so the frame number stays the same with and without
    // the preview; the grey level is what tells the two pictures apart.
    const auto becomes = [&](const std::function<bool(int)>& grey) {
        return QTest::qWaitFor(
            [&] {
                panel->syncNow();
                return panel->pictureArea()->frame().frame == engine.playheadFrame() && grey(lowerGrey());
            },
            600'000);
    };
    ASSERT_TRUE(becomes([](int g) { return g > 190; }));

    // A copy of the timeline is changed and handed to the preview; the store's own clip keeps its
    // brightness of 40.
    Timeline darker = *store->currentTimeline();
    darker.primaryStoryline.first().editDetails().effects.first().parameters = {
        {QStringLiteral("brightness"), CodableValue(-40)}};
    ViewerPreview& preview = ViewerPreview::of(*store);
    preview.show(darker);
    EXPECT_TRUE(becomes([](int g) { return g >= 0 && g < 100; })) << "the preview is drawn";
    EXPECT_TRUE(store->undoStack().isEmpty());
    preview.clear();
    EXPECT_TRUE(becomes([](int g) { return g > 190; })) << "taken back, the timeline itself";

    preview.show(darker);
    // The dark picture must be seen again before the edit. Otherwise the last check could pass on
    // the bright picture still on screen from before the preview.
    ASSERT_TRUE(becomes([](int g) { return g >= 0 && g < 100; }));
    // A colour label does not alter the picture, so the return to bright can only come from the
    // preview ending, not from the edit itself.
    store->setClipsColorLabel({QStringLiteral("c1")}, QStringLiteral("red"));
    EXPECT_FALSE(preview.timeline());
    EXPECT_TRUE(becomes([](int g) { return g > 190; })) << "the edit ends the preview";
}

TEST_F(ViewerPanelTest, AnOnScreenDragIsOneUndoStep)
{
    ASSERT_TRUE(showsPlayhead());
    store->setSelectedClipIDs({QStringLiteral("c1")});
    // Starts from the panel's current inputs so that only the on-screen control mode changes.
    ViewerPanelInputs in = panel->inputs();
    in.oscMode = ViewerOSCMode::transform;
    panel->setInputs(in);
    panel->syncNow();
    // Counted after the selection and mode are set, so the difference at the end belongs to the
    // drag alone.
    const qsizetype steps = store->undoStack().size();
    ViewerPictureArea* area = panel->pictureArea();
    const QPoint centre = area->rect().center();
    QTest::mousePress(area, Qt::LeftButton, {}, centre);
    // The picture follows every move; the moves fold into one step as they come.
    for (int dx = 1; dx <= 40; dx += 3) {
        QTest::mouseMove(area, centre + QPoint(dx, 0));
        EXPECT_LE(store->undoStack().size(), steps + 1) << dx;
    }
    QTest::mouseRelease(area, Qt::LeftButton, {}, centre + QPoint(40, 0));
    ASSERT_EQ(store->undoStack().size(), steps + 1);
    EXPECT_EQ(store->undoStack().last()->name(), "OSC Transform");
    EXPECT_GT(store->selectedClip()->details().transform.positionX, 0);
}

// A storyline clip under a turned, cropped and pinned connected clip, a title and
// a generator: the viewer draws them all, as the export does.
TEST_F(ViewerPanelTest, RendersTheCompositeForReview)
{
    // The composite is built from copies in a second store, leaving the fixture's project alone.
    // Each clip starts as a copy of the one before, so whatever should not carry over is reset:
    // the effects on the first, then the asset and transform on the title.
    Timeline t = *store->currentTimeline();
    Clip broll = t.primaryStoryline.at(0);
    broll.id = QStringLiteral("c2");
    broll.layerIndex = 1;
    broll.editDetails().effects.clear();
    Transform& placed = broll.editDetails().transform;
    placed.scale = 0.5;
    placed.rotation = 15;
    placed.positionX = 60;
    placed.positionY = 20;
    placed.cropRight = 0.1;
    placed.cornerPinEnabled = true;
    placed.cornerTRX = 10;
    placed.cornerTRY = -6;
    Clip title = broll;
    title.id = QStringLiteral("c3");
    title.type = NLEClipType::title;
    title.assetId.reset();
    title.layerIndex = 2;
    title.editDetails().transform = Transform{};
    title.editDetails().titleText = QStringLiteral("Harbour Walk");
    Clip bars = title;
    bars.id = QStringLiteral("c4");
    bars.type = NLEClipType::generated;
    bars.name = QStringLiteral("Color Bars");
    bars.layerIndex = 3;
    bars.editDetails().transform.scale = 0.25;
    bars.editDetails().transform.positionX = -110;
    bars.editDetails().transform.positionY = 60;
    // The layer indices 1, 2 and 3 put the clip, the title and the generator on separate layers
    // above the storyline.
    t.connectedClips = {broll, title, bars};
    Project p = *store->project();
    p.timelines = {t};
    auto composite = makeStore(p);
    TimelinePlayerCache compositeCache;
    // This view shares the fixture's engine and clock, so moving the playhead moves it for both
    // panels. It has its own cache, declared earlier so that it outlives the view.
    ORYNViewerPanel view(*composite, engine, compositeCache, nullptr, m_defaults.get(), clock);
    view.resize(900, 560);
    view.show();
    engine.setPlayheadFrame(30);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            view.syncNow();
            const auto& f = view.pictureArea()->frame();
            return !f.picture.isNull() && f.frame == 30;
        },
        600'000));
    // Ends running animations so the PNGs show the settled layout and not a moment partway
    // through.
    view.finishAnimations();
    const QString dir = buildDir() + QStringLiteral("/ui-viewer");
    QDir().mkpath(dir);
    for (qreal dpr : {1.0, 2.0})
        EXPECT_TRUE(WidgetSnapshot::savePng(&view, dir + QStringLiteral("/viewer-composite@%1x.png").arg(dpr), dpr));
}

// Saves the panel in three states, plain, busy and cropping, then checks the stop button. The same
// inputs object is carried from state to state, so a setting stays on until it is changed and
// passed to setInputs again.
TEST_F(ViewerPanelTest, RendersForReview)
{
    ASSERT_TRUE(showsPlayhead());
    const QString dir = buildDir() + QStringLiteral("/ui-viewer");
    QDir().mkpath(dir);
    for (qreal dpr : {1.0, 2.0})
        EXPECT_TRUE(WidgetSnapshot::savePng(panel.get(), dir + QStringLiteral("/viewer-plain@%1x.png").arg(dpr), dpr));

    store->setSelectedClipIDs({QStringLiteral("c1")});
    ViewerPanelInputs in = panel->inputs();
    in.oscMode = ViewerOSCMode::transform;
    in.showVideoScopes = true;
    in.aiAnalysisRunning = true;
    in.aiAnalysisLabel = QStringLiteral("Analysing shots");
    in.aiAnalysisProgress = 0.456;
    in.sourceTimecode = QStringLiteral("01:00:12:04");
    in.isFocused = true;
    TitleStyle style;
    style.fontSize = 28;
    style.shadowEnabled = true;
    style.backgroundStyle = QStringLiteral("solid");
    style.backgroundOpacity = 0.0;
    style.colorHex = QStringLiteral("#FFD60A");
    style.posY = 0.2;
    in.titleOverlays = {TitleOverlay{QStringLiteral("Harbour Walk"), style}};
    panel->setInputs(in);
    ViewerPanelCallbacks callbacks;
    callbacks.onZoomChange = [](int) {};
    callbacks.onLoopToggle = [] {};
    callbacks.onSaveFrame = [] {};
    callbacks.onOSCModeChange = [](ViewerOSCMode) {};
    panel->setCallbacks(callbacks);
    panel->state().toggle(&ViewerPanelState::showSafeArea);
    panel->state().toggle(&ViewerPanelState::showGrid);
    panel->state().setHovered(true);
    // The scopes come with the player's frame, so the busy picture is taken only once the current
    // frame carries them.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            panel->syncNow();
            return panel->player().currentFrame().scopes.has_value();
        },
        600'000));
    panel->syncNow();
    panel->finishAnimations();
    for (qreal dpr : {1.0, 2.0})
        EXPECT_TRUE(WidgetSnapshot::savePng(panel.get(), dir + QStringLiteral("/viewer-busy@%1x.png").arg(dpr), dpr));

    in.oscMode = ViewerOSCMode::crop;
    in.aiAnalysisRunning = false;
    in.showVideoScopes = false;
    panel->setInputs(in);
    panel->state().setComparisonMode(ORYNComparisonMode::splitLeft);
    panel->state().pickAspectGuide(ORYNAspectGuide::vertical9x16);
    // The split comparison needs the ungraded picture, so the snapshot waits for it, as in the
    // grade split test.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            panel->syncNow();
            return !panel->pictureArea()->frame().original.isNull();
        },
        600'000));
    panel->finishAnimations();
    EXPECT_TRUE(WidgetSnapshot::savePng(panel.get(), dir + QStringLiteral("/viewer-crop@2x.png"), 2.0));

    // Stop reaches the editor once.
    int stops = 0;
    callbacks.onStopAI = [&] { ++stops; };
    panel->setCallbacks(callbacks);
    // The analysis was turned off for the crop picture. It is turned on again and synced so the
    // overlay is up to date before its stop button is clicked.
    in.aiAnalysisRunning = true;
    panel->setInputs(in);
    panel->syncNow();
    QTest::mouseClick(panel->pictureArea()->analysisOverlay()->stopButton(), Qt::LeftButton);
    EXPECT_EQ(stops, 1);
}

// A store with no project gives the player no source, and the panel must still build, sync and
// draw. No wait is needed because no picture is expected.
TEST(ViewerPanelEmpty, ShowsThePlaceholderWithoutAnythingToPlay)
{
    auto dir = makeTempDir();
    StandardLocations::setOverrideRoot(dir->path());
    UserDefaults defaults(dir->path() + QStringLiteral("/d.ini"));
    EditorStore store(std::nullopt, &defaults);
    FakeScheduler clock;
    PlaybackEngine engine(clock);
    TimelinePlayerCache cache;
    ORYNViewerPanel panel(store, engine, cache, nullptr, &defaults, clock);
    panel.resize(720, 420);
    panel.syncNow();
    EXPECT_FALSE(panel.player().hasSource());
    const QString out = buildDir() + QStringLiteral("/ui-viewer");
    QDir().mkpath(out);
    EXPECT_TRUE(WidgetSnapshot::savePng(&panel, out + QStringLiteral("/viewer-empty@2x.png"), 2.0));
    // Clears the override so later tests do not inherit this directory. The checks above are
    // EXPECTs, which do not return early, so this line is reached even when one of them fails.
    StandardLocations::setOverrideRoot({});
}

} // namespace
} // namespace oryn
