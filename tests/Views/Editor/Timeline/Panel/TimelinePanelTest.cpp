/*
 * Drives the timeline panel, and its strips on their own, through simulated clicks, drops and
 * state changes, and checks what they show and report. A panel test calls open(), which builds a
 * store and a panel over it; changes to the store or the panel state are then followed by
 * syncNow() before the child widgets are read. User input runs the other way, from a child widget
 * to a bound action or the store. Strip tests construct one widget directly with logging callbacks
 * and feed it through setInputs(). Work posted to the event loop is let run with processEvents().
 */
#include "Views/Editor/Timeline/TimelineCanvasFixture.h"

#include "Core/Store/TimelineViewState.h"
#include "Views/Components/KitHelpers.h"
#include "Views/Components/ORYNAudioMonitorOverlay.h"
#include "Views/Components/WidgetSnapshot.h"
#include "Views/Editor/Timeline/Index/ORYNTimelineIndexPanel.h"
#include "Views/Editor/Timeline/Index/TimelineIndexListModel.h"
#include "Views/Editor/Timeline/Panel/ORYNActiveTimelineBadges.h"
#include "Views/Editor/Timeline/Panel/ORYNCompoundBreadcrumb.h"
#include "Views/Editor/Timeline/Panel/ORYNSnapOptionsPopover.h"
#include "Views/Editor/Timeline/Panel/ORYNTimelineHeader.h"
#include "Views/Editor/Timeline/Panel/ORYNTimelineLaneGutter.h"
#include "Views/Editor/Timeline/Panel/ORYNTimelineMinimap.h"
#include "Views/Editor/Timeline/Panel/ORYNTimelineModeStrip.h"
#include "Views/Editor/Timeline/Panel/ORYNTimelinePanel.h"
#include "Views/Editor/Timeline/Panel/ORYNTimelineStatsStrip.h"
#include "Views/Editor/Timeline/Panel/ORYNTrimSubModeStrip.h"
#include "Views/Editor/Timeline/Panel/PanelButton.h"
#include "support/TestSupport.h"

#include <QDropEvent>
#include <QMenu>
#include <QMimeData>
#include <QScrollBar>

#include <QDir>

#include <gtest/gtest.h>

namespace oryn::test {
namespace {

// Nothing is built in a SetUp: a test calls open() with the project it needs, so the empty,
// gap-only and ordinary timelines all share this fixture.
class TimelinePanelTest : public StoreTest {
protected:
    // The panel was built on a reference to the store, so it has to go first; the base class
    // cleans up after both are gone.
    void TearDown() override
    {
        panel.reset();
        store.reset();
        StoreTest::TearDown();
    }
    // The panel must be shown, because isVisible() is false for every child of a hidden parent.
    // The closing syncNow() brings the children up to the store at once, so a test can read them
    // without waiting for the event loop.
    void open(std::optional<Project> p)
    {
        store = makeStore(std::move(p));
        panel = std::make_unique<ORYNTimelinePanel>(*store, nullptr, nullptr);
        panel->resize(1200, 420);
        panel->show();
        panel->syncNow();
    }
    // The storyline runs a 0..100 and b 100..150, so the timeline is 150 frames long. The voice
    // clip covers 0..60 on layer -1, which gives the gutter an audio lane and brings the clip
    // count to three.
    static Project edit()
    {
        Clip voice = clip(QStringLiteral("v"), 0, 60, NLEClipType::audio);
        voice.layerIndex = -1;
        Timeline t = timeline(QStringLiteral("T"),
                              {clip(QStringLiteral("a"), 0, 100), clip(QStringLiteral("b"), 100, 50)}, {voice});
        return project({t});
    }
    // Declared before the panel, so that plain member destruction, which runs in reverse order,
    // would also take the panel down first.
    std::unique_ptr<EditorStore> store;
    std::unique_ptr<ORYNTimelinePanel> panel;
};

/// Counts the events of one type a watched object receives.
class EventCounter : public QObject {
public:
    // The count is the caller's variable, held by reference, so it has to outlive the counter.
    EventCounter(QEvent::Type type, int& count)
        : m_type(type)
        , m_count(count)
    {
    }

protected:
    // Returning false passes the event on to the watched widget, which behaves as it would without
    // the counter.
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == m_type)
            ++m_count;
        return false;
    }

private:
    QEvent::Type m_type;
    int& m_count;
};

