#include "Core/Engine/Picture/BlendFormulas.h"

#include "Core/Engine/Picture/WorkingFrame.h"
#include "Platform/Foundation/WorkPools.h"

#include <QRgba64>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <type_traits>

#if defined(__SSE2__) && Q_BYTE_ORDER == Q_LITTLE_ENDIAN
#include "Core/Engine/Picture/Rgba64Lanes.h"

#include <emmintrin.h>
#define ORYN_BLEND_SSE2 1
#else
#define ORYN_BLEND_SSE2 0
#endif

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

// One pixel's four channels side by side (red, green, blue, alpha), for the modes
// whose B() is plain arithmetic: the three colour channels in one go.
typedef float ChannelLanes __attribute__((vector_size(16)));
typedef int ChannelInts __attribute__((vector_size(16)));
typedef quint16 ChannelCodes __attribute__((vector_size(8)));

template <BlendFormula F>
constexpr bool kInLanes =
    F == BlendFormula::normal || F == BlendFormula::add || F == BlendFormula::linearDodge || F == BlendFormula::subtract
    || F == BlendFormula::multiply || F == BlendFormula::screen || F == BlendFormula::overlay
    || F == BlendFormula::hardLight || F == BlendFormula::difference || F == BlendFormula::exclusion
    || F == BlendFormula::linearBurn || F == BlendFormula::darken || F == BlendFormula::lighten;

ChannelLanes splat(float v)
{
    return ChannelLanes{v, v, v, v};
}
ChannelLanes lanesMin(ChannelLanes a, ChannelLanes b)
{
    return a < b ? a : b;
}
ChannelLanes lanesMax(ChannelLanes a, ChannelLanes b)
{
    return a > b ? a : b;
}
ChannelLanes screenLanes(ChannelLanes b, ChannelLanes s)
{
    return b + s - b * s;
}
ChannelLanes hardLightLanes(ChannelLanes b, ChannelLanes s)
{
    return s <= splat(0.5f) ? b * (s + s) : screenLanes(b, s + s - splat(1.0f));
}

template <BlendFormula F>
ChannelLanes channelLanes(ChannelLanes b, ChannelLanes s)
{
    if constexpr (F == BlendFormula::add || F == BlendFormula::linearDodge)
        return lanesMin(splat(1.0f), b + s);
    else if constexpr (F == BlendFormula::subtract)
        return lanesMax(splat(0.0f), b - s);
    else if constexpr (F == BlendFormula::multiply)
        return b * s;
    else if constexpr (F == BlendFormula::screen)
        return screenLanes(b, s);
    else if constexpr (F == BlendFormula::overlay)
        return hardLightLanes(s, b);
    else if constexpr (F == BlendFormula::hardLight)
        return hardLightLanes(b, s);
    else if constexpr (F == BlendFormula::difference)
        return b > s ? b - s : s - b;
    else if constexpr (F == BlendFormula::exclusion)
        return b + s - splat(2.0f) * b * s;
    else if constexpr (F == BlendFormula::linearBurn)
        return lanesMax(splat(0.0f), b + s - splat(1.0f));
    else if constexpr (F == BlendFormula::darken)
        return lanesMin(b, s);
    else if constexpr (F == BlendFormula::lighten)
        return lanesMax(b, s);
    else
        return s;
}

ChannelLanes lanesOf(QRgba64 pixel)
{
    const quint64 bits = pixel;
    ChannelCodes codes;
    std::memcpy(&codes, &bits, sizeof codes);
    return __builtin_convertvector(codes, ChannelLanes);
}

/// co = αs·B(cb, cs) + cb·(1 − αs) of two opaque pixels, all channels at once.
template <BlendFormula F>
QRgba64 opaqueInLanes(QRgba64 backdrop, QRgba64 source, float o)
{
    const ChannelLanes unit = splat(kUnit);
    const ChannelLanes cb = lanesOf(backdrop) * unit, cs = lanesOf(source) * unit;
    const ChannelLanes co = splat(o) * channelLanes<F>(cb, cs) + cb * splat(1 - o);
    ChannelLanes coded = lanesMin(splat(1.0f), lanesMax(splat(0.0f), co)) * splat(65535.0f) + splat(0.5f);
    coded[3] = 65535.0f;
    const ChannelCodes codes = __builtin_convertvector(__builtin_convertvector(coded, ChannelInts), ChannelCodes);
    quint64 bits;
    std::memcpy(&bits, &codes, sizeof bits);
    return QRgba64::fromRgba64(bits);
}

