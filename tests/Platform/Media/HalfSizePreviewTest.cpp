// The viewer's half-size preview conversion: each pixel the 2×2 luma mean with its
// chroma sample through the YCbCr matrix, checked against a definition in double
// precision, against ffmpeg's area downscale of the same pictures, and never taken
// for pictures it does not fit.

#include "Platform/Media/FramePool.h"
#include "Platform/Media/VideoFrameGenerator.h"
#include "Platform/Media/detail/HalfSizeYuvToRgb.h"

#include "support/MediaFixtures.h"
#include "support/TestSupport.h"

#include <QFileInfo>
#include <QRandomGenerator>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace oryn {
namespace {

using media_detail::HalfSizeYuvToRgb;
using test::MediaFixtures;

MediaFixtures& fixtures()
{
    static MediaFixtures instance(test::fixtureCacheDir());
    return instance;
}

// The pixel of 2×2 luma samples with sum `sum` and chroma `cb`, `cr`, by the
// matrix's definition: Y′ = (Y − 16)·255/219 and C = (C − 128)·255/224 at limited
// range, R = Y′ + 2(1 − Kr)·Cr, B = Y′ + 2(1 − Kb)·Cb, G from the luma equation.
QRgb definition(int sum, int cb, int cr, bool bt709, bool fullRange)
{
    const double kr = bt709 ? 0.2126 : 0.299;
    const double kb = bt709 ? 0.0722 : 0.114;
    const double kg = 1.0 - kr - kb;
    const double mean = sum / 4.0;
    const double y = fullRange ? mean : (mean - 16.0) * 255.0 / 219.0;
    const double c = fullRange ? 1.0 : 255.0 / 224.0;
    const double u = (cb - 128) * c;
    const double v = (cr - 128) * c;
    const double r = y + 2 * (1 - kr) * v;
    const double b = y + 2 * (1 - kb) * u;
    const double g = (y - kr * r - kb * b) / kg;
    const auto code = [](double value) { return int(std::clamp(std::floor(value + 0.5), 0.0, 255.0)); };
    return qRgb(code(r), code(g), code(b));
}

int channelDifference(QRgb a, QRgb b)
{
    return std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)), std::abs(qBlue(a) - qBlue(b))});
}

// Random planes (every code value, the limited range's outside too) through each
// matrix, range and chroma layout, at a width that leaves a vector tail.
TEST(HalfSizePreview, EveryPixelIsItsMeanThroughTheMatrixInBothBuilds)
{
    constexpr int kWidth = 37; // output pixels: 74 luma samples a line
    constexpr int kHeight = 11;
    constexpr int kLumaStride = 2 * kWidth + 6;
    QRandomGenerator random(61);
    std::vector<uint8_t> luma(size_t(kLumaStride) * 2 * kHeight);
    std::vector<uint8_t> cb(size_t(kWidth + 3) * kHeight);
    std::vector<uint8_t> cr(cb.size());
    std::vector<uint8_t> interleaved(size_t(2 * kWidth + 4) * kHeight);
    for (auto* plane : {&luma, &cb, &cr})
        for (uint8_t& value : *plane)
            value = uint8_t(random.bounded(256));
    for (int row = 0; row < kHeight; ++row)
        for (int x = 0; x < kWidth; ++x) {
            interleaved[size_t(row) * (2 * kWidth + 4) + 2 * x] = cb[size_t(row) * (kWidth + 3) + x];
            interleaved[size_t(row) * (2 * kWidth + 4) + 2 * x + 1] = cr[size_t(row) * (kWidth + 3) + x];
        }
    struct Case {
        const char* name;
        bool bt709;
        bool fullRange;
        bool nv12;
    };
    const Case cases[] = {{"709 limited", true, false, false},     {"709 full", true, true, false},
                          {"601 limited", false, false, false},    {"601 full", false, true, false},
                          {"709 limited nv12", true, false, true}, {"601 full nv12", false, true, true}};
    for (const Case& c : cases) {
        HalfSizeYuvToRgb::Planes planes;
        planes.luma = luma.data();
        planes.lumaStride = kLumaStride;
        if (c.nv12) {
            planes.cb = interleaved.data();
            planes.cr = interleaved.data() + 1;
            planes.cbStride = planes.crStride = 2 * kWidth + 4;
            planes.chromaStep = 2;
        } else {
            planes.cb = cb.data();
            planes.cr = cr.data();
            planes.cbStride = planes.crStride = kWidth + 3;
        }
        planes.bt709 = c.bt709;
        planes.fullRange = c.fullRange;
        // One spare pixel a line, which neither build may touch (ARGB32, so that
        // reading a pixel shows its alpha as written).
        constexpr QRgb kUntouched = 0x12345678;
        QImage fast(kWidth + 1, kHeight, QImage::Format_ARGB32);
        QImage portable(kWidth + 1, kHeight, QImage::Format_ARGB32);
        fast.fill(kUntouched);
        portable.fill(kUntouched);
        HalfSizeYuvToRgb::convert(planes, kWidth, kHeight, fast.bits(), fast.bytesPerLine());
        HalfSizeYuvToRgb::convertPortable(planes, kWidth, kHeight, portable.bits(), portable.bytesPerLine());
        EXPECT_EQ(fast, portable) << c.name;
        int worst = 0;
        int off = 0;
        for (int row = 0; row < kHeight; ++row) {
            EXPECT_EQ(fast.pixel(kWidth, row), kUntouched) << c.name << " line " << row;
            for (int x = 0; x < kWidth; ++x) {
                const uint8_t* top = luma.data() + size_t(2 * row) * kLumaStride + 2 * x;
                const int sum = top[0] + top[1] + top[kLumaStride] + top[kLumaStride + 1];
                const QRgb expected = definition(sum, cb[size_t(row) * (kWidth + 3) + x],
                                                 cr[size_t(row) * (kWidth + 3) + x], c.bt709, c.fullRange);
                const QRgb got = fast.pixel(x, row);
                EXPECT_EQ(qAlpha(got), 255);
                const int difference = channelDifference(got, expected);
                worst = std::max(worst, difference);
                off += difference > 0 ? 1 : 0;
            }
        }
        // Fixed point rounds a value within a hair of one half the other way now and then.
        EXPECT_LE(worst, 1) << c.name;
        EXPECT_LE(off, kWidth * kHeight / 50) << c.name;
    }
}

