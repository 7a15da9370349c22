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
        {f.sineWav(48000), 1.0, 30, std::nullopt, std::nullopt, 2, std::nullopt},     // no video
        {f.aacM4a(), 2.0, 30, std::nullopt, std::nullopt, 1, std::nullopt},
        {f.mp3WithCover(), 2.0, 30, std::nullopt, std::nullopt, 1, std::nullopt},    // cover art is no track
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

TEST(MediaProbe, UnreadableFilesGiveNoResult)
{
    auto& f = fixtures();
    const QList<QUrl> urls{
        QUrl::fromLocalFile(f.zeroByteFile("mov")),
        QUrl::fromLocalFile(f.truncatedMp4()),
        QUrl::fromLocalFile(f.textFile("readme_v1.mp4", "plain text, not media")),
        QUrl::fromLocalFile(QStringLiteral("/nowhere/missing.mp4")),
        QUrl(QStringLiteral("http://127.0.0.1:9/clip.mp4")),
        QUrl::fromLocalFile(QStringLiteral("concat:") + f.indexedH264Mp4()),
    };
    for (const QUrl& url : urls)
        EXPECT_FALSE(MediaProbe::probeNow(url).has_value()) << url.toString().toStdString();
}

TEST(MediaProbe, RunsOffTheCallingThread)
{
    auto future = MediaProbe::probe(QUrl::fromLocalFile(fixtures().aacM4a()));
    ASSERT_TRUE(QTest::qWaitFor([&] { return future.isFinished(); }, 60000));
    ASSERT_TRUE(future.result().has_value());
    EXPECT_EQ(future.result()->audioChannels, 1);
}

} // namespace
} // namespace oryn
