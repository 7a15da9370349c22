#include "Core/Engine/Picture/BlendFormulas.h"

#include "Core/Engine/Picture/WorkingFrame.h"
#include "Platform/Foundation/WorkPools.h"

#include <QRgba64>

#include <algorithm>
#include <cmath>

namespace oryn::BlendFormulas {

namespace {

using Rgb = std::array<float, 3>;

constexpr std::array<const char*, kCount> kNames{
    "Normal",     "Add",        "Subtract",  "Multiply",    "Screen",     "Overlay",      "Hard Light",
    "Soft Light", "Difference", "Exclusion", "Color Dodge", "Color Burn", "Linear Dodge", "Linear Burn",
    "Darken",     "Lighten",    "Hue",       "Saturation",  "Color",      "Luminosity"};

float multiply(float b, float s)
{
    return b * s;
}
float screen(float b, float s)
{
    return b + s - b * s;
}
float hardLight(float b, float s)
{
    return s <= 0.5f ? multiply(b, 2 * s) : screen(b, 2 * s - 1);
}

float colorDodge(float b, float s)
{
    if (b <= 0)
        return 0;
    if (s >= 1)
        return 1;
    return std::min(1.0f, b / (1 - s));
}

float colorBurn(float b, float s)
{
    if (b >= 1)
        return 1;
    if (s <= 0)
        return 0;
    return 1 - std::min(1.0f, (1 - b) / s);
}

float softLight(float b, float s)
{
    if (s <= 0.5f)
        return b - (1 - 2 * s) * b * (1 - b);
    const float d = b <= 0.25f ? ((16 * b - 12) * b + 4) * b : std::sqrt(b);
    return b + (2 * s - 1) * (d - b);
}

// The non-separable helpers of the W3C text.
float lum(const Rgb& c)
{
    return 0.3f * c[0] + 0.59f * c[1] + 0.11f * c[2];
}

Rgb clipColor(Rgb c)
{
    const float l = lum(c);
    const float n = std::min({c[0], c[1], c[2]});
    const float x = std::max({c[0], c[1], c[2]});
    for (float& v : c) {
        if (n < 0 && l - n > 1e-7f)
            v = l + (v - l) * l / (l - n);
        if (x > 1 && x - l > 1e-7f)
            v = l + (v - l) * (1 - l) / (x - l);
    }
    return c;
}

Rgb setLum(Rgb c, float l)
{
    const float d = l - lum(c);
    for (float& v : c)
        v += d;
    return clipColor(c);
}

float sat(const Rgb& c)
{
    return std::max({c[0], c[1], c[2]}) - std::min({c[0], c[1], c[2]});
}

Rgb setSat(Rgb c, float s)
{
    // The largest component becomes s, the smallest 0 and the middle one in proportion.
    std::array<int, 3> order{0, 1, 2};
    std::sort(order.begin(), order.end(), [&](int a, int b) { return c[size_t(a)] < c[size_t(b)]; });
    float& mn = c[size_t(order[0])];
    float& mid = c[size_t(order[1])];
    float& mx = c[size_t(order[2])];
    if (mx > mn) {
        mid = (mid - mn) * s / (mx - mn);
        mx = s;
    } else {
        mid = mx = 0;
    }
    mn = 0;
    return c;
}

} // namespace

QStringList names()
{
    QStringList out;
    for (const char* n : kNames)
        out.append(QString::fromLatin1(n));
    return out;
}

QString nameOf(BlendFormula formula)
{
    const int i = int(formula);
    return i >= 0 && i < kCount ? QString::fromLatin1(kNames[size_t(i)]) : QString();
}

std::optional<BlendFormula> fromName(const QString& name)
{
    for (int i = 0; i < kCount; ++i)
        if (name == QLatin1String(kNames[size_t(i)]))
            return BlendFormula(i);
    return std::nullopt;
}

std::optional<BlendFormula> fromStored(const QString& text)
{
    if (const auto exact = fromName(text))
        return exact;
    // Letters only, case folded: "Hard Light", "hardLight" and "hard_light" meet.
    const auto folded = [](QStringView s) {
        QString out;
        for (const QChar c : s)
            if (c.isLetter())
                out.append(c.toLower());
        return out;
    };
    if (text.size() > 64)
        return std::nullopt;
    const QString key = folded(text);
    for (int i = 0; i < kCount; ++i)
        if (key == folded(QString::fromLatin1(kNames[size_t(i)])))
            return BlendFormula(i);
    return std::nullopt;
}

float channel(BlendFormula formula, float b, float s)
{
    switch (formula) {
    case BlendFormula::normal: return s;
    case BlendFormula::add:
    case BlendFormula::linearDodge: return std::min(1.0f, b + s);
    case BlendFormula::subtract: return std::max(0.0f, b - s);
    case BlendFormula::multiply: return multiply(b, s);
    case BlendFormula::screen: return screen(b, s);
    case BlendFormula::overlay: return hardLight(s, b);
    case BlendFormula::hardLight: return hardLight(b, s);
    case BlendFormula::softLight: return softLight(b, s);
    case BlendFormula::difference: return std::abs(b - s);
    case BlendFormula::exclusion: return b + s - 2 * b * s;
    case BlendFormula::colorDodge: return colorDodge(b, s);
    case BlendFormula::colorBurn: return colorBurn(b, s);
    case BlendFormula::linearBurn: return std::max(0.0f, b + s - 1);
    case BlendFormula::darken: return std::min(b, s);
    case BlendFormula::lighten: return std::max(b, s);
    case BlendFormula::hue:
    case BlendFormula::saturation:
    case BlendFormula::color:
    case BlendFormula::luminosity: return s;
    }
    return s;
}

std::array<float, 3> blend(BlendFormula formula, const Rgb& b, const Rgb& s)
{
    switch (formula) {
    case BlendFormula::hue: return setLum(setSat(s, sat(b)), lum(b));
    case BlendFormula::saturation: return setLum(setSat(b, sat(s)), lum(b));
    case BlendFormula::color: return setLum(s, lum(b));
    case BlendFormula::luminosity: return setLum(b, lum(s));
    default: break;
    }
    return {channel(formula, b[0], s[0]), channel(formula, b[1], s[1]), channel(formula, b[2], s[2])};
}

QImage composite(const QImage& backdrop, const QImage& source, BlendFormula formula, double opacity)
{
    QImage out = WorkingFrame::fromPicture(backdrop).copy();
    if (source.isNull() || out.isNull())
        return out;
    const QImage top = WorkingFrame::fromPicture(source);
    const float o = std::isfinite(opacity) ? float(std::clamp(opacity, 0.0, 1.0)) : 0.0f;
    if (o <= 0)
        return out;
    const int w = std::min(out.width(), top.width()), h = std::min(out.height(), top.height());
    constexpr float k = 1.0f / 65535.0f;
    const auto rows = [&](int y0, int y1) {
        for (int y = y0; y < y1; ++y) {
            auto* dst = reinterpret_cast<QRgba64*>(out.scanLine(y));
            const auto* src = reinterpret_cast<const QRgba64*>(top.constScanLine(y));
            for (int x = 0; x < w; ++x) {
                const float as = float(src[x].alpha()) * k * o;
                if (as <= 0)
                    continue;
                const float ab = float(dst[x].alpha()) * k;
                const float sa = float(src[x].alpha()) * k;
                // Premultiplied source scaled by opacity, and both colours straight.
                const Rgb csPre{float(src[x].red()) * k * o, float(src[x].green()) * k * o,
                                float(src[x].blue()) * k * o};
                const Rgb cbPre{float(dst[x].red()) * k, float(dst[x].green()) * k, float(dst[x].blue()) * k};
                Rgb cs{}, cb{};
                for (size_t i = 0; i < 3; ++i) {
                    cs[i] = sa > 0 ? std::clamp(float(csPre[i] / (sa * o)), 0.0f, 1.0f) : 0;
                    cb[i] = ab > 0 ? std::clamp(cbPre[i] / ab, 0.0f, 1.0f) : 0;
                }
                const Rgb mixed = ab > 0 ? blend(formula, cb, cs) : cs;
                const float ao = as + ab * (1 - as);
                std::array<quint16, 3> rgb{};
                for (size_t i = 0; i < 3; ++i) {
                    const float co = csPre[i] * (1 - ab) + as * ab * mixed[i] + cbPre[i] * (1 - as);
                    rgb[i] = quint16(std::lround(std::clamp(co, 0.0f, ao) * 65535.0f));
                }
                dst[x] = qRgba64(rgb[0], rgb[1], rgb[2], quint16(std::lround(std::clamp(ao, 0.0f, 1.0f) * 65535.0f)));
            }
        }
    };
    // Bands of rows side by side: a full frame is a few million pixels.
    constexpr int kBand = 64;
    const int bands = (h + kBand - 1) / kBand;
    if (bands <= 1)
        rows(0, h);
    else
        WorkPools::shareRuns(bands, [&](int band) { rows(band * kBand, std::min(h, (band + 1) * kBand)); });
    return out;
}

} // namespace oryn::BlendFormulas
