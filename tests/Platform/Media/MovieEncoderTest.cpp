#include "Platform/Media/MovieEncoder.h"

#include "Platform/Media/VideoFrameGenerator.h"
#include "support/MediaFixtures.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <QColor>

namespace oryn {
namespace {

// Every way a picture reaches the encoder — RGB or as decoded, at the output size
// or another — comes out the same colour and at the output size.
TEST(MovieEncoder, EveryKindOfPictureKeepsItsColour)
{
    test::MediaFixtures fixtures(test::fixtureCacheDir());
    const QString source = fixtures.flatColourMp4(110, 90, 200, "bt709", "tv");
    auto generator = VideoFrameGenerator::open(source);
    ASSERT_TRUE(generator.has_value());
    const auto decoded = (*generator)->copyPicture(MediaTime::zero());
    ASSERT_TRUE(decoded.has_value());
    ASSERT_TRUE(decoded->isDecodedFrame());
    const QImage rgb = *(*generator)->copyImage(MediaTime::zero());
    const QColor want = rgb.pixelColor(32, 32);

    struct Case {
        const char* name;
        VideoPicture picture;
        QSize output;
    };
    const Case cases[] = {
        {"decoded, same size", *decoded, QSize(64, 64)},
        {"decoded, scaled", *decoded, QSize(48, 36)},
        {"rgb, same size", VideoPicture(rgb), QSize(64, 64)},
        {"rgb, scaled", VideoPicture(rgb), QSize(80, 40)},
        {"rgb with alpha, same size", VideoPicture(rgb.convertToFormat(QImage::Format_ARGB32)), QSize(64, 64)},
    };
    const auto dir = test::makeTempDir();
    for (const Case& c : cases) {
        MovieEncoderSettings settings;
        settings.path = dir->filePath(QString::fromLatin1(c.name) + ".mp4");
        settings.size = c.output;
        settings.withAudio = false;
        settings.quality = 10;
        auto encoder = MovieEncoder::open(settings);
        ASSERT_TRUE(encoder.has_value()) << c.name;
        for (int i = 0; i < 5; ++i)
            ASSERT_TRUE((*encoder)->writeVideo(c.picture)) << c.name;
        ASSERT_TRUE((*encoder)->finish()) << c.name;
        encoder->reset();

        auto written = VideoFrameGenerator::open(settings.path);
        ASSERT_TRUE(written.has_value()) << c.name;
        const auto image = (*written)->copyImage(MediaTime(1, 30));
        ASSERT_TRUE(image.has_value()) << c.name;
        EXPECT_EQ(image->size(), c.output) << c.name;
        const QColor got = image->pixelColor(c.output.width() / 2, c.output.height() / 2);
        EXPECT_NEAR(got.red(), want.red(), 4) << c.name;
        EXPECT_NEAR(got.green(), want.green(), 4) << c.name;
        EXPECT_NEAR(got.blue(), want.blue(), 4) << c.name;
    }
}

} // namespace
} // namespace oryn
