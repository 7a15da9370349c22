/*
 * Renders the timeline panel and its companion widgets to PNG files, in a gallery folder under the
 * build directory, for people to look at. A fixture supplies a store, caches fed with synthetic
 * media and a panel with its actions bound. Panel tests call open() first, then change the panel
 * state or the store, wait for the media or sync, and save. Tests of single widgets skip open()
 * and save the widget directly. No picture is compared with a reference, so a test fails only when
 * a setup step, a wait or a save fails.
 */
#include "Core/Store/AnalysisResults.h"
#include "Core/Store/TimelineViewState.h"
#include "Views/Editor/Timeline/TimelineCanvasFixture.h"

#include "Core/Style/ZODColor.h"
#include "Theme/OrynDesktopLook.h"
#include "Views/Components/WidgetSnapshot.h"
#include "Views/Editor/Multicam/AngleEditorView.h"
#include "Views/Editor/Timeline/Panel/ORYNPrecisionEditorPanel.h"
#include "Views/Editor/Timeline/Panel/ORYNSnapOptionsPopover.h"
#include "Views/Editor/Timeline/Panel/ORYNTimelineAppearancePopover.h"
#include "Views/Editor/Timeline/Panel/ORYNTimelineHeader.h"
#include "Views/Editor/Timeline/Panel/ORYNTimelinePanel.h"

#include <QDir>

#include <gtest/gtest.h>

