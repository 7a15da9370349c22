// The In and Out marks have one home, the editor store: the transport sets them
// there, the timeline draws them from there, and the export renders exactly the
// range the store holds, whatever order the marks were set in.

#include "App/Editor/ExportEntryHandler.h"
#include "App/Editor/ExportPlan.h"
#include "Core/Engine/Picture/RenderGraphBuilder.h"
#include "Core/Engine/TimelinePlayerCache.h"
#include "WiringFixture.h"

#include <QFileInfo>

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

} // namespace
} // namespace oryn
