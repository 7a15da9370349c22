#include "Core/Engine/Picture/SecondaryCorrectionKernel.h"

#include "Core/Models/Color/SecondaryColorCorrection.h"
#include "Platform/Foundation/WorkPools.h"

#include <QRgba64>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <numbers>
#include <type_traits>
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

// Pixels' values side by side, and the comparisons between them: four pixels at
// a time (`Lanes`), or eight (`WideLanes`) in the copy of the row loop built for
// AVX2. Every lane does the same operations in the same order at either width, so
// a pixel's result does not depend on the width. (The helpers are always inlined,
// so the eight-lane vectors never pass between functions of different targets.)
// The eight-lane helpers are inlined into the AVX2 row loop and have internal
// linkage, so the calling convention GCC warns about never applies to them.
#pragma GCC diagnostic ignored "-Wpsabi"
typedef float Lanes __attribute__((vector_size(16)));
typedef float WideLanes __attribute__((vector_size(32)));
template <class V>
using IntsOf = decltype(V{} > V{});
typedef IntsOf<Lanes> LaneInts;
template <class V>
constexpr int kLanesOf = int(sizeof(V) / sizeof(float));
typedef quint16 Codes __attribute__((vector_size(16)));
typedef quint16 WideCodes __attribute__((vector_size(32)));

template <class V = Lanes>
[[gnu::always_inline]] inline V splat(float v)
{
    return V{} + v;
}
template <class V>
[[gnu::always_inline]] inline V larger(V a, V b)
{
    return a > b ? a : b;
}
template <class V>
[[gnu::always_inline]] inline V smaller(V a, V b)
{
    return a < b ? a : b;
}
template <class V>
[[gnu::always_inline]] inline V magnitude(V a)
{
    return a < 0 ? -a : a;
}
// Channel `C` of four RGBA64 pixels (two in `front`, two in `back`) as lanes.
template <int C>
[[gnu::always_inline]] inline Lanes dealt(Codes front, Codes back)
{
    return __builtin_convertvector(
        __builtin_convertvector(__builtin_shufflevector(front, back, C, C + 4, C + 8, C + 12), LaneInts), Lanes);
}
// Channel `C` of eight RGBA64 pixels (four in `front`, four in `back`) as lanes.
template <int C>
[[gnu::always_inline]] inline WideLanes dealt(WideCodes front, WideCodes back)
{
    return __builtin_convertvector(__builtin_convertvector(__builtin_shufflevector(front, back, C, C + 4, C + 8, C + 12,
                                                                                   C + 16, C + 20, C + 24, C + 28),
                                                           IntsOf<WideLanes>),
                                   WideLanes);
}
// std::floor of each lane (|x| well below 2³¹).
template <class V>
[[gnu::always_inline]] inline V floorOf(V x)
{
    const V whole = __builtin_convertvector(__builtin_convertvector(x, IntsOf<V>), V);
    return whole > x ? whole - 1 : whole;
}

// A qualifier's band in floats, its numbers checked once: 1 up to `half`, 0 from
// `half + soft` on, a smooth step between (never outside 0…1).
struct FloatBand {
    float half = 0;
    float soft = 0;
    float end = 0;

    FloatBand() = default;
    FloatBand(double width, double softness)
        : half(float(std::max(0.0, finiteOr(width, 0)) / 2))
        , soft(float(std::max(0.0, finiteOr(softness, 0))))
        , end(half + soft)
    {
    }
    template <class V>
    [[gnu::always_inline]] V operator()(V distance) const
    {
        const V one = splat<V>(1), none{};
        if (!(soft > 0))
            return distance <= half ? one : none;
        const V t = smaller((distance - half) / soft, one);
        const V step = smaller(larger(1 - t * t * (3 - 2 * t), none), one);
        return distance <= half ? one : (distance < end ? step : none);
    }
};

// HSV hue (0…1, red 0) and saturation of straight colours; 0 where grey.
template <class V>
struct HsvOf {
    V hue;
    V saturation;
};

