#include "Platform/Media/ColorGradeKernel.h"

#include <QtGlobal>

#include <algorithm>
#include <cmath>
#include <thread>
#include <vector>

namespace oryn::ColorGradeKernel {

namespace {

constexpr float kLumaR = 0.2126f;
constexpr float kLumaG = 0.7152f;
constexpr float kLumaB = 0.0722f;
// Strength of the tone curves: below 3 keeps both curves monotonic for every
// amount in 0…1 (their slope never drops below 1 - amount × k / 3).
constexpr float kToneStrength = 1.5f;

float luma(const std::array<float, 3>& c) { return kLumaR * c[0] + kLumaG * c[1] + kLumaB * c[2]; }

struct Prepared {
    GradeSettings s;
    float exposureGain = 1.0f;
    float hue[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
};

Prepared prepare(const GradeSettings& settings)
{
    Prepared p;
    p.s = settings;
    p.exposureGain = static_cast<float>(std::exp2(settings.exposureEV));
    if (settings.hueEnabled) {
        // Rodrigues rotation about the unit grey axis (1, 1, 1) / √3.
        const double c = std::cos(settings.hueAngle);
        const double s = std::sin(settings.hueAngle);
        const double k = 1.0 / 3.0;
        const double r = std::sqrt(k);
        const double a = c + (1 - c) * k;
        const double b = (1 - c) * k - s * r;
        const double d = (1 - c) * k + s * r;
        const double m[3][3] = {{a, b, d}, {d, a, b}, {b, d, a}};
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j)
                p.hue[i][j] = static_cast<float>(m[i][j]);
    }
    return p;
}

std::array<float, 3> gradeStages(std::array<float, 3> c, const Prepared& p, bool exposureDone)
{
    const GradeSettings& s = p.s;
    if (s.exposureEnabled && !exposureDone) {
        for (float& v : c)
            v = linearToSrgb(srgbToLinear(v) * p.exposureGain);
    }
    if (s.colorControlsEnabled) {
        const float y = luma(c);
        const float sat = static_cast<float>(s.saturation);
        const float bright = static_cast<float>(s.brightness);
        const float con = static_cast<float>(s.contrast);
        for (float& v : c) {
            v = y + (v - y) * sat;
            v += bright;
            v = (v - 0.5f) * con + 0.5f;
        }
    }
    if (s.highlightShadowEnabled) {
        const float y = luma(c);
        const float yc = std::clamp(y, 0.0f, 1.0f);
        const float lift = static_cast<float>(s.shadowAmount) * kToneStrength * yc * (1 - yc) * (1 - yc);
        const float pull = static_cast<float>(1.0 - s.highlightAmount) * kToneStrength * yc * yc * (1 - yc);
        const float target = y + lift - pull;
        if (y > 1e-6f) {
            const float ratio = target / y;
            for (float& v : c)
                v *= ratio;
        } else {
            for (float& v : c)
                v += target - y;
        }
    }
    if (s.hueEnabled) {
        const std::array<float, 3> in = c;
        for (int i = 0; i < 3; ++i)
            c[i] = p.hue[i][0] * in[0] + p.hue[i][1] * in[1] + p.hue[i][2] * in[2];
    }
    return c;
}

inline int toByte(float v) { return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

void gradeRows(uchar* bits, qsizetype bytesPerLine, int width, const Prepared& p, int firstRow, int endRow)
{
    // Exposure is per component and comes first, so for 8-bit input it is a table.
    std::array<float, 256> first{};
    for (int i = 0; i < 256; ++i) {
        const float v = static_cast<float>(i) / 255.0f;
        first[static_cast<size_t>(i)] = p.s.exposureEnabled ? linearToSrgb(srgbToLinear(v) * p.exposureGain) : v;
    }
    for (int y = firstRow; y < endRow; ++y) {
        auto* line = reinterpret_cast<QRgb*>(bits + y * bytesPerLine);
        for (int x = 0; x < width; ++x) {
            const QRgb px = line[x];
            std::array<float, 3> c{first[size_t(qRed(px))], first[size_t(qGreen(px))], first[size_t(qBlue(px))]};
            c = gradeStages(c, p, true);
            line[x] = qRgba(toByte(c[0]), toByte(c[1]), toByte(c[2]), qAlpha(px));
        }
    }
}

bool prepareImage(QImage& image)
{
    if (image.isNull())
        return false;
    // Premultiplied pixels would grade colour and coverage together; work unpremultiplied.
    if (image.format() != QImage::Format_RGB32 && image.format() != QImage::Format_ARGB32)
        image.convertTo(image.hasAlphaChannel() ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    return true;
}

} // namespace

float srgbToLinear(float v)
{
    const float a = std::abs(v);
    const float l = a <= 0.04045f ? a / 12.92f : std::pow((a + 0.055f) / 1.055f, 2.4f);
    return std::copysign(l, v);
}

float linearToSrgb(float v)
{
    const float a = std::abs(v);
    const float e = a <= 0.0031308f ? a * 12.92f : 1.055f * std::pow(a, 1.0f / 2.4f) - 0.055f;
    return std::copysign(e, v);
}

std::array<float, 3> gradePixel(std::array<float, 3> rgb, const GradeSettings& settings)
{
    if (settings.isIdentity())
        return rgb;
    return gradeStages(rgb, prepare(settings), false);
}

void apply(QImage& image, const GradeSettings& settings)
{
    applyParallel(image, settings, 1);
}

void applyParallel(QImage& image, const GradeSettings& settings, int threads)
{
    if (settings.isIdentity() || !prepareImage(image))
        return;
    const Prepared p = prepare(settings);
    const int rows = image.height();
    const int workers = std::clamp(threads, 1, std::max(1, rows));
    // Detach once on this thread; the workers then share one unshared buffer.
    uchar* bits = image.bits();
    const qsizetype bpl = image.bytesPerLine();
    const int width = image.width();
    if (workers == 1) {
        gradeRows(bits, bpl, width, p, 0, rows);
        return;
    }
    std::vector<std::thread> pool;
    pool.reserve(size_t(workers));
    for (int w = 0; w < workers; ++w) {
        const int from = rows * w / workers;
        const int to = rows * (w + 1) / workers;
        pool.emplace_back([bits, bpl, width, &p, from, to] { gradeRows(bits, bpl, width, p, from, to); });
    }
    for (auto& t : pool)
        t.join();
}

} // namespace oryn::ColorGradeKernel
