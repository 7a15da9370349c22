/*
 * Turns stored curve points into evenly spaced lookup tables and draws four of them, red, green,
 * blue and luma, on a picture. `fromObject` and `fromChannels` differ in where they find the
 * points and share `tableOf`, which repairs and samples them. An empty table stands for a curve
 * that changes nothing, a convention that `isIdentity`, `lookup` and `apply` rely on. When
 * drawing, the channel curves come first and the luma curve then works on their result.
 */
#include "Core/Engine/Picture/ColorCurveTables.h"

#include "Core/Engine/Picture/ColourFaults.h"
#include "Core/Engine/Picture/FourLanes.h"
#include "Core/Models/CodableNumber.h"
#include "Core/Models/Color/CurveSpline.h"
#include "Platform/Foundation/CountText.h"
#include "Platform/Media/PictureBands.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace oryn {

namespace {

using namespace Qt::Literals::StringLiterals;

struct Point {
    double x = 0;
    double y = 0;
};

constexpr float kLumaR = 0.2126f;
constexpr float kLumaG = 0.7152f;
constexpr float kLumaB = 0.0722f;

// The pointer leads into the map itself, so it is good only while the map lives and is not
// changed; null means the key is absent.
const CodableValue* member(const QMap<QString, CodableValue>& map, const QString& key)
{
    const auto it = map.constFind(key);
    return it == map.cend() ? nullptr : &*it;
}

} // namespace

// Returns an empty table for anything that is not a list, for fewer than two usable points and for
// a neutral curve. The repairs run in a fixed order: drop and clamp, sort, then thin out, as
// thinning picks by position and needs sorted points.
std::vector<float> ColorCurveTables::tableOf(const CodableValue& stored, const QString& what, Neutral neutral)
{
    const CodableValue::Array* list = stored.asArray();
    if (!list)
        return {};
    QList<Point> points;
    bool repaired = false;
    for (const CodableValue& element : *list) {
        const CodableValue::Object* xy = element.asObject();
        const CodableValue* xv = xy ? member(*xy, u"x"_s) : nullptr;
        const CodableValue* yv = xy ? member(*xy, u"y"_s) : nullptr;
        const auto x = xv ? CodableNumber::finite(*xv) : std::nullopt;
        const auto y = yv ? CodableNumber::finite(*yv) : std::nullopt;
        // A point lacking a finite x or y is left out rather than guessed, and the rest of the
        // curve still counts.
        if (!x || !y) {
            repaired = true;
            continue;
        }
        const Point p{std::clamp(*x, 0.0, 1.0), std::clamp(*y, 0.0, 1.0)};
        // Comparing with the unclamped values tells whether the clamp moved the point: an x of 1.2
        // becomes 1 and marks the curve as repaired.
        repaired = repaired || p.x != *x || p.y != *y;
        points.append(p);
    }
    // Points of equal x count as sorted here, so they alone cause neither a sort nor a log entry.
    if (!std::is_sorted(points.cbegin(), points.cend(), [](const Point& a, const Point& b) { return a.x < b.x; })) {
        points = CurveSpline::sortedByX(points);
        repaired = true;
    }
    // Picks evenly spread positions, rounded to the nearest, and keeps both the first and the last
    // point. Thinning 9 points to 5, for instance, would take positions 0, 2, 4, 6 and 8.
    if (points.size() > kMostPoints) {
        QList<Point> kept;
        for (int i = 0; i < kMostPoints; ++i)
            kept.append(points[qsizetype(double(i) * (points.size() - 1) / (kMostPoints - 1) + 0.5)]);
        points = kept;
        repaired = true;
    }
    if (repaired)
        ColourFaults::logOnce(u"Curve "_s + what
                              + u" was repaired to draw it: unsorted, off the 0…1 square, "
                                u"not a number or more than "_s
                              + CountText::of(kMostPoints, u"point") + u"."_s);
    // What counts as neutral depends on the kind of curve: y equal to x for a diagonal one, else a
    // level line at 0.5. The latter has the wider tolerance, so 0.504 is neutral and 0.506 is not.
    const auto isNeutral = [neutral](const Point& p) {
        return neutral == Neutral::diagonal ? std::abs(p.y - p.x) < 1e-9 : std::abs(p.y - 0.5) < 0.005;
    };
    if (points.size() < 2 || std::all_of(points.cbegin(), points.cend(), isNeutral))
        return {};
    std::vector<float> table(kSize);
    // Dividing by `kSize` − 1 puts the first entry at x = 0 and the last at exactly x = 1, the
    // spacing `lookup` assumes.
    for (int i = 0; i < kSize; ++i)
        table[i] = float(CurveSpline::sampleSorted(double(i) / (kSize - 1), points));
    return table;
}

