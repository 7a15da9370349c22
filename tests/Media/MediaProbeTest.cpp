#include "Media/MediaProbe.h"

#include "support/MediaFixtures.h"
#include "support/TestSupport.h"

#include <QTest>

#include <gtest/gtest.h>

namespace oryn {
namespace {

test::MediaFixtures& fixtures()
{
    static test::MediaFixtures instance(test::fixtureCacheDir());
    return instance;
}

TEST(MediaProbe, GeneratedFiles)
{
    auto& f = fixtures();
    struct Case {
        QString path;
        double seconds;
        double frameRate;
        std::optional<qint64> width, height, channels;
        std::optional<QString> codec;
    };
    const Case cases[] = {
        {f.indexedH264Mp4(), 5.0, 30, 320, 180, 2, QStringLiteral("avc1")},
        {f.proresMov(), 2.0, 25, 256, 144, 1, QStringLiteral("apcn")},
        {f.rotatedMp4(90), 1.0, 30, 320, 180, std::nullopt, QStringLiteral("avc1")}, // no sound
        {f.sineWav(48000), 1.0, 30, std::nullopt, std::nullopt, 2, std::nullopt}, // no video
        {f.aacM4a(), 2.0, 30, std::nullopt, std::nullopt, 1, std::nullopt},
        {f.mp3WithCover(), 2.0, 30, std::nullopt, std::nullopt, 1, std::nullopt}, // cover art is no track
    };
    for (const Case& c : cases) {
        ASSERT_FALSE(c.path.isEmpty());
        const auto result = MediaProbe::probeNow(QUrl::fromLocalFile(c.path));
        ASSERT_TRUE(result.has_value()) << c.path.toStdString();
        EXPECT_NEAR(result->durationSeconds, c.seconds, 0.1) << c.path.toStdString();
        EXPECT_DOUBLE_EQ(result->frameRate, c.frameRate) << c.path.toStdString();
        EXPECT_EQ(result->width, c.width) << c.path.toStdString();
        EXPECT_EQ(result->height, c.height) << c.path.toStdString();
        EXPECT_EQ(result->audioChannels, c.channels) << c.path.toStdString();
        EXPECT_EQ(result->codec, c.codec) << c.path.toStdString();
        EXPECT_EQ(result->pixelAspectRatio, 1.0) << c.path.toStdString();
    }
}

TEST(MediaProbe, StillsAnswerByExtensionWithoutOpening)
{
    MediaProbeResult still;
    still.durationSeconds = 5.0;
    still.frameRate = 0;
    for (const char* name : {"/nowhere/Photo.JPG", "/nowhere/scan.webp", "/nowhere/anim.gif", "/x/a.HEIC"})
        EXPECT_EQ(MediaProbe::probeNow(QUrl::fromLocalFile(QString::fromLatin1(name))), still) << name;
    EXPECT_EQ(MediaProbe::probeNow(QUrl::fromLocalFile(fixtures().stillJpeg())), still);
    // A real movie named like a still is still a still.
    EXPECT_FALSE(MediaProbe::probeNow(QUrl::fromLocalFile(QStringLiteral("/nowhere/clip.jpg.mov"))).has_value());
}

TEST(MediaProbe, FailuresSayWhy)
{
    auto& f = fixtures();
    struct Case {
        QUrl url;
        MediaError reason;
    };
    const Case cases[] = {
        {QUrl::fromLocalFile(f.zeroByteFile("mov")), MediaError::cannotOpen},
        {QUrl::fromLocalFile(f.truncatedMp4()), MediaError::cannotOpen},
        {QUrl::fromLocalFile(f.textFile("readme_v1.mp4", "plain text, not media")), MediaError::cannotOpen},
        {QUrl::fromLocalFile(QStringLiteral("/nowhere/missing.mp4")), MediaError::cannotOpen},
        {QUrl(QStringLiteral("http://127.0.0.1:9/clip.mp4")), MediaError::notLocalFile},
        {QUrl::fromLocalFile(QStringLiteral("concat:") + f.indexedH264Mp4()), MediaError::cannotOpen},
        // A picture under a movie's name is refused as what it is, not read as a
        // file with no tracks.
        {QUrl::fromLocalFile(f.stillNamedLikeMovie()), MediaError::stillImage},
    };
    for (const Case& c : cases) {
        const auto result = MediaProbe::probeNow(c.url);
        ASSERT_FALSE(result.has_value()) << c.url.toString().toStdString();
        EXPECT_EQ(result.error(), c.reason) << c.url.toString().toStdString();
        EXPECT_FALSE(description(result.error()).isEmpty());
    }
}

// Checked against ffprobe's view of the same files, except where ffprobe takes a
// header's word over the tracks.
TEST(MediaProbe, DamagedAndAnamorphicFiles)
{
    auto& f = fixtures();
    // A damaged video stream (no codec, 0 × 0) is no video track: no size, no codec,
    // and the frame rate of a file without video.
    const auto damaged = MediaProbe::probeNow(QUrl::fromLocalFile(f.damagedVideoStreamMkv()));
    ASSERT_TRUE(damaged.has_value());
    EXPECT_EQ(damaged->frameRate, 30.0);
    EXPECT_FALSE(damaged->width.has_value());
    EXPECT_FALSE(damaged->codec.has_value());
    EXPECT_EQ(damaged->audioChannels, 1);

    // The lying header's 80 s and the VBR guess give way to the tracks' own length.
    const auto lying = MediaProbe::probeNow(QUrl::fromLocalFile(f.damagedMp4("lying")));
    ASSERT_TRUE(lying.has_value());
    EXPECT_NEAR(lying->durationSeconds, 4.0, 0.05);
    const auto mp3 = MediaProbe::probeNow(QUrl::fromLocalFile(f.vbrMp3WithoutXing()));
    ASSERT_TRUE(mp3.has_value());
    EXPECT_NEAR(mp3->durationSeconds, 6.0, 0.1);

    // Non-square pixels: the stored size, and the ratio that gives the display shape.
    for (const auto& [num, den] : {std::pair{32, 27}, std::pair{8, 9}}) {
        const QString path = f.anamorphicClip(num, den);
        const auto result = MediaProbe::probeNow(QUrl::fromLocalFile(path));
        ASSERT_TRUE(result.has_value());
        EXPECT_EQ(result->width, 720);
        EXPECT_EQ(result->height, 480);
        EXPECT_NEAR(result->pixelAspectRatio, double(num) / den, 1e-9);
        EXPECT_EQ(test::MediaFixtures::ffprobe(path, QStringLiteral("stream=display_aspect_ratio")),
                  num == 32 ? QStringLiteral("16:9") : QStringLiteral("4:3"));
    }
}

TEST(MediaProbe, RunsOffTheCallingThread)
{
    auto future = MediaProbe::probe(QUrl::fromLocalFile(fixtures().aacM4a()));
    ASSERT_TRUE(QTest::qWaitFor([&] { return future.isFinished(); }, 600'000));
    ASSERT_TRUE(future.result().has_value());
    EXPECT_EQ(future.result()->audioChannels, 1);
}

} // namespace
} // namespace oryn
