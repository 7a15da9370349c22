// Import Captions reads as a job the analysis strip shows, and the strip's Stop ends
// it: nothing is added, and the status says the import stopped.

#include "App/Editor/BackgroundProgress.h"
#include "CaptionImportFixture.h"

namespace oryn {
namespace {

class CaptionImportProgress : public test::CaptionImportTest {
protected:
    QString ttml(qsizetype cues)
    {
        QByteArray text = "<?xml version=\"1.0\"?><tt xmlns=\"http://www.w3.org/ns/ttml\"><body><div>";
        for (qsizetype i = 0; i < cues; ++i)
            text += "<p begin=\"" + QByteArray::number(i) + "s\" end=\"" + QByteArray::number(i + 1) + "s\">Line "
                + QByteArray::number(i) + "</p>";
        text += "</div></body></tt>\n";
        return writeFile(QStringLiteral("many.ttml"), text);
    }
};

TEST_F(CaptionImportProgress, TheStripShowsTheReadingUntilTheCaptionsAreIn)
{
    const QString path = ttml(200);
    CaptionImportHandler handler(*session);
    QSignalSpy done(&handler, &CaptionImportHandler::importFinished);
    handler.importCaptionFile(path);
    EXPECT_TRUE(handler.isReading());
    EXPECT_TRUE(session->progress().analysisRunning());
    EXPECT_EQ(session->progress().analysisLabel(), CaptionImportHandler::readingLabel());
    ASSERT_TRUE(waitForCount(done, 1));
    EXPECT_FALSE(handler.isReading());
    EXPECT_FALSE(session->progress().analysisRunning());
    EXPECT_EQ(store().currentTimeline()->connectedClips.size(), 200);
}

TEST_F(CaptionImportProgress, TheStripsStopEndsTheImportAndAddsNothing)
{
    const QString path = ttml(20'000);
    CaptionImportHandler handler(*session);
    QSignalSpy done(&handler, &CaptionImportHandler::importFinished);
    handler.importCaptionFile(path);
    // The viewer's Stop, before any result can arrive (results come on a later turn).
    session->progress().endAnalysis();
    EXPECT_EQ(done.count(), 1) << "the stop ends the import at once";
    EXPECT_FALSE(handler.isReading());
    ASSERT_TRUE(session->workspaceStatus());
    EXPECT_EQ(session->workspaceStatus()->message, CaptionImportHandler::stoppedText());
    // Whatever the reading still returns is dropped.
    jobs.waitForIdle();
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    EXPECT_EQ(done.count(), 1);
    EXPECT_TRUE(store().currentTimeline()->connectedClips.isEmpty());
    EXPECT_EQ(session->workspaceStatus()->message, CaptionImportHandler::stoppedText());
}

// Another analysis's strip is not this import's: its end leaves the reading alone.
TEST_F(CaptionImportProgress, AnotherRunsStripIsNotItsStop)
{
    const QString path = ttml(50);
    CaptionImportHandler handler(*session);
    QSignalSpy done(&handler, &CaptionImportHandler::importFinished);
    handler.importCaptionFile(path);
    session->progress().startAnalysis(QStringLiteral("Detecting scene cuts…"));
    session->progress().endAnalysis();
    ASSERT_TRUE(waitForCount(done, 1));
    EXPECT_EQ(store().currentTimeline()->connectedClips.size(), 50);
}

} // namespace
} // namespace oryn