#if ORYN_BLEND_SSE2
/// Four working pixels at `px` as red, green and blue lanes (0…1), and whether
/// all four are opaque.
bool opaqueLanes(const QRgba64* px, ChannelLanes& r, ChannelLanes& g, ChannelLanes& b)
{
    const __m128i p01 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(px));
    const __m128i p23 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(px + 2));
    // Alpha is the top word of each pixel: all ones in all four.
    const __m128i alphas = _mm_and_si128(p01, p23);
    if ((_mm_movemask_epi8(_mm_cmpeq_epi16(alphas, _mm_set1_epi16(-1))) & 0xC0C0) != 0xC0C0)
        return false;
    const __m128i zero = _mm_setzero_si128();
    __m128 v0 = _mm_cvtepi32_ps(_mm_unpacklo_epi16(p01, zero));
    __m128 v1 = _mm_cvtepi32_ps(_mm_unpackhi_epi16(p01, zero));
    __m128 v2 = _mm_cvtepi32_ps(_mm_unpacklo_epi16(p23, zero));
    __m128 v3 = _mm_cvtepi32_ps(_mm_unpackhi_epi16(p23, zero));
    _MM_TRANSPOSE4_PS(v0, v1, v2, v3);
    const __m128 unit = _mm_set1_ps(kUnit);
    r = ChannelLanes(_mm_mul_ps(v0, unit));
    g = ChannelLanes(_mm_mul_ps(v1, unit));
    b = ChannelLanes(_mm_mul_ps(v2, unit));
    return true;
}

/// Four 32-bit pixels at `px` (ARGB in memory order B, G, R, A) as red, green and
/// blue lanes, each 8-bit v read as v × 257 of 65535; whether all four are opaque.
bool opaqueLanes(const QRgb* px, bool opaque, ChannelLanes& r, ChannelLanes& g, ChannelLanes& b)
{
    const __m128i p = _mm_loadu_si128(reinterpret_cast<const __m128i*>(px));
    if (!opaque && _mm_movemask_epi8(_mm_cmpeq_epi32(_mm_srli_epi32(p, 24), _mm_set1_epi32(255))) != 0xFFFF)
        return false;
    const __m128i byte = _mm_set1_epi32(0xff);
    const __m128 unit = _mm_set1_ps(kUnit);
    // v × 257 is v in both bytes of a 16-bit value, as a working frame holds it.
    const auto wide = [&](__m128i v) {
        return ChannelLanes(_mm_mul_ps(_mm_cvtepi32_ps(_mm_or_si128(_mm_slli_epi32(v, 8), v)), unit));
    };
    r = wide(_mm_and_si128(_mm_srli_epi32(p, 16), byte));
    g = wide(_mm_and_si128(_mm_srli_epi32(p, 8), byte));
    b = wide(_mm_and_si128(p, byte));
    return true;
}

/// Opaque red, green and blue lanes (0…1) stored as four working pixels at `px`.
void storeOpaque(QRgba64* px, ChannelLanes red, ChannelLanes green, ChannelLanes blue)
{
    Rgba64Lanes::store(px, __m128(red), __m128(green), __m128(blue), _mm_set1_ps(1.0f));
}

/// Four pixels where both pictures are opaque, in lanes; false (nothing written)
/// where any of the eight is not.
template <BlendFormula F>
bool fourOpaque(QRgba64* dst, const SourceRow& src, int x, float o)
{
    ChannelLanes br, bg, bb, sr, sg, sb;
    if (!opaqueLanes(dst + x, br, bg, bb))
        return false;
    if (!(src.wide ? opaqueLanes(src.wide + x, sr, sg, sb) : opaqueLanes(src.narrow + x, src.opaque, sr, sg, sb)))
        return false;
    const ChannelLanes keep = splat(1 - o), take = splat(o);
    storeOpaque(dst + x, take * channelLanes<F>(br, sr) + br * keep, take * channelLanes<F>(bg, sg) + bg * keep,
                take * channelLanes<F>(bb, sb) + bb * keep);
    return true;
}
#endif

