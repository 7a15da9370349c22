#include "Core/Engine/Picture/BlendFormulas.h"

#include "Core/Engine/Picture/WorkingFrame.h"
#include "Platform/Foundation/WorkPools.h"

#include <QRgba64>

#include <algorithm>
#include <cmath>
#include <type_traits>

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

namespace {

// B(b, s) of one separable channel for a mode known where it is compiled, so
// each mode's loop is its own, without a choice per pixel.
template <BlendFormula F>
float channelOf(float b, float s)
{
    if constexpr (F == BlendFormula::add || F == BlendFormula::linearDodge)
        return std::min(1.0f, b + s);
    else if constexpr (F == BlendFormula::subtract)
        return std::max(0.0f, b - s);
    else if constexpr (F == BlendFormula::multiply)
        return multiply(b, s);
    else if constexpr (F == BlendFormula::screen)
        return screen(b, s);
    else if constexpr (F == BlendFormula::overlay)
        return hardLight(s, b);
    else if constexpr (F == BlendFormula::hardLight)
        return hardLight(b, s);
    else if constexpr (F == BlendFormula::softLight)
        return softLight(b, s);
    else if constexpr (F == BlendFormula::difference)
        return std::abs(b - s);
    else if constexpr (F == BlendFormula::exclusion)
        return b + s - 2 * b * s;
    else if constexpr (F == BlendFormula::colorDodge)
        return colorDodge(b, s);
    else if constexpr (F == BlendFormula::colorBurn)
        return colorBurn(b, s);
    else if constexpr (F == BlendFormula::linearBurn)
        return std::max(0.0f, b + s - 1);
    else if constexpr (F == BlendFormula::darken)
        return std::min(b, s);
    else if constexpr (F == BlendFormula::lighten)
        return std::max(b, s);
    else // normal, and the four modes that take the whole colour
        return s;
}

template <BlendFormula F>
constexpr bool wholeColour = F == BlendFormula::hue || F == BlendFormula::saturation || F == BlendFormula::color
    || F == BlendFormula::luminosity;

template <BlendFormula F>
Rgb blendOf(const Rgb& b, const Rgb& s)
{
    if constexpr (F == BlendFormula::hue)
        return setLum(setSat(s, sat(b)), lum(b));
    else if constexpr (F == BlendFormula::saturation)
        return setLum(setSat(b, sat(s)), lum(b));
    else if constexpr (F == BlendFormula::color)
        return setLum(s, lum(b));
    else if constexpr (F == BlendFormula::luminosity)
        return setLum(b, lum(s));
    else
        return {channelOf<F>(b[0], s[0]), channelOf<F>(b[1], s[1]), channelOf<F>(b[2], s[2])};
}

template <class Call>
decltype(auto) withFormula(BlendFormula formula, Call&& call)
{
    using F = BlendFormula;
    switch (formula) {
    case F::normal: return call(std::integral_constant<F, F::normal>{});
    case F::add: return call(std::integral_constant<F, F::add>{});
    case F::subtract: return call(std::integral_constant<F, F::subtract>{});
    case F::multiply: return call(std::integral_constant<F, F::multiply>{});
    case F::screen: return call(std::integral_constant<F, F::screen>{});
    case F::overlay: return call(std::integral_constant<F, F::overlay>{});
    case F::hardLight: return call(std::integral_constant<F, F::hardLight>{});
    case F::softLight: return call(std::integral_constant<F, F::softLight>{});
    case F::difference: return call(std::integral_constant<F, F::difference>{});
    case F::exclusion: return call(std::integral_constant<F, F::exclusion>{});
    case F::colorDodge: return call(std::integral_constant<F, F::colorDodge>{});
    case F::colorBurn: return call(std::integral_constant<F, F::colorBurn>{});
    case F::linearDodge: return call(std::integral_constant<F, F::linearDodge>{});
    case F::linearBurn: return call(std::integral_constant<F, F::linearBurn>{});
    case F::darken: return call(std::integral_constant<F, F::darken>{});
    case F::lighten: return call(std::integral_constant<F, F::lighten>{});
    case F::hue: return call(std::integral_constant<F, F::hue>{});
    case F::saturation: return call(std::integral_constant<F, F::saturation>{});
    case F::color: return call(std::integral_constant<F, F::color>{});
    case F::luminosity: return call(std::integral_constant<F, F::luminosity>{});
    }
    return call(std::integral_constant<F, F::normal>{});
}

constexpr float kUnit = 1.0f / 65535.0f;

quint16 toUnit16(float v, float high)
{
    // Half up, as lround does for the non-negative values this sees.
    return quint16(std::clamp(v, 0.0f, high) * 65535.0f + 0.5f);
}

/// The premultiplied 16-bit pixels of one row of a picture: a working frame's as
/// they are, a 32-bit one's widened (an 8-bit v is v × 257).
struct SourceRow {
    const QRgba64* wide = nullptr;
    const QRgb* narrow = nullptr;
    bool opaque = false; ///< a 32-bit picture without alpha

