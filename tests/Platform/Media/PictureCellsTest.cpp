#include "Platform/Media/PictureCells.h"
#include "Platform/Media/VideoFrameGenerator.h"

#include "support/MediaFixtures.h"
#include "support/TestSupport.h"

#include <QImage>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace oryn {
namespace {

test::MediaFixtures& fixtures()
{
    static test::MediaFixtures instance(test::fixtureCacheDir());
    return instance;
}

/// Two seconds of moving, many-coloured test picture in `pixelFormat`, tagged and
/// converted as BT.709 so that its colours stay inside the RGB cube.
QString testPicture(const QString& pixelFormat, const QString& size)
{
    const bool full = pixelFormat.startsWith(QStringLiteral("yuvj"));
    const QString range = full ? QStringLiteral("pc") : QStringLiteral("tv");
    return fixtures().make(
        QStringLiteral("cells_testsrc2_%1_%2_v1.mp4").arg(pixelFormat, size), [&](const QString& out) {
            return test::MediaFixtures::ffmpeg(
                {"-f", "lavfi", "-i", QStringLiteral("testsrc2=s=%1:r=30:d=2").arg(size), "-vf",
                 QStringLiteral("scale=out_color_matrix=bt709:out_range=%1,format=%2").arg(range, pixelFormat),
                 "-colorspace", "bt709", "-color_range", range, "-c:v", "libx264", "-preset", "ultrafast", out});
        });
}

double largestCellDifference(const PictureCells& a, const PictureCells& b)
{
    double largest = 0;
    for (size_t i = 0; i < a.rgb.size(); ++i)
        largest = std::max(largest, double(std::abs(a.rgb[i] - b.rgb[i])));
    return largest;
}

double meanCellDifference(const PictureCells& a, const PictureCells& b)
{
    double sum = 0;
    for (size_t i = 0; i < a.rgb.size(); ++i)
        sum += std::abs(a.rgb[i] - b.rgb[i]);
    return sum / double(std::max<size_t>(a.rgb.size(), 1));
}

double histogramDifference(const PictureCells& a, const PictureCells& b)
{
    double sum = 0;
    for (size_t k = 0; k < a.lumaHistogram.size(); ++k)
        sum += std::abs(a.lumaHistogram[k] - b.lumaHistogram[k]);
    return sum;
}

// The cells a generator measures match those of the picture it converts, for
// pictures measured from their planes (every chroma layout and range) and for
// those it converts first (more bits, turned by the display matrix).
TEST(PictureCells, TheGeneratorsCellsMatchThoseOfItsConvertedPicture)
{
    struct Case {
        const char* name;
        QString path;
    };
    const Case cases[] = {
        {"4:2:0", testPicture(QStringLiteral("yuv420p"), QStringLiteral("320x180"))},
        {"4:2:0 HD", testPicture(QStringLiteral("yuv420p"), QStringLiteral("1280x720"))},
        {"4:2:2", testPicture(QStringLiteral("yuv422p"), QStringLiteral("320x180"))},
        {"4:4:4", testPicture(QStringLiteral("yuv444p"), QStringLiteral("320x180"))},
        {"full range", testPicture(QStringLiteral("yuvj420p"), QStringLiteral("320x180"))},
        {"10 bits", testPicture(QStringLiteral("yuv420p10le"), QStringLiteral("320x180"))},
        {"odd size", testPicture(QStringLiteral("yuv420p"), QStringLiteral("214x122"))},
        {"turned", fixtures().rotatedMp4(90)},
    };
    for (const Case& c : cases) {
        ASSERT_FALSE(c.path.isEmpty()) << c.name;
        auto generator = VideoFrameGenerator::open(c.path);
        ASSERT_TRUE(generator.has_value()) << c.name;
        PictureCells measured;
        for (double seconds : {0.0, 0.5}) {
            const MediaTime time = MediaTime::fromSeconds(seconds);
            ASSERT_TRUE((*generator)->copyCells(time, 16, 9, measured).has_value()) << c.name;
            const auto image = (*generator)->copyImage(time);
            ASSERT_TRUE(image.has_value()) << c.name;
            PictureCells expected;
            ASSERT_TRUE(expected.measure(*image, 16, 9));
            ASSERT_EQ(measured.columns, 16);
            ASSERT_EQ(measured.rows, 9);
            // Each pixel is clamped to the RGB cube where the planes' means are
            // clamped once per cell, and the converter's chroma filter rings at
            // saturated edges: a little apart in a few cells of small pictures,
            // never across the picture.
            EXPECT_LT(largestCellDifference(measured, expected), 0.15) << c.name << " at " << seconds;
            EXPECT_LT(meanCellDifference(measured, expected), 0.02) << c.name << " at " << seconds;
            EXPECT_LT(histogramDifference(measured, expected), 0.2) << c.name << " at " << seconds;
        }
    }
}

// Every cell of a flat picture is the colour the textbook equations give for its
// Y'CbCr under each matrix and range.
TEST(PictureCells, AFlatPicturesCellsFollowItsMatrixAndRange)
{
    struct Case {
        const char* matrix;
        const char* range;
        double kr, kb;
        bool full;
    };
    const Case cases[] = {
        {"bt709", "tv", 0.2126, 0.0722, false},
        {"smpte170m", "tv", 0.299, 0.114, false},
        {"bt709", "pc", 0.2126, 0.0722, true},
    };
    const int y = 110, cb = 90, cr = 200;
    for (const Case& c : cases) {
        const QString path =
            fixtures().flatColourMp4(y, cb, cr, QString::fromLatin1(c.matrix), QString::fromLatin1(c.range));
        ASSERT_FALSE(path.isEmpty());
        auto generator = VideoFrameGenerator::open(path);
        ASSERT_TRUE(generator.has_value());
        PictureCells cells;
        ASSERT_TRUE((*generator)->copyCells(MediaTime::zero(), 4, 4, cells).has_value());
        const double luma = c.full ? y / 255.0 : (y - 16) / 219.0;
        const double pb = c.full ? (cb - 128) / 255.0 : (cb - 128) / 224.0;
        const double pr = c.full ? (cr - 128) / 255.0 : (cr - 128) / 224.0;
        const double r = luma + 2 * (1 - c.kr) * pr;
        const double b = luma + 2 * (1 - c.kb) * pb;
        const double g = (luma - c.kr * r - c.kb * b) / (1 - c.kr - c.kb);
        for (int cell = 0; cell < 16; ++cell) {
            EXPECT_NEAR(cells.rgb[size_t(3 * cell)], std::clamp(r, 0.0, 1.0), 2.0 / 255) << c.matrix << c.range;
            EXPECT_NEAR(cells.rgb[size_t(3 * cell + 1)], std::clamp(g, 0.0, 1.0), 2.0 / 255) << c.matrix << c.range;
            EXPECT_NEAR(cells.rgb[size_t(3 * cell + 2)], std::clamp(b, 0.0, 1.0), 2.0 / 255) << c.matrix << c.range;
        }
        // All of the picture in the one bin its luma falls in.
        const int bin = std::clamp(int(luma * PictureCells::kLumaBins), 0, PictureCells::kLumaBins - 1);
        EXPECT_FLOAT_EQ(cells.lumaHistogram[size_t(bin)], 1.0f) << c.matrix << c.range;
    }
}

TEST(PictureCells, ANullPictureOrAnEmptyGridGivesNullCells)
{
    PictureCells cells;
    EXPECT_FALSE(cells.measure(QImage(), 16, 9));
    EXPECT_TRUE(cells.isNull());
    QImage grey(32, 18, QImage::Format_RGB32);
    grey.fill(QColor(128, 128, 128));
    EXPECT_FALSE(cells.measure(grey, 0, 9));
    EXPECT_TRUE(cells.isNull());
    ASSERT_TRUE(cells.measure(grey, 16, 9));
    EXPECT_NEAR(cells.rgb[0], 128.0 / 255, 1e-6);
}

} // namespace
} // namespace oryn