struct Source {
    const char* name;
    const char* file;
    QStringList arguments; ///< ffmpeg's, between the lavfi source and the output
    QString lavfi;
};

QString made(const Source& s)
{
    return fixtures().make(QString::fromLatin1(s.file), [&](const QString& out) {
        return MediaFixtures::ffmpeg(QStringList{"-f", "lavfi", "-i", s.lavfi} + s.arguments + QStringList{out});
    });
}

// ffmpeg's area downscale of the first picture to half size, chroma kept at full
// resolution and rounded accurately: with a box of 2×2 samples exactly, it differs
// from ours only in where it reads chroma between its samples.
QImage areaReference(const QString& path, QSize half)
{
    const QString png = fixtures().make(
        QStringLiteral("ref_area_%1_%2x%3.png").arg(QFileInfo(path).fileName()).arg(half.width()).arg(half.height()),
        [&](const QString& out) {
            return MediaFixtures::ffmpeg(
                {"-i", path, "-vf",
                 QStringLiteral("scale=%1:%2:flags=area+accurate_rnd+full_chroma_int:out_range=pc,format=rgb24")
                     .arg(half.width())
                     .arg(half.height()),
                 "-frames:v", "1", "-f", "image2", "-c:v", "png", out});
        });
    return png.isEmpty() ? QImage() : QImage(png).convertToFormat(QImage::Format_RGB32);
}

const Source kSources[] = {
    {"test card, BT.709 limited",
     "half_testsrc2_709_v1.mp4",
     {"-c:v", "libx264", "-preset", "veryfast", "-qp", "10", "-pix_fmt", "yuv420p", "-colorspace", "bt709",
      "-color_range", "tv"},
     QStringLiteral("testsrc2=size=640x360:rate=30:duration=0.2")},
    {"test card, BT.709 full range",
     "half_testsrc2_full_v1.mp4",
     {"-c:v", "libx264", "-preset", "veryfast", "-qp", "10", "-pix_fmt", "yuvj420p", "-colorspace", "bt709",
      "-color_range", "pc"},
     QStringLiteral("testsrc2=size=640x360:rate=30:duration=0.2")},
    {"gradient, BT.601 limited",
     "half_gradient_601_v2.mp4",
     {"-c:v", "libx264", "-preset", "veryfast", "-qp", "10", "-pix_fmt", "yuv420p", "-colorspace", "smpte170m",
      "-color_range", "tv"},
     MediaFixtures::drawnGradient(640, 360, 30, 0.2, {0x102030, 0xf0e0d0, 0x20c040, 0xc02080}, 0)},
    {"gradient, NV12 untagged (BT.601 by its size)",
     "half_gradient_nv12_v2.avi",
     {"-c:v", "rawvideo", "-pix_fmt", "nv12"},
     MediaFixtures::drawnGradient(640, 360, 30, 0.2, {0x0000ff, 0xffff00, 0x00ff80, 0x800000}, 0)},
};

