/*
 * Drives the scene transition panel through its own widgets, against a store that holds five
 * adjoining clips and a perception graph with one scene per clip. A click starts the analysis, and
 * the event loop is then pumped until the panel reports neither waiting nor analysing; rows and
 * suggestions may be read only after that. The first test collects what the insert callback
 * receives, the second goes through the panel registry and inspects the clips and the undo stack.
 * The third swaps in generated video and an outdated graph, so the scenes have to be measured
 * before suggestions can be made.
 */
#include "AI/Provider/PerceptionGraphBuilder.h"
#include "Actions/Apply/PanelApply.h"
#include "Actions/Registry/PanelContext.h"
#include "Actions/Registry/PanelRegistry.h"
#include "App/Editor/UI/FloatingPanels/LandedFloatingPanels.h"
#include "App/Editor/WorkspaceActionStatus.h"
#include "Core/Engine/Analysis/SceneTransitionSuggester.h"
#include "Core/Models/AI/PerceptionGraph.h"
#include "Core/Store/AnalysisResults.h"
#include "Core/Store/EditorStore.h"
#include "Core/Store/StoreFixtures.h"
#include "Core/Store/Transitions/SceneTransitionStore.h"
#include "Core/Style/ZODColor.h"
#include "Platform/Foundation/FakeScheduler.h"
#include "Platform/Foundation/JobRegistry.h"
#include "Theme/OrynIcons.h"
#include "Views/Components/WidgetSnapshot.h"
#include "Views/Panels/Transitions/SceneTransition/ORYNSceneTransitionPanel.h"
#include "Views/Panels/Transitions/SceneTransition/TransitionSuggestionRow.h"
#include "support/MediaFixtures.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDeadlineTimer>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>

using namespace oryn;
using namespace oryn::test;
using namespace Qt::StringLiterals;

