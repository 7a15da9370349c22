#include "Core/Engine/Picture/SecondaryCorrectionKernel.h"

#include "Core/Models/SecondaryColorCorrection.h"
#include "Platform/Foundation/WorkPools.h"

#include <QRgba64>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace oryn::SecondaryCorrectionKernel {
namespace {

bool isShape(const SecondaryColorCorrection& c)
{
    return c.qualifierMode == SecondaryQualifierMode::circle || c.qualifierMode == SecondaryQualifierMode::rectangle;
}

double finiteOr(double v, double fallback)
{
    return std::isfinite(v) ? v : fallback;
}

// 1 up to `half`, 0 from `half + soft` on, a smooth step between.
[[gnu::always_inline]] inline double band(double distance, double width, double softness)
{
    const double half = std::max(0.0, finiteOr(width, 0)) / 2;
    const double soft = std::max(0.0, finiteOr(softness, 0));
    if (distance <= half)
        return 1;
    if (soft <= 0 || distance >= half + soft)
        return 0;
    const double t = (distance - half) / soft;
    return 1 - t * t * (3 - 2 * t);
}

struct Hsv {
    double hue = 0;
    double saturation = 0;
};

[[gnu::always_inline]] inline Hsv hsvOf(double r, double g, double b)
{
    const double most = std::max({r, g, b});
    const double least = std::min({r, g, b});
    const double chroma = most - least;
    Hsv out;
    out.saturation = most > 0 ? chroma / most : 0;
    if (chroma <= 0)
        return out;
    double h = 0;
    if (most == r)
        h = (g - b) / chroma;
    else if (most == g)
        h = 2 + (b - r) / chroma;
    else
        h = 4 + (r - g) / chroma;
    h /= 6;
    out.hue = h < 0 ? h + 1 : h;
    return out;
}

double luma(double r, double g, double b)
{
    return 0.2126 * r + 0.7152 * g + 0.0722 * b;
}

// The curve's level at `hue`: linear between its points in x order, wrapping
// around from the last to the first; 0.5 when it has none.
double curveLevel(const HueSatCurve& curve, double hue)
{
    std::vector<std::pair<double, double>> points;
    for (const HueSatCurvePoint& p : curve.points)
        if (std::isfinite(p.x) && std::isfinite(p.y))
            points.emplace_back(std::clamp(p.x, 0.0, 1.0), p.y);
    if (points.empty())
        return 0.5;
    std::sort(points.begin(), points.end());
    if (hue <= points.front().first || hue >= points.back().first) {
        const auto& [x0, y0] = points.back();
        const auto& [x1, y1] = points.front();
        const double span = (1 - x0) + x1;
        if (span <= 0)
            return y0;
        const double u = (hue >= x0 ? hue - x0 : hue + 1 - x0) / span;
        return y0 + (y1 - y0) * u;
    }
    for (size_t i = 1; i < points.size(); ++i) {
        const auto& [x0, y0] = points[i - 1];
        const auto& [x1, y1] = points[i];
        if (hue <= x1)
            return x1 > x0 ? y0 + (y1 - y0) * (hue - x0) / (x1 - x0) : y1;
    }
    return points.back().second;
}

bool curveIsFlat(const HueSatCurve& curve)
{
    return std::all_of(curve.points.begin(), curve.points.end(),
                       [](const HueSatCurvePoint& p) { return !std::isfinite(p.y) || p.y == 0.5; });
}

// The matte of corrections[index] at a pixel: shapes combined with the shapes
// before it, the qualifier otherwise, then inverted when asked.
double finishedMatte(const QList<SecondaryColorCorrection>& list, qsizetype index, double x, double y, double aspect,
                     double r, double g, double b)
{
    const SecondaryColorCorrection& c = list[index];
    double m = 0;
    if (isShape(c)) {
        bool first = true;
        for (qsizetype i = 0; i <= index; ++i) {
            const SecondaryColorCorrection& s = list[i];
            if (!s.enabled || !isShape(s))
                continue;
            const double shape = shapeMatte(s, x, y, aspect);
            const double before = first ? (s.maskBlend == ShapeMaskBlend::add ? 0.0 : 1.0) : m;
            first = false;
            switch (s.maskBlend) {
            case ShapeMaskBlend::add: m = std::max(before, shape); break;
            case ShapeMaskBlend::subtract: m = before * (1 - shape); break;
            case ShapeMaskBlend::intersect: m = std::min(before, shape); break;
            }
        }
    } else {
        m = qualifierMatte(c, r, g, b);
    }
    return c.invertMask ? 1 - m : m;
}

template <class Pixel>
void runRows(QImage& picture, int rowsPerBand, const Pixel& pixel)
{
    const int rows = picture.height();
    uchar* bits = picture.bits();
    const qsizetype bpl = picture.bytesPerLine();
    const int bands = std::max(1, (rows + rowsPerBand - 1) / rowsPerBand);
    WorkPools::shareRuns(bands, [&](int band) {
        for (int y = band * rowsPerBand; y < std::min(rows, (band + 1) * rowsPerBand); ++y)
            pixel(bits + bpl * y, y);
    });
}

void applyOne(QImage& picture, const QList<SecondaryColorCorrection>& list, qsizetype index)
{
    const SecondaryColorCorrection& c = list[index];
    const int width = picture.width();
    const int height = picture.height();
    const double aspect = height > 0 ? double(width) / height : 1;
    const bool deep = picture.format() == QImage::Format_RGBA64_Premultiplied;
    runRows(picture, 16, [&](uchar* line, int y) {
        const double fy = (y + 0.5) / height;
        for (int x = 0; x < width; ++x) {
            const double fx = (x + 0.5) / width;
            double r = 0, g = 0, b = 0, a = 1;
            QRgba64* deepPixel = nullptr;
            QRgb* flatPixel = nullptr;
            if (deep) {
                deepPixel = reinterpret_cast<QRgba64*>(line) + x;
                if (deepPixel->alpha() == 0)
                    continue;
                a = deepPixel->alpha() / 65535.0;
                r = deepPixel->red() / 65535.0;
                g = deepPixel->green() / 65535.0;
                b = deepPixel->blue() / 65535.0;
                if (a != 1) {
                    r /= a;
                    g /= a;
                    b /= a;
                }
            } else {
                flatPixel = reinterpret_cast<QRgb*>(line) + x;
                r = qRed(*flatPixel) / 255.0;
                g = qGreen(*flatPixel) / 255.0;
                b = qBlue(*flatPixel) / 255.0;
            }
            const double m = finishedMatte(list, index, fx, fy, aspect, r, g, b);
            if (!(m > 0))
                continue;
            double ar = r, ag = g, ab = b;
            adjust(c, ar, ag, ab);
            const auto mix = [m](double from, double to) { return std::clamp(from + (to - from) * m, 0.0, 1.0); };
            if (deep) {
                const auto q = [a](double v) { return quint16(std::lround(v * a * 65535)); };
                *deepPixel = QRgba64::fromRgba64(q(mix(r, ar)), q(mix(g, ag)), q(mix(b, ab)), deepPixel->alpha());
            } else {
                const auto q = [](double v) { return int(std::lround(v * 255)); };
                *flatPixel = qRgba(q(mix(r, ar)), q(mix(g, ag)), q(mix(b, ab)), qAlpha(*flatPixel));
            }
        }
    });
}

} // namespace

