#include "Export/ThumbnailExporterStore.h"

#include "Core/Models/Media/MediaAsset.h"
#include "Core/Models/Timeline/Timeline.h"
#include "support/MediaFixtures.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace oryn {
namespace {

constexpr int kWaitMs = 600'000;

/// What a program prints, with its exit status checked.
QByteArray run(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    EXPECT_TRUE(process.waitForFinished(kWaitMs)) << program.toStdString();
    EXPECT_EQ(process.exitCode(), 0) << program.toStdString() << ": " << process.readAllStandardError().toStdString();
    return process.readAllStandardOutput();
}

struct FormatCase {
    ThumbnailExportFormat format;
    const char* extension;
    /// The codec ffprobe finds in the file.
    const char* probedCodec;
    /// The file's first bytes, and more at an offset where the format puts them.
    QByteArray magic;
    qsizetype secondOffset = 0;
    QByteArray second;
};

TEST(ThumbnailFormats, EveryFormatIsWrittenAsItsNameSays)
{
    test::MediaFixtures fixtures(test::fixtureCacheDir());
    MediaAsset video;
    video.id = "v";
    video.filePath = fixtures.indexedH264Mp4(); // 30 fps, frames numbered 0…149
    Clip clip;
    clip.id = "a";
    clip.assetId = "v";
    clip.durationFrames = 150;
    clip.sourceOutFrame = 150;
    Timeline timeline;
    timeline.id = "T";
    timeline.frameRate = 30;
    timeline.durationFrames = 150;
    timeline.primaryStoryline = {clip};
    Marker marker;
    marker.frame = 60;
    timeline.markers = {marker};

    const QList<FormatCase> cases{
        {ThumbnailExportFormat::jpeg, "jpg", "mjpeg", QByteArray("\xFF\xD8\xFF", 3)},
        {ThumbnailExportFormat::png, "png", "png", QByteArray("\x89PNG\r\n\x1A\n", 8)},
        {ThumbnailExportFormat::tiff, "tiff", "tiff", QByteArray("II*\0", 4)},
        {ThumbnailExportFormat::webp, "webp", "webp", QByteArray("RIFF"), 8, QByteArray("WEBP")},
    };
    for (const FormatCase& c : cases) {
        SCOPED_TRACE(c.extension);
        QTemporaryDir home;
        ThumbnailExporterStore store;
        store.setHomeDirectory(home.path());
        store.setOutputDirectory("~/Stills");
        store.setMode(ThumbnailExportMode::atMarkers);
        store.generateFrames(timeline);
        store.setFormat(c.format);
        QSignalSpy done(&store, &ThumbnailExporterStore::exportFinished);
        store.exportSelected(timeline, {video});
        if (done.isEmpty()) {
            ASSERT_TRUE(done.wait(kWaitMs));
        }
        ASSERT_FALSE(store.exportError().has_value()) << store.exportError().value_or(QString()).toStdString();
        ASSERT_EQ(store.exportedCount(), 1);

        const QDir folder(home.filePath("Stills"));
        const QString name = QStringLiteral("thumb_2.00_001.") + QString::fromLatin1(c.extension);
        ASSERT_EQ(folder.entryList(QDir::Files), QStringList{name});
        const QString path = folder.filePath(name);
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        EXPECT_TRUE(bytes.startsWith(c.magic));
        if (!c.second.isEmpty()) {
            EXPECT_EQ(bytes.mid(c.secondOffset, c.second.size()), c.second);
        }

        const QByteArray probed = run(QStringLiteral("ffprobe"),
                                      {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-show_entries"),
                                       QStringLiteral("stream=codec_name,width,height"), QStringLiteral("-of"),
                                       QStringLiteral("csv=p=0"), path});
        const QList<QByteArray> fields = probed.trimmed().split(',');
        ASSERT_EQ(fields.size(), 3) << probed.toStdString();
        EXPECT_EQ(fields[0], QByteArray(c.probedCodec));

        // The picture itself is the timeline's frame at the marker, whatever the format.
        const QByteArray decoded =
            run(QStringLiteral("ffmpeg"),
                {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-i"), path, QStringLiteral("-f"),
                 QStringLiteral("image2pipe"), QStringLiteral("-c:v"), QStringLiteral("png"), QStringLiteral("-")});
        const QImage picture = QImage::fromData(decoded, "PNG");
        ASSERT_FALSE(picture.isNull());
        EXPECT_EQ(picture.width(), fields[1].toInt());
        const int index = test::MediaFixtures::decodeFrameIndex(picture);
        EXPECT_GE(index, 45);
        EXPECT_LE(index, 75);
    }
}

} // namespace
} // namespace oryn