// Walks one panel through a trim tool, a selection and a compound clip. Store changes reach the
// child widgets at a sync, while clicks on the children reach the store at once, which is why the
// store is read right after a click with no sync between.
TEST_F(TimelinePanelTest, ChildrenFollowTheStore)
{
    open(edit());
    EXPECT_TRUE(panel->canvas()->isVisible());
    EXPECT_FALSE(panel->emptyState()->isVisible());
    EXPECT_TRUE(panel->minimap()->isVisible());
    EXPECT_TRUE(panel->statsStrip()->isVisible());
    EXPECT_FALSE(panel->trimStrip()->isVisible());
    EXPECT_FALSE(panel->breadcrumb()->isVisible());

    // Tool and sub-mode are set together before one sync: the strip has to appear already showing
    // slip, not its former mode.
    store->viewState().setActiveTool(EditorTool::trim);
    store->viewState().setTrimSubMode(TrimSubMode::slip);
    panel->syncNow();
    EXPECT_TRUE(panel->trimStrip()->isVisible());
    EXPECT_EQ(panel->trimStrip()->activeMode(), TrimSubMode::slip);
    // A sub-mode click goes to the store when the editor binds nothing.
    panel->trimStrip()->button(TrimSubMode::roll)->click();
    EXPECT_EQ(store->viewState().trimSubMode(), TrimSubMode::roll);
    EXPECT_EQ(store->viewState().activeTool(), EditorTool::trim);
    store->viewState().setActiveTool(EditorTool::blade);
    panel->syncNow();
    EXPECT_FALSE(panel->trimStrip()->isVisible());

    store->setSelectedClipIDs({QStringLiteral("a"), QStringLiteral("b")});
    panel->syncNow();
    // The length is 150 frames at 30 fps, which is 5 seconds and no frames: "0:05:00" reads
    // minutes, seconds, frames. The three clips include the voice clip from the audio lane.
    EXPECT_EQ(panel->statsStrip()->texts(), QStringList({"0:05:00", "·", "3 clips", "·", "2 selected", "30.00 fps"}));

    // Entering a compound clip shows the breadcrumb; its Exit goes back.
    const auto compound = store->makeCompoundClip(QStringLiteral("Scene"));
    ASSERT_TRUE(compound);
    ASSERT_TRUE(store->enterCompoundClip(*compound));
    panel->syncNow();
    ASSERT_TRUE(panel->breadcrumb()->isVisible());
    // There is one crumb, for the timeline to go back to, though the compound clip is the one
    // open. The count is asserted because the next line indexes the list.
    ASSERT_EQ(panel->breadcrumb()->crumbButtons().size(), 1);
    EXPECT_EQ(panel->breadcrumb()->crumbButtons()[0]->toolTip(), QStringLiteral("Return to \"T\""));
    // Exit changes the selected timeline in the store straight away; the breadcrumb itself
    // disappears at the sync that follows.
    panel->breadcrumb()->exitButton()->click();
    EXPECT_EQ(store->selectedTimelineID(), QStringLiteral("T"));
    panel->syncNow();
    EXPECT_FALSE(panel->breadcrumb()->isVisible());
}

// Canvas and gutter work out their row heights separately, so a clip height mode has to reach both
// or the lane labels drift away from their lanes. The primary lane is 56 points in standard mode,
// 56 x 1.28 = 71.68 in tall and 56 x 0.78 = 43.68 in compact.
TEST_F(TimelinePanelTest, ClipHeightScalesCanvasLanesAndGutterRowsAlike)
{
    open(edit());
    for (const auto& [mode, primary] :
         {std::pair{ORYNClipHeightMode::tall, 71.68}, std::pair{ORYNClipHeightMode::compact, 43.68},
          std::pair{ORYNClipHeightMode::standard, 56.0}}) {
        // A fresh state on each pass leaves the clip height as the one field that differs from the
        // defaults. The modes run on the same panel, with standard last, so going back from a
        // scaled height is covered too.
        TimelinePanelState state;
        state.clipHeightMode = mode;
        panel->setState(state);
        panel->syncNow();
        const TLCanvasLayout& layout = panel->canvas()->canvasLayout();
        EXPECT_NEAR(layout.layerHeight(0), primary, 1e-9) << rawValue(mode).toStdString();
        // Each gutter row starts where the canvas lane of its layer starts.
        const QList<GutterLane> rows = panel->gutter()->lanes();
        // With no rows the loop below would check nothing and the test would pass.
        ASSERT_FALSE(rows.isEmpty());
        for (const GutterLane& row : rows) {
            if (row.kind == SemanticTrackKind::audio)
                continue; // role lanes below the storyline follow roles, not layers
            const auto bar = panel->gutter()->partRect(row.id, ORYNTimelineLaneGutter::Part::autoSelect);
            ASSERT_TRUE(bar);
            // layerTop() is in canvas content coordinates while the gutter's rectangles are in
            // widget coordinates, so the vertical scroll offset is taken off before the two are
            // compared. Tops may differ by up to one point; heights have to agree to rounding
            // error.
            const double canvasTop = layout.layerTop(row.id) - panel->canvas()->verticalScrollBar()->value();
            EXPECT_NEAR(bar->top(), canvasTop, 1.0) << row.label.toStdString() << " " << rawValue(mode).toStdString();
            EXPECT_NEAR(row.height, layout.layerHeight(row.id), 1e-9);
        }
    }
}