template <class V>
[[gnu::always_inline]] inline HsvOf<V> hsvOf(V r, V g, V b)
{
    const V none{}, one = splat<V>(1);
    const V most = larger(r, larger(g, b));
    const V least = smaller(r, smaller(g, b));
    const V chroma = most - least;
    const IntsOf<V> coloured = chroma > 0;
    HsvOf<V> out;
    out.saturation = most > 0 ? chroma / (most > 0 ? most : one) : none;
    const IntsOf<V> redMost = most == r;
    const IntsOf<V> greenMost = ~redMost & (most == g);
    const V towards = redMost ? g - b : (greenMost ? b - r : r - g);
    const V sector = redMost ? none : (greenMost ? splat<V>(2) : splat<V>(4));
    V h = (sector + towards / (coloured ? chroma : one)) / 6;
    h = h < 0 ? h + 1 : h;
    out.hue = coloured ? h : none;
    return out;
}

template <class V>
[[gnu::always_inline]] inline V luma(V r, V g, V b)
{
    return 0.2126F * r + 0.7152F * g + 0.0722F * b;
}

[[gnu::always_inline]] inline float luma(float r, float g, float b)
{
    return 0.2126F * r + 0.7152F * g + 0.0722F * b;
}

bool curveIsFlat(const HueSatCurve& curve)
{
    return std::all_of(curve.points.begin(), curve.points.end(),
                       [](const HueSatCurvePoint& p) { return !std::isfinite(p.y) || p.y == 0.5; });
}

// A correction made ready for the pixel loop: its numbers checked and turned into
// what each pixel needs once, the qualifier and the change in floats. A shape keeps
// doubles, so its edge lies where the row draws it.
struct PreparedCorrection {
    SecondaryQualifierMode mode = SecondaryQualifierMode::hue;
    bool enabled = true;
    bool shape = false;
    bool invert = false;

    // Qualifier.
    float centre = 0;
    FloatBand range;

    // Shape (in units of the frame height).
    ShapeMaskBlend blend = ShapeMaskBlend::add;
    double halfW = 0, halfH = 0, centreX = 0.5, centreY = 0.5, cosine = 1, sine = 0, feather = 0;

    // The change inside the matte.
    float lift[3] = {0, 0, 0};
    float power[3] = {1, 1, 1};
    float gain[3] = {1, 1, 1};
    float saturationScale = 1;
    bool curveFlat = true;
    std::vector<std::pair<float, float>> curve; ///< finite points, x in 0…1, by x

    PreparedCorrection(const SecondaryColorCorrection& c, double aspect)
        : mode(c.qualifierMode)
        , enabled(c.enabled)
        , shape(isShape(c))
        , invert(c.invertMask)
        , centre(float(finiteOr(c.qualifierCenter, 0)))
        , range(c.qualifierWidth, c.qualifierSoftness)
        , blend(c.maskBlend)
        , halfW(std::abs(finiteOr(c.maskWidth, 0)) / 2 * aspect)
        , halfH(std::abs(finiteOr(c.maskHeight, 0)) / 2)
        , centreX(finiteOr(c.maskCenterX, 0.5))
        , centreY(finiteOr(c.maskCenterY, 0.5))
        , feather(std::clamp(finiteOr(c.maskFeather, 0), 0.0, 1.0))
        , curveFlat(curveIsFlat(c.hueSatCurve))
    {
        if (mode == SecondaryQualifierMode::skin)
            centre = float(kSkinHue);
        const double angle = finiteOr(c.maskRotation, 0) * std::numbers::pi / 180;
        cosine = std::cos(angle);
        sine = std::sin(angle);
        const double lifts[3] = {c.liftR, c.liftG, c.liftB};
        const double gammas[3] = {c.gammaR, c.gammaG, c.gammaB};
        const double gains[3] = {c.gainR, c.gainG, c.gainB};
        for (int k = 0; k < 3; ++k) {
            lift[k] = float(finiteOr(lifts[k], 0));
            power[k] = float(1 / std::max(0.05, 1 + finiteOr(gammas[k], 0)));
            gain[k] = float(std::max(0.0, 1 + finiteOr(gains[k], 0)));
        }
        saturationScale = float(std::max(0.0, 1 + finiteOr(c.saturation, 0)));
        if (!curveFlat) {
            for (const HueSatCurvePoint& p : c.hueSatCurve.points)
                if (std::isfinite(p.x) && std::isfinite(p.y))
                    curve.emplace_back(float(std::clamp(p.x, 0.0, 1.0)), float(p.y));
            std::sort(curve.begin(), curve.end());
        }
    }