    QRgba64 at(int x) const
    {
        if (wide)
            return wide[x];
        const QRgb p = narrow[x];
        return qRgba64(quint16(qRed(p) * 257), quint16(qGreen(p) * 257), quint16(qBlue(p) * 257),
                       opaque ? quint16(65535) : quint16(qAlpha(p) * 257));
    }
};

/// One row of `source` (premultiplied, its alpha scaled by `o`) composited onto
/// the backdrop row `dst` with the W3C rule of the header.
template <BlendFormula F>
void compositeRow(QRgba64* dst, const SourceRow& src, int width, float o)
{
    for (int x = 0; x < width; ++x) {
        const QRgba64 sp = src.at(x);
        if (sp.alpha() == 0)
            continue;
        const QRgba64 bp = dst[x];
        if (sp.alpha() == 65535 && bp.alpha() == 65535) {
            // Both opaque, the common case: straight colours are the stored ones,
            // αs is the opacity and αb one, so co = αs·B(cb, cs) + cb·(1 − αs).
            const Rgb cs{float(sp.red()) * kUnit, float(sp.green()) * kUnit, float(sp.blue()) * kUnit};
            const Rgb cb{float(bp.red()) * kUnit, float(bp.green()) * kUnit, float(bp.blue()) * kUnit};
            const Rgb mixed = blendOf<F>(cb, cs);
            const float keep = 1 - o;
            dst[x] = qRgba64(toUnit16(o * mixed[0] + cb[0] * keep, 1.0f), toUnit16(o * mixed[1] + cb[1] * keep, 1.0f),
                             toUnit16(o * mixed[2] + cb[2] * keep, 1.0f), 65535);
            continue;
        }
        const float sa = float(sp.alpha()) * kUnit;
        const float as = sa * o;
        const float ab = float(bp.alpha()) * kUnit;
        if constexpr (F == BlendFormula::normal) {
            // B is the source's own colour: the rule is plain "over", co = cs + cb·(1 − αs).
            const float keep = 1 - as;
            const float ao = std::min(1.0f, as + ab * keep);
            dst[x] = qRgba64(toUnit16(float(sp.red()) * kUnit * o + float(bp.red()) * kUnit * keep, ao),
                             toUnit16(float(sp.green()) * kUnit * o + float(bp.green()) * kUnit * keep, ao),
                             toUnit16(float(sp.blue()) * kUnit * o + float(bp.blue()) * kUnit * keep, ao),
                             toUnit16(ao, 1.0f));
            continue;
        }
        // Premultiplied source scaled by opacity, and both colours straight.
        const Rgb csPre{float(sp.red()) * kUnit * o, float(sp.green()) * kUnit * o, float(sp.blue()) * kUnit * o};
        const Rgb cbPre{float(bp.red()) * kUnit, float(bp.green()) * kUnit, float(bp.blue()) * kUnit};
        Rgb cs{}, cb{};
        for (size_t i = 0; i < 3; ++i) {
            cs[i] = std::clamp(csPre[i] / as, 0.0f, 1.0f);
            cb[i] = ab > 0 ? std::clamp(cbPre[i] / ab, 0.0f, 1.0f) : 0;
        }
        const Rgb mixed = ab > 0 ? blendOf<F>(cb, cs) : cs;
        const float ao = std::min(1.0f, as + ab * (1 - as));
        dst[x] =
            qRgba64(toUnit16(csPre[0] * (1 - ab) + as * ab * mixed[0] + cbPre[0] * (1 - as), ao),
                    toUnit16(csPre[1] * (1 - ab) + as * ab * mixed[1] + cbPre[1] * (1 - as), ao),
                    toUnit16(csPre[2] * (1 - ab) + as * ab * mixed[2] + cbPre[2] * (1 - as), ao), toUnit16(ao, 1.0f));
    }
}

} // namespace

float channel(BlendFormula formula, float b, float s)
{
    return withFormula(formula, [&](auto f) { return channelOf<decltype(f)::value>(b, s); });
}

std::array<float, 3> blend(BlendFormula formula, const Rgb& b, const Rgb& s)
{
    return withFormula(formula, [&](auto f) { return blendOf<decltype(f)::value>(b, s); });
}

void compositeOnto(QImage& backdrop, const QImage& source, BlendFormula formula, double opacity)
{
    backdrop = WorkingFrame::fromPicture(backdrop);
    if (source.isNull() || backdrop.isNull())
        return;
    const float o = std::isfinite(opacity) ? float(std::clamp(opacity, 0.0, 1.0)) : 0.0f;
    if (o <= 0)
        return;
    // A decoded 32-bit picture is read as it is, widened pixel by pixel; any other
    // picture is brought to the working format first.
    const bool narrow =
        source.format() == QImage::Format_RGB32 || source.format() == QImage::Format_ARGB32_Premultiplied;
    const QImage top = narrow ? source : WorkingFrame::fromPicture(source);
    const bool opaque = source.format() == QImage::Format_RGB32;
    const int w = std::min(backdrop.width(), top.width()), h = std::min(backdrop.height(), top.height());
    // Written in place: a backdrop shared with another image is copied here once.
    uchar* const bits = backdrop.bits();
    const qsizetype stride = backdrop.bytesPerLine();
    withFormula(formula, [&](auto f) {
        constexpr BlendFormula F = decltype(f)::value;
        const auto rows = [&](int y0, int y1) {
            for (int y = y0; y < y1; ++y) {
                SourceRow row;
                if (narrow)
                    row.narrow = reinterpret_cast<const QRgb*>(top.constScanLine(y));
                else
                    row.wide = reinterpret_cast<const QRgba64*>(top.constScanLine(y));
                row.opaque = opaque;
                compositeRow<F>(reinterpret_cast<QRgba64*>(bits + stride * y), row, w, o);
            }
        };
        // Bands of rows side by side: a full frame is a few million pixels.
        constexpr int kBand = 64;
        const int bands = (h + kBand - 1) / kBand;
        if (bands <= 1)
            rows(0, h);
        else
            WorkPools::shareRuns(bands, [&](int band) { rows(band * kBand, std::min(h, (band + 1) * kBand)); });
    });
}

QImage composite(const QImage& backdrop, const QImage& source, BlendFormula formula, double opacity)
{
    QImage out = WorkingFrame::fromPicture(backdrop);
    compositeOnto(out, source, formula, opacity);
    return out;
}

} // namespace oryn::BlendFormulas
