/*
 * Turns 32-bit RGB pixels into planar 4:2:0 luma and chroma, using 16-bit fixed-point weights
 * worked out at compile time. The outer function walks the picture two rows at a time and hands
 * each pair to a row kernel, which writes two luma rows and one row each of Cb and Cr. No state is
 * kept between calls.
 */
#include "Platform/Media/detail/RgbToYuv420.h"

#include <QRgb>

namespace oryn::media_detail {

namespace {

// BT.709 luma weights; video range puts 0…1 on 16…235 (luma) and ±0.5 on 16…240 (chroma).
constexpr double kKr = 0.2126;
constexpr double kKb = 0.0722;
constexpr double kKg = 1.0 - kKr - kKb;
constexpr int kShift = 16;

// The cast to int drops the fraction towards zero, so half is added away from zero first: kYR is
// about 11965.9 and becomes 11966, kCbR about -6595.8 and becomes -6596.
constexpr int fixed(double v)
{
    return int(v * (1 << kShift) + (v < 0 ? -0.5 : 0.5));
}

constexpr double kLumaScale = 219.0 / 255.0;
constexpr double kChromaScale = 224.0 / 255.0;
constexpr int kYR = fixed(kKr * kLumaScale);
constexpr int kYG = fixed(kKg * kLumaScale);
constexpr int kYB = fixed(kKb * kLumaScale);
// 16 in fixed point plus one half, so that the shift rounds to nearest. Black gives 16 and white
// (56284 * 255 plus this) gives 235, so luma needs no clamp.
constexpr int kYOffset = (16 << kShift) + (1 << (kShift - 1));
// Chroma is taken from the sum of four pixels, hence two more bits to shift away.
constexpr int kCbR = fixed(-kKr / (2 * (1 - kKb)) * kChromaScale);
constexpr int kCbG = fixed(-kKg / (2 * (1 - kKb)) * kChromaScale);
constexpr int kCbB = fixed(0.5 * kChromaScale);
constexpr int kCrR = fixed(0.5 * kChromaScale);
constexpr int kCrG = fixed(-kKg / (2 * (1 - kKr)) * kChromaScale);
constexpr int kCrB = fixed(-kKb / (2 * (1 - kKr)) * kChromaScale);
constexpr int kChromaOffset = (128 << (kShift + 2)) + (1 << (kShift + 1));

// One pair of rows. Plain loops over unpacked components, so the compiler can
// vectorise them; the AVX2 build of them is about three times as fast.
__attribute__((target_clones("avx2", "default"))) void convertRowPair(const QRgb* top, const QRgb* bottom, int width,
                                                                      uint8_t* yTop, uint8_t* yBottom, uint8_t* cb,
                                                                      uint8_t* cr)
{
    for (int x = 0; x < width; ++x) {
        const QRgb p = top[x];
        yTop[x] = uint8_t((kYR * int(qRed(p)) + kYG * int(qGreen(p)) + kYB * int(qBlue(p)) + kYOffset) >> kShift);
        const QRgb q = bottom[x];
        yBottom[x] = uint8_t((kYR * int(qRed(q)) + kYG * int(qGreen(q)) + kYB * int(qBlue(q)) + kYOffset) >> kShift);
    }
    for (int x = 0; x < width / 2; ++x) {
        const QRgb a = top[2 * x], b = top[2 * x + 1], c = bottom[2 * x], d = bottom[2 * x + 1];
        const int r = int(qRed(a)) + int(qRed(b)) + int(qRed(c)) + int(qRed(d));
        const int g = int(qGreen(a)) + int(qGreen(b)) + int(qGreen(c)) + int(qGreen(d));
        const int bl = int(qBlue(a)) + int(qBlue(b)) + int(qBlue(c)) + int(qBlue(d));
        // Grey cancels out: for four white pixels the Cb weights sum to -1, and -1020 plus the
        // offset still shifts down to 128. Four pure blue pixels reach 240.
        cb[x] = uint8_t((kCbR * r + kCbG * g + kCbB * bl + kChromaOffset) >> (kShift + 2));
        cr[x] = uint8_t((kCrR * r + kCrG * g + kCrB * bl + kChromaOffset) >> (kShift + 2));
    }
}

} // namespace

void rgb32ToYuv420(const uchar* rgb, qsizetype rgbStride, int width, int height, uint8_t* y, int yStride, uint8_t* cb,
                   int cbStride, uint8_t* cr, int crStride)
{
    for (int row = 0; row + 1 < height; row += 2) {
        const auto* top = reinterpret_cast<const QRgb*>(rgb + row * rgbStride);
        const auto* bottom = reinterpret_cast<const QRgb*>(rgb + (row + 1) * rgbStride);
        // Row numbers are widened before the multiplication so that offsets into large pictures
        // cannot overflow int. Rows 2 and 3 share chroma row 1.
        convertRowPair(top, bottom, width, y + qsizetype(row) * yStride, y + qsizetype(row + 1) * yStride,
                       cb + qsizetype(row / 2) * cbStride, cr + qsizetype(row / 2) * crStride);
    }
}

} // namespace oryn::media_detail