    // The curve's level at `hue`: linear between its points in x order, wrapping
    // around from the last to the first; 0.5 when it has none.
    float curveLevel(float hue) const
    {
        if (curveFlat || curve.empty())
            return 0.5F;
        if (hue <= curve.front().first || hue >= curve.back().first) {
            const auto& [x0, y0] = curve.back();
            const auto& [x1, y1] = curve.front();
            const float span = (1 - x0) + x1;
            if (!(span > 0))
                return y0;
            const float u = (hue >= x0 ? hue - x0 : hue + 1 - x0) / span;
            return y0 + (y1 - y0) * u;
        }
        for (size_t i = 1; i < curve.size(); ++i) {
            const auto& [x0, y0] = curve[i - 1];
            const auto& [x1, y1] = curve[i];
            if (hue <= x1)
                return x1 > x0 ? y0 + (y1 - y0) * (hue - x0) / (x1 - x0) : y1;
        }
        return curve.back().second;
    }

    // The qualifier's matte of straight colours, their HSV given.
    template <class V>
    [[gnu::always_inline]] V qualifier(V r, V g, V b, const HsvOf<V>& hsv) const
    {
        switch (mode) {
        case SecondaryQualifierMode::hue:
        case SecondaryQualifierMode::skin: {
            const V offset = hsv.hue - centre;
            const V d = magnitude(offset - floorOf(offset + 0.5F));
            // Hue is undefined for greys: fade the selection out below 5 % saturation.
            return range(d) * smaller(hsv.saturation * 20.0F, splat<V>(1));
        }
        case SecondaryQualifierMode::luma: return range(magnitude(luma(r, g, b) - centre));
        case SecondaryQualifierMode::saturation: return range(magnitude(hsv.saturation - centre));
        case SecondaryQualifierMode::circle:
        case SecondaryQualifierMode::rectangle: return V{};
        }
        return V{};
    }

    // The change of straight colours inside a full matte, their hues given.
    template <class V>
    [[gnu::always_inline]] void adjust(V& r, V& g, V& b, V hue) const
    {
        const V none{}, one = splat<V>(1);
        V* channels[3] = {&r, &g, &b};
        for (int k = 0; k < 3; ++k) {
            V x = *channels[k];
            x = larger(x + lift[k] * (1 - x), none);
            if (power[k] != 1)
                for (int i = 0; i < kLanesOf<V>; ++i)
                    x[i] = std::pow(x[i], power[k]);
            *channels[k] = smaller(larger(x * gain[k], none), one);
        }
        V scale = splat<V>(saturationScale);
        if (!curveFlat)
            for (int i = 0; i < kLanesOf<V>; ++i)
                scale[i] = saturationScale * std::max(0.0F, curveLevel(hue[i]) / 0.5F);
        const V l = luma(r, g, b);
        const IntsOf<V> scaled = scale != 1;
        r = scaled ? smaller(larger(l + (r - l) * scale, none), one) : r;
        g = scaled ? smaller(larger(l + (g - l) * scale, none), one) : g;
        b = scaled ? smaller(larger(l + (b - l) * scale, none), one) : b;
    }
};

