/*
 * Checks the GIF palette on its own, then inside encoded files. The first test builds palettes
 * from drawn pictures, takes the pixels to palette indices and back to colours, and measures the
 * loss as PSNR. The second sends twelve pictures through the encoder twice, with palettes spanning
 * six and twelve pictures, then decodes both files and compares their mean PSNR. Durations, size
 * and the loop extension are read from the files themselves, so the encoder has to finish before
 * those checks begin.
 */
#include "Platform/Media/GifPalette.h"

#include "Platform/Media/MovieEncoder.h"
#include "support/FfmpegFrames.h"
#include "support/ImageCompare.h"
#include "support/MediaFixtures.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <QPainter>

#include <vector>

namespace oryn {
namespace {

// A picture of smooth ramps whose hues depend on `shift`, so two shifts share few colours.
QImage ramps(QSize size, int shift)
{
    // The two branches below share no colour: b / 2 runs from 0 to 127, so green is at most 127
    // for shift 0 and at least 128 otherwise. Both sides must be at least 2 pixels long, since the
    // divisors are the sides less one.
    QImage image(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x) {
            const int a = x * 255 / (size.width() - 1), b = y * 255 / (size.height() - 1);
            image.setPixel(x, y, shift == 0 ? qRgb(a, b / 2, 40) : qRgb(30, 255 - b / 2, (a + shift) % 256));
        }
    return image;
}

// The indices are packed with the picture's width as their stride, without line padding, and are
// read back the same way: in a picture 48 wide, pixel (2, 1) has index 1 * 48 + 2 = 50.
QImage mapped(const GifPalette& palette, const QImage& picture, GifPalette::Dither dither)
{
    std::vector<uint8_t> indices(size_t(picture.width()) * size_t(picture.height()));
    palette.map(picture, dither, indices.data(), picture.width());
    QImage out(picture.size(), QImage::Format_RGB32);
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            out.setPixel(x, y, palette.colours()[indices[size_t(y) * size_t(picture.width()) + size_t(x)]]);
    return out;
}

TEST(GifPalette, FewColoursAreKeptExactlyAndRampsStayClose)
{
    QImage flags(48, 32, QImage::Format_RGB32);
    flags.fill(qRgb(200, 16, 32));
    // The painter is a temporary that ends with its statement, so the next one can open on the
    // same image and the pixels are complete before the palette is built.
    QPainter(&flags).fillRect(QRect(0, 0, 16, 32), QColor(10, 120, 250));
    QPainter(&flags).fillRect(QRect(32, 0, 16, 32), QColor(250, 250, 250));
    const GifPalette few = GifPalette::build({flags});
    EXPECT_EQ(few.colours().size(), 3);
    for (GifPalette::Dither dither :
         {GifPalette::Dither::none, GifPalette::Dither::ordered, GifPalette::Dither::floydSteinberg})
        EXPECT_DOUBLE_EQ(test::psnr(mapped(few, flags, dither), flags), 99.0) << int(dither);

    // At this size red equals x and green equals y, which makes 256 * 128 = 32768 different
    // colours, far more than byte indices can address.
    const QImage ramp = ramps(QSize(256, 128), 0);
    const GifPalette many = GifPalette::build({ramp});
    EXPECT_EQ(many.colours().size(), GifPalette::kMaxColours);
    EXPECT_GT(test::psnr(mapped(many, ramp, GifPalette::Dither::none), ramp), 32.0);
    EXPECT_GT(test::psnr(mapped(many, ramp, GifPalette::Dither::floydSteinberg), ramp), 32.0);
    // The bound is lower for the ordered dither, which may move a pixel away from its nearest
    // colour and so costs PSNR pixel by pixel.
    EXPECT_GT(test::psnr(mapped(many, ramp, GifPalette::Dither::ordered), ramp), 28.0);

    // A palette of four colours for the ramp: each is the mean of a quarter of it.
    const GifPalette four = GifPalette::build({ramp}, 4);
    EXPECT_EQ(four.colours().size(), 4);
    EXPECT_TRUE(GifPalette::build({}).colours() == QList<QRgb>{qRgb(0, 0, 0)});
}

// Twelve pictures of two colour schemes: stretches of six get a palette each, which
// the file carries with their pictures; one palette for all twelve does worse.
TEST(MovieEncoderGif, EachStretchIsShownWithItsOwnPaletteAndTheFileLoops)
{
    const auto dir = test::makeTempDir();
    const QSize size(160, 90);
    QList<QImage> pictures;
    for (int i = 0; i < 12; ++i)
        pictures.append(ramps(size, i < 6 ? 0 : 96 + i));
    // Gives the path of the finished file, or an empty string if the encoder did not open. A
    // lambda that returns a value cannot use ASSERT, so the caller checks for the empty string.
    const auto encode = [&](const QString& name, int stretch, bool loops) {
        MovieEncoderSettings settings;
        settings.path = dir->filePath(name);
        settings.container = MovieEncoderSettings::Container::gif;
        settings.codec = MovieEncoderSettings::VideoEncoding::gif;
        settings.size = size;
        settings.frameDuration = MediaTime(1, 10);
        settings.withAudio = false;
        settings.gifPaletteFrames = stretch;
        settings.gifLoops = loops;
        auto encoder = MovieEncoder::open(settings);
        // The message is evaluated only when the check fails, so error() is not asked of an
        // encoder that opened.
        EXPECT_TRUE(encoder.has_value()) << encoder.error().toStdString();
        if (!encoder)
            return QString();
        for (const QImage& picture : pictures)
            EXPECT_TRUE((*encoder)->writeVideo(picture));
        EXPECT_TRUE((*encoder)->finish());
        return settings.path;
    };
    const auto meanPsnr = [&](const QString& path) {
        const QList<QImage> decoded = test::ffmpegFrames(path, size);
        EXPECT_EQ(decoded.size(), pictures.size()) << path.toStdString();
        double sum = 0;
        // A wrong picture count is reported above without stopping, so the loop stays within the
        // shorter list.
        for (qsizetype i = 0; i < std::min(decoded.size(), pictures.size()); ++i) {
            const double p = test::psnr(decoded[i], pictures[i]);
            EXPECT_GT(p, 28.0) << "picture " << i;
            sum += p;
        }
        return sum / double(std::max<qsizetype>(1, decoded.size()));
    };
    // A stretch of 6 changes palette exactly where the colours change, between pictures 5 and 6; a
    // stretch of 12 makes both schemes share one palette.
    const QString stretches = encode(QStringLiteral("stretches.gif"), 6, true);
    const QString once = encode(QStringLiteral("once.gif"), 12, false);
    ASSERT_FALSE(stretches.isEmpty());
    ASSERT_FALSE(once.isEmpty());
    EXPECT_GT(meanPsnr(stretches), meanPsnr(once) + 1.0);

    EXPECT_EQ(test::MediaFixtures::ffprobe(stretches, QStringLiteral("stream=codec_name,width,height")),
              QStringLiteral("gif\n160\n90"));
    // 1/10 s a picture: ten hundredths each.
    const QStringList durations =
        test::MediaFixtures::ffprobe(stretches, QStringLiteral("packet=duration")).split(QLatin1Char('\n'));
    EXPECT_EQ(durations.size(), 12);
    EXPECT_EQ(durations.count(QStringLiteral("10")), 12) << durations.join(u',').toStdString();
    // The looping extension is written only for a GIF that loops.
    QFile looping(stretches), single(once);
    ASSERT_TRUE(looping.open(QIODevice::ReadOnly));
    ASSERT_TRUE(single.open(QIODevice::ReadOnly));
    EXPECT_TRUE(looping.readAll().contains("NETSCAPE2.0"));
    EXPECT_FALSE(single.readAll().contains("NETSCAPE2.0"));
}

} // namespace
} // namespace oryn
