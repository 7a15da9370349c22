/*
 * Draws six hue, saturation and luma curves on a picture by way of lookup tables. `fromObject`
 * samples the stored curves once and works out the hue rotations from the first table, so `turns`
 * has to stay in step with that table. `apply` then brings the picture to a 32-bit format and
 * sends it in bands of rows to `drawRow`, which repeats the arithmetic of `applyPixel` on chunks
 * of pixels. A change to the rule in one of these two has to be made in the other as well, or they
 * will draw different colours.
 */
#include "Core/Engine/Picture/HueSatCurveTables.h"

#include "Core/Engine/Picture/ColorCurveTables.h"
#include "Core/Engine/Picture/FourLanes.h"
#include "Platform/Media/PictureBands.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>

namespace oryn {

namespace {

using namespace Qt::Literals::StringLiterals;

// These values index `tables`, so their order has to match the list of names in `fromObject`.
enum Curve { hueVsHue, hueVsSat, hueVsLuma, lumaVsSat, satVsSat, orangeVsSat };

// The weights add up to 1, so a grey's luma is its own level, and scaling a colour's distance from
// its luma leaves the luma where it was.
constexpr float kLumaR = 0.2126f;
constexpr float kLumaG = 0.7152f;
constexpr float kLumaB = 0.0722f;

} // namespace

bool HueSatCurveTables::isIdentity() const
{
    // An empty table marks a curve that draws nothing. `turns` needs no test of its own, since
    // `fromObject` fills it from the "H vs H" table.
    return std::all_of(tables.cbegin(), tables.cend(), [](const std::vector<float>& t) { return t.empty(); });
}

HueSatCurveTables HueSatCurveTables::fromObject(const CodableValue& curves)
{
    HueSatCurveTables out;
    const CodableValue::Object* object = curves.asObject();
    if (!object)
        return out;
    const std::array<QString, 6> names{u"H vs H"_s, u"H vs S"_s, u"H vs L"_s, u"L vs S"_s, u"S vs S"_s, u"O vs S"_s};
    for (int i = 0; i < 6; ++i) {
        const auto it = object->constFind(names[i]);
        if (it != object->cend())
            out.tables[i] = ColorCurveTables::tableOf(*it, names[i], ColorCurveTables::Neutral::half);
    }
    // One rotation is made for each table level. A level of 0.75 turns by 90° and gives about
    // 0.333, −0.244 and 0.911, while 0.5 gives 1, 0 and 0, which is no turn. The three
    // coefficients add up to 1, so greys stay as they are.
    for (float y : out.tables[hueVsHue]) {
        // Rodrigues rotation about the unit grey axis, as the grade's hue turns.
        const float turn = (y - 0.5f) * 2.0f * std::numbers::pi_v<float>;
        const float cs = std::cos(turn), sn = std::sin(turn);
        const float k = 1.0f / 3.0f, r = std::sqrt(k);
        out.turns.push_back({cs + (1 - cs) * k, (1 - cs) * k - sn * r, (1 - cs) * k + sn * r});
    }
    return out;
}

std::array<float, 3> HueSatCurveTables::applyPixel(std::array<float, 3> c) const
{
    const auto at = [this](int curve, float x) { return ColorCurveTables::lookup(tables[curve], x); };
    const float high = std::max({c[0], c[1], c[2]});
    const float low = std::min({c[0], c[1], c[2]});
    const float range = high - low;
    // A grey has no hue and keeps 0, so the hue curves are read at their red end for it. When
    // channels tie for the largest, red wins over green and green over blue.
    float hue = 0;
    if (range > 0) {
        if (high == c[0])
            hue = (c[1] - c[2]) / range;
        else if (high == c[1])
            hue = 2.0f + (c[2] - c[0]) / range;
        else
            hue = 4.0f + (c[0] - c[1]) / range;
        // The sixths of the circle become 0…1, and hues on the magenta side of red wrap round: (1,
        // 0, 1) gives −1, then −1/6, then 5/6.
        hue /= 6.0f;
        if (hue < 0)
            hue += 1.0f;
    }
    // Black has no largest channel to divide by, so it counts as unsaturated. Hue, saturation and
    // luma are all taken from the incoming colour, and later steps do not measure them again.
    const float saturation = high > 0 ? range / high : 0.0f;
    const float luma = kLumaR * c[0] + kLumaG * c[1] + kLumaB * c[2];

    // Levels of 0.75 and 0.25 on two curves give 1.5 and 0.5, together a factor of 0.75.
    float factor = 1.0f;
    if (!tables[hueVsSat].empty())
        factor *= 2.0f * at(hueVsSat, hue);
    if (!tables[lumaVsSat].empty())
        factor *= 2.0f * at(lumaVsSat, luma);
    if (!tables[satVsSat].empty())
        factor *= 2.0f * at(satVsSat, saturation);
    // The range covers the first sixth of the hue circle. At 30° x is 0.5 and the sine is 1, so
    // the curve acts in full; at 0° the sine is 0 and the factor stays 1. That also keeps greys,
    // whose hue is 0, out of it.
    if (!tables[orangeVsSat].empty() && hue < 1.0f / 6.0f) {
        const float x = hue * 6.0f;
        const float s = std::sin(std::numbers::pi_v<float> * x);
        factor *= 1.0f + (2.0f * at(orangeVsSat, x) - 1.0f) * s * s;
    }
    // A factor of exactly 1 is skipped, because taking the luma off and adding it back could
    // change a channel by rounding.
    if (factor != 1.0f)
        for (float& v : c)
            v = luma + (v - luma) * factor;
    if (!turns.empty()) {
        // The nearest level is taken, without blending between two rotations.
        const auto level = size_t(std::lround(std::clamp(hue, 0.0f, 1.0f) * float(turns.size() - 1)));
        const auto& [a, b, d] = turns[level];
        const std::array<float, 3> in = c;
        c = {a * in[0] + b * in[1] + d * in[2], d * in[0] + a * in[1] + b * in[2], b * in[0] + d * in[1] + a * in[2]};
    }
    if (!tables[hueVsLuma].empty()) {
        // A level of 1 adds 0.25 and a level of 0 takes 0.25 off, the same for all channels.
        const float shift = (at(hueVsLuma, hue) - 0.5f) * kLumaReach;
        for (float& v : c)
            v += shift;
    }
    return c;
}

namespace {

// Four pixels' values side by side.
using HueSatLanes = FourLanes::Floats;
using HueSatLaneInts = FourLanes::Ints;
using FourLanes::bytesOf;
using FourLanes::clamped01;
using FourLanes::loaded;
using FourLanes::stored;

// Pixels are read a chunk at a time into channel arrays; hue, saturation and
// luma, the curves' positions, the blends and the packing then run four pixels a
// step over the whole chunk, with only the tables' reads one at a time: the
// operations of `applyPixel`, in the same order.
constexpr int kChunk = 64;

// Working storage for one chunk, used again for the next. The chunk length is a multiple of four,
// so loops that step by four end exactly at the end of the arrays even when fewer pixels are in
// use.
struct HueSatChunk {
    alignas(16) float r[kChunk];
    alignas(16) float g[kChunk];
    alignas(16) float b[kChunk];
    alignas(16) float hue[kChunk];
    alignas(16) float saturation[kChunk];
    alignas(16) float luma[kChunk];
    alignas(16) float factor[kChunk];
    alignas(16) float sampled[kChunk];
    alignas(16) float fraction[kChunk];
    alignas(16) int level[kChunk];
    alignas(16) float low[kChunk];
    alignas(16) float high[kChunk];
    alignas(16) float turn[3][kChunk];
    alignas(16) int codes[3][kChunk];
};

// `ColorCurveTables::lookup(table, x[i])` into `k.sampled` for the chunk.
[[gnu::always_inline]] inline void sample(const std::vector<float>& table, const float* x, int n, HueSatChunk& k)
{
    // With fewer than two levels there is no upper neighbour to blend with, and the read of `level
    // + 1` below would go past the table.
    if (table.size() < 2) {
        for (int i = 0; i < n; ++i)
            k.sampled[i] = ColorCurveTables::lookup(table, x[i]);
        return;
    }
    const float last = float(table.size() - 1);
    // The lower level stops one short of the last. In a table of five, x = 1 lands on 4, is held
    // to level 3 and gets a fraction of 1, which gives the last entry in full.
    const int lastLow = int(table.size()) - 2;
    for (int i = 0; i < kChunk; i += 4) {
        const HueSatLanes at = clamped01(loaded(x + i)) * last;
        HueSatLaneInts level = __builtin_convertvector(at, HueSatLaneInts);
        level = level < lastLow ? level : lastLow;
        stored(k.level + i, level);
        stored(k.fraction + i, at - __builtin_convertvector(level, HueSatLanes));
    }
    const float* t = table.data();
    for (int i = 0; i < n; ++i) {
        k.low[i] = t[k.level[i]];
        k.high[i] = t[k.level[i] + 1];
    }
    for (int i = 0; i < kChunk; i += 4) {
        const HueSatLanes low = loaded(k.low + i);
        stored(k.sampled + i, low + (loaded(k.high + i) - low) * loaded(k.fraction + i));
    }
}

// Each 8-bit code as the 0…1 value `apply` reads.
constexpr std::array<float, 256> kCodeValues = [] {
    std::array<float, 256> out{};
    for (int i = 0; i < 256; ++i)
        out[size_t(i)] = float(i) / 255.0f;
    return out;
}();

// The compiler builds an AVX2 and a plain version, and one is picked at run time for the
// processor. `sample` is forced inline so that it is compiled within each of them.
__attribute__((target_clones("avx2", "default"))) void drawRow(QRgb* line, int width, const HueSatCurveTables& curves,
                                                               HueSatChunk& k)
{
    const auto& tables = curves.tables;
    const bool saturationCurves = !tables[hueVsSat].empty() || !tables[lumaVsSat].empty() || !tables[satVsSat].empty();
    const bool orange = !tables[orangeVsSat].empty();
    const HueSatLanes none{};
    const HueSatLanes one = none + 1.0f;
    for (int x0 = 0; x0 < width; x0 += kChunk) {
        QRgb* px = line + x0;
        const int n = std::min(kChunk, width - x0);
        for (int i = 0; i < n; ++i) {
            const QRgb v = px[i];
            k.r[i] = kCodeValues[(v >> 16) & 0xffu];
            k.g[i] = kCodeValues[(v >> 8) & 0xffu];
            k.b[i] = kCodeValues[v & 0xffu];
        }
        for (int i = 0; i < kChunk; i += 4) {
            const HueSatLanes r = loaded(k.r + i), g = loaded(k.g + i), b = loaded(k.b + i);
            const HueSatLanes high = r > g ? (r > b ? r : b) : (g > b ? g : b);
            const HueSatLanes low = r < g ? (r < b ? r : b) : (g < b ? g : b);
            const HueSatLanes range = high - low;
            // Lane comparisons give masks, and both sides of a lane choice are worked out. Grey
            // lanes therefore divide by 1 instead of by their zero range.
            const HueSatLaneInts coloured = range > 0;
            const HueSatLanes divisor = coloured ? range : one;
            const HueSatLaneInts redMost = high == r;
            const HueSatLaneInts greenMost = ~redMost & (high == g);
            HueSatLanes hue =
                redMost ? (g - b) / divisor : (greenMost ? 2.0f + (b - r) / divisor : 4.0f + (r - g) / divisor);
            hue /= 6.0f;
            hue = hue < 0 ? hue + 1.0f : hue;
            stored(k.hue + i, coloured ? hue : none);
            stored(k.saturation + i, high > 0 ? range / (high > 0 ? high : one) : none);
            stored(k.luma + i, kLumaR * r + kLumaG * g + kLumaB * b);
            stored(k.factor + i, one);
        }
        if (saturationCurves) {
            // Each pass overwrites `k.sampled`, so its factor is multiplied in before the next
            // curve is sampled.
            for (const auto& [curve, input] :
                 {std::pair{hueVsSat, k.hue}, {lumaVsSat, k.luma}, {satVsSat, k.saturation}}) {
                if (tables[curve].empty())
                    continue;
                sample(tables[curve], input, n, k);
                for (int i = 0; i < kChunk; i += 4)
                    stored(k.factor + i, loaded(k.factor + i) * (2.0f * loaded(k.sampled + i)));
            }
        }
        if (orange) {
            for (int i = 0; i < n; ++i) {
                const float hue = k.hue[i];
                if (!(hue < 1.0f / 6.0f))
                    continue;
                const float x = hue * 6.0f;
                const float s = std::sin(std::numbers::pi_v<float> * x);
                k.factor[i] *= 1.0f + (2.0f * ColorCurveTables::lookup(tables[orangeVsSat], x) - 1.0f) * s * s;
            }
        }
        if (!curves.turns.empty()) {
            const float steps = float(curves.turns.size() - 1);
            for (int i = 0; i < n; ++i) {
                const auto level = size_t(std::lround(std::clamp(k.hue[i], 0.0f, 1.0f) * steps));
                const auto& [a, b, d] = curves.turns[level];
                k.turn[0][i] = a;
                k.turn[1][i] = b;
                k.turn[2][i] = d;
            }
        }
        // This has to follow the saturation curves, which use the same `k.sampled`; the values
        // left here are read as the luma shift in the loop below.
        if (!tables[hueVsLuma].empty())
            sample(tables[hueVsLuma], k.hue, n, k);
        for (int i = 0; i < kChunk; i += 4) {
            HueSatLanes r = loaded(k.r + i), g = loaded(k.g + i), b = loaded(k.b + i);
            if (saturationCurves || orange) {
                const HueSatLanes factor = loaded(k.factor + i);
                const HueSatLanes luma = loaded(k.luma + i);
                const HueSatLaneInts changes = factor != 1.0f;
                r = changes ? luma + (r - luma) * factor : r;
                g = changes ? luma + (g - luma) * factor : g;
                b = changes ? luma + (b - luma) * factor : b;
            }
            if (!curves.turns.empty()) {
                const HueSatLanes a = loaded(k.turn[0] + i), c = loaded(k.turn[1] + i), d = loaded(k.turn[2] + i);
                const HueSatLanes inR = r, inG = g, inB = b;
                r = a * inR + c * inG + d * inB;
                g = d * inR + a * inG + c * inB;
                b = c * inR + d * inG + a * inB;
            }
            if (!tables[hueVsLuma].empty()) {
                const HueSatLanes shift = (loaded(k.sampled + i) - 0.5f) * HueSatCurveTables::kLumaReach;
                r += shift;
                g += shift;
                b += shift;
            }
            stored(k.codes[0] + i, bytesOf(r));
            stored(k.codes[1] + i, bytesOf(g));
            stored(k.codes[2] + i, bytesOf(b));
        }
        // Only the pixels really in the row are written back, and the alpha byte is kept. In a row
        // 100 wide the second chunk writes 36.
        for (int i = 0; i < n; ++i)
            px[i] = (px[i] & 0xff000000u) | (quint32(k.codes[0][i]) << 16) | (quint32(k.codes[1][i]) << 8)
                | quint32(k.codes[2][i]);
    }
}

} // namespace

void HueSatCurveTables::apply(QImage& picture) const
{
    if (picture.isNull() || isIdentity())
        return;
    // `drawRow` takes pixels as straight 0xAARRGGBB words, so premultiplied and other layouts are
    // converted first.
    if (picture.format() != QImage::Format_RGB32 && picture.format() != QImage::Format_ARGB32)
        picture.convertTo(picture.hasAlphaChannel() ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    const int width = picture.width();
    // `bits` detaches a shared picture, so it is called once here and the bands work from the
    // plain pointer.
    uchar* bits = picture.bits();
    const qsizetype bpl = picture.bytesPerLine();
    PictureBands::forEach(picture.height(), [&](int first, int end) {
        // A chunk's unused tail stays defined (it is worked on and thrown away).
        HueSatChunk chunk{};
        for (int y = first; y < end; ++y)
            drawRow(reinterpret_cast<QRgb*>(bits + bpl * y), width, *this, chunk);
    });
}

} // namespace oryn