// The shape of a shape-mode correction alone at (x, y), fractions of the frame.
double shapeOf(const PreparedCorrection& s, double x, double y, double aspect)
{
    if (s.halfW <= 0 || s.halfH <= 0)
        return 0;
    // In units of the frame height, so the rotation is that of the drawn shape.
    const double u = (x - s.centreX) * aspect;
    const double v = y - s.centreY;
    // The shape turns clockwise on screen (y down); undo that turn for the point.
    const double ru = u * s.cosine + v * s.sine;
    const double rv = -u * s.sine + v * s.cosine;
    const double ex = ru / s.halfW;
    const double ey = rv / s.halfH;
    const double reach =
        s.mode == SecondaryQualifierMode::circle ? std::hypot(ex, ey) : std::max(std::abs(ex), std::abs(ey));
    return band(reach, 2.0, s.feather);
}

// The shapes of `list[0…index]` combined in order (the matte of a shape correction
// before inverting).
double combinedShapes(const std::vector<PreparedCorrection>& list, size_t index, double x, double y, double aspect)
{
    double m = 0;
    bool first = true;
    for (size_t i = 0; i <= index; ++i) {
        const PreparedCorrection& s = list[i];
        if (!s.enabled || !s.shape)
            continue;
        const double shape = shapeOf(s, x, y, aspect);
        const double before = first ? (s.blend == ShapeMaskBlend::add ? 0.0 : 1.0) : m;
        first = false;
        switch (s.blend) {
        case ShapeMaskBlend::add: m = std::max(before, shape); break;
        case ShapeMaskBlend::subtract: m = before * (1 - shape); break;
        case ShapeMaskBlend::intersect: m = std::min(before, shape); break;
        }
    }
    return m;
}

std::vector<PreparedCorrection> prepared(const QList<SecondaryColorCorrection>& list, qsizetype upTo, double aspect)
{
    std::vector<PreparedCorrection> out;
    out.reserve(size_t(upTo + 1));
    for (qsizetype i = 0; i <= upTo && i < list.size(); ++i)
        out.emplace_back(list[i], aspect);
    return out;
}

