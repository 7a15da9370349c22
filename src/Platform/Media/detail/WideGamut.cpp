/*
 * Re-expresses a picture's colours in wider primaries, pixel by pixel and in place. Each channel
 * byte is looked up as linear light, the three are mixed by the gamut's matrix, and the results go
 * back to bytes through a second table. Both tables are built once and then shared read-only.
 */
#include "Platform/Media/detail/WideGamut.h"

#include <array>
#include <cmath>

namespace oryn::media_detail {

namespace {

using Matrix = std::array<std::array<float, 3>, 3>;

// Linear Rec. 709 RGB to the target's linear RGB (both with the D65 white).
constexpr Matrix kToP3{{{0.822462f, 0.177538f, 0.0f}, {0.033194f, 0.966806f, 0.0f}, {0.017083f, 0.072397f, 0.910520f}}};
// Each row sums to 1 within rounding, so greys and white stay neutral.
constexpr Matrix kTo2020{
    {{0.627404f, 0.329283f, 0.043313f}, {0.069097f, 0.919540f, 0.011362f}, {0.016391f, 0.088013f, 0.895595f}}};

constexpr int kEncodeSteps = 4096;

struct Tables {
    std::array<float, 256> decode{};
    // One entry more than the steps, so that linear 1.0 has its own index, 4096.
    std::array<uchar, kEncodeSteps + 1> encode{};
    Tables()
    {
        for (int i = 0; i < 256; ++i)
            decode[size_t(i)] = std::pow(float(i) / 255.0f, 2.4f);
        for (int i = 0; i <= kEncodeSteps; ++i)
            encode[size_t(i)] = uchar(std::lround(std::pow(double(i) / kEncodeSteps, 1.0 / 2.4) * 255.0));
    }
};

const Tables& tables()
{
    static const Tables t;
    return t;
}

} // namespace

void convertFromRec709(QImage& picture, WideGamut gamut)
{
    if (picture.isNull())
        return;
    // Premultiplied input becomes straight ARGB32 here; the curve would be wrong on colours
    // already scaled by alpha.
    if (picture.format() != QImage::Format_RGB32 && picture.format() != QImage::Format_ARGB32)
        picture = picture.convertToFormat(picture.hasAlphaChannel() ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    const Tables& t = tables();
    const Matrix& m = gamut == WideGamut::rec2020 ? kTo2020 : kToP3;
    const auto encode = [&t](float linear) {
        const float clamped = linear < 0.0f ? 0.0f : (linear > 1.0f ? 1.0f : linear);
        // Adding 0.5 picks the nearest step: 0.5 gives 2048.5, entry 2048, which holds 191.
        return t.encode[size_t(clamped * kEncodeSteps + 0.5f)];
    };
    for (int y = 0; y < picture.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(picture.scanLine(y));
        for (int x = 0; x < picture.width(); ++x) {
            const QRgb p = row[x];
            const float r = t.decode[size_t(qRed(p))];
            const float g = t.decode[size_t(qGreen(p))];
            const float b = t.decode[size_t(qBlue(p))];
            row[x] =
                qRgba(encode(m[0][0] * r + m[0][1] * g + m[0][2] * b), encode(m[1][0] * r + m[1][1] * g + m[1][2] * b),
                      encode(m[2][0] * r + m[2][1] * g + m[2][2] * b), qAlpha(p));
        }
    }
}

} // namespace oryn::media_detail
