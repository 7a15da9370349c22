// The In and Out marks have one home, the editor store: the transport sets them
// there, the timeline draws them from there, and the export renders exactly the
// range the store holds, whatever order the marks were set in.

#include "App/Editor/BackgroundProgress.h"
#include "App/Editor/EditorWindowNotices.h"
#include "App/Editor/EditorWindowRules.h"
#include "App/Editor/ExportEntryHandler.h"
#include "App/Editor/ExportPlan.h"
#include "App/Editor/SessionReadouts.h"
#include "Core/Engine/Picture/RenderGraphBuilder.h"
#include "Core/Engine/Playback/TimelinePlayerCache.h"
#include "Core/Store/StoreNotices.h"
#include "WiringFixture.h"

#include <QFileInfo>

#include <functional>

namespace oryn {
namespace {

class WindowStateModels : public test::WiringTest {
protected:
    void SetUp() override
    {
        WiringTest::SetUp();
        // Five seconds of a real movie at 30 fps, so the export has something to render.
        MediaAsset asset;
        asset.id = QStringLiteral("a1");
        asset.filePath = fixtures.indexedH264Mp4();
        asset.name = QStringLiteral("indexed");
        asset.durationFrames = 150;
        asset.frameRate = 30;
        Clip clip = makeClip(QStringLiteral("c1"), 0, 150);
        clip.assetId = asset.id;
        Timeline t;
        t.id = QStringLiteral("t1");
        t.name = QStringLiteral("Main");
        t.frameRate = 30;
        t.durationFrames = 150;
        t.primaryStoryline = {clip};
        Project project;
        project.id = QStringLiteral("p1");
        project.name = QStringLiteral("Trailer");
        project.width = 640;
        project.height = 360;
        project.timelines = {t};
        project.mediaAssets = {asset};
        store().setProject(project);
        store().setSelectedTimelineID(t.id);
        session->playbackEngine().configure(t.frameRate, 150);
    }

