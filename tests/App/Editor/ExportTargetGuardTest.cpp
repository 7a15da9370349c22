#include "Export/ExportTargetGuard.h"
#include "App/Editor/ExportEntryHandler.h"
#include "App/Editor/TimelineFileActions.h"
#include "Core/Store/AnalysisResults.h"
#include "Export/ExportDestination.h"
#include "Export/ORYNStemsExporter.h"
#include "Export/ThumbnailExporterStore.h"
#include "Export/TimelineExporter.h"
#include "SessionHandlerFixture.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <unistd.h>

namespace oryn {
namespace {

namespace Guard = ExportTargetGuard;

// A project whose one clip, "Interview shot", plays a copy of the numbered test
// movie in the test's folder, with a proxy beside it: the files no export may replace.
class ExportTargetGuard : public test::SessionHandlerTest {
protected:
    QString media;
    QString proxy;

    ExportTargetGuard()
    {
        media = dir->filePath(QStringLiteral("Interview.mp4"));
        proxy = dir->filePath(QStringLiteral("Interview proxy.mov"));
        QFile::copy(fixtures.indexedH264Mp4(), media);
        QFile::copy(fixtures.indexedH264Mp4(), proxy);

        MediaAsset asset;
        asset.id = QStringLiteral("a1");
        asset.filePath = media;
        asset.proxyFilePath = proxy;
        asset.name = QStringLiteral("Interview");
        asset.durationFrames = 150;
        asset.frameRate = 30;
        Clip clip;
        clip.id = QStringLiteral("c1");
        clip.assetId = asset.id;
        clip.name = QStringLiteral("Interview shot");
        clip.durationFrames = 150;
        clip.sourceOutFrame = 150;
        Timeline timeline;
        timeline.id = QStringLiteral("t1");
        timeline.name = QStringLiteral("Main");
        timeline.frameRate = 30;
        timeline.durationFrames = 150;
        timeline.primaryStoryline = {clip};
        Project project;
        project.id = QStringLiteral("p1");
        project.name = QStringLiteral("Harbour");
        project.timelines = {timeline};
        project.mediaAssets = {asset};
        store().setProject(project);
        store().setSelectedTimelineID(timeline.id);
    }

    static QByteArray digest(const QString& path)
    {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return {};
        return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256);
    }

    QString link(const QString& name, const QString& to) const
    {
        const QString path = dir->filePath(name);
        EXPECT_TRUE(QFile::link(to, path));
        return path;
    }

    static QString playsIt(const QString& name, const QString& clip = QStringLiteral("Interview shot"))
    {
        return QStringLiteral("Cannot export onto “%1”: the clip “%2” plays it. Choose another name or folder.")
            .arg(name, clip);
    }