// Tells three cases apart: a timeline with no clips shows the empty state but keeps the stats
// strip, a timeline holding just a gap shows the canvas without the minimap, and no project at all
// hides the stats strip as well.
TEST_F(TimelinePanelTest, EmptyAndGapOnlyTimelines)
{
    open(project({timeline(QStringLiteral("E"), {})}));
    EXPECT_FALSE(panel->canvas()->isVisible());
    EXPECT_TRUE(panel->emptyState()->isVisible());
    EXPECT_FALSE(panel->minimap()->isVisible());
    EXPECT_TRUE(panel->statsStrip()->isVisible());
    int imports = 0;
    TimelinePanelActions actions;
    actions.onImport = [&] { ++imports; };
    panel->setActions(actions);
    // The lookup goes by type and takes the first PanelButton inside the empty state, so another
    // button added ahead of the import one would be clicked in its place.
    panel->emptyState()->findChild<PanelButton*>()->click();
    EXPECT_EQ(imports, 1);

    Timeline gaps = timeline(QStringLiteral("G"), {clip(QStringLiteral("g"), 0, 30, NLEClipType::gap)});
    store->setProject(project({gaps}));
    // The new project has no timeline "E", so its own timeline is selected explicitly before the
    // sync.
    store->setSelectedTimelineID(QStringLiteral("G"));
    panel->syncNow();
    EXPECT_TRUE(panel->canvas()->isVisible()) << "the storyline is not empty";
    EXPECT_FALSE(panel->minimap()->isVisible()) << "but holds no clip to draw";

    store->setProject(std::nullopt);
    panel->syncNow();
    EXPECT_FALSE(panel->statsStrip()->isVisible());
    EXPECT_TRUE(panel->emptyState()->isVisible());
}

TEST_F(TimelinePanelTest, BadgesMonitorAndSkimmer)
{
    open(edit());
    TimelinePanelState state;
    state.showMonitor = true;
    state.revealedExtraLanes = 1;
    panel->setState(state);
    panel->syncNow();
    EXPECT_EQ(panel->badges()->texts(), QStringList({"Monitor", "+1 lane"}));
    ASSERT_TRUE(panel->monitorOverlay()->isVisible());
    // The round brackets matter: QList<double>(8, 0.3) is eight entries of 0.3, whereas braces
    // would make a list of the two values 8 and 0.3.
    EXPECT_EQ(panel->monitorOverlay()->levels(), QList<double>(8, 0.3));

    // Skimming off hides the line but the editor still hears of the frame.
    QList<std::optional<qint64>> heard;
    TimelinePanelActions actions;
    actions.onSkimmerMove = [&](std::optional<qint64> f) { heard.append(f); };
    panel->setActions(actions);
    state.skimmingEnabled = false;
    panel->setState(state);
    panel->syncNow();
    EXPECT_FALSE(panel->canvas()->appearance().showSkimmer);
    // No sync stands between these calls and the check, so the report has to come directly from
    // the change in the view state. The nullopt has to arrive as an entry of its own, or the
    // editor would go on holding frame 40 after the skimmer left.
    store->viewState().setSkimmerFrame(40);
    store->viewState().setSkimmerFrame(std::nullopt);
    EXPECT_EQ(heard, (QList<std::optional<qint64>>{40, std::nullopt}));
    state.skimmingEnabled = true;
    panel->setState(state);
    panel->syncNow();
    EXPECT_TRUE(panel->canvas()->appearance().showSkimmer);
}

