// What the container's index tells of a span of pictures before any is decoded:
// their coded bytes per pixel, which weighs how long decoding them takes.
#include "Platform/Media/VideoFrameGenerator.h"

#include "support/MediaFixtures.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

namespace oryn {
namespace {

test::MediaFixtures& fixtures()
{
    static test::MediaFixtures instance(test::fixtureCacheDir());
    return instance;
}

/// 2 s of a flat grey, then 2 s of moving noise, 320x180 at 30 fps, a key frame
/// every second.
QString flatThenDetailed(const QString& container)
{
    return fixtures().make(QStringLiteral("index_flat_then_detailed_v1.%1").arg(container), [](const QString& out) {
        return test::MediaFixtures::ffmpeg({"-f", "lavfi", "-i", "color=c=0x808080:s=320x180:r=30:d=2", "-f", "lavfi",
                                            "-i", "testsrc2=s=320x180:r=30:d=2,noise=alls=40:allf=t", "-filter_complex",
                                            "[0:v][1:v]concat=n=2:v=1:a=0", "-c:v", "libx264", "-preset", "ultrafast",
                                            "-g", "30", "-pix_fmt", "yuv420p", out});
    });
}

/// The bytes per pixel of the packets ffprobe lists with times in [from, to).
double ffprobeBytesPerPixel(const QString& path, double from, double to)
{
    // Each packet's time, then its size, one a line.
    const QStringList lines =
        test::MediaFixtures::ffprobe(path, QStringLiteral("packet=pts_time,size"), {"-select_streams", "v:0"})
            .split(u'\n', Qt::SkipEmptyParts);
    double bytes = 0;
    int pictures = 0;
    for (qsizetype i = 0; i + 1 < lines.size(); i += 2) {
        const double time = lines[i].toDouble();
        if (time + 1e-6 >= from && time + 1e-6 < to) {
            bytes += lines[i + 1].toDouble();
            ++pictures;
        }
    }
    return pictures == 0 ? -1 : bytes / (double(pictures) * 320 * 180);
}

TEST(VideoFrameGeneratorIndex, CodedBytesPerPixelAreTheIndexedPacketSizesOfTheSpan)
{
    const QString path = flatThenDetailed(QStringLiteral("mp4"));
    ASSERT_FALSE(path.isEmpty());
    auto generator = VideoFrameGenerator::open(path);
    ASSERT_TRUE(generator.has_value());
    const auto flat = (*generator)->codedBytesPerPixel(MediaTime(0, 30), MediaTime(60, 30));
    const auto detailed = (*generator)->codedBytesPerPixel(MediaTime(60, 30), MediaTime(120, 30));
    const auto third = (*generator)->codedBytesPerPixel(MediaTime(75, 30), MediaTime(90, 30));
    ASSERT_TRUE(flat && detailed && third);
    EXPECT_NEAR(*flat, ffprobeBytesPerPixel(path, 0, 2), 1e-9);
    EXPECT_NEAR(*detailed, ffprobeBytesPerPixel(path, 2, 4), 1e-9);
    EXPECT_NEAR(*third, ffprobeBytesPerPixel(path, 2.5, 3), 1e-9);
    // The noise carries far more data than the flat grey.
    EXPECT_GT(*detailed, 10 * *flat);
    // Nothing listed in the span, or a span turned round.
    EXPECT_EQ((*generator)->codedBytesPerPixel(MediaTime(200, 30), MediaTime(260, 30)), std::nullopt);
    EXPECT_EQ((*generator)->codedBytesPerPixel(MediaTime(90, 30), MediaTime(60, 30)), std::nullopt);
    EXPECT_EQ((*generator)->codedBytesPerPixel(MediaTime(), MediaTime(60, 30)), std::nullopt);
}

TEST(VideoFrameGeneratorIndex, AnIndexOfKeyFramesAloneTellsNoBytesPerPixel)
{
    // Matroska lists only its cues (key frames) until it has read further.
    const QString path = flatThenDetailed(QStringLiteral("mkv"));
    ASSERT_FALSE(path.isEmpty());
    auto generator = VideoFrameGenerator::open(path);
    ASSERT_TRUE(generator.has_value());
    EXPECT_EQ((*generator)->codedBytesPerPixel(MediaTime(0, 30), MediaTime(120, 30)), std::nullopt);
}

} // namespace
} // namespace oryn
