/*
 * Exports a test card through the "Animated GIF" preset and measures the result against a GIF that
 * ffmpeg makes from the same clip. Both GIFs are decoded back to pictures and compared with the
 * source, itself reduced to the GIF's frame rate, so that picture number i means the same moment
 * in the three lists. Format, size, delays and looping are checked on the files themselves,
 * picture quality by mean PSNR. The source has to be H.264 video on disk because the exporter and
 * ffmpeg both read it from there.
 */
#include "Core/Engine/Picture/RenderGraphBuilder.h"
#include "Core/Models/Publish/QueueExportPreset.h"
#include "Export/Publishing/PublishExportRun.h"
#include "Export/TimelineExporter.h"
#include "support/FfmpegFrames.h"
#include "support/ImageCompare.h"
#include "support/MediaFixtures.h"
#include "support/TestSupport.h"

#include <QFile>

#include <cstdio>

#include <gtest/gtest.h>

using namespace oryn;
using namespace oryn::test;

namespace {

// The length feeds the fixture's name, its generated duration and the expected counts: 2 seconds
// make 60 source frames at 30 fps.
constexpr int kSeconds = 2;

// Every picture of a GIF as ffmpeg decodes it, one per stored picture (no frames
// added or dropped for an uneven rate).
QList<QImage> gifPictures(const QString& gif, QSize size)
{
    return test::ffmpegRawFrames({"-v", "error", "-i", gif, "-fps_mode", "passthrough"}, size);
}

// Pictures are paired by index up to the end of the shorter list, so surplus pictures do not show
// here; the test compares the counts separately. With nothing to pair the result is 0, which fails
// the quality floor instead of dividing by zero.
double meanPsnr(const QList<QImage>& a, const QList<QImage>& b)
{
    double sum = 0;
    const qsizetype n = std::min(a.size(), b.size());
    for (qsizetype i = 0; i < n; ++i)
        sum += psnr(a[i], b[i]);
    return n ? sum / double(n) : 0;
}

// The "Animated GIF" preset of a 640×360 test card, beside ffmpeg's own two-step
// palette GIF of the same clip at the same rate: the same pictures with the same
// delays, a file ffprobe reads as a looping 640×360 GIF, and pictures about as
// close to the source as ffmpeg's.
TEST(AnimatedGifExport, ThePresetMatchesFfmpegsPaletteGifOfTheSameClip)
{
    MediaFixtures fixtures{fixtureCacheDir()};
    // The name carries the length, so another value of `kSeconds` asks for another file. The low
    // CRF keeps compression loss in the source small beside the loss from a GIF palette.
    const QString source =
        fixtures.make(QStringLiteral("gif_testsrc2_640x360_%1s_v1.mp4").arg(kSeconds), [](const QString& out) {
            return MediaFixtures::ffmpeg(
                {"-f", "lavfi", "-i", QStringLiteral("testsrc2=size=640x360:rate=30:duration=%1").arg(kSeconds), "-c:v",
                 "libx264", "-preset", "veryfast", "-crf", "12", "-pix_fmt", "yuv420p", out});
        });
    ASSERT_FALSE(source.isEmpty());
    MediaAsset asset;
    asset.id = asset.name = QStringLiteral("card");
    asset.filePath = source;
    asset.frameRate = 30;
    asset.durationFrames = kSeconds * 30;
    asset.width = 640;
    asset.height = 360;
    Clip clip;
    clip.id = QStringLiteral("c");
    clip.assetId = asset.id;
    // The clip covers the whole asset, so the export and ffmpeg's direct conversion of the file
    // show the same frames.
    clip.durationFrames = asset.durationFrames;
    clip.sourceOutFrame = asset.durationFrames;
    Timeline timeline;
    timeline.frameRate = 30;
    timeline.primaryStoryline = {clip};
    timeline.durationFrames = asset.durationFrames;
    RenderGraphBuilder::Request build;
    build.projectSize = QSize(640, 360);
    TimelineExportRequest request;
    request.pictures =
        std::make_shared<const RenderGraph>(RenderGraphBuilder::build(timeline, {{asset.id, asset}}, build));
    ASSERT_TRUE(PublishExportRun::configure(request, QueueExportPreset::gif));
    const auto dir = makeTempDir();
    request.outputPath = dir->filePath(QStringLiteral("ours.gif"));
    const auto result = TimelineExporter::run(request);
    ASSERT_TRUE(result) << result.error().description().toStdString();

    const QString theirs = dir->filePath(QStringLiteral("ffmpeg.gif"));
    // The stream is split because the palette must be computed from the pictures before they can
    // be mapped to it: one copy feeds palettegen, the other is drawn with its result. A loop value
    // of 0 means endless repetition.
    ASSERT_TRUE(MediaFixtures::ffmpeg({"-v", "error", "-i", source, "-vf",
                                       QStringLiteral("fps=%1,split[a][b];[a]palettegen[p];[b][p]paletteuse")
                                           .arg(PublishExportRun::kGifFramesPerSecond),
                                       "-loop", "0", theirs}));

    const QString stream = QStringLiteral("stream=codec_name,width,height");
    EXPECT_EQ(MediaFixtures::ffprobe(request.outputPath, stream), QStringLiteral("gif\n640\n360"));
    // Packet durations are the delays between pictures. Comparing the whole listing checks their
    // number and order as well as their lengths.
    EXPECT_EQ(MediaFixtures::ffprobe(request.outputPath, QStringLiteral("packet=duration")),
              MediaFixtures::ffprobe(theirs, QStringLiteral("packet=duration")));
    QFile ours(request.outputPath);
    ASSERT_TRUE(ours.open(QIODevice::ReadOnly));
    // This is the identifier of the GIF application extension that holds the loop count; without
    // that block a GIF plays once.
    EXPECT_TRUE(ours.readAll().contains("NETSCAPE2.0"));

    const QSize size(640, 360);
    const QList<QImage> reference = [&] {
        // The source at the GIF's rate, as ffmpeg decodes it.
        const auto frames = dir->filePath(QStringLiteral("source.rgb"));
        MediaFixtures::ffmpeg({"-v", "error", "-i", source, "-vf",
                               QStringLiteral("fps=%1").arg(PublishExportRun::kGifFramesPerSecond), "-f", "rawvideo",
                               "-pix_fmt", "rgb24", frames});
        QFile file(frames);
        QList<QImage> out;
        if (!file.open(QIODevice::ReadOnly))
            return out;
        const QByteArray bytes = file.readAll();
        // Raw RGB has three bytes per pixel and no row padding: 640 × 360 × 3 = 691200 bytes a
        // frame.
        const qsizetype frameBytes = qsizetype(size.width()) * size.height() * 3;
        // A trailing partial frame is dropped. The QImage built here merely points into `bytes`;
        // converting it to another format gives the list an image with its own pixels, which
        // outlives the buffer.
        for (qsizetype at = 0; at + frameBytes <= bytes.size(); at += frameBytes)
            out.append(QImage(reinterpret_cast<const uchar*>(bytes.constData() + at), size.width(), size.height(),
                              size.width() * 3, QImage::Format_RGB888)
                           .convertToFormat(QImage::Format_RGB32));
        return out;
    }();
    const QList<QImage> ourPictures = gifPictures(request.outputPath, size);
    const QList<QImage> theirPictures = gifPictures(theirs, size);
    // This stops the test if ffmpeg wrote no source frames or too few, since the means below would
    // then rest on the wrong pictures.
    ASSERT_EQ(reference.size(), kSeconds * PublishExportRun::kGifFramesPerSecond);
    EXPECT_EQ(ourPictures.size(), reference.size());
    EXPECT_EQ(theirPictures.size(), reference.size());
    const double ourPsnr = meanPsnr(ourPictures, reference);
    const double theirPsnr = meanPsnr(theirPictures, reference);
    std::printf("GIF pictures against the source: ours %.2f dB, ffmpeg's %.2f dB\n", ourPsnr, theirPsnr);
    // The first bound allows 3 dB less than ffmpeg reaches on this clip. The fixed floor beneath
    // it still catches the case where both GIFs come out poor.
    EXPECT_GT(ourPsnr, theirPsnr - 3.0) << "ours " << ourPsnr << " dB, ffmpeg " << theirPsnr << " dB";
    EXPECT_GT(ourPsnr, 25.0);
}

} // namespace
