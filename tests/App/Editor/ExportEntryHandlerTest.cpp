#include "App/Editor/ExportEntryHandler.h"
#include "App/Editor/ExportPlan.h"
#include "Platform/Foundation/JobWatcher.h"
#include "SessionHandlerFixture.h"
#include "support/TinyVolume.h"

#include <QDir>
#include <QFileInfo>

namespace oryn {
namespace {

const ExportDestination& destination(const char* id)
{
    for (const ExportDestination& d : ExportDestination::all()) {
        if (d.id == QLatin1String(id))
            return d;
    }
    static const ExportDestination none;
    return none;
}

TEST(ExportPlanTest, DestinationsChooseFormatRateAndCodec)
{
    ExportDestination d;
    const struct {
        QString codec;
        double rate;
        QString extension;
        ExportPlan::RenderSettings expected;
    } cases[] = {
        {"H.264 and HEVC",
         60,
         "mp4",
         {ExportFileFormat::mp4, ExportFrameRate::fps60, ExportCodecStrategy::h264Compatible}},
        {"H.265 (HEVC)",
         59.94,
         "mov",
         {ExportFileFormat::mov, ExportFrameRate::fps30, ExportCodecStrategy::hevcEfficient}},
        {"h.264", 25, "m4a", {ExportFileFormat::mp4, ExportFrameRate::fps24, ExportCodecStrategy::auto_}},
        {"ProRes 4444", 30, "mov", {ExportFileFormat::mov, ExportFrameRate::fps30, ExportCodecStrategy::auto_}},
    };
    for (const auto& c : cases) {
        d.codec = c.codec;
        d.frameRate = c.rate;
        d.fileExtension = c.extension;
        EXPECT_EQ(ExportPlan::renderSettings(d), c.expected) << c.codec.toStdString() << " " << c.rate;
    }
}

// A project or output name becomes a file name: it may not climb out of the
// chosen folder, hide the file or carry control characters.
TEST(ExportPlanTest, ProposedFileNamesAreSafe)
{
    const ExportDestination& web = destination("h264_web");
    EXPECT_EQ(ExportPlan::proposedFileName(std::nullopt, QStringLiteral("Trailer"), true, web),
              QStringLiteral("Trailer_range.mp4"));
    EXPECT_EQ(
        ExportPlan::proposedFileName(QStringLiteral("Cut"), QStringLiteral("Trailer"), false, destination("apple_tv")),
        QStringLiteral("Cut.mov"));
    for (const QString& hostile : {QStringLiteral("../../etc/passwd"), QStringLiteral("a/b\\c"),
                                   QStringLiteral("..\x01name\n"), QStringLiteral("..")}) {
        const QString name = ExportPlan::proposedFileName(hostile, QStringLiteral("P"), false, web);
        SCOPED_TRACE(name.toStdString());
        EXPECT_FALSE(name.contains(u'/'));
        EXPECT_FALSE(name.contains(u'\\'));
        EXPECT_FALSE(name.startsWith(u'.'));
        for (const QChar c : name)
            EXPECT_FALSE(c.category() == QChar::Other_Control);
        EXPECT_TRUE(name.endsWith(QStringLiteral(".mp4")));
    }
}

class ExportEntryHandlerTest : public test::SessionHandlerTest {
protected:
    ExportEntryHandler handler{*session};

    /// A project whose timeline holds `seconds` of the numbered test movie.
    void loadProject(int seconds, const QString& path = {})
    {
        MediaAsset asset;
        asset.id = QStringLiteral("a1");
        asset.filePath = path.isEmpty() ? fixtures.indexedH264Mp4() : path;
        asset.name = QStringLiteral("indexed");
        asset.durationFrames = 150;
        asset.frameRate = 30;
        Clip clip;
        clip.id = QStringLiteral("c1");
        clip.assetId = asset.id;
        clip.name = QStringLiteral("Shot");
        clip.durationFrames = seconds * 30;
        clip.sourceOutFrame = clip.durationFrames;
        Timeline timeline;
        timeline.id = QStringLiteral("t1");
        timeline.name = QStringLiteral("Main");
        timeline.durationFrames = clip.durationFrames;
        timeline.primaryStoryline = {clip};
        Project project;
        project.id = QStringLiteral("p1");
        project.name = QStringLiteral("Trailer");
        project.width = 1920;
        project.height = 1080;
        project.timelines = {timeline};
        project.mediaAssets = {asset};
        store().setProject(project);
        store().setSelectedTimelineID(timeline.id);
    }