double qualifierMatte(const SecondaryColorCorrection& c, double r, double g, double b)
{
    const Hsv hsv = hsvOf(r, g, b);
    const double centre = finiteOr(c.qualifierCenter, 0);
    const auto hueMatte = [&](double around) {
        const double d = std::abs(hsv.hue - around - std::floor(hsv.hue - around + 0.5));
        // Hue is undefined for greys: fade the selection out below 5 % saturation.
        return band(d, c.qualifierWidth, c.qualifierSoftness) * std::clamp(hsv.saturation / 0.05, 0.0, 1.0);
    };
    switch (c.qualifierMode) {
    case SecondaryQualifierMode::hue: return hueMatte(centre);
    case SecondaryQualifierMode::skin: return hueMatte(kSkinHue);
    case SecondaryQualifierMode::luma:
        return band(std::abs(luma(r, g, b) - centre), c.qualifierWidth, c.qualifierSoftness);
    case SecondaryQualifierMode::saturation:
        return band(std::abs(hsv.saturation - centre), c.qualifierWidth, c.qualifierSoftness);
    case SecondaryQualifierMode::circle:
    case SecondaryQualifierMode::rectangle: return 0;
    }
    return 0;
}

double shapeMatte(const SecondaryColorCorrection& c, double x, double y, double aspect)
{
    const double halfW = std::abs(finiteOr(c.maskWidth, 0)) / 2 * aspect;
    const double halfH = std::abs(finiteOr(c.maskHeight, 0)) / 2;
    if (halfW <= 0 || halfH <= 0)
        return 0;
    // In units of the frame height, so the rotation is that of the drawn shape.
    const double u = (x - finiteOr(c.maskCenterX, 0.5)) * aspect;
    const double v = y - finiteOr(c.maskCenterY, 0.5);
    const double angle = finiteOr(c.maskRotation, 0) * std::numbers::pi / 180;
    // The shape turns clockwise on screen (y down); undo that turn for the point.
    const double ru = u * std::cos(angle) + v * std::sin(angle);
    const double rv = -u * std::sin(angle) + v * std::cos(angle);
    const double ex = ru / halfW;
    const double ey = rv / halfH;
    const double reach =
        c.qualifierMode == SecondaryQualifierMode::circle ? std::hypot(ex, ey) : std::max(std::abs(ex), std::abs(ey));
    return band(reach, 2.0, std::clamp(finiteOr(c.maskFeather, 0), 0.0, 1.0));
}