bool ColorCurveTables::isIdentity() const
{
    return std::all_of(tables.cbegin(), tables.cend(), [](const std::vector<float>& t) { return t.empty(); });
}

ColorCurveTables ColorCurveTables::fromObject(const CodableValue& curves)
{
    ColorCurveTables out;
    const CodableValue::Object* object = curves.asObject();
    if (!object)
        return out;
    // The order fixes the table indices: `apply` takes 0 to 2 as the channels and 3 as luma. A
    // name that is not stored leaves its table empty.
    const std::array<QString, 4> names{u"R"_s, u"G"_s, u"B"_s, u"Luma"_s};
    for (int i = 0; i < 4; ++i)
        if (const CodableValue* points = member(*object, names[i]))
            out.tables[i] = tableOf(*points, names[i]);
    return out;
}

ColorCurveTables ColorCurveTables::fromChannels(const QMap<QString, CodableValue>& values)
{
    ColorCurveTables out;
    // The keys here carry a prefix, as in "curve_R", while the bare name goes to `tableOf` for its
    // log text.
    const std::array<QString, 4> names{u"R"_s, u"G"_s, u"B"_s, u"Luma"_s};
    for (int i = 0; i < 4; ++i)
        if (const CodableValue* points = member(values, u"curve_"_s + names[i]))
            out.tables[i] = tableOf(*points, names[i]);
    return out;
}

float ColorCurveTables::lookup(const std::vector<float>& table, float t)
{
    if (table.empty())
        return t;
    // Written so that a NaN fails the comparison and becomes 0, not an invalid index.
    const float clamped = t > 0.0f ? std::min(t, 1.0f) : 0.0f;
    const float at = clamped * float(table.size() - 1);
    // Capping at the last but one level keeps `i + 1` inside the table, so a table that is not
    // empty needs at least two levels. With five levels, t = 0.6 lies at 2.4 and blends levels 2
    // and 3 by 0.4; t = 1 lies at 4, is capped to level 3 and gets a fraction of 1, which gives
    // the last level.
    const auto i = std::min(qsizetype(at), qsizetype(table.size()) - 2);
    const float f = at - float(i);
    return table[size_t(i)] + (table[size_t(i) + 1] - table[size_t(i)]) * f;
}