TEST(HalfSizePreview, AgreesWithTheScalersAreaDownscale)
{
    for (const Source& s : kSources) {
        const QString path = made(s);
        ASSERT_FALSE(path.isEmpty()) << s.name;
        const QSize half(320, 180);
        const QImage reference = areaReference(path, half);
        ASSERT_EQ(reference.size(), half) << s.name;
        auto generator = VideoFrameGenerator::open(path);
        ASSERT_TRUE(generator.has_value()) << s.name;
        (*generator)->setFastConversion(true);
        (*generator)->setPreviewConversion(true);
        (*generator)->setMaximumSize(half);
        const auto image = (*generator)->copyImage(MediaTime::zero());
        ASSERT_TRUE(image.has_value()) << s.name;
        ASSERT_EQ(image->size(), half) << s.name;
        EXPECT_EQ(image->format(), QImage::Format_RGB32) << s.name;
        double sum = 0;
        int worst = 0;
        for (int y = 0; y < half.height(); ++y)
            for (int x = 0; x < half.width(); ++x) {
                const QRgb a = image->pixel(x, y);
                const QRgb b = reference.pixel(x, y);
                sum += std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) + std::abs(qBlue(a) - qBlue(b));
                const int difference = channelDifference(a, b);
                worst = std::max(worst, difference);
            }
        const qint64 pixels = qint64(half.width()) * half.height();
        const double meanError = sum / (3.0 * double(pixels));
        std::printf("%s: mean error %.3f, worst %d code values\n", s.name, meanError, worst);
        // Measured: means of 0.000 to 0.004 and at most one code value. A wrong
        // matrix, range or chroma plane is tens of code values off.
        EXPECT_LT(meanError, 0.1) << s.name;
        EXPECT_LE(worst, 2) << s.name;
    }
}

// A picture that is not shown at exactly half its size, or that must be turned,
// stretched or carried at more than 8 bits, is converted by the scaler as ever:
// the same pixels as with the preview conversion off.
TEST(HalfSizePreview, PicturesItDoesNotFitKeepTheScaler)
{
    const Source tenBits{"10-bit test card",
                         "half_testsrc2_10bit_v1.mkv",
                         {"-c:v", "ffv1", "-pix_fmt", "yuv420p10le"},
                         "testsrc2=size=640x360:rate=30:duration=0.2"};
    const Source fourFourFour{"4:4:4 test card",
                              "half_testsrc2_444_v1.mkv",
                              {"-c:v", "ffv1", "-pix_fmt", "yuv444p"},
                              "testsrc2=size=640x360:rate=30:duration=0.2"};
    struct Case {
        const char* name;
        QString path;
        QSize limit;
    };
    const QString card = made(kSources[0]);
    const Case cases[] = {
        {"a third of the size", card, QSize(213, 120)},
        {"full size", card, QSize()},
        {"one pixel off half", card, QSize(321, 181)},
        {"turned by its display matrix", fixtures().rotatedMp4(90), QSize(90, 160)},
        {"non-square pixels", fixtures().anamorphicClip(32, 27), QSize(360, 240)},
        {"10 bits", made(tenBits), QSize(320, 180)},
        {"4:4:4", made(fourFourFour), QSize(320, 180)},
    };
    for (const Case& c : cases) {
        ASSERT_FALSE(c.path.isEmpty()) << c.name;
        QImage pictures[2];
        for (const bool preview : {false, true}) {
            auto generator = VideoFrameGenerator::open(c.path);
            ASSERT_TRUE(generator.has_value()) << c.name;
            (*generator)->setFastConversion(true);
            (*generator)->setPreviewConversion(preview);
            (*generator)->setMaximumSize(c.limit);
            const auto image = (*generator)->copyImage(MediaTime(1, 30));
            ASSERT_TRUE(image.has_value()) << c.name;
            pictures[preview ? 1 : 0] = *image;
        }
        EXPECT_EQ(pictures[1], pictures[0]) << c.name;
    }
    // The turned picture is one whose stored size is exactly twice the box.
    auto turned = VideoFrameGenerator::open(fixtures().rotatedMp4(90));
    ASSERT_TRUE(turned.has_value());
    (*turned)->setPreviewConversion(true);
    (*turned)->setMaximumSize(QSize(90, 160));
    const auto upright = (*turned)->copyImage(MediaTime::zero());
    ASSERT_TRUE(upright.has_value());
    EXPECT_EQ(upright->size(), QSize(90, 160));
}

// Converted pictures come from memory kept for the next picture of their size:
// played frame after frame, nothing is handed back to the system and faulted in
// again. Both the one-pass preview and the scaler's padded pictures.
TEST(HalfSizePreview, EachPictureReusesTheMemoryOfTheOneBefore)
{
    const QString path = made(kSources[0]);
    ASSERT_FALSE(path.isEmpty());
    for (const bool preview : {true, false}) {
        auto generator = VideoFrameGenerator::open(path);
        ASSERT_TRUE(generator.has_value());
        (*generator)->setFastConversion(true);
        (*generator)->setPreviewConversion(preview);
        (*generator)->setMaximumSize(QSize(320, 180));
        const uchar* first = nullptr;
        {
            const auto image = (*generator)->copyImage(MediaTime(0, 30));
            ASSERT_TRUE(image.has_value());
            first = image->constBits();
        }
        const std::size_t kept = FramePool::keptBytes();
        EXPECT_GE(kept, std::size_t(320 * 180 * 4)) << (preview ? "preview" : "scaler");
        const auto next = (*generator)->copyImage(MediaTime(1, 30));
        ASSERT_TRUE(next.has_value());
        EXPECT_EQ(next->constBits(), first) << (preview ? "preview" : "scaler");
        EXPECT_LT(FramePool::keptBytes(), kept) << "the kept memory is in use again";
    }
}

} // namespace
} // namespace oryn
