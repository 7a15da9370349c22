/*
 * Runs media, interchange and caption imports against an editor session and checks what reaches
 * the store, the status message and its tone, the activity list and the undo stack. The media and
 * interchange tests attach a signal spy, start the import, read any "in progress" state at once,
 * and wait for the finished signal before looking at the results, because the reading completes on
 * a later turn of the event loop. A spy counts from its creation, so a test that imports
 * repeatedly with one handler waits for 1, then 2, then 3. The caption tests go through their
 * fixture's import() and compare the clips it returns. The last test calls the caption layout
 * directly, with no session.
 */
#include "App/Editor/BackgroundProgress.h"
#include "App/Editor/MediaImportHandler.h"
#include "CaptionImportFixture.h"
#include "Core/Engine/Captions/CaptionClipLayout.h"
#include "Core/Engine/Captions/CaptionFileFormats.h"
#include "Core/Engine/Captions/CaptionFileReader.h"
#include "Core/Store/AnalysisResults.h"
#include "Platform/Foundation/CountText.h"

#include <QDir>
#include <QFileInfo>
#include <QStringEncoder>
#include <QTest>

namespace oryn {
namespace {

using test::SessionHandlerTest;

// Adds nothing to SessionHandlerTest; it gives these tests a suite name of their own, apart from
// the caption suite further down.
class ImportHandlersTest : public SessionHandlerTest { };

// One chosen file and the asset expected from it: path is the input, the fields after it are
// compared with the asset at the same index.
struct MediaCase {
    const char* name;
    QString path;
    NLEMediaAssetType type;
    qint64 durationFrames;
    double frameRate;
    // Empty means the asset must hold no value at all, which is not the same as zero: a sound file
    // has no width, and a silent clip has no channel count.
    std::optional<qint64> width, height, channels;
    bool hasAudio;
};

// Odd media imports by reference with what the probe learnt, or with the fallbacks
// when it could not read the file; a file that is gone is left out and named.
TEST_F(ImportHandlersTest, MediaFilesBecomeAssetsInTheOrderChosen)
{
    // Kept out of the table below; the second import at the end of the test uses it, twice.
    const QString damaged = fixtures.damagedMp4(QStringLiteral("cut"));
    const QString missing = dir->filePath(QStringLiteral("gone.mov"));
    // A video suffix over 4096 equal bytes, so nothing in the content can be probed. Its row
    // expects the fallbacks: video, 1920x1080, no sound, and 1800 frames at 30 fps, which is 60
    // seconds.
    const QString garbage = writeFile(QStringLiteral("noise.mp4"), QByteArray(4096, '\x5a'));
    // The order of the rows is the expected order of the assets. The rotated clip keeps its stored
    // 320x180: the rotation does not swap width and height in the asset.
    const MediaCase cases[] = {
        {"h264 with stereo", fixtures.indexedH264Mp4(), NLEMediaAssetType::video, 150, 30, 320, 180, 2, true},
        {"portrait (rotated)", fixtures.rotatedMp4(90), NLEMediaAssetType::video, 30, 30, 320, 180, {}, false},
        {"odd width", fixtures.sizedClip(321, 181), NLEMediaAssetType::video, 3, 30, 321, 181, {}, false},
        // Sound alone is audio whatever the extension: as a video it would draw nothing.
        {"5.1 sound", fixtures.surroundAc3(), NLEMediaAssetType::audio, 30, 30, {}, {}, 6, true},
        {"wave", fixtures.sineWav(48000), NLEMediaAssetType::audio, 30, 30, {}, {}, 2, true},
        // A photo lasts the probe's five seconds (counted at 30 fps), not one frame.
        {"still", fixtures.stillJpeg(), NLEMediaAssetType::image, 150, 0, {}, {}, {}, false},
        {"unreadable", garbage, NLEMediaAssetType::video, 1800, 30, 1920, 1080, {}, false},
    };
    QStringList chosen;
    for (const auto& c : cases)
        chosen << c.path;
    // Puts the missing file between "odd width" and "5.1 sound", not at the end, so that leaving
    // it out must close the gap without disturbing the order: 8 paths go in and 7 assets come out.
    chosen.insert(3, missing);
    dialogs.openAnswers = {chosen};

    MediaImportHandler handler(*session);
    // Attached before the import starts, so that the finished signal cannot be missed.
    QSignalSpy done(&handler, &MediaImportHandler::mediaImportFinished);
    handler.importMedia();
    ASSERT_EQ(dialogs.openRequests.size(), 1);
    EXPECT_EQ(dialogs.openRequests[0].title, QStringLiteral("Import Media"));
    EXPECT_TRUE(dialogs.openRequests[0].allowMultiple);
    // Has to be read before the wait below, since the closing message replaces this one. The 8
    // still counts the missing file, because nothing has been looked up yet.
    ASSERT_TRUE(session->workspaceStatus());
    EXPECT_EQ(session->workspaceStatus()->message, QStringLiteral("Importing 8 items…"));
    ASSERT_TRUE(waitForCount(done, 1));

    // The session begins without a project (the cancelled-panel test relies on the same), so the
    // import has to create one to put the assets in.
    ASSERT_TRUE(store().project());
    EXPECT_EQ(store().project()->name, QStringLiteral("Test Project"));
    // A copy, so its size stays at 7 when the second import below adds to the store.
    const QList<MediaAsset> assets = store().project()->mediaAssets;
    // Stops the test on a mismatch, because the loop uses the asset's index to read the table.
    ASSERT_EQ(assets.size(), std::size(cases));
    for (qsizetype i = 0; i < assets.size(); ++i) {
        const MediaCase& c = cases[i];
        const MediaAsset& a = assets[i];
        SCOPED_TRACE(c.name);
        EXPECT_EQ(a.filePath, c.path);
        // completeBaseName drops the last suffix alone, so a name with further dots keeps them.
        EXPECT_EQ(a.name, QFileInfo(c.path).completeBaseName());
        EXPECT_EQ(a.type, c.type);
        // One frame either way is accepted, so 149 to 151 passes for 150. The frame rate below
        // gets no such margin.
        EXPECT_NEAR(double(a.durationFrames), double(c.durationFrames), 1.0);
        EXPECT_DOUBLE_EQ(a.frameRate, c.frameRate);
        EXPECT_EQ(a.width, c.width);
        EXPECT_EQ(a.height, c.height);
        EXPECT_EQ(a.audioChannels, c.channels);
        EXPECT_EQ(a.hasAudio, c.hasAudio);
    }
    EXPECT_EQ(session->windowState().selectedBrowserAssetID, assets.first().id);
    EXPECT_TRUE(session->windowState().emptyStateOverlayDismissed);
    ASSERT_TRUE(session->workspaceStatus());
    // The missing file alone turns the tone to warning. The unreadable one counts among the 7 and
    // is not named, as it did become an asset.
    EXPECT_EQ(session->workspaceStatus()->message, QStringLiteral("Imported 7 items. Not found: gone.mov."));
    EXPECT_EQ(session->workspaceStatus()->tone, WorkspaceActionTone::warning);
    ASSERT_FALSE(activity.entries().isEmpty());
    EXPECT_EQ(activity.entries().first().title, QStringLiteral("Imported 7 media items"));
    // The damaged file is still imported (the user may relink it); nothing was lost.
    MediaImportHandler again(*session);
    QSignalSpy againDone(&again, &MediaImportHandler::mediaImportFinished);
    // The same path twice in one call gives two assets with different ids: media import does not
    // merge by path, whereas an interchange import reuses an asset the project already has.
    again.importFiles({damaged, damaged});
    ASSERT_TRUE(waitForCount(againDone, 1));
    ASSERT_EQ(store().project()->mediaAssets.size(), assets.size() + 2);
    // The two new assets follow the earlier 7, at indexes 7 and 8.
    EXPECT_NE(store().project()->mediaAssets[assets.size()].id, store().project()->mediaAssets[assets.size() + 1].id);
    EXPECT_EQ(session->workspaceStatus()->message, QStringLiteral("Imported 2 items. Analyzing in background…"));
}

// The session installs the perception builder: the import's "Analyzing in
// background…" is a build that runs and publishes its graph.
TEST_F(ImportHandlersTest, AnImportStartsAPerceptionBuildThatPublishesItsGraph)
{
    MediaImportHandler handler(*session);
    QSignalSpy done(&handler, &MediaImportHandler::mediaImportFinished);
    handler.importFiles({fixtures.indexedH264Mp4()});
    ASSERT_TRUE(waitForCount(done, 1));
    // The finished signal marks the end of the import, not of the analysis: at this point the
    // build is merely announced and queued, which is why the graph gets a wait of its own below.
    EXPECT_EQ(session->workspaceStatus()->message, QStringLiteral("Imported 1 item. Analyzing in background…"));
    EXPECT_EQ(activity.entries().first().detail, QStringLiteral("Perception graph build queued."));
    // qWaitFor keeps the event loop turning while it polls; a plain blocking wait would hold up a
    // result that is delivered through that loop.
    ASSERT_TRUE(QTest::qWaitFor([&] { return store().analysis().perceptionGraph().has_value(); }, kWaitMs));
    EXPECT_FALSE(store().analysis().isAnalyzing());
    EXPECT_EQ(store().analysis().perceptionGraph()->projectID, store().project()->id);
    // The graph carries the mutation count it belongs to. Equality means it describes the project
    // as it stands now, with no change made since.
    EXPECT_EQ(store().analysis().perceptionGraphMutationCount(), store().mutationCount());
}

// The open dialog offers every extension of every caption format the reader takes.
TEST_F(ImportHandlersTest, TheCaptionDialogOffersEveryReadFormat)
{
    // No answer is prepared, so the dialog counts as cancelled and nothing is imported; the test
    // needs just the request that was recorded.
    CaptionImportHandler captions(*session);
    captions.importCaptionFile();
    ASSERT_EQ(dialogs.openRequests.size(), 1);
    const QStringList filters = dialogs.openRequests[0].nameFilters;
    ASSERT_FALSE(filters.isEmpty());
    // Goes through the reader's own list of formats, so a format added there is checked here
    // without touching the test. The first filter must hold every suffix, since that is the one
    // looked at.
    for (const CaptionFileFormat& format : CaptionFileFormats::all())
        for (const std::string_view suffix : format.suffixes)
            EXPECT_TRUE(filters.first().contains(QStringLiteral("*.")
                                                 + QString::fromLatin1(suffix.data(), qsizetype(suffix.size()))))
                << suffix << " in " << filters.first().toStdString();
}

// With no prepared answers, each of the three panels returns without a choice. The project must
// still be absent afterwards: it may be created once there is something to import, not when the
// panel opens. No status is shown either.
TEST_F(ImportHandlersTest, ACancelledPanelChangesNothing)
{
    MediaImportHandler media(*session);
    media.importMedia();
    media.importFCPXML();
    CaptionImportHandler captions(*session);
    captions.importCaptionFile();
    EXPECT_FALSE(store().project());
    EXPECT_FALSE(session->workspaceStatus());
}

// A single project of one 5-second clip at 30 fps. Its name, "Inner Name", differs from any file
// name the tests give it, so a timeline named after the file can be told from one named after the
// project.
const char* kInterchange = R"(<?xml version="1.0" encoding="UTF-8"?>
<fcpxml version="1.10">
  <resources>
    <format id="r1" frameDuration="1/30s" width="1920" height="1080"/>
    <asset id="a1" name="Shot" start="0s" duration="10s" hasVideo="1" format="r1">
      <media-rep kind="original-media" src="file:///media/shot.mov"/>
    </asset>
  </resources>
  <library><event name="E"><project name="Inner Name"><sequence format="r1" duration="5s">
    <spine><asset-clip ref="a1" name="Shot" offset="0s" start="0s" duration="5s"/></spine>
  </sequence></project></event></library>
</fcpxml>
)";

// A document with one project takes the file's name, "Trailer Cut", for its timeline. With several
// projects the names inside the document are used, as the "Reels" test below shows.
TEST_F(ImportHandlersTest, InterchangeTimelineJoinsTheProjectNamedAfterTheFile)
{
    const QString path = writeFile(QStringLiteral("Trailer Cut.fcpxml"), kInterchange);
    MediaImportHandler handler(*session);
    QSignalSpy done(&handler, &MediaImportHandler::interchangeImportFinished);
    handler.importInterchangeFile(path);
    ASSERT_TRUE(waitForCount(done, 1));
    ASSERT_TRUE(store().project());
    // A copy of the project as it was after the first import; the checks after the second import
    // read the store again.
    const Project project = *store().project();
    ASSERT_EQ(project.timelines.size(), 2); // the new project's empty one, then the import
    EXPECT_EQ(project.timelines.last().name, QStringLiteral("Trailer Cut"));
    EXPECT_EQ(store().selectedTimelineID(), project.timelines.last().id);
    EXPECT_EQ(project.mediaAssets.size(), 1);
    // Compares the beginning alone, leaving room for notes that may follow the name.
    EXPECT_TRUE(session->workspaceStatus()->message.startsWith(QStringLiteral("ORYNXML imported: \"Trailer Cut\"")));

    // Again: the asset is known, the timeline comes again under an id of its own.
    handler.importInterchangeFile(path);
    // The spy is the one from the first import, so the total to wait for is 2.
    ASSERT_TRUE(waitForCount(done, 2));
    // Still 1: the document's asset is matched to the one already in the project instead of being
    // added again. The timeline is not matched in that way, so the count goes from 2 to 3 and the
    // new one is selected.
    EXPECT_EQ(store().project()->mediaAssets.size(), 1);
    ASSERT_EQ(store().project()->timelines.size(), 3);
    EXPECT_NE(store().project()->timelines[1].id, store().project()->timelines[2].id);
    EXPECT_EQ(store().selectedTimelineID(), store().project()->timelines[2].id);
}

// Two projects sharing one asset at 25 fps. Cut A starts its timecode at 3600s and holds a
// ref-clip to the sequence in m1, so it exercises both the timecode offset and a nested timeline;
// its adjust-transform is there to be reported as not read. Cut B is a plain clip.
const char* kTwoProjects = R"(<?xml version="1.0" encoding="UTF-8"?>
<fcpxml version="1.10">
  <resources>
    <format id="r1" frameDuration="1/25s"/>
    <asset id="a1" name="Shot" start="0s" duration="10s" hasVideo="1" src="file:///media/shot.mov"/>
    <media id="m1" name="Nest"><sequence format="r1" tcStart="0s"><spine>
      <asset-clip ref="a1" offset="0s" duration="2s"/></spine></sequence></media>
  </resources>
  <library><event name="E">
    <project name="Cut A"><sequence format="r1" tcStart="3600s"><spine>
      <ref-clip ref="m1" name="Nested" offset="3600s" duration="2s"><adjust-transform scale="2 2"/></ref-clip>
    </spine></sequence></project>
    <project name="Cut B"><sequence format="r1"><spine>
      <asset-clip ref="a1" offset="0s" duration="1s"/></spine></sequence></project>
  </event></library>
</fcpxml>
)";