namespace {

// Four pixels' values side by side.
using CurveLanes = FourLanes::Floats;
using CurveLaneInts = FourLanes::Ints;
using FourLanes::bytesOf;
using FourLanes::loaded;
using FourLanes::stored;

// Pixels are read a chunk at a time into channel arrays (the channel tables'
// reads), the luma curve's position is worked out four pixels a step, its two
// neighbouring levels are read, and the blend and the packing run four a step
// again: the operations of `lookup`, in the same order, one pixel at a time.
constexpr int kChunk = 64;

// One band's scratch space. The fields from `luma` to `high` matter only when there is a luma
// curve.
struct CurveChunk {
    alignas(16) float r[kChunk];
    alignas(16) float g[kChunk];
    alignas(16) float b[kChunk];
    alignas(16) float luma[kChunk];
    alignas(16) float fraction[kChunk];
    alignas(16) int level[kChunk];
    alignas(16) float low[kChunk];
    alignas(16) float high[kChunk];
    alignas(16) int codes[3][kChunk];
};

// The channel curves are copied in as full tables, whereas `luma` merely points into the
// `ColorCurveTables` being drawn, which must outlive the plan. Null means no luma curve.
struct CurvePlan {
    alignas(64) std::array<std::array<float, 256>, 3> channel{};
    const std::vector<float>* luma = nullptr;
};

__attribute__((target_clones("avx2", "default"))) void drawRow(QRgb* line, int width, const CurvePlan& plan,
                                                               CurveChunk& k)
{
    const std::vector<float>* luma = plan.luma;
    const float last = luma ? float(luma->size() - 1) : 0.0f;
    const int lastLow = luma ? int(luma->size()) - 2 : 0;
    for (int x0 = 0; x0 < width; x0 += kChunk) {
        QRgb* px = line + x0;
        const int n = std::min(kChunk, width - x0);
        for (int i = 0; i < n; ++i) {
            const QRgb v = px[i];
            k.r[i] = plan.channel[0][(v >> 16) & 0xffu];
            k.g[i] = plan.channel[1][(v >> 8) & 0xffu];
            k.b[i] = plan.channel[2][v & 0xffu];
        }
        if (luma) {
            const CurveLanes none{};
            const CurveLanes one = none + 1.0f;
            for (int i = 0; i < kChunk; i += 4) {
                const CurveLanes y = kLumaR * loaded(k.r + i) + kLumaG * loaded(k.g + i) + kLumaB * loaded(k.b + i);
                // The two selections repeat the clamp of `lookup` lane by lane, with the same
                // operand order, so that a NaN ends as 0 here too.
                CurveLanes clamped = y > 0.0f ? y : none;
                clamped = one < clamped ? one : clamped;
                const CurveLanes at = clamped * last;
                // The conversion cuts toward zero, which equals rounding down because the position
                // is never negative by now.
                CurveLaneInts level = __builtin_convertvector(at, CurveLaneInts);
                level = level < lastLow ? level : lastLow;
                // Stores the luma before clamping, since the shift below has to be measured from
                // the pixel's real luma.
                stored(k.luma + i, y);
                stored(k.level + i, level);
                stored(k.fraction + i, at - __builtin_convertvector(level, CurveLanes));
            }
            const float* table = luma->data();
            // The levels differ from lane to lane, so the table is read one pixel at a time.
            // Entries past n keep older values, which do no harm as they are never written to the
            // picture.
            for (int i = 0; i < n; ++i) {
                k.low[i] = table[k.level[i]];
                k.high[i] = table[k.level[i] + 1];
            }
        }
        for (int i = 0; i < kChunk; i += 4) {
            CurveLanes r = loaded(k.r + i), g = loaded(k.g + i), b = loaded(k.b + i);
            if (luma) {
                const CurveLanes low = loaded(k.low + i);
                // The shift is the curve's value minus the luma, added equally to the three
                // channels, so their differences stay. Where the curve takes a luma of 0.4 to 0.5,
                // red, green and blue all rise by 0.1, and as the weights sum to 1 the luma rises
                // by 0.1 too, until a channel is limited to its byte range.
                const CurveLanes shift =
                    (low + (loaded(k.high + i) - low) * loaded(k.fraction + i)) - loaded(k.luma + i);
                r += shift;
                g += shift;
                b += shift;
            }
            stored(k.codes[0] + i, bytesOf(r));
            stored(k.codes[1] + i, bytesOf(g));
            stored(k.codes[2] + i, bytesOf(b));
        }
        for (int i = 0; i < n; ++i)
            px[i] = (px[i] & 0xff000000u) | (quint32(k.codes[0][i]) << 16) | (quint32(k.codes[1][i]) << 8)
                | quint32(k.codes[2][i]);
    }
}

} // namespace

void ColorCurveTables::apply(QImage& picture) const
{
    if (picture.isNull() || isIdentity())
        return;
    if (picture.format() != QImage::Format_RGB32 && picture.format() != QImage::Format_ARGB32)
        picture.convertTo(picture.hasAlphaChannel() ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    // The channel curves of 8-bit codes are 256 values each.
    CurvePlan plan;
    // An empty channel table makes `lookup` return its input, so the plan then holds i / 255 and
    // `drawRow` needs no special case.
    for (int c = 0; c < 3; ++c)
        for (int i = 0; i < 256; ++i)
            plan.channel[c][i] = lookup(tables[c], float(i) / 255.0f);
    // A table of fewer than two levels cannot be read between levels: `lookup` alone.
    plan.luma = tables[3].size() >= 2 ? &tables[3] : nullptr;
    const int width = picture.width();
    // On a shared image `bits()` makes a private copy first, so other holders keep their pixels.
    // It is called once, before the bands write through the pointer.
    uchar* bits = picture.bits();
    const qsizetype bpl = picture.bytesPerLine();
    PictureBands::forEach(picture.height(), [&](int first, int end) {
        // A chunk's unused tail stays defined (it is worked on and thrown away).
        CurveChunk chunk{};
        for (int y = first; y < end; ++y)
            drawRow(reinterpret_cast<QRgb*>(bits + bpl * y), width, plan, chunk);
    });
}

} // namespace oryn
