/*
 * Checks an RGB-to-YUV 4:2:0 conversion against BT.709 video-range values. Each test paints an
 * image, runs it through one helper that allocates the three planes, then compares samples. Solid
 * colours are held to exact codes, while a random picture is held to equations worked in floating
 * point, luma per pixel and chroma per 2x2 block.
 */
#include "Platform/Media/detail/RgbToYuv420.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QRandomGenerator>

#include <cmath>
#include <vector>

namespace oryn {
namespace {

struct Yuv {
    double y, cb, cr;
};

// The textbook BT.709 video-range equations in double precision.
Yuv reference(double r, double g, double b)
{
    constexpr double kr = 0.2126, kb = 0.0722, kg = 1 - kr - kb;
    r /= 255.0;
    g /= 255.0;
    b /= 255.0;
    const double luma = kr * r + kg * g + kb * b;
    // Pure blue gives luma 0.0722, so Cb is 128 + 224 * 0.5 = 240 and Cr is about 117.7, which
    // rounds to 118.
    return {16 + 219 * luma, 128 + 224 * (b - luma) / (2 * (1 - kb)), 128 + 224 * (r - luma) / (2 * (1 - kr))};
}

struct Planes {
    std::vector<uint8_t> y, cb, cr;
    int width, height;
};

Planes convert(const QImage& image)
{
    // Width and height must both be even: each chroma plane holds a quarter of the pixels, in rows
    // of width / 2 with no padding.
    Planes p{std::vector<uint8_t>(size_t(image.width() * image.height())),
             std::vector<uint8_t>(size_t(image.width() * image.height() / 4)),
             std::vector<uint8_t>(size_t(image.width() * image.height() / 4)), image.width(), image.height()};
    media_detail::rgb32ToYuv420(image.constBits(), image.bytesPerLine(), image.width(), image.height(), p.y.data(),
                                image.width(), p.cb.data(), image.width() / 2, p.cr.data(), image.width() / 2);
    return p;
}

TEST(RgbToYuv420, KnownColoursLandOnTheirCodeValues)
{
    struct Case {
        QRgb rgb;
        int y, cb, cr;
    };
    const Case cases[] = {
        {qRgb(0, 0, 0), 16, 128, 128},   {qRgb(255, 255, 255), 235, 128, 128}, {qRgb(128, 128, 128), 126, 128, 128},
        {qRgb(255, 0, 0), 63, 102, 240}, {qRgb(0, 255, 0), 173, 42, 26},       {qRgb(0, 0, 255), 32, 240, 118},
    };
    for (const Case& c : cases) {
        QImage image(4, 2, QImage::Format_RGB32);
        image.fill(c.rgb);
        const Planes p = convert(image);
        // In a 4x2 image, index 5 is the second pixel of the second row and chroma index 1 is the
        // right-hand block, so row and block stepping are exercised too.
        EXPECT_EQ(p.y[5], c.y) << std::hex << c.rgb;
        EXPECT_EQ(p.cb[1], c.cb) << std::hex << c.rgb;
        EXPECT_EQ(p.cr[1], c.cr) << std::hex << c.rgb;
    }
}

TEST(RgbToYuv420, EveryPixelAndEveryBlockMeanMatchesTheEquations)
{
    // Odd row lengths in bytes would hide a stride mix-up, so the picture is 38 wide.
    QImage image(38, 24, QImage::Format_ARGB32);
    // The fixed seed gives the same picture on every run, so a failure can be repeated.
    QRandomGenerator random(7);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, random.generate() | 0xff000000u);
    const Planes p = convert(image);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb px = image.pixel(x, y);
            const double want = reference(qRed(px), qGreen(px), qBlue(px)).y;
            // Rounding to a whole code can cost 0.5 by itself, which leaves 0.01 for arithmetic
            // error.
            EXPECT_LE(std::abs(p.y[size_t(y * p.width + x)] - want), 0.51) << x << "," << y;
        }
    }
    for (int y = 0; y < image.height() / 2; ++y) {
        for (int x = 0; x < image.width() / 2; ++x) {
            double r = 0, g = 0, b = 0;
            for (int k = 0; k < 4; ++k) {
                // k runs over the block as (0,0), (1,0), (0,1), (1,1).
                const QRgb px = image.pixel(2 * x + k % 2, 2 * y + k / 2);
                r += qRed(px) / 4.0;
                g += qGreen(px) / 4.0;
                b += qBlue(px) / 4.0;
            }
            const Yuv want = reference(r, g, b);
            EXPECT_LE(std::abs(p.cb[size_t(y * p.width / 2 + x)] - want.cb), 0.51) << x << "," << y;
            EXPECT_LE(std::abs(p.cr[size_t(y * p.width / 2 + x)] - want.cr), 0.51) << x << "," << y;
        }
    }
}

} // namespace
} // namespace oryn