// Each project becomes a timeline under its own name; compound clips bring their
// timelines into the project; what was not read is named in the status.
TEST_F(ImportHandlersTest, EveryProjectOfAnInterchangeFileIsATimelineOfItsOwn)
{
    const QString path = writeFile(QStringLiteral("Reels.fcpxml"), kTwoProjects);
    MediaImportHandler handler(*session);
    QSignalSpy done(&handler, &MediaImportHandler::interchangeImportFinished);
    handler.importInterchangeFile(path);
    ASSERT_TRUE(waitForCount(done, 1));
    ASSERT_TRUE(store().project());
    const Project project = *store().project();
    // The sequence inside m1 is not among these 3; it is looked up in compoundTimelines below.
    ASSERT_EQ(project.timelines.size(), 3); // the new project's empty one, then both cuts
    EXPECT_EQ(project.timelines[1].name, QStringLiteral("Cut A"));
    EXPECT_EQ(project.timelines[2].name, QStringLiteral("Cut B"));
    // With several timelines imported, the first of them is selected, not the last.
    EXPECT_EQ(store().selectedTimelineID(), project.timelines[1].id);

    ASSERT_EQ(project.timelines[1].primaryStoryline.size(), 1);
    const Clip& nested = project.timelines[1].primaryStoryline[0];
    EXPECT_EQ(nested.type, NLEClipType::compound);
    // The clip's offset is taken relative to the sequence's tcStart: 3600s - 3600s = 0. Taken as
    // it stands, the offset would put the clip at frame 90000 (3600 x 25).
    EXPECT_EQ(nested.timelineStartFrame, 0);
    ASSERT_TRUE(project.compoundTimelines);
    // Both optionals are asserted before the lookup that dereferences them. The clip holds just an
    // id, so an id without an entry in the project's map would leave it with nothing to show.
    ASSERT_TRUE(nested.details().compoundTimelineId);
    EXPECT_TRUE(project.compoundTimelines->contains(*nested.details().compoundTimelineId));

    ASSERT_TRUE(session->workspaceStatus());
    // The message gives the file's name and a count where a single timeline would be named, then
    // lists what was skipped with its number. That skipped element is what makes the tone a
    // warning.
    EXPECT_EQ(session->workspaceStatus()->message,
              QStringLiteral("ORYNXML imported: 2 timelines from \"Reels\". Not read: 1 adjust-transform."));
    EXPECT_EQ(session->workspaceStatus()->tone, WorkspaceActionTone::warning);
}