// pinchChanged() takes the magnification since the pinch began, and the action receives the ratio
// to the previous value. For 1.0, 1.5, 1.2 that is 1.0 / 1, 1.5 / 1.0 = 1.5 and 1.2 / 1.5 = 0.8.
// pinchEnded() puts the base back to 1; without it the later 2.0 would be reported as 2.0 / 1.2,
// about 1.67.
TEST_F(TimelinePanelTest, PinchAndDrop)
{
    open(edit());
    QList<double> steps;
    QStringList dropped;
    TimelinePanelActions actions;
    actions.onPinchZoom = [&](double r) { steps.append(r); };
    actions.onDropAsset = [&](const QString& t) { dropped.append(t); };
    panel->setActions(actions);
    for (const double m : {1.0, 1.5, 1.2})
        panel->pinchChanged(m);
    panel->pinchEnded();
    panel->pinchChanged(2.0);
    ASSERT_EQ(steps.size(), 4);
    EXPECT_DOUBLE_EQ(steps[0], 1.0);
    EXPECT_DOUBLE_EQ(steps[1], 1.5);
    EXPECT_DOUBLE_EQ(steps[2], 0.8);
    EXPECT_DOUBLE_EQ(steps[3], 2.0) << "a new pinch starts from 1";

    const QString a = QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
    const QString b = QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
    std::unique_ptr<QMimeData> assets(DragIdentifiers::encode(QStringLiteral("asset"), {a, b}));
    // Of several dragged assets the first one counts: the payload holds a and b, and both this
    // call and the drop below yield a alone.
    EXPECT_EQ(ORYNTimelinePanel::droppedText(assets.get()), a);
    QMimeData files;
    files.setUrls({QUrl::fromLocalFile(QStringLiteral("/tmp/clip.mov"))});
    EXPECT_FALSE(ORYNTimelinePanel::droppedText(&files)) << "a file without text is refused";

    // The application delivers a drop to the widget that accepted the drag's entry.
    QDragEnterEvent enter(QPoint(300, 200), Qt::CopyAction, assets.get(), Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(panel.get(), &enter);
    EXPECT_TRUE(enter.isAccepted());
    EXPECT_TRUE(panel->isDropTargeted());
    QDropEvent drop(QPointF(300, 200), Qt::CopyAction, assets.get(), Qt::LeftButton, Qt::NoModifier);
    // sendEvent() runs the drop handler to its end before it returns, so the empty list checked
    // next shows that the action was left for the event loop. processEvents() then delivers it.
    QCoreApplication::sendEvent(panel.get(), &drop);
    EXPECT_TRUE(dropped.isEmpty()) << "handed on only after the drop handler returned";
    QCoreApplication::processEvents();
    EXPECT_EQ(dropped, QStringList({a}));
    EXPECT_FALSE(panel->isDropTargeted());
}

// Controls are looked up by their help text, and some of that text carries state, such as
// "Snapping On (click to disable)". Changing the wording of a tooltip therefore breaks these
// lookups.
TEST_F(TimelinePanelTest, HeaderControlsReportThroughTheirActions)
{
    open(edit());
    QStringList log;
    TimelinePanelActions actions;
    actions.onZoomPreset = [&](double v) { log << QStringLiteral("zoom %1").arg(v); };
    actions.onFitTimeline = [&] { log << QStringLiteral("fit"); };
    actions.onToolChange = [&](EditorTool t) { log << QStringLiteral("tool ") + rawValue(t); };
    actions.onToggleSnapping = [&] { log << QStringLiteral("snapping"); };
    actions.onSnapOptionsChange = [&](SnapOptions o) { log << QStringLiteral("beat %1").arg(o.toBeatGrid); };
    panel->setActions(actions);
    panel->syncNow();
    ORYNTimelineHeader* header = panel->header();

    header->control(QStringLiteral("Blade (B)"))->click();
    header->control(QStringLiteral("Fit Timeline"))->click();
    // The cast gives null both for a missing control and for one that is not a PanelButton, so the
    // assertion that follows covers both before the click.
    auto* zoom = qobject_cast<PanelButton*>(header->control(QStringLiteral("Timeline zoom level — click for presets")));
    ASSERT_TRUE(zoom);
    zoom->click();
    ASSERT_TRUE(header->zoomMenu());
    header->zoomMenu()->actions().first()->trigger(); // "Fit"
    // The "Fit" preset in the zoom menu is reported as zoom level 0 through onZoomPreset, while
    // the Fit Timeline button has an action of its own. Both entries must appear, in the order of
    // the clicks.
    EXPECT_EQ(log, QStringList({"tool blade", "fit", "zoom 0"}));

    // Window-state controls without an action are disabled; bound ones are not.
    EXPECT_FALSE(header->control(QStringLiteral("Add Lane"))->isEnabled());
    EXPECT_TRUE(header->control(QStringLiteral("Snapping On (click to disable)"))->isEnabled());
    EXPECT_FALSE(header->control(QStringLiteral("Index"))->isEnabled()) << "no index installed";
    EXPECT_FALSE(header->control(QStringLiteral("Roles"))->isEnabled());
    EXPECT_FALSE(header->control(QStringLiteral("Record Voiceover"))) << "VO exists only with its action";

    // Snap options: a target keeps the popover open, the switch closes it.
    log.clear();
    header->control(QStringLiteral("Snap Options"))->click();
    ASSERT_TRUE(header->showSnapPopover());
    // Row 4 switches the beat grid target: the action gets the changed options with toBeatGrid
    // true, which arg() writes as 1. Row 0 is the snapping switch itself and goes to
    // onToggleSnapping.
    header->snapPopover()->rows()[4]->click();
    EXPECT_TRUE(header->showSnapPopover());
    header->snapPopover()->rows()[0]->click();
    EXPECT_FALSE(header->showSnapPopover());
    EXPECT_EQ(log, QStringList({"beat 1", "snapping"}));
}

TEST_F(TimelinePanelTest, RolesOpensTheIndexOnItsRolesTab)
{
    open(edit());
    QList<bool> shown;
    TimelinePanelActions actions;
    actions.onShowIndexPanelChange = [&](bool s) { shown.append(s); };
    panel->setActions(actions);
    // A plain widget is enough here, since the test reads nothing from the index but whether it is
    // visible.
    auto* index = new QWidget;
    panel->setIndexPanel(index);
    panel->syncNow();
    QAbstractButton* roles = panel->header()->control(QStringLiteral("Roles"));
    ASSERT_TRUE(roles && roles->isEnabled());
    // One click has to do two things: open the index and select its roles tab. Both end up in the
    // panel's own state, which is checked after the sync.
    roles->click();
    panel->syncNow();
    EXPECT_EQ(panel->state().selectedIndex, ORYNTimelineContentTab::roles);
    EXPECT_TRUE(panel->state().showIndexPanel);
    EXPECT_TRUE(index->isVisible());
    // Already shown: only the tab changes.
    panel->header()->control(QStringLiteral("Clips"))->click();
    panel->syncNow();
    panel->header()->control(QStringLiteral("Roles"))->click();
    panel->syncNow();
    // A single entry proves that the action reports a change of visibility: the two later clicks
    // changed the tab while the index was already open and added nothing.
    EXPECT_EQ(shown, QList<bool>({true}));
    EXPECT_EQ(panel->state().selectedIndex, ORYNTimelineContentTab::roles);
}

// The index comes into a panel that is on screen while the index is closed: it
// stays hidden, on the turns after as well, and lists none of the clips (on a long
// timeline a row each) until the panel opens it.
TEST_F(TimelinePanelTest, AnIndexGivenWhileClosedStaysHiddenAndListsNothingUntilOpened)
{
    open(edit());
    ASSERT_FALSE(panel->state().showIndexPanel);
    auto* index = new ORYNTimelineIndexPanel(*store, {}, {}, panel->indexHost());
    int shows = 0;
    EventCounter counter(QEvent::Show, shows);
    // The filter goes in before setIndexPanel(), so that even a brief show during installation is
    // counted; isVisible() at the end could not reveal one that was undone.
    index->installEventFilter(&counter);
    panel->setIndexPanel(index);
    // What was posted to the index itself first, as when the window's syncs wait
    // for a later turn.
    QCoreApplication::sendPostedEvents(index, QEvent::MetaCall);
    // Several turns, each with a sync, give a show or a listing that was put off to a later turn
    // the chance to happen before the checks.
    for (int turn = 0; turn < 5; ++turn) {
        QCoreApplication::processEvents();
        panel->syncNow();
    }
    EXPECT_FALSE(index->isVisible());
    EXPECT_EQ(shows, 0);
    EXPECT_EQ(index->rows(ORYNTimelineContentTab::clips)->rowCount(), 0);

    // Starting from a copy of the current state, and not from a default one, changes the index
    // flag and nothing else.
    TimelinePanelState state = panel->state();
    state.showIndexPanel = true;
    panel->setState(state);
    panel->syncNow();
    EXPECT_TRUE(index->isVisible());
    // Exactly one show event over the whole test: opening the index must not hide it and show it
    // again.
    EXPECT_EQ(shows, 1);
    EXPECT_GT(index->rows(ORYNTimelineContentTab::clips)->rowCount(), 0);
}

TEST(TimelinePanelStrips, ModeStripAndSubclipAndAppearance)
{
    QStringList log;
    ORYNTimelineModeStrip strip(ORYNTimelineModeTab::user, false,
                                {[&](ORYNTimelineModeTab t) { log << rawValue(t); },
                                 [&](const QString& c) { log << c; }, [&] { log << QStringLiteral("apply"); },
                                 [&] { log << QStringLiteral("reject"); }});
    EXPECT_TRUE(strip.aiButtons().isEmpty());
    // The AI buttons do not exist while the user tab is active. The events are processed after the
    // click so that they can be counted.
    strip.tabs()[1]->click();
    QCoreApplication::processEvents();
    // Five command chips, then one Apply and one Reject for the pending draft.
    ASSERT_EQ(strip.aiButtons().size(), 7);
    QStringList names;
    for (const PanelButton* b : strip.aiButtons())
        names << b->accessibleName();
    EXPECT_EQ(names, QStringList({"Check", "Fix", "Next", "Draft", "Compare", "Apply", "Reject"}));
    EXPECT_FALSE(strip.aiButtons()[5]->isEnabled()) << "Apply waits for a draft";
    EXPECT_FALSE(strip.aiButtons()[6]->isEnabled()) << "so does Reject";
    // Compare is button 4. Its action receives the command text, "compare original vs draft", and
    // not the label on the chip.
    strip.aiButtons()[4]->click();
    EXPECT_EQ(log, QStringList({"AI", "compare original vs draft"}));
    strip.resize(900, strip.sizeHint().height());
    const QString out = test::fixtureCacheDir() + QStringLiteral("/renders");
    // Saving an image does not create missing folders, so the directory is made first. The strip
    // is then rendered at pixel ratios 1 and 2 into files ending in @1x and @2x.
    QDir().mkpath(out);
    for (const qreal dpr : {1.0, 2.0})
        EXPECT_TRUE(
            WidgetSnapshot::savePng(&strip, out + QStringLiteral("/timeline-ai-tab@%1x.png").arg(int(dpr)), dpr));

    // The subclip button needs both points in order and its action.
    TimelinePanelActions actions;
    TimelinePanelState state;
    TimelineHeaderFacts facts;
    // Here both conditions are unmet: there is no out point and no action is bound, so the button
    // is absent and not merely disabled.
    facts.inPoint = 30;
    ORYNTimelineHeader header(actions, {});
    header.setInputs(state, facts);
    EXPECT_FALSE(header.control(QStringLiteral("Subclip")));
    actions.onCreateSubclip = [] {};
    ORYNTimelineHeader bound(actions, {});
    facts.outPoint = 90;
    bound.setInputs(state, facts);
    EXPECT_TRUE(bound.control(QStringLiteral("Subclip")));
    // In and out both at 30 enclose no frames, so the button goes away again; 30 to 90 above was a
    // usable range.
    facts.outPoint = 30;
    bound.setInputs(state, facts);
    EXPECT_FALSE(bound.control(QStringLiteral("Subclip")));
}

// Covers the three switches of a lane row. Auto select is reported through the callback as the
// full set of lanes still on, while mute and solo change sets that the caller reads from the
// gutter.
TEST(TimelinePanelStrips, GutterSwitches)
{
    QList<QSet<qint64>> reported;
    ORYNTimelineLaneGutter gutter([&](const QSet<qint64>& s) { reported.append(s); });
    gutter.resize(44, 400);
    Timeline t = timeline(QStringLiteral("T"), {clip(QStringLiteral("a"), 0, 10)});
    gutter.setInputs(&t, true, ORYNClipHeightMode::standard);
    // Lane -1 is present although the timeline has no audio clip, so a new gutter starts with a
    // video and an audio row.
    EXPECT_EQ(gutter.autoSelectedLanes(), (QSet<qint64>{0, -1})) << "every lane starts on";
    QTest::mouseClick(&gutter, Qt::LeftButton, {},
                      gutter.partRect(0, ORYNTimelineLaneGutter::Part::autoSelect)->center().toPoint());
    // Lane 0 was the one clicked, and what is reported is the remaining set {-1}, not the lane
    // that changed.
    EXPECT_EQ(reported, (QList<QSet<qint64>>{{-1}}));
    QTest::mouseClick(&gutter, Qt::LeftButton, {},
                      gutter.partRect(0, ORYNTimelineLaneGutter::Part::mute)->center().toPoint());
    EXPECT_EQ(gutter.mutedLanes(), (QSet<qint64>{0}));
    EXPECT_FALSE(gutter.partRect(0, ORYNTimelineLaneGutter::Part::solo)) << "no solo on video rows";
    QTest::mouseClick(&gutter, Qt::LeftButton, {},
                      gutter.partRect(-1, ORYNTimelineLaneGutter::Part::solo)->center().toPoint());
    EXPECT_EQ(gutter.soloedLanes(), (QSet<qint64>{-1}));
    EXPECT_EQ(reported.size(), 1) << "mute and solo report nothing";
    EXPECT_EQ(gutter.autoSelectHelp(gutter.lanes()[0]),
              QStringLiteral("V1 — Auto Select Off (click to include in range edits)"));

    // A lane switched off stays off when a new lane appears, which arrives on.
    Clip overlay = connected(QStringLiteral("o"), 0, 10, QStringLiteral("a"), 2);
    t.connectedClips = {overlay};
    gutter.setInputs(&t, true, ORYNClipHeightMode::standard);
    // The overlay's layer and the empty layer 1 under it (the canvas draws both).
    EXPECT_EQ(gutter.autoSelectedLanes(), (QSet<qint64>{2, 1, -1}));
    EXPECT_EQ(reported.size(), 1);
}

// The panel's gutter keeps its mute and solo in the store's view state, which
// playback and the export read; a switch set elsewhere shows in the gutter.
TEST_F(TimelinePanelTest, GutterMuteAndSoloReachTheViewState)
{
    open(edit());
    ORYNTimelineLaneGutter* gutter = panel->gutter();
    QTest::mouseClick(gutter, Qt::LeftButton, {},
                      gutter->partRect(-1, ORYNTimelineLaneGutter::Part::mute)->center().toPoint());
    EXPECT_EQ(store->viewState().mutedLanes(), (QSet<qint64>{-1}));
    QTest::mouseClick(gutter, Qt::LeftButton, {},
                      gutter->partRect(-1, ORYNTimelineLaneGutter::Part::solo)->center().toPoint());
    EXPECT_EQ(store->viewState().soloedLanes(), (QSet<qint64>{-1}));
    // The second click on mute clears it and leaves the solo in place, so both images taken below
    // show lane -1 soloed and differ by the mute of lane 0 alone.
    QTest::mouseClick(gutter, Qt::LeftButton, {},
                      gutter->partRect(-1, ORYNTimelineLaneGutter::Part::mute)->center().toPoint());
    EXPECT_TRUE(store->viewState().mutedLanes().isEmpty());

    const QImage unmuted = gutter->grab().toImage();
    store->viewState().setMutedLanes({0});
    // The new value can be read from the gutter at once, while the picture is compared after the
    // pending events have run.
    EXPECT_EQ(gutter->mutedLanes(), (QSet<qint64>{0}));
    QCoreApplication::processEvents();
    EXPECT_NE(gutter->grab().toImage(), unmuted) << "the V1 row is drawn muted";
    QDir().mkpath(buildDir() + QStringLiteral("/ui-gallery/timeline-panel"));
    gutter->grab().save(buildDir() + QStringLiteral("/ui-gallery/timeline-panel/gutter-muted-v1-soloed-a1.png"));
}

TEST(TimelinePanelStrips, MinimapScrollsFromInsideTheBoxAndSeeksElsewhere)
{
    QStringList log;
    ORYNTimelineMinimap minimap([&](qint64 f) { log << QStringLiteral("seek %1").arg(f); },
                                [&](qint64 f) { log << QStringLiteral("scroll %1").arg(f); });
    minimap.resize(1000, 20);
    Timeline t = timeline(QStringLiteral("T"), {clip(QStringLiteral("a"), 0, 1000)});
    // The strip is 1000 points wide for 1000 frames, so x equals the frame. The viewport box
    // covers 200..400: a click at 300 falls inside it and reports the box's own start, 200, so the
    // view does not jump, while 50 lies outside and becomes a seek.
    minimap.setInputs(t, 0, {200, 400});
    QTest::mouseClick(&minimap, Qt::LeftButton, {}, QPoint(300, 10));
    QTest::mouseClick(&minimap, Qt::LeftButton, {}, QPoint(50, 10));
    EXPECT_EQ(log, QStringList({"scroll 200", "seek 50"}));
    EXPECT_FALSE(minimap.isDraggingViewport());
}

// The strip keeps its bars while only the playhead or the viewport moves, and draws
// each state (a playhead move, an edit of the clips, another width) as a strip
// given that state afresh.
TEST(TimelinePanelStrips, MinimapDrawsEachStateAsAFreshStrip)
{
    QList<Clip> storyline, connectedClips;
    // Builds 2000 clips of 40 frames, 80,000 frames in all, so at 900 points wide one point covers
    // about 89 frames and more than two clips. Roles, gaps and connected clips follow different
    // periods, which mixes them: clip 5, for example, is a gap with a connected clip over it.
    for (int i = 0; i < 2000; ++i) {
        Clip c = clip(QStringLiteral("s%1").arg(i), i * 40, 40);
        if (i % 7 < 3)
            c.editDetails().semanticRole = i % 2 ? QStringLiteral("dialogue") : QStringLiteral("music");
        if (i % 97 == 5)
            c.type = NLEClipType::gap;
        storyline.append(c);
        if (i % 5 == 0)
            connectedClips.append(connected(QStringLiteral("c%1").arg(i), i * 40 + 4, 30, c.id));
    }
    Timeline t = timeline(QStringLiteral("T"), storyline, connectedClips);
    ORYNTimelineMinimap minimap({}, {});
    minimap.resize(900, 20);
    // Renders the reference picture: a strip with no earlier state, given its size and inputs
    // once, cannot have kept anything stale.
    auto fresh = [](const Timeline& timeline, qint64 playhead, TimelineViewport viewport, QSize size) {
        ORYNTimelineMinimap other({}, {});
        other.resize(size);
        other.setInputs(timeline, playhead, viewport);
        return other.grab().toImage();
    };
    minimap.setInputs(t, 0, {0, 4000});
    EXPECT_EQ(minimap.grab().toImage(), fresh(t, 0, {0, 4000}, minimap.size()));
    minimap.setInputs(t, 30'000, {28'000, 32'000});
    EXPECT_EQ(minimap.grab().toImage(), fresh(t, 30'000, {28'000, 32'000}, minimap.size()));
    // A ripple: every clip after the tenth starts 2,000 frames later, one changes role.
    Timeline edited = t;
    for (qsizetype i = 10; i < edited.primaryStoryline.size(); ++i)
        edited.primaryStoryline[i].timelineStartFrame += 2000;
    // Clip 3 had no role set by the loop above (3 % 7 is not below 3), so this is a real change.
    // It also lies ahead of the shifted clips, so its start stays the same and its role alone
    // differs.
    edited.primaryStoryline[3].editDetails().semanticRole = QStringLiteral("sfx");
    minimap.setInputs(edited, 30'000, {28'000, 32'000});
    const QImage afterEdit = minimap.grab().toImage();
    EXPECT_EQ(afterEdit, fresh(edited, 30'000, {28'000, 32'000}, minimap.size()));
    // Guards the check before it: if the edit did not alter the picture, a strip that had kept its
    // old bars would pass as well.
    EXPECT_NE(afterEdit, fresh(t, 30'000, {28'000, 32'000}, minimap.size()));
    // The width changes with no new setInputs() call, so the strip itself has to notice that its
    // bars were laid out for 900 points.
    minimap.resize(640, 20);
    EXPECT_EQ(minimap.grab().toImage(), fresh(edited, 30'000, {28'000, 32'000}, minimap.size()));
}

// A change of the header's inputs rebuilds only the group that shows it, and that
// group shows the new value; the other groups keep their widgets.
TEST(TimelinePanelStrips, HeaderRebuildsOnlyTheGroupWhoseInputsChanged)
{
    // The values serve as indices into probes below, so the two have to keep the same order.
    enum Group { index, tools, facts, toolbar };
    struct Case {
        const char* name;
        std::function<void(TimelinePanelState&, TimelineHeaderFacts&)> change;
        Group rebuilt;
        QString shows; // a control's help or label, or a fact's text
    };
    const Case cases[] = {
        {"project name", [](auto&, auto& f) { f.projectName = QStringLiteral("Second Cut"); }, facts,
         QStringLiteral("Second Cut")},
        {"clip count", [](auto&, auto& f) { f.clipCount = 7; }, facts, QStringLiteral("7 clips")},
        {"duration", [](auto& s, auto&) { s.duration = QStringLiteral("00:00:09:00"); }, facts,
         QStringLiteral("00:00:09:00")},
        {"tool", [](auto&, auto& f) { f.activeTool = EditorTool::blade; }, tools, QStringLiteral("Blade (B)")},
        {"index shown", [](auto& s, auto&) { s.showIndexPanel = true; }, index, QStringLiteral("Captions")},
        {"snapping", [](auto& s, auto&) { s.snappingEnabled = false; }, toolbar,
         QStringLiteral("Snapping Off (click to enable)")},
        {"video animation", [](auto&, auto& f) { f.showVideoAnimation = true; }, toolbar,
         QStringLiteral("Hide Video Animation (Alt+Shift+V)")},
    };
    // One control for each group, in the order of Group. Their texts stay the same under every
    // change in the cases, so a lookup that finds another object means a rebuild and not a renamed
    // control.
    const QString probes[] = {QStringLiteral("Index"), QStringLiteral("Select (A)"),
                              QStringLiteral("Timeline zoom level — click for presets"), QStringLiteral("Add Lane")};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets its own header, so a change made by one case cannot carry over into the
        // next.
        ORYNTimelineHeader header({}, {});
        header.resize(1600, 40);
        header.show();
        TimelinePanelState state;
        state.duration = QStringLiteral("00:00:04:00");
        TimelineHeaderFacts before;
        before.projectName = QStringLiteral("First Cut");
        before.clipCount = 3;
        header.setInputs(state, before);
        QCoreApplication::processEvents(); // lays the facts row out
        // QPointer turns null when its button is deleted. With a raw pointer, a new button that
        // happened to get the old one's address would look as if it had been kept.
        QList<QPointer<QAbstractButton>> shown;
        for (const QString& probe : probes) {
            shown.append(header.control(probe));
            // A probe that was not found would compare null with null later on and count as a kept
            // group.
            ASSERT_TRUE(shown.last()) << probe.toStdString();
        }
        TimelineHeaderFacts after = before;
        c.change(state, after);
        header.setInputs(state, after);
        QCoreApplication::processEvents();
        // Checks both directions: the group named by the case must hold a new widget, and the
        // other three must still hold the widget seen before the change.
        for (int g = 0; g < 4; ++g)
            EXPECT_EQ(header.control(probes[g]) != shown[g].data(), g == c.rebuilt) << probes[g].toStdString();
        EXPECT_TRUE(header.control(c.shows) || header.factTexts().contains(c.shows)) << c.shows.toStdString();
    }
}

} // namespace
} // namespace oryn::test