/// One row of `source` (premultiplied, its alpha scaled by `o`) composited onto
/// the backdrop row `dst` with the W3C rule of the header.
template <BlendFormula F>
void compositeRow(QRgba64* dst, const SourceRow& src, int width, float o)
{
    for (int x = 0; x < width; ++x) {
#if ORYN_BLEND_SSE2
        if constexpr (kInLanes<F>) {
            // Four at a time where both pictures are opaque.
            if (x + 4 <= width && fourOpaque<F>(dst, src, x, o)) {
                x += 3;
                continue;
            }
        }
#endif
        const QRgba64 sp = src.at(x);
        if (sp.alpha() == 0)
            continue;
        const QRgba64 bp = dst[x];
        if constexpr (kInLanes<F> && Q_BYTE_ORDER == Q_LITTLE_ENDIAN) {
            if (sp.alpha() == 65535 && bp.alpha() == 65535) {
                dst[x] = opaqueInLanes<F>(bp, sp, o);
                continue;
            }
        }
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

namespace {

/// Whether the blend over a transparent pixel changes `p`: any colour above
/// its alpha (a clear pixel keeps none).
bool changedOverClear(QRgba64 p)
{
    const quint16 a = p.alpha();
    if (a == 65535)
        return false;
    if (a == 0)
        return quint64(p) != 0;
    return p.red() > a || p.green() > a || p.blue() > a;
}

/// The first pixel of a row from `x` the blend changes, or `width`.
int firstChangedOverClear(const QRgba64* row, int x, int width)
{
    while (x < width) {
#if ORYN_BLEND_SSE2
        if (x + 4 <= width) {
            // Four at a time; four opaque pixels (alphas all ones) stay as they are.
            const __m128i p01 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + x));
            const __m128i p23 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + x + 2));
            const __m128i alphas = _mm_cmpeq_epi16(_mm_and_si128(p01, p23), _mm_set1_epi16(-1));
            if ((_mm_movemask_epi8(alphas) & 0xC0C0) != 0xC0C0) {
                for (int i = x; i < x + 4; ++i) {
                    if (changedOverClear(row[i]))
                        return i;
                }
            }
            x += 4;
            continue;
        }
#endif
        if (changedOverClear(row[x]))
            return x;
        ++x;
    }
    return width;
}

} // namespace

QImage overTransparent(const QImage& source)
{
    QImage out = WorkingFrame::fromPicture(source);
    if (out.isNull() || source.format() == QImage::Format_RGB32)
        return out;
    const int w = out.width(), h = out.height();
    constexpr int kBand = 64;
    const int bands = (h + kBand - 1) / kBand;
    // Looked over first, without writing: most pictures are opaque, and one shared
    // with another image is copied only when a pixel does change.
    std::atomic<bool> changes = false;
    WorkPools::shareRuns(bands, [&](int band) {
        for (int y = band * kBand, end = std::min(h, y + kBand); y < end && !changes.load(std::memory_order_relaxed);
             ++y) {
            if (firstChangedOverClear(reinterpret_cast<const QRgba64*>(out.constScanLine(y)), 0, w) < w)
                changes.store(true, std::memory_order_relaxed);
        }
    });
    if (!changes)
        return out;
    uchar* const bits = out.bits();
    const qsizetype stride = out.bytesPerLine();
    WorkPools::shareRuns(bands, [&](int band) {
        for (int y = band * kBand, end = std::min(h, y + kBand); y < end; ++y) {
            auto* row = reinterpret_cast<QRgba64*>(bits + stride * y);
            for (int x = firstChangedOverClear(row, 0, w); x < w; x = firstChangedOverClear(row, x + 1, w)) {
                const quint16 a = row[x].alpha();
                row[x] = a == 0
                    ? QRgba64::fromRgba64(0)
                    : qRgba64(std::min(row[x].red(), a), std::min(row[x].green(), a), std::min(row[x].blue(), a), a);
            }
        }
    });
    return out;
}

QImage composite(const QImage& backdrop, const QImage& source, BlendFormula formula, double opacity)
{
    QImage out = WorkingFrame::fromPicture(backdrop);
    compositeOnto(out, source, formula, opacity);
    return out;
}

} // namespace oryn::BlendFormulas
