#include "Core/Engine/Analysis/ShotStatistics.h"

#include "Platform/Media/ColorGradeKernel.h"
#include "Platform/Media/GradeSettings.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <vector>

namespace oryn {

namespace {

double kelvinOf(double r, double g, double b)
{
    // Linear sRGB → CIE XYZ → xy, then McCamy's cubic.
    const double x = 0.4124 * r + 0.3576 * g + 0.1805 * b;
    const double y = 0.2126 * r + 0.7152 * g + 0.0722 * b;
    const double z = 0.0193 * r + 0.1192 * g + 0.9505 * b;
    const double sum = x + y + z;
    if (!(sum > 1e-6))
        return 6500;
    const double cx = x / sum, cy = y / sum;
    const double n = (cx - 0.3320) / (0.1858 - cy);
    const double k = 449.0 * n * n * n + 3525.0 * n * n + 6823.3 * n + 5520.33;
    return std::clamp(k, 1000.0, 40000.0);
}

double linear(int code)
{
    static const auto table = [] {
        std::array<double, 256> t{};
        for (int i = 0; i < 256; ++i)
            t[size_t(i)] = ColorGradeKernel::srgbToLinear(float(i) / 255.0f);
        return t;
    }();
    return table[size_t(code)];
}

} // namespace

ShotStatistics ShotStatistics::of(const QImage& picture)
{
    return of(picture, GradeSettings{});
}

ShotStatistics ShotStatistics::of(const QImage& picture, const GradeSettings& grade)
{
    ShotStatistics s;
    if (picture.isNull() || picture.width() < 1 || picture.height() < 1)
        return s;
    QImage graded = picture.convertToFormat(QImage::Format_RGB32);
    ColorGradeKernel::apply(graded, grade);
    std::vector<float> lumas;
    lumas.reserve(size_t(graded.width()) * size_t(graded.height()));
    double luma = 0, squares = 0, saturation = 0, cb = 0, cr = 0, hueX = 0, hueY = 0;
    double linR = 0, linG = 0, linB = 0;
    for (int row = 0; row < graded.height(); ++row) {
        const auto* line = reinterpret_cast<const QRgb*>(graded.constScanLine(row));
        for (int column = 0; column < graded.width(); ++column) {
            const double r = qRed(line[column]) / 255.0, g = qGreen(line[column]) / 255.0,
                         b = qBlue(line[column]) / 255.0;
            const double l = 0.2126 * r + 0.7152 * g + 0.0722 * b;
            lumas.push_back(float(l));
            luma += l;
            squares += l * l;
            cb += (b - l) / 1.8556;
            cr += (r - l) / 1.5748;
            const double hi = std::max({r, g, b}), lo = std::min({r, g, b});
            if (hi > 0 && hi > lo) {
                const double sat = (hi - lo) / hi;
                saturation += sat;
                const double d = hi - lo;
                double h = hi == r ? std::fmod((g - b) / d + 6.0, 6.0)
                    : hi == g      ? (b - r) / d + 2.0
                                   : (r - g) / d + 4.0;
                h *= std::numbers::pi / 3.0;
                hueX += sat * std::cos(h);
                hueY += sat * std::sin(h);
            }
            linR += linear(qRed(line[column]));
            linG += linear(qGreen(line[column]));
            linB += linear(qBlue(line[column]));
        }
    }
    const double n = double(lumas.size());
    s.meanLuma = luma / n;
    s.lumaSpread = std::sqrt(std::max(0.0, squares / n - s.meanLuma * s.meanLuma));
    const auto percentile = [&](double p) {
        const size_t at = std::min(lumas.size() - 1, size_t(std::floor(p * double(lumas.size() - 1) + 0.5)));
        std::nth_element(lumas.begin(), lumas.begin() + std::ptrdiff_t(at), lumas.end());
        return double(lumas[at]);
    };
    s.lowLuma = percentile(0.05);
    s.highLuma = percentile(0.95);
    s.saturation = saturation / n;
    s.hueWeight = std::hypot(hueX, hueY) / n;
    double hue = std::atan2(hueY, hueX) * 180.0 / std::numbers::pi;
    s.meanHue = hue < 0 ? hue + 360.0 : hue;
    s.meanCb = cb / n;
    s.meanCr = cr / n;
    s.temperature = kelvinOf(linR / n, linG / n, linB / n);
    return s;
}

} // namespace oryn