    const ExportDestination& web() const
    {
        for (const ExportDestination& d : ExportDestination::all())
            if (d.id == QLatin1String("h264_web"))
                return d;
        static const ExportDestination none;
        return none;
    }
};

TEST_F(WindowStateModels, OutBeforeInFollowsTheStoresRuleAndTheExportRendersTheStoresRange)
{
    store().seek(100);
    ASSERT_TRUE(call("setInPoint"));
    store().seek(50);
    ASSERT_TRUE(call("setOutPoint"));
    // The store's rule: an Out at or before the In clears the In.
    EXPECT_EQ(store().inPoint(), std::nullopt);
    EXPECT_EQ(store().outPoint(), 50);
    // Every reader sees that: "Go to In Point" finds none.
    call("goToInPoint");
    EXPECT_EQ(status(), QStringLiteral("No In Point set."));

    ExportEntryHandler handler(*session);
    QSignalSpy finished(&handler, &ExportEntryHandler::exportFinished);
    const QString output = dir->filePath(QStringLiteral("range.mp4"));
    dialogs.saveAnswers = {output};
    handler.beginShareExport();
    ASSERT_TRUE(handler.showExportReadiness()) << status().toStdString();
    handler.continueFromReadiness();
    ASSERT_TRUE(handler.showExportDestinationPicker());
    handler.confirmDestination(web(), std::nullopt);
    scheduler.advance(ExportEntryHandler::kConfirmDelayMs);
    ASSERT_EQ(dialogs.saveRequests.size(), 1);
    EXPECT_EQ(dialogs.saveRequests[0].suggestedName, QStringLiteral("Trailer_range.mp4"));
    ASSERT_TRUE(finished.wait(kWaitMs));
    ASSERT_FALSE(handler.exportError()) << handler.exportError()->toStdString();
    // Frames 0 to 50 at 30 fps.
    EXPECT_NEAR(test::MediaFixtures::ffprobe(output, QStringLiteral("format=duration")).toDouble(), 50.0 / 30.0, 0.1);

    // Clearing the range through the transport gives the export the whole timeline again.
    call("clearIORange");
    EXPECT_EQ(store().outPoint(), std::nullopt);
    EXPECT_EQ(store().inPoint(), std::nullopt);
    const RenderGraph pictures = RenderGraphBuilder::build(*store().currentTimeline(),
                                                           TimelinePlayerCache::indexAssets(store().mediaAssets()), {});
    EXPECT_EQ(pictures.lengthFrames(), 150);
}

// The clip the inspector and viewer show comes from the store's selection, its
// one home: a click, a Shift-click, a rubber band and the edit handlers all set it
// there, and the window state does not change with it.
TEST_F(WindowStateModels, TheSelectedClipIsTheFirstOfTheStoresSelection)
{
    Timeline t = *store().currentTimeline();
    t.primaryStoryline.append(makeClip(QStringLiteral("c2"), 150, 30));
    t.connectedClips = {makeClip(QStringLiteral("t1c"), 20, 40, 1)};
    store().replaceTimeline(t);

    QSignalSpy window(session.get(), &EditorSession::windowStateChanged);
    // A rubber band over three clips: the first in timeline order, storyline first.
    store().setSelectedClipIDs({QStringLiteral("t1c"), QStringLiteral("c2"), QStringLiteral("c1")});
    EXPECT_EQ(SessionReadouts::selectedClipID(*session), QStringLiteral("c1"));
    EXPECT_EQ(SessionReadouts::selectedClip(*session)->id, QStringLiteral("c1"));
    store().setSelectedClipIDs({QStringLiteral("t1c"), QStringLiteral("c2")});
    EXPECT_EQ(SessionReadouts::selectedClipName(*session), QStringLiteral("C2"));
    store().setSelectedClipIDs({QStringLiteral("t1c")});
    EXPECT_EQ(SessionReadouts::selectedClipID(*session), QStringLiteral("t1c"));
    // An id of no clip on this timeline is still the selection; no clip is shown.
    store().setSelectedClipIDs({QStringLiteral("elsewhere")});
    EXPECT_EQ(SessionReadouts::selectedClipID(*session), QStringLiteral("elsewhere"));
    EXPECT_EQ(SessionReadouts::selectedClip(*session), std::nullopt);
    store().setSelectedClipIDs({});
    EXPECT_TRUE(SessionReadouts::selectedClipID(*session).isEmpty());
    EXPECT_EQ(window.size(), 0) << "the selection is not window state";
}

// Background work reports into the session's BackgroundProgress: a tick of one
// kind wakes that kind's listeners once and nobody else, neither the window state
// (browser, sidebar, inspector, layout, toolbar) nor the store.
TEST_F(WindowStateModels, AProgressTickWakesOnlyItsOwnListeners)
{
    BackgroundProgress& progress = session->progress();
    progress.startAnalysis(QStringLiteral("Analysing shots"));
    progress.startTracking(QStringLiteral("c1"));
    progress.setProxyProgress(QStringLiteral("a1"), 0.1);

    struct Case {
        const char* name;
        std::function<void()> tick;
        int analysis, tracking, proxies;
    };
    const QList<Case> cases{
        {"analysis tick", [&] { progress.setAnalysisProgress(0.5); }, 1, 0, 0},
        {"same analysis value", [&] { progress.setAnalysisProgress(0.5); }, 0, 0, 0},
        {"tracking tick", [&] { progress.setTrackingProgress(QStringLiteral("c1"), 0.25); }, 0, 1, 0},
        {"tick of a clip not tracked", [&] { progress.setTrackingProgress(QStringLiteral("zz"), 0.3); }, 0, 0, 0},
        {"proxy tick", [&] { progress.setProxyProgress(QStringLiteral("a1"), 0.75); }, 0, 0, 1},
        {"proxy done", [&] { progress.clearProxyProgress(QStringLiteral("a1")); }, 0, 0, 1},
        {"tracking stopped", [&] { progress.stopTracking(QStringLiteral("c1")); }, 0, 1, 0},
        {"viewer's Stop", [&] { EditorWindowRules::cancelAIWork(*session); }, 1, 0, 0},
    };
    for (const Case& c : cases) {
        QSignalSpy window(session.get(), &EditorSession::windowStateChanged);
        test::StoreNotices storeNotices(store());
        QSignalSpy analysis(&progress, &BackgroundProgress::analysisChanged);
        QSignalSpy tracking(&progress, &BackgroundProgress::trackingChanged);
        QSignalSpy proxies(&progress, &BackgroundProgress::proxyProgressChanged);
        c.tick();
        EXPECT_EQ(window.size(), 0) << c.name;
        EXPECT_EQ(storeNotices.names, QStringList{}) << c.name;
        EXPECT_EQ(analysis.size(), c.analysis) << c.name;
        EXPECT_EQ(tracking.size(), c.tracking) << c.name;
        EXPECT_EQ(proxies.size(), c.proxies) << c.name;
    }
    EXPECT_FALSE(progress.analysisRunning());
    EXPECT_TRUE(progress.trackingClips().isEmpty());
    EXPECT_TRUE(progress.proxyProgress().isEmpty());
}

// The window state is published in parts, each with its own notice: a command
// wakes the listeners of the part it changes, once, and no other part's; a panel
// toggle names its flag. Every part is reached here through a real command or
// handler, so a field moved to the wrong part shows up as a wrong count.
TEST_F(WindowStateModels, EachPartOfTheWindowStateWakesOnlyItsOwnListeners)
{
    EditorWindowNotices& notices = session->windowNotices();
    // The timecode panel's guard wants a selected clip.
    store().setSelectedClipIDs({QStringLiteral("c1")});
    struct Case {
        const char* name;
        std::function<void()> change;
        int layout, browsing, transport, timelineView, sheets;
        QStringList toggled;
    };
    const QList<Case> cases{
        {"a tool panel's command", [&] { call("showTimecodePanel"); }, 0, 0, 0, 0, 0, {"showTimecodePanel"}},
        {"the same panel closed", [&] { call("showTimecodePanel"); }, 0, 0, 0, 0, 0, {"showTimecodePanel"}},
        {"the inspector hidden", [&] { call("toggleInspector"); }, 1, 0, 0, 0, 0, {"showInspector"}},
        {"snapping off", [&] { call("toggleTimelineSnapping"); }, 0, 0, 0, 1, 0, {}},
        {"the timeline index shown", [&] { call("toggleTimelineIndex"); }, 0, 0, 0, 1, 0, {"showTimelineIndex"}},
        {"Save a Version", [&] { call("saveVersion"); }, 0, 0, 0, 0, 1, {"showSaveVersionSheet"}},
        {"Save a Version again", [&] { call("saveVersion"); }, 0, 0, 0, 0, 0, {}},
        {"a browser asset chosen",
         [&] {
             session->updateWindowState([](EditorWindowState& w) { w.selectedBrowserAssetID = QStringLiteral("a1"); });
         },
         0,
         1,
         0,
         0,
         0,
         {}},
        {"the playhead moved", [&] { store().seek(75); }, 0, 0, 1, 0, 0, {}},
        {"nothing changed", [&] { session->updateWindowState([](EditorWindowState&) {}); }, 0, 0, 0, 0, 0, {}},
    };
    for (const Case& c : cases) {
        QSignalSpy layout(&notices, &EditorWindowNotices::layoutChanged);
        QSignalSpy browsing(&notices, &EditorWindowNotices::browsingChanged);
        QSignalSpy transport(&notices, &EditorWindowNotices::transportChanged);
        QSignalSpy timelineView(&notices, &EditorWindowNotices::timelineViewChanged);
        QSignalSpy sheets(&notices, &EditorWindowNotices::sheetsChanged);
        QSignalSpy toggled(&notices, &EditorWindowNotices::panelToggled);
        const EditorWindowState before = session->windowState();
        c.change();
        EXPECT_EQ(layout.size(), c.layout) << c.name;
        EXPECT_EQ(browsing.size(), c.browsing) << c.name;
        EXPECT_EQ(transport.size(), c.transport) << c.name;
        EXPECT_EQ(timelineView.size(), c.timelineView) << c.name;
        EXPECT_EQ(sheets.size(), c.sheets) << c.name;
        QStringList flags;
        for (const QList<QVariant>& args : toggled) {
            flags.append(args.at(0).toString());
            // The notice carries the flag's new value.
            EXPECT_EQ(args.at(1).toBool(), session->windowState().isFlagSet(args.at(0).toString())) << c.name;
            EXPECT_NE(args.at(1).toBool(), before.isFlagSet(args.at(0).toString())) << c.name;
        }
        EXPECT_EQ(flags, c.toggled) << c.name;
    }
}

} // namespace
} // namespace oryn
