/*
 * Sends a mix of good, damaged, missing and repeated files through the ingest panel's path list
 * and the media import, and compares the probed assets with ffprobe. The import finishes
 * asynchronously, so the test waits for mediaImportFinished before it reads the project. A first
 * import of the mov alone creates the project, which gives ingestPaths something to compare the
 * list with.
 */
#include "../SessionHandlerFixture.h"
#include "Actions/Handlers/ProjectMediaCallbacks.h"
#include "App/Editor/MediaImportHandler.h"
#include "Core/Models/Media/IngestSource.h"

#include <QFileInfo>

#include <cmath>

namespace oryn {
namespace {

using namespace Qt::StringLiterals;

// The ingest panel's sources go through the media import: new paths once each,
// probed off the GUI thread, what the probe read equal to what ffprobe reads, and
// files that are not there named.
class ProjectMediaCallbacksIngest : public test::SessionHandlerTest { };

IngestSource source(const QString& path)
{
    IngestSource s;
    s.path = path;
    return s;
}

TEST_F(ProjectMediaCallbacksIngest, IngestedFilesAreProbedByTheImport)
{
    const QString mov = fixtures.proresMov();
    const QString wav = fixtures.sineWav(48000);
    // Created empty to get the path; the QImage block then overwrites it with a real picture, the
    // format following from the suffix.
    const QString png = writeFile(u"card.png"_s, {});
    {
        QImage picture(64, 36, QImage::Format_RGB32);
        picture.fill(Qt::red);
        ASSERT_TRUE(picture.save(png));
    }
    const QString empty = fixtures.zeroByteFile(u"mov"_s);
    const QString truncated = fixtures.truncatedMp4();
    const QString text = fixtures.textFile(u"notes_v1.mov"_s, "this is not a movie\n");
    const QString gone = dir->filePath(u"gone.mov"_s);
    const QString folder = dir->path();

    PanelApplyContext context = PanelApplyContext::forSession(*session);
    const QList<IngestSource> sources{source(mov),       source(wav),  source(mov),  source(png),   source(empty),
                                      source(truncated), source(text), source(gone), source(folder)};
    // With no project yet the import makes one; ingest hands every new path on.
    MediaImportHandler handler(*session);
    // Attached before the first import so that no signal is missed. It keeps counting over both
    // imports, hence 1 and then 2 below.
    QSignalSpy done(&handler, &MediaImportHandler::mediaImportFinished);
    handler.importFiles({mov});
    ASSERT_TRUE(waitForCount(done, 1));
    // Nine sources become seven paths: both entries of the mov drop out. The missing file and the
    // folder are passed on, and the import names them in its status.
    const QStringList paths = ProjectMediaCallbacks::ingestPaths(context, sources);
    EXPECT_EQ(paths, (QStringList{wav, png, empty, truncated, text, gone, folder})) << "the mov is in already";
    handler.importFiles(paths);
    ASSERT_TRUE(waitForCount(done, 2));

    const QList<MediaAsset> assets = store().project()->mediaAssets;
    // The mov and the seven paths less the two left out: 1 + 7 - 2. The empty, truncated and text
    // files stay in as assets.
    ASSERT_EQ(assets.size(), 6) << "the file that is gone and the folder are left out";
    const auto assetAt = [&](const QString& path) -> const MediaAsset* {
        for (const MediaAsset& a : assets)
            if (a.filePath == path)
                return &a;
        return nullptr;
    };
    for (const QString& probed : {mov, wav}) {
        const MediaAsset* a = assetAt(probed);
        ASSERT_TRUE(a) << probed.toStdString();
        const double seconds = test::MediaFixtures::ffprobe(probed, u"format=duration"_s).toDouble();
        ASSERT_GT(seconds, 0);
        // Allows one frame of difference, since a length counted in whole frames need not match
        // the seconds exactly.
        EXPECT_NEAR(double(a->durationFrames) / a->frameRate, seconds, 1.0 / a->frameRate) << probed.toStdString();
    }
    EXPECT_EQ(assetAt(mov)->width,
              test::MediaFixtures::ffprobe(mov, u"stream=width"_s, {u"-select_streams"_s, u"v:0"_s}).toLongLong());
    EXPECT_EQ(assetAt(wav)->type, NLEMediaAssetType::audio);
    EXPECT_EQ(assetAt(png)->type, NLEMediaAssetType::image);
    const QString message = session->workspaceStatus()->message;
    EXPECT_TRUE(message.contains(u"gone.mov"_s)) << message.toStdString();
    EXPECT_TRUE(message.contains(QFileInfo(folder).fileName())) << message.toStdString();
}

} // namespace
} // namespace oryn