// Two clips of one asset directly in an event, with no project around them. The media path is
// relative and percent-encoded, so the import must both decode it and resolve it against the
// document's folder.
const char* kSelects = R"(<?xml version="1.0" encoding="UTF-8"?>
<fcpxml version="1.9">
  <resources>
    <format id="r1" frameDuration="1/25s"/>
    <asset id="a1" name="Beside" start="0s" duration="10s" hasVideo="1">
      <media-rep kind="original-media" src="Media/beside%20it.mov"/>
    </asset>
  </resources>
  <library><event name="Selects">
    <asset-clip ref="a1" name="One" start="1s" duration="2s"/>
    <asset-clip ref="a1" name="Two" start="5s" duration="1s"/>
  </event></library>
</fcpxml>
)";

// A document with no project: its clips come in end to end, the status says so,
// and media named relative to the document is found beside it.
TEST_F(ImportHandlersTest, ClipsOutsideAProjectComeInEndToEndWithTheirMediaBesideTheDocument)
{
    const QString path = writeFile(QStringLiteral("Selects.fcpxml"), kSelects);
    MediaImportHandler handler(*session);
    QSignalSpy done(&handler, &MediaImportHandler::interchangeImportFinished);
    handler.importInterchangeFile(path);
    ASSERT_TRUE(waitForCount(done, 1));
    ASSERT_TRUE(store().project());
    const Project project = *store().project();
    ASSERT_EQ(project.timelines.size(), 2);
    const Timeline& selects = project.timelines.last();
    ASSERT_EQ(selects.primaryStoryline.size(), 2);
    EXPECT_EQ(selects.primaryStoryline[0].timelineStartFrame, 0);
    // "One" lasts 2s, and 2 x 25 = 50, so "Two" begins where it ends. The clips' start values are
    // positions in the source and play no part here.
    EXPECT_EQ(selects.primaryStoryline[1].timelineStartFrame, 50);
    // The start of "Two" in the source, 5s x 25 fps.
    EXPECT_EQ(selects.primaryStoryline[1].sourceInFrame, 125);
    ASSERT_EQ(project.mediaAssets.size(), 1);
    // The %20 has become a space, and the path is absolute. The test puts no file there: the
    // location comes from the document's folder and does not depend on the media being present.
    EXPECT_EQ(project.mediaAssets.first().filePath,
              QFileInfo(path).absolutePath() + QStringLiteral("/Media/beside it.mov"));
    ASSERT_TRUE(session->workspaceStatus());
    EXPECT_EQ(session->workspaceStatus()->message,
              QStringLiteral("ORYNXML imported: \"Selects\". The document has no project: its 2 clips were laid end to "
                             "end on one timeline."));
    EXPECT_EQ(session->workspaceStatus()->tone, WorkspaceActionTone::warning);
}

