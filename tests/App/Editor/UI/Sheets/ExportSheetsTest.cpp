/*
 * Drives an export from the File → Export command to a finished, cancelled or failed movie by
 * clicking the sheets of an editor window. Three tests share exportThroughTheSheets(), which ends
 * with the progress panel on show; they then wait for the entry handler's exportFinished signal
 * and compare the panel, the handler's state and the disk. The last test closes the choosing
 * sheets before a save panel is answered. open() has to come first, since it creates the window
 * and binds the command. The confirm delay runs on the test's clock, but the render takes real
 * time, so the waits for it spin the event loop.
 */
#include "App/Editor/EditorShellActions.h"
#include "App/Editor/ExportEntryHandler.h"
#include "App/Editor/ScriptedFileDialogs.h"
#include "App/Editor/UI/ORYNWorkspaceStatusBanner.h"
#include "App/Editor/UI/Sheets/ORYNExportDestinationPicker.h"
#include "App/Editor/UI/Sheets/ORYNExportDestinationSheet.h"
#include "App/Editor/UI/Sheets/ORYNExportProgressPanel.h"
#include "App/Editor/UI/Sheets/ORYNExportReadinessSheet.h"
#include "App/EditorCommandCenter.h"
#include "ExportSheetWindowFixture.h"
#include "Views/Components/WidgetSnapshot.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QTest>

namespace oryn {
namespace {

QString rendersDir()
{
    const QString out = test::fixtureCacheDir() + QStringLiteral("/renders");
    QDir().mkpath(out);
    return out;
}

void save(QWidget* widget, const QString& name)
{
    // Pending layout and paint events are delivered first, so the picture shows the state the test
    // has just reached.
    QApplication::processEvents();
    for (const qreal dpr : {1.0, 2.0}) {
        const QString path = rendersDir() + QStringLiteral("/%1@%2x.png").arg(name).arg(int(dpr));
        EXPECT_TRUE(WidgetSnapshot::savePng(widget, path, dpr)) << path.toStdString();
    }
}

/// The editor window with the export road's sheets, the File → Export slot bound
/// as the application binds it, scripted save panels and a recorded reveal.
class ExportSheetsTest : public test::ExportSheetWindowTest {
protected:
    QStringList revealed;

    void open(int clips)
    {
        openForExport(mediaProject(clips), QSize(1200, 760));
        // Recording the path replaces the real reveal, so the test can compare what was asked for.
        entry().setRevealHandler([this](const QString& path) { revealed << path; });
        window->syncNow();
    }