    /// Runs the whole flow to the save panel answered with `output`.
    void exportTo(const QString& output, const char* destinationID = "h264_web")
    {
        dialogs.saveAnswers = {output};
        handler.beginShareExport();
        handler.continueFromReadiness();
        handler.confirmDestination(destination(destinationID), std::nullopt);
        scheduler.advance(ExportEntryHandler::kConfirmDelayMs);
    }

    QStringList filesIn(const QString& folder) const
    {
        return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
    }
};

TEST_F(ExportEntryHandlerTest, NothingToExportIsReportedAtTheEntry)
{
    handler.beginShareExport();
    EXPECT_EQ(session->workspaceStatus()->message, QStringLiteral("Add clips to timeline first."));
    loadProject(1, dir->filePath(QStringLiteral("vanished.mp4")));
    handler.beginShareExport();
    EXPECT_EQ(session->workspaceStatus()->message, QStringLiteral("No file-backed video clips to export."));
    EXPECT_EQ(session->workspaceStatus()->tone, WorkspaceActionTone::blocked);
    EXPECT_FALSE(handler.showExportReadiness());
    handler.triggerExportFlow();
    EXPECT_FALSE(handler.showExportDestinationPicker());
}

TEST_F(ExportEntryHandlerTest, ReadinessThenDestinationThenSavePanelWithTheRangeName)
{
    loadProject(1);
    placeMarks(10, std::nullopt);
    handler.beginShareExport();
    EXPECT_TRUE(handler.showExportReadiness());
    EXPECT_FALSE(handler.exportReadinessIssues().isEmpty());
    handler.handleExportReadinessFix(QStringLiteral("Relink Media"));
    EXPECT_TRUE(handler.showExportReadiness());
    EXPECT_EQ(session->workspaceStatus()->message, QStringLiteral("Use the Browser to relink missing media files."));
    EXPECT_EQ(session->workspaceStatus()->tone, WorkspaceActionTone::warning);
    handler.handleExportReadinessFix(QStringLiteral("Open Audio Enhance"));
    EXPECT_EQ(session->windowState().inspectorTab, ORYNInspectorTab::audio);
    // With no AI command handler a command fix says it was not run.
    handler.handleExportReadinessFix(QStringLiteral("Close Gaps"));
    EXPECT_EQ(session->workspaceStatus()->message,
              QStringLiteral("\"Close Gaps\" was not run: typed AI commands are not available in this window."));
    EXPECT_EQ(session->workspaceStatus()->tone, WorkspaceActionTone::blocked);
    QStringList aiCommands;
    handler.setAICommandHandler([&](const QString& command) { aiCommands << command; });
    handler.handleExportReadinessFix(QStringLiteral("Close Gaps"));
    handler.handleExportReadinessFix(QStringLiteral("Open Audio Mixer"));
    EXPECT_EQ(aiCommands, (QStringList{"close gaps", "open audio mixer"}));

    handler.continueFromReadiness();
    EXPECT_FALSE(handler.showExportReadiness());
    EXPECT_TRUE(handler.showExportDestinationPicker());
    handler.confirmDestination(destination("apple_tv"), std::nullopt);
    EXPECT_FALSE(handler.showExportDestinationPicker());
    EXPECT_TRUE(dialogs.saveRequests.isEmpty()); // 0.1 s later
    scheduler.advance(ExportEntryHandler::kConfirmDelayMs);
    ASSERT_EQ(dialogs.saveRequests.size(), 1);
    EXPECT_EQ(dialogs.saveRequests[0].title, QStringLiteral("Export — Apple TV"));
    EXPECT_EQ(dialogs.saveRequests[0].suggestedName, QStringLiteral("Trailer_range.mov"));
    EXPECT_EQ(dialogs.saveRequests[0].nameFilters, QStringList{QStringLiteral("QuickTime Movie (*.mov)")});
    EXPECT_FALSE(handler.showExportProgress()); // the panel was cancelled
}

TEST_F(ExportEntryHandlerTest, TheRealExporterWritesTheMovieWithProgress)
{
    loadProject(1);
    const QString output = dir->filePath(QStringLiteral("out.mp4"));
    QList<double> progress;
    QObject::connect(&handler, &ExportEntryHandler::changed, [&] { progress << handler.exportProgress(); });
    QSignalSpy finished(&handler, &ExportEntryHandler::exportFinished);
    exportTo(output);
    EXPECT_TRUE(handler.showExportProgress());
    EXPECT_EQ(handler.exportOutputURL(), output);
    ASSERT_TRUE(finished.wait(kWaitMs));
    EXPECT_TRUE(handler.exportDone());
    EXPECT_FALSE(handler.exportError()) << handler.exportError()->toStdString();
    EXPECT_EQ(handler.exportProgress(), 1.0);
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
    EXPECT_GT(QFileInfo(output).size(), 0);
    EXPECT_EQ(filesIn(dir->path()).filter(QStringLiteral(".mp4")), QStringList{QStringLiteral("out.mp4")});
    handler.dismissProgress();
    EXPECT_FALSE(handler.showExportProgress());
    EXPECT_FALSE(handler.exportOutputURL());
}

TEST_F(ExportEntryHandlerTest, CancellingTheRenderLeavesNoPartialFile)
{
    loadProject(5);
    const QString folder = dir->filePath(QStringLiteral("exports"));
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString output = folder + QStringLiteral("/cancelled.mp4");
    QSignalSpy finished(&handler, &ExportEntryHandler::exportFinished);
    bool cancelled = false;
    QObject::connect(&handler, &ExportEntryHandler::changed, [&] {
        if (!cancelled && handler.exportProgress() > 0) {
            cancelled = true; // frames are being encoded
            handler.cancelExport();
        }
    });
    exportTo(output);
    ASSERT_TRUE(finished.wait(kWaitMs));
    EXPECT_TRUE(cancelled);
    EXPECT_TRUE(handler.exportDone());
    ASSERT_TRUE(handler.exportError());
    EXPECT_EQ(*handler.exportError(), QStringLiteral("Export was cancelled."));
    EXPECT_FALSE(QFileInfo::exists(output));
    EXPECT_TRUE(filesIn(folder).isEmpty()) << filesIn(folder).join(u' ').toStdString();
    EXPECT_EQ(session->workspaceStatus()->tone, WorkspaceActionTone::warning);
}

TEST_F(ExportEntryHandlerTest, AFullDiskFailsTheExportWithAMessageAndNoFile)
{
    test::TinyVolume volume("size=256k");
    if (!volume.isMounted())
        GTEST_SKIP() << volume.reason().toStdString();
    volume.fill();
    loadProject(5);
    const QString output = volume.path() + QStringLiteral("/full.mp4");
    QSignalSpy finished(&handler, &ExportEntryHandler::exportFinished);
    exportTo(output);
    ASSERT_TRUE(finished.wait(kWaitMs));
    ASSERT_TRUE(handler.exportError());
    EXPECT_FALSE(QFileInfo::exists(output));
    EXPECT_EQ(session->workspaceStatus()->tone, WorkspaceActionTone::blocked);
    EXPECT_EQ(session->workspaceStatus()->message, *handler.exportError());
    // The session goes on: the same export to a folder with room succeeds.
    exportTo(dir->filePath(QStringLiteral("roomy.mp4")));
    ASSERT_TRUE(finished.wait(kWaitMs));
    EXPECT_FALSE(handler.exportError());
}

// Progress reports reach the window through the event loop, so one can arrive
// after the render has ended or been cancelled: it must not move the bar again.
TEST_F(ExportEntryHandlerTest, ProgressArrivingAfterTheEndOrACancelIsIgnored)
{
    loadProject(1);
    QSignalSpy finished(&handler, &ExportEntryHandler::exportFinished);
    exportTo(dir->filePath(QStringLiteral("done.mp4")));
    auto* watcher = handler.findChild<JobWatcher*>();
    ASSERT_NE(watcher, nullptr);
    ASSERT_TRUE(finished.wait(kWaitMs));
    Q_EMIT watcher->progressChanged(0.4f);
    EXPECT_EQ(handler.exportProgress(), 1.0);
    handler.dismissProgress();
    Q_EMIT watcher->progressChanged(0.6f);
    EXPECT_EQ(handler.exportProgress(), 0.0);
    EXPECT_FALSE(handler.exportDone());

    loadProject(5);
    exportTo(dir->filePath(QStringLiteral("stopped.mp4")));
    watcher = handler.findChildren<JobWatcher*>().last();
    handler.cancelExport();
    Q_EMIT watcher->progressChanged(0.5f);
    EXPECT_EQ(handler.exportProgress(), 0.0);
    ASSERT_TRUE(finished.wait(kWaitMs));
    Q_EMIT watcher->progressChanged(0.7f);
    EXPECT_EQ(handler.exportProgress(), 0.0);
    EXPECT_EQ(handler.exportError(), QStringLiteral("Export was cancelled."));
}

} // namespace
} // namespace oryn