// Covers a file that is not well-formed XML and one that does not exist. Both end with the
// finished signal, so a caller waiting for it is released on failure too, and neither leaves an
// empty project behind.
TEST_F(ImportHandlersTest, AnUnreadableInterchangeFileChangesNothing)
{
    MediaImportHandler handler(*session);
    QSignalSpy done(&handler, &MediaImportHandler::interchangeImportFinished);
    // One spy serves both files, so the count to wait for goes up with each.
    qsizetype expected = 0;
    for (const QString& path : {writeFile(QStringLiteral("broken.fcpxml"), "<fcpxml><unclosed>"),
                                dir->filePath(QStringLiteral("missing.fcpxml"))}) {
        handler.importInterchangeFile(path);
        ASSERT_TRUE(waitForCount(done, ++expected));
        EXPECT_FALSE(store().project());
        ASSERT_TRUE(session->workspaceStatus());
        // The rest of the message is the reason for the failure, which differs between the two
        // files.
        EXPECT_TRUE(session->workspaceStatus()->message.startsWith(QStringLiteral("ORYNXML import failed: ")));
        EXPECT_EQ(session->workspaceStatus()->tone, WorkspaceActionTone::blocked);
    }
}

// Import ORYNXML reads as a job the analysis strip shows, like Import Captions, and
// the strip's Stop ends it: nothing is added, and the status says the import stopped.
TEST_F(ImportHandlersTest, InterchangeReadingShowsInTheStripAndItsStopAddsNothing)
{
    const QString small = writeFile(QStringLiteral("Small.fcpxml"), kInterchange);
    MediaImportHandler handler(*session);
    QSignalSpy done(&handler, &MediaImportHandler::interchangeImportFinished);
    handler.importInterchangeFile(small);
    // Read straight after the call, before the event loop turns: the job must show in the strip as
    // soon as the import is started, not when its result arrives.
    EXPECT_TRUE(handler.isReadingInterchange());
    EXPECT_TRUE(session->progress().analysisRunning());
    EXPECT_EQ(session->progress().analysisLabel(), MediaImportHandler::interchangeReadingLabel());
    ASSERT_TRUE(waitForCount(done, 1));
    EXPECT_FALSE(handler.isReadingInterchange());
    EXPECT_FALSE(session->progress().analysisRunning());
    ASSERT_TRUE(store().project());
    // The baseline for the rest of the test: the stopped import must leave this number unchanged,
    // and the last one must raise it by exactly one.
    const qsizetype timelines = store().project()->timelines.size();

    // A timeline of 20,000 one-second gaps, built in memory to give the reader far more work than
    // the small file. It is valid, so a result that was not dropped would show up as an extra
    // timeline.
    QByteArray many = "<?xml version=\"1.0\"?><fcpxml version=\"1.10\"><resources><format id=\"r1\" "
                      "frameDuration=\"1/30s\"/></resources><library><event name=\"E\"><project name=\"P\">"
                      "<sequence format=\"r1\"><spine>";
    for (int i = 0; i < 20'000; ++i)
        many += "<gap offset=\"" + QByteArray::number(i) + "s\" duration=\"1s\"/>";
    many += "</spine></sequence></project></event></library></fcpxml>";
    const QString large = writeFile(QStringLiteral("Large.fcpxml"), many);
    handler.importInterchangeFile(large);
    // The strip's Stop, before any result can arrive (results come on a later turn).
    session->progress().endAnalysis();
    // The count reaches 2 with no wait in between: ending the strip's run emits the finished
    // signal within that same call.
    EXPECT_EQ(done.count(), 2) << "the stop ends the import at once";
    EXPECT_FALSE(handler.isReadingInterchange());
    ASSERT_TRUE(session->workspaceStatus());
    EXPECT_EQ(session->workspaceStatus()->message, MediaImportHandler::interchangeStoppedText());
    // Whatever the reading still returns is dropped.
    jobs.waitForIdle();
    // The worker is idle by now, but a result it posted would still be queued. Delivering it here
    // is what gives the checks below their meaning; without this they could pass simply because
    // the late result had not arrived yet.
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    EXPECT_EQ(done.count(), 2);
    EXPECT_EQ(store().project()->timelines.size(), timelines);
    EXPECT_EQ(session->workspaceStatus()->message, MediaImportHandler::interchangeStoppedText());

    // Another run's strip is not this import's: its end leaves the reading alone.
    handler.importInterchangeFile(small);
    // A second run takes over the strip while the small file is still being read. Ending that run
    // must not count as a Stop for the import, which goes on to finish as number 3 and adds its
    // timeline.
    session->progress().startAnalysis(QStringLiteral("Detecting scene cuts…"));
    session->progress().endAnalysis();
    ASSERT_TRUE(waitForCount(done, 3));
    EXPECT_EQ(store().project()->timelines.size(), timelines + 1);
}

using test::CaptionImportTest;

// The name is also the file name written to disk, so its suffix reaches the reader. The lane is
// compared with the clip's layerIndex.
struct CaptionCase {
    const char* name;
    QByteArray bytes;
    QList<std::tuple<QString, qint64, qint64, qint64>> clips; // text, start frame, length, lane
};

TEST_F(CaptionImportTest, CaptionFilesBecomeTitleClipsInOneUndoStep)
{
    // All four files go onto one 25 fps timeline, so the lanes depend on the order of the cases.
    // "One" and "Two" take lane 3 at 25-50 and 75-100. "Short" overlaps "One" and goes to 4.
    // "Long" (25-125) collides on both and goes to 5, while "Inside" (50-75) fits exactly between
    // the two on lane 3. "Hello" (33-75) overlaps "One", but lane 4 is free after frame 26.
    const CaptionCase cases[] = {
        {"crlf.srt",
         "1\r\n00:00:01,000 --> 00:00:02,000\r\nOne\r\n\r\n2\r\n00:00:03,000 --> 00:00:04,000\r\nTwo\r\n",
         {{"One", 25, 25, 3}, {"Two", 75, 25, 3}}},
        {"bom.vtt",
         "\xEF\xBB\xBFWEBVTT\n\n00:01.000 --> 00:01.010\nShort\n\n00:02.000 --> 00:02.000\nEmpty\n",
         {{"Short", 25, 1, 4}}},
        {"overlap.srt",
         "1\n00:00:01,000 --> 00:00:05,000\nLong\n\n2\n00:00:02,000 --> 00:00:03,000\nInside\n",
         {{"Long", 25, 100, 5}, {"Inside", 50, 25, 3}}},
        {"popon.SCC",
         "Scenarist_SCC V1.0\r\n\r\n00:00:01:00\t9420 9420 94ae 94ae 9452 9452 c8e5 ecec ef80 942f 942f\r\n\r\n"
         "00:00:03:00\t942c 942c\r\n",
         // Shown by its end-of-caption code, the tenth pair after 00:00:01:00 (frame 39
         // of 29.97 video), until the erase at frame 90.
         {{"Hello", 33, 42, 4}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // import() returns the clips of earlier cases as well, so the count taken here is used to
        // cut those off the front.
        const qsizetype before = store().currentTimeline()->connectedClips.size();
        const qsizetype undoDepth = store().undoStack().size();
        const QList<Clip> all = import(writeFile(QString::fromLatin1(c.name), c.bytes));
        const QList<Clip> added = all.mid(before);
        ASSERT_EQ(added.size(), c.clips.size());
        for (qsizetype i = 0; i < added.size(); ++i) {
            // Overlapping captions keep their times, each on a lane where it fits.
            const auto& [text, start, length, lane] = c.clips[i];
            EXPECT_EQ(added[i].type, NLEClipType::title);
            EXPECT_EQ(added[i].details().titleText, text);
            EXPECT_EQ(added[i].name, text);
            EXPECT_EQ(added[i].timelineStartFrame, start);
            // Lengths are whole frames and at least one: "Short" lasts 10 ms, a quarter of a
            // frame, and gets 1. "Empty", which ends where it starts, gets no clip. For "Hello",
            // frame 39 of 29.97 is 1.301s, or frame 33 at 25 fps, and frame 90 is 3.003s, or frame
            // 75, which leaves 42.
            EXPECT_EQ(added[i].durationFrames, length);
            EXPECT_EQ(added[i].layerIndex, lane);
            EXPECT_EQ(added[i].details().semanticRole, QStringLiteral("caption"));
        }
        // One step for the whole file, however many captions it holds, so a single undo takes the
        // import back.
        ASSERT_EQ(store().undoStack().size(), undoDepth + 1);
        // The number in the name is that of the clips made, not of the cues in the file: bom.vtt
        // has two cues and counts 1.
        EXPECT_EQ(store().undoStack().last()->name(),
                  QStringLiteral("Import ") + CountText::of(c.clips.size(), u"Caption"));
        EXPECT_EQ(session->workspaceStatus()->tone, WorkspaceActionTone::success);
    }
    store().undo();
    // The four files added 2 + 1 + 2 + 1 = 6 clips; undoing the last takes away "Hello" alone.
    EXPECT_EQ(store().currentTimeline()->connectedClips.size(), 5);
}

// Files that are not captions, or built to hurt, are refused whole: a readable
// message, no clip, no undo step, and the session goes on working.
TEST_F(CaptionImportTest, HostileOrUnreadableFilesAreRefusedWithNothingImported)
{
    // One cue with valid times, so the 5000 unclosed tags in its text are the sole ground for
    // refusing it.
    QByteArray nested = "WEBVTT\n\n00:01.000 --> 00:02.000\n";
    nested += QByteArray("<b>").repeated(5000) + "x\n";
    const QString huge = dir->filePath(QStringLiteral("huge.srt"));
    {
        // The inner block closes the file before it is imported. One byte over the limit is enough
        // for refusal, and the size is the reason given even though the content is not caption
        // text.
        QFile file(huge);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_TRUE(file.resize(CaptionFileReader::kMaxBytes + 1)); // sparse: costs no disk
    }
    // The binary sample passes its length, 12, because it starts with zero bytes, at which a plain
    // C string would end. Its literal is in two pieces because the "f" of "ftyp" is a hex digit
    // and would otherwise be read as part of the escape before it. The last two paths have no file
    // to read: one does not exist and the other is a folder.
    const struct {
        QString path;
        QString message;
    } cases[] = {
        {huge, QStringLiteral("Caption file is too large to import (over 8 MB).")},
        {writeFile(QStringLiteral("movie.srt"),
                   QByteArray("\x00\x00\x00\x18"
                              "ftypmp42",
                              12)),
         QStringLiteral("This is not a caption file: it holds binary data.")},
        {writeFile(QStringLiteral("nested.vtt"), nested),
         QStringLiteral("Caption file refused: its text formatting is nested too deeply.")},
        {writeFile(QStringLiteral("entities.ttml"),
                   "<?xml version=\"1.0\"?><!DOCTYPE tt [<!ENTITY e \"lol\">]><tt><body>"
                   "<p begin=\"0s\" end=\"1s\">&e;</p></body></tt>"),
         QStringLiteral("Caption file refused: it declares XML entities, which caption files have no use for.")},
        {dir->filePath(QStringLiteral("missing.srt")), QStringLiteral("Could not read caption file.")},
        {dir->path(), QStringLiteral("Could not read caption file.")},
        // Files that give no caption say why, each in its reader's words.
        {writeFile(QStringLiteral("empty.srt"), "no captions here\n"),
         CaptionFileFormats::sentenceOf(CaptionRefusal::noSubRipTimings)},
        {writeFile(QStringLiteral("unsigned.vtt"), "00:00:01.000 --> 00:00:02.000\nHello\n"),
         CaptionFileFormats::sentenceOf(CaptionRefusal::noWebVttSignature)},
        {writeFile(QStringLiteral("hundredths.vtt"), "WEBVTT\n\n00:01.00 --> 00:02.50\nHello\n"),
         CaptionFileFormats::sentenceOf(CaptionRefusal::webVttFractionDigits)
             + QStringLiteral(" 1 caption with unreadable times was skipped (line 3).")},
        {writeFile(QStringLiteral("image.ttml"),
                   "<?xml version=\"1.0\"?><tt xmlns=\"http://www.w3.org/ns/ttml\" "
                   "xmlns:ttp=\"http://www.w3.org/ns/ttml#parameter\" "
                   "ttp:profile=\"http://www.w3.org/ns/ttml/profile/imsc1/image\"><body><div begin=\"1s\" "
                   "end=\"2s\"/></body></tt>"),
         CaptionFileFormats::sentenceOf(CaptionRefusal::ttmlImageProfile)},
    };
    // A copy of the whole timeline, compared after each file. The session is shared by all the
    // cases, so a trace left by one refusal would make the later ones fail too.
    const Timeline before = *store().currentTimeline();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        import(c.path);
        EXPECT_EQ(*store().currentTimeline(), before);
        EXPECT_TRUE(store().undoStack().isEmpty());
        ASSERT_TRUE(session->workspaceStatus());
        // The full sentence is compared, so a file refused for a different reason than the
        // intended one also fails.
        EXPECT_EQ(session->workspaceStatus()->message, c.message);
        EXPECT_EQ(session->workspaceStatus()->tone, WorkspaceActionTone::blocked);
    }
    // Still usable afterwards.
    const QList<Clip> clips = import(writeFile(QStringLiteral("fine.srt"), "1\n00:00:01,000 --> 00:00:02,000\nOK\n"));
    // The earlier refusals must not hold up a good file: it imports as usual and records its undo
    // step.
    ASSERT_EQ(clips.size(), 1);
    EXPECT_EQ(session->workspaceStatus()->message, QStringLiteral("Imported 1 caption from fine.srt."));
    EXPECT_EQ(store().undoStack().last()->name(), QStringLiteral("Import 1 Caption"));
}

// Text from older tools is read in their 8-bit encoding, and the status says so
// beside the lines of the cues it had to pass over.
TEST_F(CaptionImportTest, LegacyTextImportsAndTheStatusSaysHowItWasRead)
{
    const QList<Clip> clips = import(writeFile(QStringLiteral("latin1.srt"),
                                               "1\n00:00:01,000 --> 00:00:02,000\ncaf\xe9\n\n"
                                               "2\n00:00:03,000 --> 00:00:O4,000\nbroken\n"));
    ASSERT_EQ(clips.size(), 1);
    EXPECT_EQ(clips[0].details().titleText, QStringLiteral("café"));
    ASSERT_TRUE(session->workspaceStatus());
    EXPECT_EQ(session->workspaceStatus()->message,
              QStringLiteral("Imported 1 caption from latin1.srt. The file is not UTF-8 text; it was read as "
                             "Windows-1252. 1 caption with unreadable times was skipped (line 6)."));
    EXPECT_EQ(session->workspaceStatus()->tone, WorkspaceActionTone::warning);
}

// Unicode of every width imports as the text it holds, and the status names no
// encoding: none was guessed at, and UTF-32 is never called Windows-1252.
TEST_F(CaptionImportTest, WideUnicodeImportsAndTheStatusNamesNoOtherEncoding)
{
    // The UTF-32 files carry a byte order mark and the UTF-16 ones do not, so the latter have to
    // be recognised from their bytes alone.
    const struct {
        const char* name;
        QStringConverter::Encoding encoding;
        bool mark;
    } widths[] = {
        {"utf32le.srt", QStringConverter::Utf32LE, true},
        {"utf32be.srt", QStringConverter::Utf32BE, true},
        {"utf16le.srt", QStringConverter::Utf16LE, false},
        {"utf16be.srt", QStringConverter::Utf16BE, false},
    };
    // The captions run 1-2, 3-4, 5-6 and 7-8 seconds. They do not overlap, so the newest is the
    // last clip of the list.
    int at = 1;
    for (const auto& width : widths) {
        SCOPED_TRACE(width.name);
        // Each file's caption later than the one before, so each is one more clip.
        const QString srt = QStringLiteral("1\n00:00:%1,000 --> 00:00:%2,000\ncaf\u00E9 \U0001F3AC\n")
                                .arg(at, 2, 10, QLatin1Char('0'))
                                .arg(at + 1, 2, 10, QLatin1Char('0'));
        at += 2;
        QStringEncoder encoder(width.encoding,
                               width.mark ? QStringConverter::Flag::WriteBom : QStringConverter::Flag::Default);
        const QByteArray bytes = encoder(srt);
        const QList<Clip> clips = import(writeFile(QString::fromLatin1(width.name), bytes));
        ASSERT_FALSE(clips.isEmpty());
        // The film emoji lies outside the 16-bit range and takes a surrogate pair in UTF-16, so
        // the text comes back whole only if pairs are joined correctly.
        EXPECT_EQ(clips.last().details().titleText, QStringLiteral("caf\u00E9 \U0001F3AC"));
        ASSERT_TRUE(session->workspaceStatus());
        // An exact match, with the full stop right after the file name: a note about the encoding
        // would make it fail.
        EXPECT_EQ(session->workspaceStatus()->message,
                  QStringLiteral("Imported 1 caption from ") + QString::fromLatin1(width.name) + u'.');
    }
}

// A TTML paragraph with only a begin, last in an untimed document, ends with the
// programme; on this empty timeline there is none after it, and the status says
// what was chosen instead.
TEST_F(CaptionImportTest, ACaptionWithoutAnEndSaysHowLongItWasGiven)
{
    const QList<Clip> clips = import(writeFile(
        QStringLiteral("open.ttml"),
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<tt xmlns=\"http://www.w3.org/ns/ttml\"><body><div>\r\n"
        "<p begin=\"00:00:01.000\" end=\"00:00:02.000\">First</p>\r\n<p begin=\"00:00:04.000\">Last</p>\r\n"
        "</div></body></tt>\r\n"));
    ASSERT_EQ(clips.size(), 2);
    EXPECT_EQ(clips[1].details().titleText, QStringLiteral("Last"));
    // 4s x 25 fps. The length below is the 2 seconds named in the status, 2 x 25 = 50 frames.
    EXPECT_EQ(clips[1].timelineStartFrame, 100);
    EXPECT_EQ(clips[1].durationFrames, 50);
    ASSERT_TRUE(session->workspaceStatus());
    EXPECT_EQ(session->workspaceStatus()->message,
              QStringLiteral("Imported 2 captions from open.ttml. 1 caption has no end in the file and starts after "
                             "the timeline ends: it shows for 2 seconds."));
    EXPECT_EQ(session->workspaceStatus()->tone, WorkspaceActionTone::warning);
}

// Calls the layout alone, since not every reader would let such times through. Times are in
// seconds, and the second argument is the frame rate.
TEST(CaptionClipsTest, UnusableTimesAreLeftOut)
{
    // The "neg" cue is dropped whole even though it ends at 1s; it is not trimmed to start at
    // zero. The "huge" one is finite, but its frame number would not fit in an integer.
    const QList<CaptionCue> cues{{"nan", std::nan(""), 1.0},
                                 {"inf", -INFINITY, 1.0},
                                 {"neg", -1.0, 1.0},
                                 {"huge", 1e300, 2e300},
                                 {"ok", 1.0, 2.0}};
    const QList<Clip> clips = CaptionClipLayout::clips(cues, 30);
    ASSERT_EQ(clips.size(), 1);
    EXPECT_EQ(clips[0].details().titleText, QStringLiteral("ok"));
    // 1.0s x 30 fps. The connection frame is the same as the start, so the clip is attached to the
    // storyline at the point where it appears.
    EXPECT_EQ(clips[0].timelineStartFrame, 30);
    EXPECT_EQ(clips[0].connectionFrame, 30);
}

} // namespace
} // namespace oryn
