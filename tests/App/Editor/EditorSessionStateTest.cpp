// The window state, settings, lifecycle and derived values of an editor session.

#include "App/Editor/EditorAppearance.h"
#include "App/Editor/ScriptedFileDialogs.h"
#include "App/Editor/SessionFixture.h"
#include "App/Editor/SessionReadouts.h"
#include "Core/Engine/Playback/PlaybackEngine.h"
#include "Core/Store/AnalysisResults.h"
#include "Media/WaveformCache.h"
#include "support/MediaFixtures.h"

#include <QSignalSpy>

using namespace oryn;
using namespace oryn::test;

namespace {

// Adds nothing to the shared fixture; it only gives these cases their own suite name. GoogleTest
// builds a fresh fixture object for each test, so the session, clock and settings that one case
// changes are not carried into the next.
class EditorSessionStateTest : public SessionTest { };

// Everything the session needs is put in place before open(): the package on disk, the waveform
// service and the wiring callback. The load itself finishes in the background, so the results are
// read only after waitForBackgroundWork().
TEST_F(EditorSessionStateTest, OpenLoadsThePackageSelectsTheFirstTimelineAndConfiguresPlayback)
{
    Project p = filmProject(4);
    MediaAsset video;
    video.id = QStringLiteral("A1");
    video.filePath = m_dir->path() + QStringLiteral("/a.mov");
    p.mediaAssets = {video};
    writePackage(p);
    int wired = 0;
    EditorSessionOptions options;
    options.projectFilePath = m_package;
    // Shared and atomic, because the extractor is a callback that may run off this thread. The
    // lambda holds its own reference, so the counter lives as long as the callback does.
    auto extracted = std::make_shared<std::atomic<int>>(0);
    EditorSessionServices s = services();
    s.waveformExtractor = [extracted](const QUrl&) {
        ++*extracted;
        // An empty result stands for "no samples". This case only asks whether a load was started,
        // not what it delivered.
        return std::optional<QList<float>>{};
    };
    m_session = std::make_unique<EditorSession>(options, s);
    // Set before open(), since the callback runs as part of opening. It must run exactly once,
    // which the counter checks below.
    m_session->setCommandCenterWiring([&](EditorSession& wiredSession) {
        ++wired;
        EXPECT_TRUE(wiredSession.store().project()); // the document is in before the slots are bound
    });
    // Attached before open() so that it sees both changes: loading turns on, then off again, which
    // makes the count of 2 below.
    QSignalSpy loading(m_session.get(), &EditorSession::isProjectLoadingChanged);
    m_session->open();
    // open() returns while the document is still being read, so the flag must already be up here
    // and may only drop after the wait.
    EXPECT_TRUE(m_session->isProjectLoading());
    m_session->waitForBackgroundWork();

    EditorSession& session = *m_session;
    EXPECT_FALSE(session.isProjectLoading());
    EXPECT_EQ(loading.count(), 2);
    EXPECT_EQ(wired, 1);
    EXPECT_EQ(session.store().selectedTimelineID(), QStringLiteral("T1"));
    // Loading a document and selecting its first timeline are not edits, so the document must not
    // start out modified.
    EXPECT_FALSE(session.store().isModified());
    // filmProject lays out clips of 30 frames each, so 4 clips give 4 * 30 = 120 frames.
    EXPECT_EQ(session.playbackEngine().timelineDurationFrames(), 120);
    EXPECT_EQ(session.playerCache().lastMutationCount(), 0);
    EXPECT_TRUE(session.windowState().emptyStateOverlayDismissed);
    // The asset's waveform load started (under the video's "_audio" key).
    EXPECT_TRUE(session.waveformCache().loading().contains(QStringLiteral("A1_audio")) || *extracted > 0);
    // The name comes from the loaded document. With no document loaded, the same readout gives
    // "Film", as the derived values test below shows.
    EXPECT_EQ(SessionReadouts::projectName(session), QStringLiteral("Test"));
}

// Applying a preset does two things: it changes the window state and it stores the key in the
// settings. The two are checked apart, because an unknown key does only the second.
TEST_F(EditorSessionStateTest, WorkspacePresetsApplyByExactKeyAndFollowTheSetting)
{
    // No package is written here, so no project is loaded; presets work on the window alone.
    EditorSession& session = openSession();
    // The default preset "editing" was applied at open.
    EXPECT_EQ(session.windowState().browserWidth, 260);
    EditorAppearance::setActiveWorkspacePreset(session, QStringLiteral("coloring"));
    EXPECT_EQ(session.windowState().browserWidth, 200);
    EXPECT_EQ(session.windowState().inspectorWidth, 320);
    EXPECT_EQ(session.windowState().inspectorTab, ORYNInspectorTab::effects);
    EXPECT_TRUE(session.windowState().showVideoScopes);
    EXPECT_EQ(m_defaults->stringValue(QLatin1String(PersistedKeys::kWorkspacePreset)), QStringLiteral("coloring"));
    // Keys are matched with case. "Coloring" names no preset, so the window keeps the layout that
    // "coloring" gave it, yet the string is stored exactly as passed.
    EditorAppearance::setActiveWorkspacePreset(session, QStringLiteral("Coloring"));
    EXPECT_EQ(session.windowState().inspectorTab, ORYNInspectorTab::effects);
    EXPECT_EQ(m_defaults->stringValue(QLatin1String(PersistedKeys::kWorkspacePreset)), QStringLiteral("Coloring"));
}

TEST_F(EditorSessionStateTest, ThemeModeForcesASchemeOnlyForDarkAndLight)
{
    EditorSession& session = openSession();
    // With no mode stored yet, nothing is forced and the result is empty.
    EXPECT_EQ(EditorAppearance::resolvedColorScheme(session.defaults()), std::nullopt);
    EditorAppearance::setThemeModeRaw(session.defaults(), QStringLiteral("dark"));
    EXPECT_EQ(EditorAppearance::resolvedColorScheme(session.defaults()), EditorColorScheme::dark);
    EditorAppearance::setThemeModeRaw(session.defaults(), QStringLiteral("light"));
    EXPECT_EQ(EditorAppearance::resolvedColorScheme(session.defaults()), EditorColorScheme::light);
    // "Dark" differs from "dark" only in case and is not recognised. The result falls back to no
    // forced scheme rather than staying at the light one set just before.
    EditorAppearance::setThemeModeRaw(session.defaults(), QStringLiteral("Dark"));
    EXPECT_EQ(EditorAppearance::resolvedColorScheme(session.defaults()), std::nullopt);
}

// One seek on the store has two effects: the window state gets the timecode text, and the engine,
// while it is not playing, moves to the same frame.
TEST_F(EditorSessionStateTest, TheStorePlayheadIsShownAsTimecodeAndDrivesTheStoppedEngine)
{
    writePackage(filmProject());
    EditorSession& session = openSession();
    session.store().seek(75);
    // At 30 frames per second, frame 75 is 2 full seconds (60 frames) and 15 frames.
    EXPECT_EQ(session.windowState().playheadTimecode, QStringLiteral("00:00:02:15"));
    EXPECT_EQ(session.playbackEngine().playheadFrame(), 75);
    session.store().seek(5000); // beyond the end: the engine stays inside the timeline
    // Three clips of 30 frames end at 90. The engine stops at the duration itself, one past the
    // last frame, 89.
    EXPECT_EQ(session.playbackEngine().playheadFrame(), 90);
}

// The rate is turned into a whole number of frames per second before dividing. 107892 / 30 is 3596
// seconds with 12 frames left, and 3596 seconds is 59:56.
TEST_F(EditorSessionStateTest, FormatTimecodeTable)
{
    struct Case {
        qint64 frame;
        double rate;
        // Two rows hold the limits. A rate of 0.5 counts as one frame per second, so frame 7 is 7
        // seconds. The hours do not wrap at 24: 90000 seconds read as 25:00:00.
        const char* text;
    };
    // At 29.97 a timecode second is 30 frames (the toolbar's count), never 29.
    for (const Case& c :
         {Case{107'892, 29.97, "00:59:56:12"}, Case{91, 29.97, "00:00:03:01"}, Case{0, 30, "00:00:00:00"},
          Case{7, 0.5, "00:00:07:00"}, Case{90'000 * 30 + 3, 30, "25:00:00:03"}}) {
        EXPECT_EQ(SessionReadouts::formatTimecode(c.frame, c.rate), QLatin1String(c.text)) << c.frame;
    }
}

// One project serves every readout: a normal clip c0 on frames 0 to 29, a gap on 30 to 59, and a
// connected clip k1 on 40 to 59 whose source starts at frame 100.
TEST_F(EditorSessionStateTest, DerivedValuesFollowTheWindowAndStore)
{
    EditorSession& session = openSession();
    // Without a project the readouts still give something to show: a zero duration and a name that
    // is not empty.
    EXPECT_EQ(SessionReadouts::projectDuration(session), QStringLiteral("00:00"));
    EXPECT_EQ(SessionReadouts::projectName(session), QStringLiteral("Film"));

    Project p = filmProject(2);
    Timeline& t = p.timelines.first();
    t.connectedClips = {connected(QStringLiteral("k1"), 40, 20, QStringLiteral("c1"))};
    t.connectedClips.first().assetId = QStringLiteral("A1");
    // A source start other than 0 makes timeline frames and source frames differ, so a readout
    // that mixed them up would give a wrong number below.
    t.connectedClips.first().sourceInFrame = 100;
    t.primaryStoryline[1].type = NLEClipType::gap;
    // The duration is read from this field, not added up from the clips, which end at 60. 3661 /
    // 30 is 122 whole seconds, shown as 2:02.
    t.durationFrames = 3661;
    MediaAsset asset;
    asset.id = QStringLiteral("A1");
    asset.filePath = QStringLiteral("/media/a.mov");
    // The proxy is set so that the viewer has two paths to choose from; it is expected to give the
    // original.
    asset.proxyFilePath = QStringLiteral("/media/a_proxy.mov");
    p.mediaAssets = {asset};
    session.store().setProject(p);
    session.store().setSelectedTimelineID(QStringLiteral("T1"));

    EXPECT_EQ(SessionReadouts::projectDuration(session), QStringLiteral("2:02"));
    session.store().setSelectedClipIDs({QStringLiteral("k1")});
    // A clip and a browser asset are now both selected, which lets the checks below show which one
    // wins.
    session.updateWindowState([](EditorWindowState& w) { w.selectedBrowserAssetID = QStringLiteral("A1"); });
    EXPECT_EQ(SessionReadouts::selectedClipName(session), QStringLiteral("k1"));
    EXPECT_EQ(SessionReadouts::selectedAsset(session)->id, QStringLiteral("A1"));
    EXPECT_EQ(SessionReadouts::viewerAssetURL(session), QStringLiteral("/media/a.mov"));
    // The selected clip goes before the browser asset; once the clip selection is cleared further
    // down, the same call gives A1.
    EXPECT_EQ(SessionReadouts::activeFavoriteID(session), QStringLiteral("k1"));
    // Before the clip: its source in-frame; inside it: the offset into it.
    session.store().seek(15);
    EXPECT_DOUBLE_EQ(SessionReadouts::viewerSeekSeconds(session), 100 / 30.0);
    // Frame 45 is 5 frames into k1, which starts at 40, so the source position is 100 + 5 = 105
    // frames, or 3.5 seconds.
    session.store().seek(45);
    EXPECT_DOUBLE_EQ(SessionReadouts::viewerSeekSeconds(session), 105 / 30.0);
    // The source timecode skips the gap under frame 45 and takes the connected clip.
    EXPECT_EQ(SessionReadouts::viewerSourceTimecode(session), QStringLiteral("00:00:03:15"));
    // Frame 29 is the last one of c0, whose source starts at 0, so timeline and source timecode
    // agree here.
    session.store().seek(29);
    EXPECT_EQ(SessionReadouts::viewerSourceTimecode(session), QStringLiteral("00:00:00:29"));
    session.store().seek(60); // both the gap and the clip end here (end exclusive)
    EXPECT_EQ(SessionReadouts::viewerSourceTimecode(session), std::nullopt);
    session.store().setSelectedClipIDs({});
    EXPECT_EQ(SessionReadouts::activeFavoriteID(session), QStringLiteral("A1"));
    // With no clip selected the playhead itself is used: frame 60 at 30 frames per second is 2
    // seconds.
    EXPECT_DOUBLE_EQ(SessionReadouts::viewerSeekSeconds(session), 2.0);
    session.store().setSelectedClipIDs({QStringLiteral("k1")});

    session.store().commitProjectChange([](Project& pr) { pr.mediaAssets.first().filePath.clear(); });
    // The asset still has its proxy path, so the empty result shows that the proxy does not stand
    // in for a missing original.
    EXPECT_EQ(SessionReadouts::viewerAssetURL(session), std::nullopt);
}

// Covers the beat grid worked out from tempo and frame rate, the tempos that give no grid, and
// beats stored by hand.
TEST_F(EditorSessionStateTest, BeatFramesComeFromTheTempoUnlessTheUserPlacedSome)
{
    EditorSession& session = openSession();
    Project p = filmProject(1);
    p.timelines.first().durationFrames = 100;
    p.timelines.first().bpm = 120;
    session.store().setProject(p);
    session.store().setSelectedTimelineID(QStringLiteral("T1"));
    // At 120 bpm a beat lasts half a second, or 15 frames. The list runs on to the first beat past
    // the end, so 105 is included although the timeline has 100 frames.
    EXPECT_EQ(SessionReadouts::effectiveBeatMarkerFrames(session), (QList<qint64>{0, 15, 30, 45, 60, 75, 90, 105}));

    session.store().commitProjectChange([](Project& pr) {
        pr.timelines.first().frameRate = 29.97;
        pr.timelines.first().bpm = 100;
    });
    // A beat is now 0.6 * 29.97 = 17.982 frames. Each position is the full multiple cut down to a
    // whole frame: 17.98, 35.96 and 53.95 give 17, 35 and 53. Adding up rounded steps of 17 would
    // give 51 for the last and drift further with every beat.
    EXPECT_EQ(SessionReadouts::effectiveBeatMarkerFrames(session).mid(0, 4), (QList<qint64>{0, 17, 35, 53}));

    // Zero and a missing tempo have no beat length. At 1e300 a beat is so far below one frame that
    // a grid could never reach the end of the timeline, so it must give an empty list too.
    for (const std::optional<double> bpm : {std::optional<double>(0), std::optional<double>(), std::optional(1e300)}) {
        session.store().commitProjectChange([&](Project& pr) { pr.timelines.first().bpm = bpm; });
        EXPECT_TRUE(SessionReadouts::effectiveBeatMarkerFrames(session).isEmpty());
    }
    // Beats placed by the user or a beat tool live in the store and win over the tempo.
    session.store().setBeatMarkerFrames({3, 9});
    // The tempo is still 1e300 from the last round and yields nothing, so these frames can only
    // come from the store.
    EXPECT_EQ(SessionReadouts::effectiveBeatMarkerFrames(session), (QList<qint64>{3, 9}));
}

TEST_F(EditorSessionStateTest, WaveformSamplesAreLookedUpUnderTheAssetIdThenWithAudioSuffix)
{
    Project p = filmProject(1);
    p.timelines.first().primaryStoryline.first().assetId = QStringLiteral("A1");
    MediaAsset asset;
    asset.id = QStringLiteral("A1");
    asset.filePath = m_dir->path() + QStringLiteral("/a.mov");
    p.mediaAssets = {asset};
    writePackage(p);
    EditorSessionOptions options;
    options.projectFilePath = m_package;
    EditorSessionServices s = services();
    // A single sample is enough to recognise the result in the lookup at the end.
    s.waveformExtractor = [](const QUrl&) { return std::optional(QList<float>{0.5f}); };
    m_session = std::make_unique<EditorSession>(options, s);
    m_session->open();
    m_session->waitForBackgroundWork();
    EditorSession& session = *m_session;
    // The samples belong to the selected clip, and nothing is selected yet.
    EXPECT_EQ(SessionReadouts::clipWaveformSamples(session), std::nullopt);
    session.store().setSelectedClipIDs({QStringLiteral("c0")});
    QSignalSpy loaded(&session.waveformCache(), &WaveformCache::loadingChanged);
    if (!session.waveformCache().cache().contains(QStringLiteral("A1_audio"))) {
        // Entered only when the samples are not there yet, because wait() needs a new signal and
        // would run to its limit if the last one had already come. The ten minutes are only an
        // upper bound.
        ASSERT_TRUE(loaded.wait(600'000));
    }
    // The clip names asset A1, while the cache holds the samples under "A1_audio", so this passes
    // only through the lookup with the suffix.
    EXPECT_EQ(SessionReadouts::clipWaveformSamples(session), (QList<float>{0.5f}));
}

} // namespace

namespace {

// Of four clips only c0 and c3 can be rated: c1 names an unknown asset and c2 is a gap, although
// its asset exists.
TEST_F(EditorSessionStateTest, TheQualityScanRatesClipsWithMediaOneAfterAnother1_5sAfterTheOpen)
{
    Project p = filmProject(4);
    ClipList& clips = p.timelines.first().primaryStoryline;
    clips[0].assetId = QStringLiteral("A1");
    clips[1].assetId = QStringLiteral("missing"); // no such asset: skipped
    clips[2].assetId = QStringLiteral("A1");
    clips[2].type = NLEClipType::gap; // gaps are never rated
    clips[3].assetId = QStringLiteral("A2");
    MediaAsset a1;
    a1.id = QStringLiteral("A1");
    a1.filePath = QStringLiteral("/media/a1.mov");
    MediaAsset a2 = a1;
    a2.id = QStringLiteral("A2");
    a2.filePath = QStringLiteral("/media/a2.mov");
    p.mediaAssets = {a1, a2};
    writePackage(p);

    auto rated = std::make_shared<QStringList>();
    EditorSessionServices s = services();
    s.clipQualityAnalyzer = [rated](const QString& clipID, const QString& path) {
        // Clip and path are logged together, so one comparison checks the order, the choice of
        // clips and the file resolved for each.
        rated->append(clipID + u'@' + path);
        ClipQualityReport report;
        report.id = clipID;
        report.sharpness = 0.5;
        // A future that is already finished lets the scan go on to the next clip without a worker
        // thread.
        return QtFuture::makeReadyFuture(std::optional(report));
    };
    EditorSessionOptions options;
    options.projectFilePath = m_package;
    m_session = std::make_unique<EditorSession>(options, s);
    m_session->open();
    m_session->waitForBackgroundWork();
    m_clock.advance(1499);
    // Waiting here gives any scan started too early the chance to show itself; without it the
    // empty list would prove little.
    m_session->waitForBackgroundWork();
    EXPECT_TRUE(rated->isEmpty());
    m_clock.advance(1);
    m_session->waitForBackgroundWork();
    EXPECT_EQ(*rated, (QStringList{QStringLiteral("c0@/media/a1.mov"), QStringLiteral("c3@/media/a2.mov")}));
    EXPECT_EQ(m_session->store().analysis().clipQualityReports().keys(),
              (QList<QString>{QStringLiteral("c0"), QStringLiteral("c3")}));
}

// The services are passed on without setting clipQualityAnalyzer, so the session has to read real
// files, one with a picture and one with sound only.
TEST_F(EditorSessionStateTest, WithoutAnAnalyzerOfItsOwnTheScanMeasuresTheMediaFiles)
{
    test::MediaFixtures fixtures(test::fixtureCacheDir());
    Project p = filmProject(2);
    ClipList& clips = p.timelines.first().primaryStoryline;
    clips[0].assetId = QStringLiteral("A1");
    clips[1].assetId = QStringLiteral("A2");
    MediaAsset picture;
    picture.id = QStringLiteral("A1");
    picture.filePath = fixtures.indexedH264Mp4();
    MediaAsset sound = picture;
    sound.id = QStringLiteral("A2");
    sound.filePath = fixtures.longAacTone(2);
    p.mediaAssets = {picture, sound};
    writePackage(p);
    EditorSessionOptions options;
    options.projectFilePath = m_package;
    m_session = std::make_unique<EditorSession>(options, services());
    m_session->open();
    m_session->waitForBackgroundWork();
    m_clock.advance(1500);
    m_session->waitForBackgroundWork();
    const auto& reports = m_session->store().analysis().clipQualityReports();
    // An assertion that ends the test, since the lines below look up c0 and mean nothing without
    // its report.
    ASSERT_EQ(reports.keys(), QList<QString>{QStringLiteral("c0")}) << "sound alone is not measured";
    EXPECT_EQ(reports[QStringLiteral("c0")].exposure, ExposureFlag::normal);
    EXPECT_GT(reports[QStringLiteral("c0")].sharpness, 0.0);
}

// A failed analysis counts for the file, not for the clip. When c0 fails on a1.mov, c1 on the same
// file is passed over, and the scan still goes on to c2.
TEST_F(EditorSessionStateTest, MediaTheScanCannotMeasureGetsNoReportAndIsNotTriedAgain)
{
    Project p = filmProject(3);
    ClipList& clips = p.timelines.first().primaryStoryline;
    clips[0].assetId = QStringLiteral("A1"); // unreadable
    clips[1].assetId = QStringLiteral("A1"); // the same file: not tried again
    clips[2].assetId = QStringLiteral("A2");
    MediaAsset a1;
    a1.id = QStringLiteral("A1");
    a1.filePath = QStringLiteral("/media/a1.mov");
    MediaAsset a2 = a1;
    a2.id = QStringLiteral("A2");
    a2.filePath = QStringLiteral("/media/a2.mov");
    p.mediaAssets = {a1, a2};
    writePackage(p);

    auto rated = std::make_shared<QStringList>();
    EditorSessionServices s = services();
    s.clipQualityAnalyzer = [rated](const QString& clipID, const QString& path) {
        rated->append(clipID);
        // Left empty for a1.mov, which is how an analyzer says that it could not measure the file.
        std::optional<ClipQualityReport> report;
        if (path.endsWith(QStringLiteral("a2.mov"))) {
            report.emplace();
            report->id = clipID;
        }
        return QtFuture::makeReadyFuture(report);
    };
    EditorSessionOptions options;
    options.projectFilePath = m_package;
    m_session = std::make_unique<EditorSession>(options, s);
    m_session->open();
    m_session->waitForBackgroundWork();
    m_clock.advance(1500);
    m_session->waitForBackgroundWork();
    EXPECT_EQ(*rated, (QStringList{QStringLiteral("c0"), QStringLiteral("c2")}));
    EXPECT_EQ(m_session->store().analysis().clipQualityReports().keys(), (QList<QString>{QStringLiteral("c2")}));
}

// The analysis rates a file, whichever clip shows it: a file is analysed once, and
// each of its clips is given the file's report under its own id, whether it names
// the file through the same asset or through another one.
TEST_F(EditorSessionStateTest, TheQualityScanAnalysesEachFileOnceAndGivesItsReportToEveryClipOfIt)
{
    Project p = filmProject(5);
    ClipList& clips = p.timelines.first().primaryStoryline;
    // Clip index to asset: c0 and c2 use A1, c1 and c4 use A2, and c3 uses A3.
    const char* assetOf[] = {"A1", "A2", "A1", "A3", "A2"};
    for (int i = 0; i < 5; ++i)
        clips[i].assetId = QString::fromLatin1(assetOf[i]);
    MediaAsset a1;
    a1.id = QStringLiteral("A1");
    a1.filePath = QStringLiteral("/media/a1.mov");
    MediaAsset a2 = a1;
    a2.id = QStringLiteral("A2");
    a2.filePath = QStringLiteral("/media/a2.mov");
    MediaAsset a3 = a1; // another asset of a1.mov
    a3.id = QStringLiteral("A3");
    p.mediaAssets = {a1, a2, a3};
    writePackage(p);

    auto rated = std::make_shared<QStringList>();
    EditorSessionServices s = services();
    s.clipQualityAnalyzer = [rated](const QString& clipID, const QString& path) {
        rated->append(clipID + u'@' + path);
        ClipQualityReport report;
        report.id = clipID;
        // The values differ between the two files, so a report handed to a clip of the other file
        // would be noticed.
        report.sharpness = path.endsWith(QStringLiteral("a1.mov")) ? 0.25 : 0.75;
        report.exposure = path.endsWith(QStringLiteral("a1.mov")) ? ExposureFlag::underExposed : ExposureFlag::normal;
        return QtFuture::makeReadyFuture(std::optional(report));
    };
    EditorSessionOptions options;
    options.projectFilePath = m_package;
    m_session = std::make_unique<EditorSession>(options, s);
    m_session->open();
    m_session->waitForBackgroundWork();
    m_clock.advance(EditorSession::kQualityScanDelayMs);
    m_session->waitForBackgroundWork();
    // The first clip of each file in storyline order triggers its analysis; c2, c3 and c4 never
    // reach the analyzer.
    EXPECT_EQ(*rated, (QStringList{QStringLiteral("c0@/media/a1.mov"), QStringLiteral("c1@/media/a2.mov")}));
    const auto& reports = m_session->store().analysis().clipQualityReports();
    ASSERT_EQ(reports.size(), 5);
    for (int i = 0; i < 5; ++i) {
        const QString id = QStringLiteral("c%1").arg(i);
        // c0 and c2 reach a1.mov through A1, and c3 reaches it through A3.
        const bool ofA1 = i == 0 || i == 2 || i == 3;
        SCOPED_TRACE(id.toStdString());
        // The analyzer wrote the id of the clip it was called for, so the report given to c2
        // starts from one marked c0 and has to be marked anew.
        EXPECT_EQ(reports.value(id).id, id);
        EXPECT_EQ(reports.value(id).sharpness, ofA1 ? 0.25 : 0.75);
        EXPECT_EQ(reports.value(id).exposure, ofA1 ? ExposureFlag::underExposed : ExposureFlag::normal);
    }
}

// A storyline cut from one take: one analysis, and the other clips' reports stored
// a batch per turn of the event loop, not one store update per clip.
TEST_F(EditorSessionStateTest, ReportsOfARatedFileAreStoredABatchPerTurn)
{
    constexpr int kBatch = int(EditorSession::kQualityReportsPerTurn);
    // One analysed clip, two full batches and 7 left over. With batches of 10 that would be 28
    // clips, stored as 1, 10, 10 and 7. The leftover has to fit in one batch for the count of
    // signals below to hold.
    const int count = 1 + 2 * kBatch + 7;
    Project p = filmProject(count);
    for (Clip& clip : p.timelines.first().primaryStoryline)
        clip.assetId = QStringLiteral("A1");
    MediaAsset a1;
    a1.id = QStringLiteral("A1");
    a1.filePath = QStringLiteral("/media/take.mov");
    p.mediaAssets = {a1};
    writePackage(p);

    auto analyses = std::make_shared<int>(0);
    EditorSessionServices s = services();
    s.clipQualityAnalyzer = [analyses](const QString& clipID, const QString&) {
        ++*analyses;
        ClipQualityReport report;
        report.id = clipID;
        return QtFuture::makeReadyFuture(std::optional(report));
    };
    EditorSessionOptions options;
    options.projectFilePath = m_package;
    m_session = std::make_unique<EditorSession>(options, s);
    m_session->open();
    m_session->waitForBackgroundWork();
    // Attached after the load and before the clock moves, so it counts only the stores made by the
    // scan.
    QSignalSpy stored(&m_session->store().analysis(), &AnalysisResults::clipQualityReportsChanged);
    m_clock.advance(EditorSession::kQualityScanDelayMs);
    m_session->waitForBackgroundWork();
    EXPECT_EQ(*analyses, 1);
    EXPECT_EQ(m_session->store().analysis().clipQualityReports().size(), count);
    EXPECT_EQ(stored.count(), 1 + 3) << "the analysed clip, then two full batches and the rest";
}

} // namespace

namespace {

TEST_F(EditorSessionStateTest, ErrorLevelReadinessIssuesAreCountedInTheBanner0_5sAfterTheOpen)
{
    struct Case {
        const char* name;
        QList<Clip> storyline;
    };
    Clip broken = clip(QStringLiteral("b"), 0, 10);
    broken.assetId = QStringLiteral("gone"); // missing media, under a second, empty source range
    broken.sourceOutFrame = 0;
    for (const Case& c : {Case{"empty", {}}, Case{"broken", {broken}}}) {
        SCOPED_TRACE(c.name);
        writePackage(project({timeline(QStringLiteral("T1"), c.storyline)}));
        EditorSession& session = openSession();
        // 499 and then 1 millisecond pin the check to exactly half a second after opening. It has
        // run by the time advance() returns, so no wait is needed.
        m_clock.advance(499);
        EXPECT_TRUE(session.exportReadinessIssues().isEmpty());
        m_clock.advance(1);
        // The list can hold issues of lower severity too; only the errors make up the number in
        // the banner.
        const auto errors =
            std::count_if(session.exportReadinessIssues().cbegin(), session.exportReadinessIssues().cend(),
                          [](const auto& issue) { return issue.severity == ExportReadinessChecker::Severity::error; });
        ASSERT_GE(errors, 1);
        // The empty timeline gives exactly one error and the broken clip more than one, so the
        // plural in the banner text below fits.
        EXPECT_EQ(errors == 1, QLatin1String(c.name) == u"empty");
        if (QLatin1String(c.name) == u"empty") {
            // A timeline with nothing on it yet is no issue to announce on opening.
            EXPECT_FALSE(statusText().contains(QStringLiteral("export issue"))) << statusText().toStdString();
        } else {
            EXPECT_EQ(statusText(), QStringLiteral("%1 export issues found — check Export panel.").arg(errors));
        }
        // The next round writes and opens the same package path, so this session has to let go of
        // it first.
        session.close();
    }
}

} // namespace

namespace {

TEST_F(EditorSessionStateTest, InstalledFileDialogsAreTheOnesHandlersAskAndNullRestoresCancelling)
{
    EditorSession& session = openSession();
    // Before any dialogs are installed, a request behaves as if the user had cancelled: no files
    // here, no save path at the end.
    EXPECT_TRUE(session.fileDialogs().chooseFilesToOpen({}).isEmpty());
    ScriptedFileDialogs dialogs;
    dialogs.saveAnswers = {QStringLiteral("/tmp/out.mp4")};
    // The session gets a pointer to a local object, which it cannot own. The fixture keeps the
    // session beyond this scope, so the pointer is taken out again with nullptr before the object
    // goes away.
    session.setFileDialogs(&dialogs);
    EXPECT_EQ(session.fileDialogs().chooseSaveLocation({}), QStringLiteral("/tmp/out.mp4"));
    EXPECT_EQ(dialogs.saveRequests.size(), 1);
    session.setFileDialogs(nullptr);
    EXPECT_EQ(session.fileDialogs().chooseSaveLocation({}), std::nullopt);
}

} // namespace

namespace {

TEST_F(EditorSessionStateTest, TheStyleMatchOfTheOpenedCutIsRecorded2_5sAfterTheOpen)
{
    writePackage(filmProject(6));
    // The returned reference is not needed: the fixture keeps the session alive, and the result is
    // read from the history that the fixture holds.
    openSession();
    m_clock.advance(2499);
    EXPECT_TRUE(m_styleHistory->snapshots().isEmpty());
    m_clock.advance(1);
    // Ends the test if nothing was recorded, because first() on an empty list is not allowed.
    ASSERT_EQ(m_styleHistory->snapshots().size(), 1);
    const StyleMatchSnapshot& recorded = m_styleHistory->snapshots().first();
    EXPECT_FALSE(recorded.moduleKey.isEmpty());
    // A trailing Z marks the time as UTC in ISO 8601, so the recorded dates do not depend on the
    // time zone of the machine.
    EXPECT_TRUE(recorded.dateISO8601.endsWith(u'Z')) << recorded.dateISO8601.toStdString();
    EXPECT_TRUE(recorded.closestCreatorId.isEmpty());
}

} // namespace