// Each 8-bit code over 255, as QColor gives it.
const std::array<float, 256>& unitOfCode()
{
    static const std::array<float, 256> table = [] {
        std::array<float, 256> out{};
        for (int v = 0; v < 256; ++v)
            out[size_t(v)] = float(v) / 255.0F;
        return out;
    }();
    return table;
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

// `from` mixed towards `to` by the matte `m`, as codes (the alpha's share of
// 65535, or 255).
template <class V>
[[gnu::always_inline]] inline IntsOf<V> mixedCodes(V from, V to, V m, V covered)
{
    const V v = smaller(larger(from + (to - from) * m, V{}), splat<V>(1));
    return __builtin_convertvector(v * covered + 0.5F, IntsOf<V>);
}

// A row's pixels a few at a time: their straight colours are read into lanes,
// the matte, the change and the mix are worked out for all of them, and only
// pixels inside the matte are written. A pixel's matte at 0 leaves it as it was,
// bit for bit.
template <class V>
[[gnu::always_inline]] inline void drawRow(const std::vector<PreparedCorrection>& list, size_t index, uchar* line,
                                           int y, int width, int height, bool deep)
{
    using Ints = IntsOf<V>;
    using RowCodes = std::conditional_t<sizeof(V) == sizeof(Lanes), Codes, WideCodes>;
    constexpr int kLanes = kLanesOf<V>;
    constexpr int kHalf = kLanes / 2;
    const PreparedCorrection& c = list[index];
    const double aspect = height > 0 ? double(width) / height : 1;
    const std::array<float, 256>& unit = unitOfCode();
    const double fy = (y + 0.5) / height;
    auto* deepPixels = reinterpret_cast<quint16*>(line);
    auto* flatPixels = reinterpret_cast<QRgb*>(line);
    for (int x0 = 0; x0 < width; x0 += kLanes) {
        const int count = std::min(kLanes, width - x0);
        V r{}, g{}, b{}, covered{};
        if (deep) {
            // The pixels as two vectors of codes, dealt out by channel.
            RowCodes front{}, back{};
            std::memcpy(&front, deepPixels + 4 * x0, size_t(std::min(count, kHalf)) * 8);
            if (count > kHalf)
                std::memcpy(&back, deepPixels + 4 * (x0 + kHalf), size_t(count - kHalf) * 8);
            r = dealt<0>(front, back);
            g = dealt<1>(front, back);
            b = dealt<2>(front, back);
            covered = dealt<3>(front, back);
            // Straight colour: over the alpha (65535 where covered).
            const V toStraight = 1 / (covered > 0 ? covered : splat<V>(1));
            r *= toStraight;
            g *= toStraight;
            b *= toStraight;
        } else {
            for (int i = 0; i < count; ++i) {
                const QRgb px = flatPixels[x0 + i];
                r[i] = unit[size_t(qRed(px))];
                g[i] = unit[size_t(qGreen(px))];
                b[i] = unit[size_t(qBlue(px))];
                covered[i] = 255;
            }
        }
        const HsvOf<V> hsv = hsvOf(r, g, b);
        V m{};
        if (c.shape) {
            for (int i = 0; i < count; ++i)
                m[i] = float(combinedShapes(list, index, (x0 + i + 0.5) / width, fy, aspect));
        } else {
            m = c.qualifier(r, g, b, hsv);
        }
        if (c.invert)
            m = 1 - m;
        // Transparent pixels, and lanes past the row's end, stay as they are.
        const Ints inside = (m > 0) & (covered > 0);
        bool any = false;
        for (int i = 0; i < kLanes; ++i)
            any = any || inside[i] != 0;
        if (!any)
            continue;
        V ar = r, ag = g, ab = b;
        c.adjust(ar, ag, ab, hsv.hue);
        const Ints cr = mixedCodes(r, ar, m, covered), cg = mixedCodes(g, ag, m, covered),
                   cb = mixedCodes(b, ab, m, covered);
        for (int i = 0; i < count; ++i) {
            if (!inside[i])
                continue;
            if (deep) {
                quint16* px = deepPixels + 4 * (x0 + i);
                px[0] = quint16(cr[i]);
                px[1] = quint16(cg[i]);
                px[2] = quint16(cb[i]);
            } else {
                QRgb& px = flatPixels[x0 + i];
                px = qRgba(cr[i], cg[i], cb[i], qAlpha(px));
            }
        }
    }
}

void drawRowNarrow(const std::vector<PreparedCorrection>& list, size_t index, uchar* line, int y, int width, int height,
                   bool deep)
{
    drawRow<Lanes>(list, index, line, y, width, height, deep);
}

__attribute__((target("avx2"))) void drawRowWide(const std::vector<PreparedCorrection>& list, size_t index, uchar* line,
                                                 int y, int width, int height, bool deep)
{
    drawRow<WideLanes>(list, index, line, y, width, height, deep);
}

// One correction over a picture. The matte of a qualifier depends on the colour
// alone, that of a shape on the place alone. Eight pixels at a time where the
// processor has AVX2, four otherwise.
void applyOne(QImage& picture, const std::vector<PreparedCorrection>& list, size_t index)
{
    static const bool wide = __builtin_cpu_supports("avx2");
    const int width = picture.width();
    const int height = picture.height();
    const bool deep = picture.format() == QImage::Format_RGBA64_Premultiplied;
    runRows(picture, 16, [&](uchar* line, int y) {
        if (wide)
            drawRowWide(list, index, line, y, width, height, deep);
        else
            drawRowNarrow(list, index, line, y, width, height, deep);
    });
}

// One colour's qualifier matte, through the four-lane path.
float qualifierOf(const PreparedCorrection& c, float r, float g, float b)
{
    const Lanes lr = splat(r), lg = splat(g), lb = splat(b);
    return c.qualifier(lr, lg, lb, hsvOf(lr, lg, lb))[0];
}

} // namespace

double qualifierMatte(const SecondaryColorCorrection& c, double r, double g, double b)
{
    return qualifierOf(PreparedCorrection(c, 1), float(r), float(g), float(b));
}