namespace {

// The start frame doubles as the id, so ids stay unique as long as no two scenes of a graph start
// on the same frame.
PerceptionScene scene(qint64 start, qint64 end, const char* summary, const char* mood)
{
    PerceptionScene s;
    s.id = QString::number(start);
    s.startFrame = start;
    s.endFrame = end;
    s.summary = QString::fromUtf8(summary);
    // An empty text leaves the mood at its default instead of storing an empty one. The pointer
    // itself must not be null, since it is dereferenced here.
    if (*mood)
        s.mood = QString::fromUtf8(mood);
    return s;
}

// Holds the state the three tests start from. GoogleTest builds a new instance for each test, so
// an edited suggestion or a recorded insertion never reaches the next one.
class SceneTransitionPanel : public StoreTest {
protected:
    void SetUp() override
    {
        StoreTest::SetUp();
        OrynSymbols::installTheme();
        out = buildDir() + u"/ui-gallery"_s;
        QDir().mkpath(out);
        // The clips start at 0, 100, 200, 300 and 400 and last 100 frames, so they meet at four
        // cuts. The row and suggestion counts of 4 below come from this.
        store = makeStore(project({timeline(u"T1"_s,
                                            {clip(u"a"_s, 0, 100), clip(u"b"_s, 100, 100), clip(u"c"_s, 200, 100),
                                             clip(u"d"_s, 300, 100), clip(u"e"_s, 400, 100)})}));
        // The perception graph's scenes, one per clip: rules 2, 3, 8 and 9 at the boundaries.
        PerceptionGraph graph;
        // Scene edges equal clip edges, so a boundary can be traced to the clip that ends there:
        // the one at frame 200 belongs to "b". The last two scenes share a summary and have no
        // mood.
        graph.scenes = {scene(0, 100, "Storm over the harbour", "tense"), scene(100, 200, "Empty pier", "sad"),
                        scene(200, 300, "Car chase through the old town", "action"),
                        scene(300, 400, "Street party", ""), scene(400, 500, "Street party", "")};
        store->analysis().setPerceptionGraph(graph);
    }
    // Shows the panel and saves it at both scales. A failed ASSERT in here leaves this helper
    // alone; the calling test goes on.
    void render(QWidget* panel, const QString& name)
    {
        panel->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(panel));
        // Pending layout requests are delivered first, otherwise the picture could show widgets at
        // the sizes they had before the last change.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        EXPECT_TRUE(WidgetSnapshot::savePng(panel, out + u"/%1-1x.png"_s.arg(name), 1.0, Qt::black));
        EXPECT_TRUE(WidgetSnapshot::savePng(panel, out + u"/%1-2x.png"_s.arg(name), 2.0, Qt::black));
    }
    // Waits for an analysis to end by running the event loop in slices of at most 20 ms, for up to
    // 600 seconds. The asserts after the loop turn an expired deadline into a failure rather than
    // a hang.
    static void finish(ORYNSceneTransitionPanel& panel)
    {
        QDeadlineTimer deadline(600'000);
        // Either flag keeps the loop going, because a run may first wait for scenes and then
        // analyse them. Testing one alone could end the wait between the two stages.
        while ((panel.isWaitingForScenes() || panel.transitions().isAnalyzing()) && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        ASSERT_FALSE(panel.isWaitingForScenes());
        ASSERT_FALSE(panel.transitions().isAnalyzing());
        // processEvents() does not carry out deleteLater(), so widgets released that way are
        // destroyed here, before a test looks at the panel again.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // For tests that need just the result; a test that checks the progress state clicks the button
    // itself and calls finish() later.
    static void analyse(ORYNSceneTransitionPanel& panel)
    {
        panel.analyzeButton()->click();
        finish(panel);
    }
    // The name has to equal the chip's text exactly, capitals included. Callers use the pointer
    // straight away, and nullptr means that no chip carries the name.
    static QPushButton* chip(ORYNSceneTransitionPanel& panel, const QString& name)
    {
        for (QPushButton* c : panel.categoryChips())
            if (c->text() == name)
                return c;
        return nullptr;
    }

    QString out;
    std::unique_ptr<EditorStore> store;
    // Declared after the store and therefore destroyed before it.
    JobRegistry jobs{2};
    // One entry per call of the insert callback: the outer size counts presses, the inner size
    // tells how many suggestions a press handed over.
    QList<QList<TransitionSuggestion>> inserted;
};

// Walks one panel through its whole life. The steps build on each other: the type picked under
// "Basic" is what the insert step later expects to receive.
TEST_F(SceneTransitionPanel, AnalysisFillsRowsThatFilterEditAndInsert)
{
    ORYNSceneTransitionPanel panel(*store, jobs, [this](const QList<TransitionSuggestion>& s) { inserted.append(s); });
    // isVisibleTo() answers as if the panel itself were shown, so it already works here, before
    // render() shows the window.
    EXPECT_TRUE(panel.emptyState()->isVisibleTo(&panel));
    EXPECT_FALSE(panel.listState()->isVisibleTo(&panel)) << "no action bar before an analysis";
    render(&panel, u"scene-transitions-empty"_s);

    // finish() is held back so that the running state can be checked first. These checks follow
    // the click directly, before the event loop gets a chance to complete the work.
    panel.analyzeButton()->click();
    EXPECT_TRUE(panel.progressState()->isVisibleTo(&panel));
    EXPECT_FALSE(panel.analyzeButton()->isEnabled()) << "one analysis at a time";
    render(&panel, u"scene-transitions-analysing"_s);
    finish(panel);
    EXPECT_TRUE(panel.analyzeButton()->isEnabled());
    ASSERT_TRUE(panel.listState()->isVisibleTo(&panel));

    QList<TransitionSuggestionRow*> rows = panel.visibleRows();
    ASSERT_EQ(rows.size(), 4);
    // Pairs the confidence text with its colour: 84 and 81 are green, 65 has the accent and 50 the
    // secondary text colour. The colour limits therefore lie somewhere between 65 and 81 and
    // between 50 and 65; the table does not pin them closer.
    const struct {
        const char* percent;
        QColor colour;
    } shown[] = {{"84%", ZODColor::green()},
                 {"81%", ZODColor::green()},
                 {"65%", ZODColor::accent()},
                 {"50%", ZODColor::textSecondary()}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(rows[i]->confidenceLabel()->text(), QString::fromUtf8(shown[i].percent)) << i;
        EXPECT_EQ(rows[i]->confidenceLabel()->palette().color(QPalette::WindowText), shown[i].colour) << i;
    }
    EXPECT_EQ(rows[0]->typePicker()->currentText(), u"Fade to Black"_s);
    EXPECT_EQ(rows[0]->symbol()->symbol(), u"moon.fill"_s);
    EXPECT_EQ(panel.countLabel()->text(), u"4 transitions"_s);
    render(&panel, u"scene-transitions-list"_s);

    // Steppers keep their own steps and ranges.
    rows[0]->durationStepper()->stepUp();
    // The row was built with 15 frames, so one press adds 3.
    EXPECT_EQ(panel.transitions().suggestions()[0].durationFrames, 18);
    panel.defaultDurationStepper()->stepUp();
    // The default moves by 5 per press, from 15 to 20.
    EXPECT_EQ(panel.transitions().defaultDurationFrames(), 20);
    EXPECT_EQ(panel.transitions().suggestions()[1].durationFrames, 15) << "built rows keep their length";
    // Thirty presses overshoot both limits: 18 + 30 * 3 would be 108 and 20 - 30 * 5 would be
    // -130, so the values found afterwards are the clamps at 60 and 5.
    for (int i = 0; i < 30; ++i) {
        rows[0]->durationStepper()->stepUp();
        panel.defaultDurationStepper()->stepDown();
    }
    EXPECT_EQ(panel.transitions().suggestions()[0].durationFrames, 60);
    EXPECT_EQ(panel.transitions().defaultDurationFrames(), 5);

    // "Basic" shows the three basic rows; picking "Zoom In" takes one away.
    chip(panel, u"Basic"_s)->click();
    EXPECT_EQ(panel.transitions().filterCategory(), u"Basic"_s);
    // The rows are fetched again because the chip changed which of them are shown.
    rows = panel.visibleRows();
    ASSERT_EQ(rows.size(), 3) << "fade to black, cut, dissolve";
    // Under "Basic" the rows are those of "a", "b" and "d", so index 1 is the cut after "b". Its
    // new type belongs to another category, and the filter drops the row at once.
    rows[1]->typePicker()->setCurrentText(u"Zoom In"_s);
    EXPECT_EQ(panel.visibleRows().size(), 2);
    EXPECT_EQ(panel.countLabel()->text(), u"2 transitions"_s);
    render(&panel, u"scene-transitions-basic"_s);

    chip(panel, u"Stylized"_s)->click();
    EXPECT_TRUE(panel.visibleRows().isEmpty());
    EXPECT_EQ(panel.countLabel()->text(), u"0 transitions"_s);
    // The button depends on the visible rows: the suggestions still exist, yet with none of them
    // shown it is off.
    EXPECT_FALSE(panel.applyAllButton()->isEnabled());

    // Insert hands the row's suggestion as edited; Apply All hands the whole list, hidden rows too.
    chip(panel, u"All"_s)->click();
    // With the filter lifted, index 1 is the row of "b" again, now carrying the type picked above.
    panel.visibleRows()[1]->insertButton()->click();
    ASSERT_EQ(inserted.size(), 1);
    ASSERT_EQ(inserted[0].size(), 1);
    EXPECT_EQ(inserted[0][0].suggestedTransition, TransitionType::zoomIn);
    EXPECT_EQ(inserted[0][0].outgoingClipID, u"b"_s);
    // This filter hides the fade, push and dissolve rows, so a button that handed over just the
    // visible ones would fail the comparison below.
    chip(panel, u"Zoom"_s)->click();
    panel.applyAllButton()->click();
    ASSERT_EQ(inserted.size(), 2);
    EXPECT_EQ(inserted[1], panel.transitions().suggestions());
}

// Takes the panel from the registry and lets it write to the store, so the clips themselves show
// where the suggestions went.
TEST_F(SceneTransitionPanel, TheRegisteredPanelPutsEverySuggestionOnItsOwnBoundaryAsOneStep)
{
    const PanelRegistry& registry = LandedFloatingPanels::registry();
    ASSERT_TRUE(registry.hasFactory(u"showSceneTransitionPanel"_s));
    FakeScheduler clock;
    // Declared ahead of the panel so that they outlive it, since the callbacks of the apply
    // context hold references to both.
    QStringList statuses, closed;
    const auto apply = [&] {
        // The selected clip is "e": the suggestions must not go there.
        return PanelApplyContext{*store, u"e"_s, [&](const QString& m, WorkspaceActionTone) { statuses.append(m); },
                                 [&](const QString& flag) { closed.append(flag); }};
    };
    const PanelContext context{*store, clock, jobs, u"showSceneTransitionPanel"_s, [] {}, apply, nullptr};
    // The caller owns the widget that build() returns, hence the unique_ptr.
    std::unique_ptr<QWidget> built(registry.build(context));
    // The cast gives null for a widget of another class, which the next assertion reports before
    // anything uses it.
    auto* panel = qobject_cast<ORYNSceneTransitionPanel*>(built.get());
    ASSERT_NE(panel, nullptr);
    analyse(*panel);
    ASSERT_EQ(panel->transitions().suggestions().size(), 4);

    // Read after the analysis and right before the click, so that earlier steps do not count. One
    // step for four boundaries means a single undo takes them all back.
    const qsizetype steps = store->undoStack().size();
    panel->applyAllButton()->click();
    EXPECT_EQ(store->undoStack().size(), steps + 1) << "Apply All is one step";
    // Looks the clip up in the current timeline at each call, so it reads the state after the
    // edit. The id must exist, because the result is dereferenced.
    const auto transitionOf = [&](const QString& id) {
        return PanelApply::findClip(*store->currentTimeline(), id)->details().transitionOut;
    };
    ASSERT_TRUE(transitionOf(u"a"_s));
    // The clip stores the transition as an id text, "fade_black", where the row's picker shows
    // "Fade to Black".
    EXPECT_EQ(transitionOf(u"a"_s)->type, u"fade_black"_s);
    EXPECT_EQ(transitionOf(u"a"_s)->durationFrames, 15);
    EXPECT_FALSE(transitionOf(u"b"_s)) << "the cut suggested there leaves no transition";
    ASSERT_TRUE(transitionOf(u"c"_s));
    EXPECT_EQ(transitionOf(u"c"_s)->type, u"push_left"_s);
    ASSERT_TRUE(transitionOf(u"d"_s));
    EXPECT_EQ(transitionOf(u"d"_s)->type, u"crossfade"_s);
    EXPECT_FALSE(transitionOf(u"e"_s)) << "the selected clip is not the target";
    ASSERT_FALSE(statuses.isEmpty());
    // The cut counts as applied too: three clips carry a transition now, but the message says
    // four.
    EXPECT_EQ(statuses.last(), u"4 transitions applied."_s);
    EXPECT_EQ(closed, QStringList{u"showSceneTransitionPanel"_s});
}

// Replaces the fixture's timeline with real video and marks its graph as outdated, then checks
// that the panel waits for a new measurement and that a second analysis leaves that measurement
// alone.
TEST_F(SceneTransitionPanel, ScenesOlderThanTheTimelineAreMeasuredAgainFromTheMedia)
{
    // Four clips of lossless solid colours: the session's own perception build
    // measures their pictures and cuts.
    test::MediaFixtures fixtures{fixtureCacheDir()};
    Timeline t = *store->currentTimeline();
    t.primaryStoryline = {};
    // The map sorts by id, so values() gives black, blue, red, white. That does not matter,
    // because the clips find their asset by id and keep the order of the loop below.
    QMap<QString, MediaAsset> assets;
    qint64 at = 0;
    for (const char* colour : {"white", "black", "red", "blue"}) {
        const QString id = QString::fromLatin1(colour);
        const QString path = fixtures.make(u"perception_%1_2s_v2.mkv"_s.arg(id), [&](const QString& file) {
            // Two seconds at 30 frames per second make 60 frames, which is the clip length used
            // below.
            return test::MediaFixtures::ffmpeg({"-f", "lavfi", "-i",
                                                u"color=c=%1:s=128x72:r=30:d=2,format=bgr0"_s.arg(id), "-c:v", "ffv1",
                                                "-pix_fmt", "bgr0", "-f", "matroska", file});
        });
        ASSERT_FALSE(path.isEmpty());
        MediaAsset asset;
        asset.id = id;
        asset.name = id;
        asset.filePath = path;
        assets.insert(id, asset);
        Clip c = clip(id, at, 60);
        c.assetId = id;
        t.primaryStoryline.append(c);
        // The clips start at 0, 60, 120 and 180, so they adjoin and the picture changes exactly at
        // the cuts.
        at += 60;
    }
    // Assets and timeline are replaced in one update, so the store is not left with clips whose
    // assets are still absent.
    store->updateProject([&](Project& p) {
        p.mediaAssets = assets.values();
        p.timelines = {t};
    });
    // The graph of the fixture is older than the timeline now.
    store->analysis().setPerceptionGraph(store->analysis().perceptionGraph(), store->mutationCount() - 1);
    store->analysis().setPerceptionBuilder(&PerceptionGraphBuilder::buildForJob);

    ORYNSceneTransitionPanel panel(*store, jobs, {});
    panel.analyzeButton()->click();
    // Checked before the event loop runs: the click alone has to put the panel into the waiting
    // state.
    EXPECT_TRUE(panel.isWaitingForScenes());
    EXPECT_TRUE(panel.progressState()->isVisibleTo(&panel));
    EXPECT_FALSE(panel.analyzeButton()->isEnabled());
    finish(panel);

    const std::optional<PerceptionGraph>& graph = store->analysis().perceptionGraph();
    ASSERT_TRUE(graph);
    ASSERT_GE(graph->scenes.size(), 2) << "the cuts between the colours give scenes";
    EXPECT_EQ(store->analysis().perceptionGraphMutationCount(), store->mutationCount()) << "measured anew";
    // The expected list is computed from the graph that was just measured, with 15 frames as the
    // default length. The test thus holds whatever scenes the measurement finds, as long as the
    // panel suggests from the same graph.
    const QList<TransitionSuggestion> expected = SceneTransitionSuggester::suggest(store->currentTimeline(), graph, 15);
    const QList<TransitionSuggestion>& got = panel.transitions().suggestions();
    ASSERT_EQ(got.size(), expected.size());
    for (qsizetype i = 0; i < got.size(); ++i) {
        EXPECT_EQ(got[i].fromSceneName, expected[i].fromSceneName) << i;
        EXPECT_EQ(got[i].suggestedTransition, expected[i].suggestedTransition) << i;
        EXPECT_EQ(got[i].outgoingClipID, expected[i].outgoingClipID) << i;
        EXPECT_FALSE(got[i].outgoingClipID.isEmpty()) << "every boundary lies on a clip";
    }
    // Without this, two empty lists would pass the comparison above.
    EXPECT_FALSE(got.isEmpty());

    // A graph as new as the timeline is used as it stands.
    const PerceptionGraph kept = *graph;
    analyse(panel);
    // The copy taken before the second run is needed because "graph" refers to the store's own
    // object and would follow a replacement.
    EXPECT_EQ(store->analysis().perceptionGraph(), kept);
}

} // namespace
