// A clip played backwards shows, frame for frame, what ffmpeg's reverse filter gives
// for the same source range, at the clip's edges and across its source's groups of
// pictures, in the renderer and in an exported file, between clips played forward.
#include "Core/Engine/EngineTestSupport.h"
#include "Core/Engine/Picture/PictureExport.h"
#include "Core/Models/Media/MediaAsset.h"
#include "support/FfmpegFrames.h"
#include "support/ImageCompare.h"
#include "support/MediaFixtures.h"
#include "support/TestSupport.h"
#include "support/TimelinePictures.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace oryn {
namespace {

using test::MediaFixtures;

const QSize kSize(160, 90);

// A moving test card in H.264 with a key frame every 12 frames and B-frames, so a
// reversed range crosses several groups of pictures.
QString source(MediaFixtures& fixtures)
{
    return fixtures.make(QStringLiteral("reverse_testsrc2_160x90_g12_v1.mp4"), [](const QString& out) {
        return MediaFixtures::ffmpeg({"-f",
                                      "lavfi",
                                      "-i",
                                      "testsrc2=s=160x90:r=30:d=3",
                                      "-c:v",
                                      "libx264",
                                      "-preset",
                                      "veryfast",
                                      "-crf",
                                      "14",
                                      "-g",
                                      "12",
                                      "-keyint_min",
                                      "12",
                                      "-sc_threshold",
                                      "0",
                                      "-bf",
                                      "2",
                                      "-pix_fmt",
                                      "yuv420p",
                                      out});
    });
}

Clip piece(const char* id, qint64 start, qint64 in, qint64 duration, bool reversed)
{
    Clip c = test::clipAt(id, start, duration);
    c.assetId = QStringLiteral("s");
    c.sourceInFrame = in;
    c.sourceOutFrame = in + duration;
    if (reversed)
        c.editDetails().reversed = true;
    return c;
}

// A forward clip of source 0…19, the range 10…69 reversed (key frames at 12, 24,
// 36, 48 and 60 lie inside it), and a forward clip of source 30…49.
struct Programme {
    Timeline timeline;
    QList<QImage> expected; ///< ffmpeg's frames, one per timeline frame
};

Programme programme(const QString& file)
{
    Programme p;
    p.timeline =
        test::timelineOf({piece("a", 0, 0, 20, false), piece("r", 20, 10, 60, true), piece("b", 80, 30, 20, false)});
    const QList<QImage> forward = test::ffmpegFrames(file, kSize);
    const QList<QImage> reversed =
        test::ffmpegFrames(file, kSize, QStringLiteral("trim=start_frame=10:end_frame=70,setpts=PTS-STARTPTS,reverse"));
    if (forward.size() != 90 || reversed.size() != 60)
        return p;
    p.expected = forward.mid(0, 20) + reversed + forward.mid(30, 20);
    return p;
}

QHash<QString, MediaAsset> assetsOf(const QString& file)
{
    return {{QStringLiteral("s"), test::movieAsset(QStringLiteral("s"), file, 90, kSize)}};
}

// The expected frame's index among all of them that `picture` is closest to.
qsizetype closest(const QImage& picture, const QList<QImage>& frames)
{
    qsizetype best = -1;
    double bestPsnr = -1;
    for (qsizetype i = 0; i < frames.size(); ++i) {
        const double p = test::psnr(picture, frames[i]);
        if (p > bestPsnr) {
            bestPsnr = p;
            best = i;
        }
    }
    return best;
}

TEST(ReversedClip, EveryFrameIsTheReverseFiltersFrameAtEdgesAndAcrossGroups)
{
    MediaFixtures fixtures(test::fixtureCacheDir());
    const QString file = source(fixtures);
    ASSERT_FALSE(file.isEmpty());
    const Programme p = programme(file);
    ASSERT_EQ(p.expected.size(), 100);
    test::TimelinePictures pictures(p.timeline, assetsOf(file), kSize);
    for (qint64 f = 0; f < 100; ++f) {
        const QImage drawn = pictures.frame(f).convertToFormat(QImage::Format_RGB32);
        EXPECT_GE(test::psnr(drawn, p.expected[f]), 45.0) << "frame " << f;
    }
}

TEST(ReversedClip, AReversedClipBetweenForwardOnesExportsFrameForFrame)
{
    MediaFixtures fixtures(test::fixtureCacheDir());
    const QString file = source(fixtures);
    ASSERT_FALSE(file.isEmpty());
    const Programme p = programme(file);
    ASSERT_EQ(p.expected.size(), 100);
    QTemporaryDir dir;
    const QString out = dir.filePath(QStringLiteral("reversed.mp4"));
    const auto failure = test::exportPictures(p.timeline, assetsOf(file), kSize, out);
    ASSERT_FALSE(failure) << failure->toStdString();
    const QList<QImage> exported = test::ffmpegFrames(out, kSize);
    ASSERT_EQ(exported.size(), 100);
    for (qint64 f = 0; f < 100; ++f) {
        EXPECT_GE(test::psnr(exported[f], p.expected[f]), 32.0) << "frame " << f;
        // Neighbouring frames of the card differ: the closest is the one meant.
        const qsizetype near = closest(exported[f], p.expected);
        EXPECT_TRUE(near == f || test::psnr(p.expected[near], p.expected[f]) > 45.0)
            << "frame " << f << " looks like frame " << near;
    }
}

} // namespace
} // namespace oryn