bool isIdentity(const SecondaryColorCorrection& c)
{
    return c.liftR == 0 && c.liftG == 0 && c.liftB == 0 && c.gammaR == 0 && c.gammaG == 0 && c.gammaB == 0
        && c.gainR == 0 && c.gainG == 0 && c.gainB == 0 && c.saturation == 0 && curveIsFlat(c.hueSatCurve);
}

void adjust(const SecondaryColorCorrection& c, double& r, double& g, double& b)
{
    const auto channel = [](double v, double lift, double gamma, double gain) {
        v = v + finiteOr(lift, 0) * (1 - v);
        const double power = 1 / std::max(0.05, 1 + finiteOr(gamma, 0));
        v = power == 1 ? std::max(0.0, v) : std::pow(std::max(0.0, v), power);
        return std::clamp(v * std::max(0.0, 1 + finiteOr(gain, 0)), 0.0, 1.0);
    };
    const double hue = hsvOf(r, g, b).hue;
    r = channel(r, c.liftR, c.gammaR, c.gainR);
    g = channel(g, c.liftG, c.gammaG, c.gainG);
    b = channel(b, c.liftB, c.gammaB, c.gainB);
    const double level = curveIsFlat(c.hueSatCurve) ? 0.5 : curveLevel(c.hueSatCurve, hue);
    const double scale = std::max(0.0, 1 + finiteOr(c.saturation, 0)) * std::max(0.0, level / 0.5);
    if (scale != 1) {
        const double l = luma(r, g, b);
        r = std::clamp(l + (r - l) * scale, 0.0, 1.0);
        g = std::clamp(l + (g - l) * scale, 0.0, 1.0);
        b = std::clamp(l + (b - l) * scale, 0.0, 1.0);
    }
}

void apply(QImage& picture, const QList<SecondaryColorCorrection>& corrections)
{
    if (picture.isNull())
        return;
    const QImage::Format format = picture.format();
    const bool direct = format == QImage::Format_RGBA64_Premultiplied || format == QImage::Format_RGB32
        || format == QImage::Format_ARGB32;
    bool converted = false;
    for (qsizetype i = 0; i < corrections.size(); ++i) {
        if (!corrections[i].enabled || isIdentity(corrections[i]))
            continue;
        if (!direct && !converted) {
            picture = picture.convertToFormat(QImage::Format_RGBA64_Premultiplied);
            converted = true;
        }
        applyOne(picture, corrections, i);
    }
    if (converted)
        picture = picture.convertToFormat(format);
}

QImage matte(const QImage& picture, const QList<SecondaryColorCorrection>& corrections, qsizetype index)
{
    QImage out(picture.size(), QImage::Format_Grayscale8);
    if (index < 0 || index >= corrections.size())
        return out;
    const QImage straight = picture.convertToFormat(QImage::Format_ARGB32);
    const double aspect = picture.height() > 0 ? double(picture.width()) / picture.height() : 1;
    for (int y = 0; y < picture.height(); ++y) {
        const auto* in = reinterpret_cast<const QRgb*>(straight.constScanLine(y));
        uchar* line = out.scanLine(y);
        for (int x = 0; x < picture.width(); ++x) {
            const double m =
                finishedMatte(corrections, index, (x + 0.5) / picture.width(), (y + 0.5) / picture.height(), aspect,
                              qRed(in[x]) / 255.0, qGreen(in[x]) / 255.0, qBlue(in[x]) / 255.0);
            line[x] = uchar(std::lround(std::clamp(m, 0.0, 1.0) * 255));
        }
    }
    return out;
}

} // namespace oryn::SecondaryCorrectionKernel