double shapeMatte(const SecondaryColorCorrection& c, double x, double y, double aspect)
{
    return shapeOf(PreparedCorrection(c, aspect), x, y, aspect);
}

bool isIdentity(const SecondaryColorCorrection& c)
{
    return c.liftR == 0 && c.liftG == 0 && c.liftB == 0 && c.gammaR == 0 && c.gammaG == 0 && c.gammaB == 0
        && c.gainR == 0 && c.gainG == 0 && c.gainB == 0 && c.saturation == 0 && curveIsFlat(c.hueSatCurve);
}

void adjust(const SecondaryColorCorrection& c, double& r, double& g, double& b)
{
    const PreparedCorrection p(c, 1);
    Lanes lr = splat(float(r)), lg = splat(float(g)), lb = splat(float(b));
    p.adjust(lr, lg, lb, hsvOf(lr, lg, lb).hue);
    r = lr[0];
    g = lg[0];
    b = lb[0];
}

void applyToRows(QImage& picture, const QList<SecondaryColorCorrection>& corrections, int top, int bottom)
{
    if (picture.isNull() || picture.format() != QImage::Format_RGBA64_Premultiplied)
        return;
    const int width = picture.width();
    const int height = picture.height();
    const double aspect = height > 0 ? double(width) / height : 1;
    const std::vector<PreparedCorrection> list = prepared(corrections, corrections.size() - 1, aspect);
    static const bool wide = __builtin_cpu_supports("avx2");
    auto* bits = const_cast<uchar*>(picture.constBits()); // not shared: bands draw it at once
    const qsizetype bpl = picture.bytesPerLine();
    for (qsizetype i = 0; i < corrections.size(); ++i) {
        if (!corrections[i].enabled || isIdentity(corrections[i]))
            continue;
        for (int y = std::max(0, top); y < std::min(height, bottom); ++y) {
            if (wide)
                drawRowWide(list, size_t(i), bits + bpl * y, y, width, height, true);
            else
                drawRowNarrow(list, size_t(i), bits + bpl * y, y, width, height, true);
        }
    }
}

void apply(QImage& picture, const QList<SecondaryColorCorrection>& corrections)
{
    if (picture.isNull())
        return;
    const QImage::Format format = picture.format();
    const bool direct = format == QImage::Format_RGBA64_Premultiplied || format == QImage::Format_RGB32
        || format == QImage::Format_ARGB32;
    const double aspect = picture.height() > 0 ? double(picture.width()) / picture.height() : 1;
    const std::vector<PreparedCorrection> list = prepared(corrections, corrections.size() - 1, aspect);
    bool converted = false;
    for (qsizetype i = 0; i < corrections.size(); ++i) {
        if (!corrections[i].enabled || isIdentity(corrections[i]))
            continue;
        if (!direct && !converted) {
            picture = picture.convertToFormat(QImage::Format_RGBA64_Premultiplied);
            converted = true;
        }
        applyOne(picture, list, size_t(i));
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
    const std::vector<PreparedCorrection> list = prepared(corrections, index, aspect);
    const PreparedCorrection& c = list[size_t(index)];
    const std::array<float, 256>& unit = unitOfCode();
    for (int y = 0; y < picture.height(); ++y) {
        const auto* in = reinterpret_cast<const QRgb*>(straight.constScanLine(y));
        uchar* line = out.scanLine(y);
        for (int x = 0; x < picture.width(); ++x) {
            double m = 0;
            if (c.shape) {
                m = combinedShapes(list, size_t(index), (x + 0.5) / picture.width(), (y + 0.5) / picture.height(),
                                   aspect);
            } else {
                m = qualifierOf(c, unit[size_t(qRed(in[x]))], unit[size_t(qGreen(in[x]))], unit[size_t(qBlue(in[x]))]);
            }
            if (c.invert)
                m = 1 - m;
            line[x] = uchar(std::lround(std::clamp(m, 0.0, 1.0) * 255));
        }
    }
    return out;
}

} // namespace oryn::SecondaryCorrectionKernel