namespace oryn::test {
namespace {

MediaAsset asset(const QString& id, NLEMediaAssetType type)
{
    MediaAsset a;
    a.id = id;
    a.name = id;
    a.type = type;
    // The path is made up. The caches in the fixture are given loaders that produce pictures and
    // waveforms without opening it.
    a.filePath = QStringLiteral("/media/") + id + QStringLiteral(".mov");
    // 1800 frames at 30 a second make one minute, longer than any clip cut from these assets
    // below.
    a.durationFrames = 1800;
    a.frameRate = 30;
    return a;
}

Clip sourced(Clip c, const QString& assetID)
{
    c.assetId = assetID;
    return c;
}

/// A short edit: four storyline clips, a connected overlay, a voice-over and music,
/// three markers and a tempo.
Project demoProject()
{
    // The four storyline clips follow each other without a gap: 0 to 180, 180 to 330, 330 to 450
    // and 450 to 610. A change to one length means moving the starts after it.
    Clip a = sourced(clip(QStringLiteral("Interview wide"), 0, 180), QStringLiteral("cam-a"));
    a.editDetails().semanticRole = QStringLiteral("dialogue");
    Clip b = sourced(clip(QStringLiteral("Interview close"), 180, 150), QStringLiteral("cam-b"));
    Clip c = sourced(clip(QStringLiteral("Street b-roll"), 330, 120), QStringLiteral("cam-a"));
    c.editDetails().semanticRole = QStringLiteral("broll");
    Clip d = sourced(clip(QStringLiteral("Outro"), 450, 160), QStringLiteral("cam-b"));
    // The overlay names its parent by id, so this string must stay equal to the id of the first
    // clip.
    Clip logo =
        sourced(connected(QStringLiteral("Logo"), 60, 90, QStringLiteral("Interview wide")), QStringLiteral("cam-b"));
    Clip voice = sourced(clip(QStringLiteral("Voice over"), 20, 300, NLEClipType::audio), QStringLiteral("vo"));
    // Voice and music overlap in time, so they get different negative layers.
    voice.layerIndex = -1;
    voice.editDetails().semanticRole = QStringLiteral("dialogue");
    Clip music = sourced(clip(QStringLiteral("Score"), 0, 600, NLEClipType::audio), QStringLiteral("music"));
    music.layerIndex = -2;
    music.editDetails().semanticRole = QStringLiteral("music");
    Timeline t = timeline(QStringLiteral("Main edit"), {a, b, c, d}, {logo, voice, music});
    for (const auto& [frame, colour] : QList<std::pair<qint64, QString>>{
             {90, QStringLiteral("blue")}, {330, QStringLiteral("yellow")}, {520, QStringLiteral("red")}}) {
        Marker m;
        // The colour doubles as the marker's id, so every marker needs a colour of its own. The
        // marker at 330 falls exactly on a cut, the other two inside clips.
        m.id = colour;
        m.frame = frame;
        m.name = colour;
        m.color = colour;
        t.markers.append(m);
    }
    t.bpm = 120;
    Project p = project({t});
    p.name = QStringLiteral("Coastal Documentary");
    p.mediaAssets = {asset(QStringLiteral("cam-a"), NLEMediaAssetType::video),
                     asset(QStringLiteral("cam-b"), NLEMediaAssetType::video),
                     asset(QStringLiteral("vo"), NLEMediaAssetType::audio),
                     asset(QStringLiteral("music"), NLEMediaAssetType::audio)};
    return p;
}

/// Every control bound, as the editor window binds them.
TimelinePanelActions boundActions()
{
    TimelinePanelActions a;
    // One empty handler serves every action without arguments. The controls count as bound, but
    // using one changes nothing.
    const auto none = [] {};
    a.onAICommand = [](const QString&) {};
    a.onApplyAIDraft = a.onRejectAIDraft = a.onAddLane = a.onToggleAudioLanes = a.onToggleMonitor = none;
    a.onToggleVideoScopes = a.onCycleClipHeight = a.onToggleSnapping = a.onToggleSkimming = none;
    a.onToggleAudioSkimming = a.onToggleFixedPlayhead = a.onCreateSubclip = a.onToggleWaveforms = none;
    a.onToggleThumbnails = a.onToggleClipNames = a.onVoiceoverRecord = a.onImport = none;
    a.onSnapOptionsChange = [](SnapOptions) {};
    a.onDestinationLanesChange = [](DestinationLanes) {};
    a.onSetClipAppearance = [](ORYNClipAppearancePreset) {};
    a.onSetClipHeight = [](ORYNClipHeightMode) {};
    a.onPinchZoom = [](double) {};
    a.onDropAsset = [](const QString&) {};
    return a;
}

// Shared setup for the pictures. It owns the caches, the store and the panel, and the last two
// stay null until open() is called, so a test that needs no panel can leave that out.
class TimelinePanelRender : public StoreTest {
protected:
    void SetUp() override
    {
        StoreTest::SetUp();
        // The look is installed before any test creates a widget, so all of them are drawn with
        // it.
        OrynDesktopLook::install();
        dir = buildDir() + QStringLiteral("/ui-gallery/timeline-panel");
        QDir().mkpath(dir);
        thumbnails =
            std::make_unique<ThumbnailCache>([](const QUrl&) { return std::optional(syntheticFilmstrip(40)); });
        // The remainder picks one of seven variants, 0 to 6, from the file path. The same path
        // gets the same waveform within a run, while different files can differ.
        waveforms = std::make_unique<WaveformCache>(
            [](const QUrl& url) { return std::optional(syntheticWaveform(int(qHash(url.path()) % 7))); });
    }
    // The panel goes first because it was built on the store and on raw pointers to the caches.
    // The store follows before the base class cleans up, and the caches live until the fixture
    // itself is destroyed.
    void TearDown() override
    {
        panel.reset();
        store.reset();
        StoreTest::TearDown();
    }
    // Must run before a test touches the store or the panel. The project is handed on to the new
    // store, and the size is that of the whole panel.
    void open(std::optional<Project> p, QSize size = {1280, 460})
    {
        store = makeStore(std::move(p));
        store->viewState().setTimelinePixelsPerFrame(1.6);
        // At 1.6 pixels a frame, 700 frames take 1120 pixels, and the 610 frames of the demo
        // storyline take 976. Both are less than the default panel width of 1280.
        store->viewState().setVisibleFrameRange({0, 700});
        panel = std::make_unique<ORYNTimelinePanel>(*store, thumbnails.get(), waveforms.get());
        panel->setActions(boundActions());
        panel->resize(size);
        panel->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(panel.get()));
    }
    // Brings the panel up to date and returns once both caches have nothing left to load, so that
    // a saved picture does not catch half-loaded media. Call it after the last change to state or
    // store and before save().
    void waitForMedia()
    {
        panel->syncNow();
        // Grabbing paints the canvas right away, so media that painting asks for is already on the
        // loading list when the loops below look at it.
        panel->canvas()->grab();
        // The spies exist before the lists are checked, so a change that arrives while waiting is
        // seen. One signal need not mean that everything is done, hence the loops. Each single
        // wait may last 600,000 milliseconds, which is ten minutes.
        QSignalSpy thumbs(thumbnails.get(), &ThumbnailCache::loadingChanged);
        QSignalSpy waves(waveforms.get(), &WaveformCache::loadingChanged);
        while (!thumbnails->loading().isEmpty())
            ASSERT_TRUE(thumbs.wait(600'000));
        while (!waveforms->loading().isEmpty())
            ASSERT_TRUE(waves.wait(600'000));
        // A second sync after loading, so the panel reflects the finished media before it is
        // saved.
        panel->syncNow();
    }
    // Writes two files per name: "narrow" becomes narrow-1x.png and narrow-2x.png. Names must be
    // unique across the tests, or a later picture replaces an earlier one.
    void save(QWidget* w, const QString& name)
    {
        // Rebuilt rows show their new widgets on the next turn of the event loop.
        QCoreApplication::processEvents();
        for (const qreal dpr : {1.0, 2.0})
            ASSERT_TRUE(WidgetSnapshot::savePng(w, dir + QLatin1Char('/') + name + QStringLiteral("-%1x.png").arg(dpr),
                                                dpr, ZODColor::bgDeep()));
    }

    QString dir;
    std::unique_ptr<ThumbnailCache> thumbnails;
    std::unique_ptr<WaveformCache> waveforms;
    std::unique_ptr<EditorStore> store;
    std::unique_ptr<ORYNTimelinePanel> panel;
};

// Four pictures from one panel and one store. The steps build on each other: whatever an earlier
// step put in the store stays there unless a later one changes it.
TEST_F(TimelinePanelRender, EachMode)
{
    open(demoProject());
    store->setSelectedClipIDs({QStringLiteral("Interview close")});
    store->seek(250);
    TimelinePanelState state;
    // The text is passed in ready-made. It fits the demo storyline: 610 frames at 30 a second are
    // 20 seconds and 10 frames.
    state.duration = QStringLiteral("0:20:10");
    panel->setState(state);
    waitForMedia();
    save(panel.get(), QStringLiteral("user-mode"));

    // AI mode with a pending draft, monitor, scopes, fixed playhead and revealed lanes.
    state.selectedTimelineMode = ORYNTimelineModeTab::ai;
    state.showMonitor = true;
    state.showVideoScopes = true;
    state.fixedPlayheadEnabled = true;
    state.revealedExtraLanes = 2;
    state.backgroundRenderProgress = 0.425;
    panel->setState(state);
    // An empty plan is enough to have a draft pending. It is set after the panel state, and the
    // sync inside waitForMedia() comes after both.
    store->analysis().setPendingAIDraft(AIEditPlan{});
    waitForMedia();
    save(panel.get(), QStringLiteral("ai-mode"));

    // Trim tool with a marked range, compact clips, no audio lanes.
    state = TimelinePanelState{};
    // The state was just reset to its defaults, so the duration has to be given again. The reset
    // covers only this struct: selection, playhead and pending draft belong to the store.
    state.duration = QStringLiteral("0:20:10");
    state.clipHeightMode = ORYNClipHeightMode::compact;
    state.showAudioLanes = false;
    state.snappingEnabled = false;
    panel->setState(state);
    store->viewState().setActiveTool(EditorTool::trim);
    store->viewState().setTrimSubMode(TrimSubMode::roll);
    // Each point is marked at the playhead, so the seek has to come before it. The marked range
    // runs from 90 to 420.
    store->seek(90);
    store->setInPoint();
    store->seek(420);
    store->setOutPoint();
    waitForMedia();
    save(panel.get(), QStringLiteral("trim-mode"));

    // Inside a compound clip: the breadcrumb shows the way back.
    const auto compound = store->makeCompoundClip(QStringLiteral("Opening scene"));
    // Stops here when no compound clip was made, because the next line dereferences the id.
    ASSERT_TRUE(compound);
    ASSERT_TRUE(store->enterCompoundClip(*compound));
    store->viewState().setActiveTool(EditorTool::select);
    waitForMedia();
    save(panel.get(), QStringLiteral("compound"));
}

TEST_F(TimelinePanelRender, NarrowWindow)
{
    // The editor's default timeline width.
    open(demoProject(), {900, 380});
    TimelinePanelState state;
    state.duration = QStringLiteral("0:20:10");
    panel->setState(state);
    store->seek(90);
    // Only the start of a range is marked here, with no end, unlike the trim picture above.
    store->setInPoint();
    waitForMedia();
    save(panel.get(), QStringLiteral("narrow"));
}

TEST_F(TimelinePanelRender, EmptyTimelineAndNoProject)
{
    Project p = project({timeline(QStringLiteral("Empty"), {})});
    p.name = QStringLiteral("New Project");
    open(p, {1000, 360});
    // There are no clips and so no media to wait for. One sync is enough.
    panel->syncNow();
    save(panel.get(), QStringLiteral("empty"));
}

TEST_F(TimelinePanelRender, PopoversAndPrecisionEditor)
{
    ORYNTimelineAppearancePopover appearance(true, false, true, ORYNClipHeightMode::standard, {});
    // The popover is never shown or placed in a layout, so it has to take its preferred size
    // before it is drawn.
    appearance.adjustSize();
    save(&appearance, QStringLiteral("appearance-popover"));
    SnapOptions options;
    ORYNSnapOptionsPopover snap(
        true, options, [] {}, [](SnapOptions) {});
    snap.adjustSize();
    save(&snap, QStringLiteral("snap-popover"));

    ORYNPrecisionEditorPanel precision([](qint64) {}, [] {});
    precision.resize(900, precision.height());
    const auto frames = syntheticFilmstrip(12);
    // The second strip leaves out the first 4 of the 12 frames, so the two sides of the cut show
    // different pictures. The long name tests how the label copes with little room.
    precision.setInputs(QStringLiteral("Interview wide"), QStringLiteral("Interview close with a long name"), 180, 30,
                        frames, frames.mid(4));
    save(&precision, QStringLiteral("precision-editor"));
    ORYNPrecisionEditorPanel bare([](qint64) {}, [] {});
    bare.resize(700, bare.height());
    // No clip on either side and no frames: the panel has to draw its empty state.
    bare.setInputs(std::nullopt, std::nullopt, 100, 25, {}, {});
    save(&bare, QStringLiteral("precision-editor-empty"));
}

TEST_F(TimelinePanelRender, HeaderWithIndexTabs)
{
    TimelinePanelActions actions = boundActions();
    ORYNTimelineHeader header(actions, [] {});
    TimelinePanelState state;
    state.showIndexPanel = true;
    state.selectedIndex = ORYNTimelineContentTab::markers;
    TimelineHeaderFacts facts;
    facts.projectName = QStringLiteral("Coastal Documentary");
    // The counts match the demo project by hand: four storyline clips plus three connected ones,
    // and three markers. The header gets them as plain facts and no store is involved.
    facts.clipCount = 7;
    facts.indexBadgeCounts = {{QStringLiteral("Clips"), 7}, {QStringLiteral("Markers"), 3}};
    facts.indexAvailable = true;
    facts.inPoint = 90;
    facts.pixelsPerFrame = 1.6;
    header.setInputs(state, facts);
    header.resize(1500, header.sizeHint().height());
    save(&header, QStringLiteral("header-index-tabs"));
}

TEST_F(TimelinePanelRender, AngleEditor)
{
    MulticamClipGroup g;
    g.id = QStringLiteral("G");
    g.name = QStringLiteral("Interview multicam");
    // The last angle has a colour text that is not a colour, so the editor also has to draw an
    // angle whose colour cannot be read.
    const std::tuple<const char*, const char*, const char*> angles[] = {
        {"A", "CAM A", "#6ba0e0"}, {"B", "CAM B", "#e0a050"}, {"C", "CAM C", "#50c878"}, {"D", "DRONE", "nope"}};
    for (const auto& [id, label, colour] : angles) {
        MulticamAngle a;
        a.id = QString::fromUtf8(id);
        a.name = QStringLiteral("Angle ") + a.id;
        a.cameraLabel = QString::fromUtf8(label);
        a.color = QString::fromUtf8(colour);
        g.angles.append(a);
    }
    g.angles[2].syncMethod = MulticamSyncMethod::timecode;
    // Has to be the id of one of the angles above for the group to have an active one.
    g.activeAngleID = QStringLiteral("B");
    g.frameRate = 29.97;
    g.durationFrames = 1800;
    // The switches lie in rising order inside the 1800 frames. The third names angle X, which the
    // group does not have, so a switch to an unknown angle is drawn too.
    g.switchMarkers = {{QStringLiteral("1"), 400, QStringLiteral("B"), std::nullopt},
                       {QStringLiteral("2"), 900, QStringLiteral("C"), std::nullopt},
                       {QStringLiteral("3"), 1300, QStringLiteral("X"), std::nullopt}};
    // The binding is made from the local group, which is declared earlier and therefore outlives
    // the editor. Keep that order.
    AngleEditorView editor(Binding<MulticamClipGroup>::to(g), nullptr, {}, {}, {}, {});
    editor.resize(760, 440);
    editor.show();
    save(&editor, QStringLiteral("angle-editor"));
}

} // namespace
} // namespace oryn::test