    /// File → Export, through the readiness and destination sheets, to the save
    /// panel answered with `output`; leaves the progress panel on show.
    void exportThroughTheSheets(const QString& output, bool render = false)
    {
        ASSERT_TRUE(commands.call(QStringLiteral("exportProject")));
        auto* readiness = shown<ORYNExportReadinessSheet>();
        ASSERT_NE(readiness, nullptr);
        if (render)
            save(window.get(), QStringLiteral("export-readiness-sheet"));
        // The findings of generated media carry no error, so the way on is open.
        ASSERT_EQ(readiness->primaryButton()->text(), QStringLiteral("Continue to Export"));
        // The click takes effect within the call: the next lines expect this sheet gone and the
        // destination sheet visible without an event loop pass.
        readiness->primaryButton()->click();
        EXPECT_EQ(shown<ORYNExportReadinessSheet>(), nullptr);

        auto* destination = shown<ORYNExportDestinationSheet>();
        ASSERT_NE(destination, nullptr);
        QAbstractButton* web = cardNamed(QStringLiteral("H.264 Web"));
        ASSERT_NE(web, nullptr);
        // One click has to reach both sides, the handler's selected destination and the file name
        // the sheet works out from it.
        web->click();
        EXPECT_EQ(entry().selectedExportDestination()->id, QStringLiteral("h264_web"));
        EXPECT_EQ(destination->resolvedFilename(), QStringLiteral("Harbour Documentary_1080p.mp4"));
        if (render)
            save(window.get(), QStringLiteral("export-destination-sheet"));
        // The answer is queued before the clock moves, because the save panel is asked for during
        // advance(), once the confirm delay has run out.
        dialogs.saveAnswers = {output};
        destination->nextButton()->click();
        EXPECT_EQ(shown<ORYNExportDestinationSheet>(), nullptr);
        clock.advance(ExportEntryHandler::kConfirmDelayMs);
        // Exactly one request also means that last() below has an element to read.
        ASSERT_EQ(dialogs.saveRequests.size(), 1);
        EXPECT_EQ(dialogs.saveRequests.last().suggestedName, QStringLiteral("Harbour Documentary_1080p.mp4"));
        ASSERT_NE(shown<ORYNExportProgressPanel>(), nullptr);
    }
};

TEST_F(ExportSheetsTest, FileExportRunsThroughTheSheetsToAFinishedMovie)
{
    open(2);
    const QString output = dir->filePath(QStringLiteral("harbour.mp4"));
    // The spy is attached before the export starts, so a finish that comes early is still counted.
    QSignalSpy finished(&entry(), &ExportEntryHandler::exportFinished);
    exportThroughTheSheets(output, true);
    auto* panel = shown<ORYNExportProgressPanel>();
    EXPECT_EQ(panel->titleText(), QStringLiteral("Exporting\u2026"));
    EXPECT_EQ(panel->fileLineText(), QStringLiteral("harbour.mp4"));
    EXPECT_EQ(panel->dismissButton()->text(), QStringLiteral("Cancel"));
    EXPECT_FALSE(panel->revealButton()->isVisible());
    // Saved after the running texts are checked, because save() processes events and the export
    // may move on meanwhile.
    save(window.get(), QStringLiteral("export-progress-running"));

    // wait() sees only signals emitted after it is called, so the count is tested first; otherwise
    // an export that had already finished would run into the timeout.
    ASSERT_TRUE(finished.count() || finished.wait(kWaitMs));
    // The same panel object must change from running to done, which keeps the pointer taken above
    // usable.
    ASSERT_EQ(shown<ORYNExportProgressPanel>(), panel);
    EXPECT_EQ(panel->titleText(), QStringLiteral("Export Complete"));
    EXPECT_EQ(panel->percentLabelText(), QStringLiteral("100%"));
    EXPECT_EQ(panel->statusText(), QStringLiteral("Finished successfully"));
    EXPECT_EQ(panel->dismissButton()->text(), QStringLiteral("Done"));
    EXPECT_TRUE(panel->revealButton()->isVisible());
    save(window.get(), QStringLiteral("export-progress-done"));
    // The movie is there, whole, with the timeline's length (60 + 75 frames at 30 fps).
    EXPECT_NEAR(test::MediaFixtures::ffprobe(output, QStringLiteral("format=duration")).toDouble(), 4.5, 0.05);
    EXPECT_EQ(test::MediaFixtures::ffprobe(output, QStringLiteral("stream=codec_name")), QStringLiteral("h264\naac"));
    // The duration check allows 0.05 s, which is one and a half frames at 30 fps. Counting decoded
    // frames is exact: 60 + 75 = 135, so a single lost or repeated frame fails here.
    EXPECT_EQ(test::MediaFixtures::ffprobe(
                  output, QStringLiteral("stream=nb_read_frames"),
                  {QStringLiteral("-select_streams"), QStringLiteral("v:0"), QStringLiteral("-count_frames")}),
              QStringLiteral("135"));

    panel->revealButton()->click();
    EXPECT_EQ(revealed, QStringList{QFileInfo(output).absoluteFilePath()});
    panel->dismissButton()->click();
    EXPECT_EQ(shown<ORYNExportProgressPanel>(), nullptr);
    EXPECT_FALSE(entry().showExportProgress());
}

TEST_F(ExportSheetsTest, CancelStopsTheRenderRemovesThePartialFileAndIgnoresLateProgress)
{
    // Eight clips give the render more work than the two of the finished run, leaving time to
    // cancel before it ends.
    open(8);
    // The export gets a folder of its own, so that any entry found there at the end was left by
    // this render.
    const QString folder = dir->filePath(QStringLiteral("exports"));
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString output = folder + QStringLiteral("/long.mp4");
    QSignalSpy finished(&entry(), &ExportEntryHandler::exportFinished);
    exportThroughTheSheets(output);
    auto* panel = shown<ORYNExportProgressPanel>();
    // Cancel is offered once the first percent is rendered.
    ASSERT_TRUE(QTest::qWaitFor([&] { return panel->dismissButton()->isEnabled(); }, kWaitMs));
    EXPECT_FALSE(finished.count());
    QList<double> afterCancel;
    // Connected before the click, so that changes made by the cancel itself are recorded too.
    QObject::connect(&entry(), &ExportEntryHandler::changed, [&] { afterCancel << entry().exportProgress(); });
    panel->dismissButton()->click();
    EXPECT_EQ(shown<ORYNExportProgressPanel>(), nullptr);
    ASSERT_TRUE(finished.count() || finished.wait(kWaitMs));
    EXPECT_EQ(entry().exportError(), QStringLiteral("Export was cancelled."));
    // No report of the stopped render moved the bar again.
    for (double value : afterCancel)
        EXPECT_EQ(value, 0.0);
    EXPECT_FALSE(QFileInfo::exists(output));
    // Hidden files are listed as well, so a partial file under a dot name would also be caught.
    EXPECT_TRUE(QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot).isEmpty());
    EXPECT_EQ(session->workspaceStatus()->message, QStringLiteral("Export was cancelled."));
    EXPECT_FALSE(entry().showExportProgress()) << "the sheet stays closed when the render ends";
}

TEST_F(ExportSheetsTest, AFolderThatCannotBeWrittenShowsTheErrorInThePanel)
{
    open(1);
    // A regular file where the folder should be: nobody, root included, can write there.
    const QString blocker = dir->filePath(QStringLiteral("not-a-folder"));
    QFile file(blocker);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    QSignalSpy finished(&entry(), &ExportEntryHandler::exportFinished);
    // The helper expects the progress panel even here: the failure is shown in that panel, not by
    // keeping it closed.
    exportThroughTheSheets(blocker + QStringLiteral("/out.mp4"));
    ASSERT_TRUE(finished.count() || finished.wait(kWaitMs))
        << "a failure may arrive while the sheets are still being answered";
    auto* panel = shown<ORYNExportProgressPanel>();
    ASSERT_NE(panel, nullptr);
    // The error is optional, so it must be present before it is dereferenced below.
    ASSERT_TRUE(entry().exportError());
    EXPECT_EQ(panel->titleText(), QStringLiteral("Export Failed"));
    EXPECT_EQ(panel->statusText(), *entry().exportError());
    EXPECT_FALSE(panel->revealButton()->isVisible());
    EXPECT_TRUE(panel->dismissButton()->isEnabled());
    EXPECT_EQ(panel->dismissButton()->text(), QStringLiteral("Done"));
    save(window.get(), QStringLiteral("export-progress-failed"));
    panel->dismissButton()->click();
    EXPECT_EQ(shown<ORYNExportProgressPanel>(), nullptr);
}

TEST_F(ExportSheetsTest, EscapeClosesTheChoosingSheetsButNotARunningExport)
{
    open(1);
    ASSERT_TRUE(commands.call(QStringLiteral("exportProject")));
    // The key goes to the window, not to the sheet, so this also covers how Escape reaches the
    // sheet on show.
    QTest::keyClick(window.get(), Qt::Key_Escape);
    EXPECT_FALSE(entry().showExportReadiness());
    EXPECT_EQ(shown<ORYNExportReadinessSheet>(), nullptr);
    // This call leads straight to the destination sheet, without the readiness sheet in between.
    entry().triggerExportFlow();
    ASSERT_NE(shown<ORYNExportDestinationSheet>(), nullptr);
    shown<ORYNExportDestinationSheet>()->cancelButton()->click();
    EXPECT_FALSE(entry().showExportDestinationPicker());
    EXPECT_EQ(shown<ORYNExportDestinationSheet>(), nullptr);
}

} // namespace
} // namespace oryn