    void expectStatus(const QString& message)
    {
        ASSERT_TRUE(session->workspaceStatus().has_value());
        EXPECT_EQ(session->workspaceStatus()->message, message);
        EXPECT_EQ(session->workspaceStatus()->tone, WorkspaceActionTone::blocked);
    }
};

// The footage is found under every name the file system gives it; other names,
// new or taken by unrelated files, are free.
TEST_F(ExportTargetGuard, FindsTheSourceUnderEveryNameTheFileSystemGivesIt)
{
    const QList<ExportSourceFile> sources =
        Guard::sourcesOf(store().project()->timelines, store().project()->mediaAssets);
    ASSERT_EQ(sources.size(), 2);
    ASSERT_TRUE(QDir(dir->path()).mkdir(QStringLiteral("sub")));
    const QString hardLink = dir->filePath(QStringLiteral("hard.mp4"));
    ASSERT_EQ(::link(QFile::encodeName(media).constData(), QFile::encodeName(hardLink).constData()), 0);
    const QString other = writeFile(QStringLiteral("other.mp4"), "other");
    const QString proxyRefusal = QStringLiteral("Cannot export onto “Interview proxy.mov”: it is the proxy of the "
                                                "clip “Interview shot”. Choose another name or folder.");
    const struct {
        const char* name;
        QString target;
        std::optional<QString> refusal;
    } cases[] = {
        {"the file itself", media, playsIt("Interview.mp4")},
        {"a roundabout path", dir->filePath(QStringLiteral("sub/../Interview.mp4")), playsIt("Interview.mp4")},
        {"a link to it", link(QStringLiteral("link.mp4"), media), playsIt("link.mp4")},
        {"through a linked folder", link(QStringLiteral("folder"), dir->path()) + QStringLiteral("/Interview.mp4"),
         playsIt("Interview.mp4")},
        {"a hard link", hardLink, playsIt("hard.mp4")},
        {"the proxy", proxy, proxyRefusal},
        {"a new name beside it", dir->filePath(QStringLiteral("Interview export.mp4")), std::nullopt},
        {"an unrelated file", other, std::nullopt},
        {"a link to nowhere", link(QStringLiteral("dangling.mp4"), dir->filePath(QStringLiteral("gone"))),
         std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Guard::refusal(c.target, sources), c.refusal) << c.name;
}

// The exporter itself refuses to write over a file it reads, under any name,
// before it reads a frame: the footage stays whole.
TEST_F(ExportTargetGuard, TheExporterNeverWritesOverTheFilesItPlays)
{
    const QByteArray before = digest(media);
    for (const QString& output : {media, link(QStringLiteral("link.mp4"), media)}) {
        TimelineExportRequest request;
        request.clips = {{media, 0.0, 0.5}};
        request.outputPath = output;
        request.renderSizeOverride = QSize(320, 180);
        bool progressed = false;
        const auto result = TimelineExporter::run(request, [&](float) { progressed = true; });
        ASSERT_FALSE(result) << output.toStdString();
        EXPECT_EQ(result.error().description(),
                  QStringLiteral("Export failed: ")
                      + playsIt(QFileInfo(output).fileName(), QStringLiteral("Interview.mp4")));
        EXPECT_FALSE(progressed);
        EXPECT_EQ(digest(media), before);
    }
    // A proxy handed in as a source of the timeline is protected as well.
    TimelineExportRequest request;
    request.clips = {{media, 0.0, 0.5}};
    request.outputPath = proxy;
    request.sources = Guard::sourcesOf(store().project()->timelines, store().project()->mediaAssets);
    const QByteArray proxyBefore = digest(proxy);
    EXPECT_FALSE(TimelineExporter::run(request));
    EXPECT_EQ(digest(proxy), proxyBefore);
}

// Every writer that takes a path from the user asks the same guard before it
// starts: the status names the clip and the file is left as it was.
TEST_F(ExportTargetGuard, EveryWriterRefusesAFileTheTimelinePlays)
{
    const QByteArray before = digest(media);
    const QString viaLink = link(QStringLiteral("link.mp4"), media);

    ExportEntryHandler movie(*session);
    dialogs.saveAnswers = {viaLink};
    movie.beginShareExport();
    movie.continueFromReadiness();
    movie.confirmDestination(ExportDestination::all().first(), std::nullopt);
    scheduler.advance(ExportEntryHandler::kConfirmDelayMs);
    expectStatus(QStringLiteral("Export failed: ") + playsIt("link.mp4"));
    EXPECT_FALSE(movie.isExporting());
    EXPECT_FALSE(movie.showExportProgress());

    TimelineFileActions actions(*session);
    TranscriptWord hello{QStringLiteral("w1"), QStringLiteral("Hello"), 0, 12};
    store().analysis().setTranscriptWords({hello});
    // Each through a link of its own name, so each message is its own.
    const struct {
        const char* name;
        std::function<void()> run;
    } writers[] = {
        {"cut.edl", [&] { actions.exportTimelineAsEDL(); }},
        {"cut.srt", [&] { actions.exportCaptionFile(CaptionFileKind::subRip); }},
        {"cut.vtt", [&] { actions.exportCaptionFile(CaptionFileKind::webVTT); }},
        {"markers.csv", [&] { actions.exportMarkersAsCSV(); }},
    };
    for (const auto& writer : writers) {
        SCOPED_TRACE(writer.name);
        const QString target = link(QString::fromLatin1(writer.name), media);
        dialogs.saveAnswers = {target};
        writer.run();
        expectStatus(playsIt(QString::fromLatin1(writer.name)));
        EXPECT_TRUE(QFileInfo(target).isSymLink());
    }

    EXPECT_EQ(digest(media), before);
    EXPECT_TRUE(QFileInfo(viaLink).isSymLink());
}

// Writers that name their files themselves inside a chosen folder check each name
// before the first is written.
TEST_F(ExportTargetGuard, FolderWritersRefuseANameTakenByTheFootage)
{
    // A still image on the timeline named as the first thumbnail will be.
    ThumbnailExporterStore thumbnails;
    thumbnails.setHomeDirectory(dir->path());
    thumbnails.setOutputDirectory(dir->path());
    thumbnails.setMode(ThumbnailExportMode::everyNSeconds);
    thumbnails.generateFrames(store().currentTimeline());
    ASSERT_FALSE(thumbnails.frames().isEmpty());
    const QString taken = dir->filePath(ThumbnailExport::fileName(
        thumbnails.filenameTemplate(), thumbnails.frames().first().timeSeconds, 1, thumbnails.format()));
    ASSERT_TRUE(QFile::copy(fixtures.stillJpeg(), taken));
    const QByteArray stillBefore = digest(taken);
    Project project = *store().project();
    MediaAsset still = project.mediaAssets.first();
    still.id = QStringLiteral("a2");
    still.filePath = taken;
    still.proxyFilePath.reset();
    still.type = NLEMediaAssetType::image;
    project.mediaAssets.append(still);
    Clip card = project.timelines[0].primaryStoryline.first();
    card.id = QStringLiteral("c2");
    card.name = QStringLiteral("Title card");
    card.assetId = still.id;
    card.timelineStartFrame = 150;
    project.timelines[0].primaryStoryline.append(card);
    store().setProject(project);
    store().setSelectedTimelineID(QStringLiteral("t1"));

    QSignalSpy finished(&thumbnails, &ThumbnailExporterStore::exportFinished);
    thumbnails.exportSelected(store().currentTimeline(), store().mediaAssets());
    ASSERT_TRUE(waitForCount(finished, 1));
    EXPECT_EQ(thumbnails.exportError(), playsIt(QFileInfo(taken).fileName(), QStringLiteral("Title card")));
    EXPECT_EQ(thumbnails.exportedCount(), 0);
    EXPECT_EQ(digest(taken), stillBefore);

    // A stem named as a file the timeline plays.
    const Timeline timeline = *store().currentTimeline();
    AudioStem dialogue;
    dialogue.role = QStringLiteral("dialogue");
    dialogue.displayName = QStringLiteral("Dialogue");
    const auto stemName = ORYNStemsExporter::stemFileName(dialogue, StemFormat::wav);
    ASSERT_TRUE(stemName);
    const QString stemFolder = dir->filePath(QStringLiteral("stems"));
    ASSERT_TRUE(QDir().mkpath(stemFolder));
    ASSERT_TRUE(QFile::link(media, stemFolder + u'/' + *stemName));
    QHash<QString, MediaAsset> assets;
    for (const MediaAsset& a : store().mediaAssets())
        assets.insert(a.id, a);
    const auto stem = ORYNStemsExporter::exportStem(dialogue, timeline, {}, assets, stemFolder, StemFormat::wav);
    ASSERT_FALSE(stem);
    EXPECT_EQ(stem.error().errorDescription(), playsIt(*stemName));
    EXPECT_EQ(digest(media), digest(proxy));
}

} // namespace
} // namespace oryn
