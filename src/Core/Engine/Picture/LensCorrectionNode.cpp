/*
 * Undoes lens distortion, shear, shifted colour channels and darkened corners in a picture, and
 * describes itself as an effect node. The kernel set up in node() turns parameter values into
 * settings and hands them to draw, which clamps them, finds a zoom with fitScale and maps drawn
 * pixels back to source points. Opaque RGB32 pictures go to drawOpaque, which reads a cached
 * source map and has AVX2 row functions beside a scalar loop; other formats are sampled in float.
 * Points are normalised: the centre is 0 and the edges are ±0.5. The cached maps are shared
 * between calls behind a mutex.
 */
#include "Core/Engine/Picture/LensCorrectionNode.h"

#include "Core/Engine/Picture/FilterKernels.h"
#include "Platform/Media/PictureBands.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <deque>
#include <limits>
#include <memory>
#include <mutex>
#include <vector>

#if defined(__GNUC__) && defined(__x86_64__)
#include <immintrin.h>
#define ORYN_LENS_AVX2 1
#endif

namespace oryn::LensCorrectionNode {

namespace {

// std::clamp lets NaN through, since comparisons with it are false, so a bad setting has to be
// replaced before it is clamped. An infinity also becomes the fallback rather than the nearest
// limit.
double finiteOr(double v, double fallback)
{
    return std::isfinite(v) ? v : fallback;
}

// Settings after replacement and clamping, the form the drawing code relies on. The red and blue
// shifts are in pixels of the picture being drawn; the rest act on normalised coordinates.
struct Prepared {
    double distortion = 0, h = 0, v = 0, red = 0, blue = 0, vignette = 0;
};

// The shifts are clamped first and scaled after, so the limit holds for the setting and not for
// the scaled pixels: a red shift of 80 at scale 0.5 becomes 50, then 25.
Prepared prepared(const LensCorrectionSettings& s, double scale)
{
    return {std::clamp(finiteOr(s.distortionAmount, 0), -1.0, 1.0),
            std::clamp(finiteOr(s.horizontalShear, 0), -0.5, 0.5),
            std::clamp(finiteOr(s.verticalShear, 0), -0.5, 0.5),
            std::clamp(finiteOr(s.chromaticRedShift, 0), -50.0, 50.0) * scale,
            std::clamp(finiteOr(s.chromaticBlueShift, 0), -50.0, 50.0) * scale,
            std::clamp(finiteOr(s.vignetteRemove, 0), 0.0, 1.0)};
}

// The point before the shear: solves x = x' − h·y', y = y' − v·x' for (x', y') given.
QPointF unsheared(QPointF q, double h, double v)
{
    const double det = 1 - h * v; // |h|, |v| ≤ 0.5, so det ≥ 0.75
    return {(q.x() - h * q.y()) / det, (q.y() - v * q.x()) / det};
}

// Whether every border point of the drawn frame at zoom `fit` comes from inside
// the picture, shifts included (in normalised units).
bool covers(const Prepared& c, double fit, QSizeF pixels)
{
    // A channel shift moves the sampling point sideways only, so the horizontal margin holds the
    // larger shift plus one pixel and the vertical one a single pixel. With a width of 1000 and a
    // red shift of 4 the margin is 5 / 1000, so |x| must stay within 0.495.
    const double marginX = (std::max(std::abs(c.red), std::abs(c.blue)) + 1) / std::max(pixels.width(), 1.0);
    for (int i = 0; i <= 8; ++i) {
        // Nine positions per edge, from −0.5 in steps of 0.125 to 0.5, so the corners and the
        // middles are both tested.
        const double t = i / 8.0 - 0.5;
        for (const QPointF q : {QPointF(t, -0.5), QPointF(t, 0.5), QPointF(-0.5, t), QPointF(0.5, t)}) {
            // The same chain as in the drawing: zoom, undo the shear, find the source radius. It
            // has to stay in step with sourceMapOf and the float loop in draw, or the zoom found
            // here will not fit what is drawn.
            const std::optional<QPointF> p = sourceOf(c.distortion, unsheared(q * fit, c.h, c.v));
            if (!p || std::abs(p->x()) > 0.5 - marginX || std::abs(p->y()) > 0.5 - 1 / std::max(pixels.height(), 1.0))
                return false;
        }
    }
    return true;
}

// A scale of zero would wipe out the channel shifts and a NaN would spread into them, so both,
// like negative values, count as 1.
double scaleOf(const NodeContext& context)
{
    const double s = context.scale();
    return std::isfinite(s) && s > 0 ? s : 1.0;
}

} // namespace

// Reads the values as they are stored; limits are applied later, in prepared.
LensCorrectionSettings settingsOf(const EffectNode& node, const EffectValues& values)
{
    LensCorrectionSettings s;
    // A value that yields no boolean leaves the fallback, which is the settings struct's own
    // default.
    const auto flag = [&](const char* key, bool fallback) {
        const CodableValue v = values.value(QString::fromLatin1(key));
        return v.asBool() ? *v.asBool() : fallback;
    };
    const auto num = [&](const char* key) { return node.number(values, QString::fromLatin1(key)); };
    s.enabled = flag("enabled", s.enabled);
    s.distortionAmount = num("distortionAmount");
    s.chromaticRedShift = num("chromaticRedShift");
    s.chromaticBlueShift = num("chromaticBlueShift");
    s.vignetteRemove = num("vignetteRemove");
    s.horizontalShear = num("horizontalShear");
    s.verticalShear = num("verticalShear");
    s.scaleToFit = flag("scaleToFit", s.scaleToFit);
    const CodableValue profile = values.value(QStringLiteral("lensProfile"));
    // Text that matches no case of the enum leaves the default profile in place.
    if (const QString* text = profile.asString())
        s.lensProfile = enumFromRaw<LensCorrectionSettings::LensProfile>(text->toStdString()).value_or(s.lensProfile);
    return s;
}

std::optional<QPointF> sourceOf(double distortion, QPointF q)
{
    const double a = 0.6 * finiteOr(distortion, 0);
    const double r = std::hypot(q.x(), q.y());
    // The centre has no direction and would divide by r = 0 at the end; with a = 0 the mapping is
    // the identity.
    if (a == 0 || r < 1e-12)
        return q;
    // Solve s·(1 + a·s²) = r by Newton's method from s = r; for a < 0 the curve
    // peaks at s = 1/√(−3a), beyond which no source point lands.
    const double limit = a < 0 ? 1 / std::sqrt(-3 * a) : std::numeric_limits<double>::infinity();
    // The peak value is two thirds of limit. With distortion −1, a is −0.6, limit ≈ 0.745 and the
    // largest r with a source ≈ 0.497, so a corner at r ≈ 0.707 has none.
    if (a < 0 && r > limit * (1 + a * limit * limit))
        return std::nullopt;
    double s = std::min(r, limit);
    for (int i = 0; i < 30; ++i) {
        const double f = s * (1 + a * s * s) - r;
        const double d = 1 + 3 * a * s * s;
        // The slope is zero at the peak of the curve, and the Newton step would divide by it. This
        // happens only for a < 0 with s practically at the limit.
        if (std::abs(d) < 1e-12)
            break;
        // The clamp keeps the step on the rising part of the curve, where the wanted root lies;
        // past the limit the iteration could settle on the falling branch.
        const double next = std::clamp(s - f / d, 0.0, limit);
        if (std::abs(next - s) < 1e-12) {
            s = next;
            break;
        }
        s = next;
    }
    return q * (s / r);
}

// The zoom is a factor on drawn coordinates: without distortion, 0.5 makes the frame sample the
// middle half of the picture, so a smaller value magnifies more. The result lies between 0.25 and
// 1, and 0.25 is returned even where it does not cover the frame.
double fitScale(const LensCorrectionSettings& settings, QSizeF pixels)
{
    const Prepared c = prepared(settings, 1.0);
    if (!settings.scaleToFit || covers(c, 1.0, pixels))
        return 1.0;
    double low = 0.25, high = 1.0;
    if (!covers(c, low, pixels))
        return low;
    // Through the loop, low covers the frame and high does not. Thirty halvings shrink the gap of
    // 0.75 to under 1e-9, and returning low gives the side that was tested to cover.
    for (int i = 0; i < 30; ++i) {
        const double mid = 0.5 * (low + high);
        (covers(c, mid, pixels) ? low : high) = mid;
    }
    return low;
}

namespace {

// Where each drawn pixel of a picture of `size` samples the source (NaN where
// nothing lands), for a mapping; the same for every frame, so it is worked out
// once and kept for the few mappings last drawn.
using SourceMap = std::vector<std::array<float, 2>>;

template <class SourceAt>
std::shared_ptr<const SourceMap> sourceMapOf(QSize size, const Prepared& c, double fit, const SourceAt& sourceAt)
{
    // The key holds what the positions depend on. Channel shifts and vignette are left out because
    // they are applied while sampling, so animating them reuses a map. A new input to sourceAt
    // would have to be added here, or a stale map would be returned.
    struct Kept {
        QSize size;
        double distortion, h, v, fit;
        std::shared_ptr<const SourceMap> map;
    };
    // Statics of a template: each type of sourceAt gets a mutex and a list of its own.
    static std::mutex mutex;
    static std::deque<Kept> kept;
    {
        // The lock covers the search and, later, the insertion, but not the building, so other
        // threads are not held up meanwhile. Two threads that miss together each build an equal
        // map.
        std::lock_guard lock(mutex);
        for (const Kept& k : kept)
            if (k.size == size && k.distortion == c.distortion && k.h == c.h && k.v == c.v && k.fit == fit)
                return k.map;
    }
    const int width = size.width(), height = size.height();
    const double w = width, h = height;
    // Eight bytes per pixel: a 1920 × 1080 map takes about 16.6 MB.
    auto map = std::make_shared<SourceMap>(size_t(width) * size_t(height));
    constexpr float kNone = std::numeric_limits<float>::quiet_NaN();
    // Made in bands: the first frame drawn with a new setting waits for it.
    PictureBands::forEach(height, [&](int y0, int y1) {
        for (int y = y0; y < y1; ++y)
            for (int x = 0; x < width; ++x) {
                // Pixel centres are mapped, hence the half added here and taken off again
                // afterwards. With a width of 100 and no warp, x = 0 gives −0.495 and returns to
                // 0; at a fit of 0.5 it becomes −0.2475 and lands at 24.75.
                const QPointF q((x + 0.5) / w - 0.5, (y + 0.5) / h - 0.5);
                const std::optional<QPointF> p = sourceAt(unsheared(q * fit, c.h, c.v));
                (*map)[size_t(y) * size_t(width) + size_t(x)] = p
                    ? std::array<float, 2>{float((p->x() + 0.5) * w - 0.5), float((p->y() + 0.5) * h - 0.5)}
                    : std::array<float, 2>{kNone, kNone};
            }
    });
    std::lock_guard lock(mutex);
    // The list is ordered by insertion and a hit does not renew an entry's place, so the oldest
    // map goes first. An evicted map stays alive while a caller still holds its pointer.
    kept.push_back({size, c.distortion, c.h, c.v, fit, map});
    while (kept.size() > 3)
        kept.pop_front();
    return map;
}

#ifdef ORYN_LENS_AVX2
// Eight drawn pixels at a time where each of the eight samples either inside the
// picture or wholly outside it (black), with no channel shift: the four
// neighbours read as two pairs, weighted and rounded with the scalar path's
// arithmetic (multiplies and adds kept apart, in the same order), so both give
// the same bytes. `gains` (null: none) is the vignette removal's gain per pixel.
// Sets `done[g]` for each group of eight it wrote; the caller draws the others
// (those that straddle the picture's border).
// Eight pairs of pixels (four in each of `p0`, `p1`) to eight lanes: the left
// pixel of each pair (the even words), or the right one, in order.
__attribute__((target("avx2"))) inline __m256i leftOfPairs(__m256i p0, __m256i p1)
{
    // This shuffle works within each 128-bit half and gives a0 a2 b0 b2 | a4 a6 b4 b6, writing a
    // for the words of p0 and b for those of p1. The permute then swaps the two middle 64-bit
    // quarters, which puts the four from p0 before the four from p1.
    const __m256 s = _mm256_shuffle_ps(_mm256_castsi256_ps(p0), _mm256_castsi256_ps(p1), _MM_SHUFFLE(2, 0, 2, 0));
    return _mm256_castpd_si256(_mm256_permute4x64_pd(_mm256_castps_pd(s), _MM_SHUFFLE(3, 1, 2, 0)));
}
__attribute__((target("avx2"))) inline __m256i rightOfPairs(__m256i p0, __m256i p1)
{
    // The odd words this time, a1 a3 b1 b3 | a5 a7 b5 b7, put in order by the same permute.
    const __m256 s = _mm256_shuffle_ps(_mm256_castsi256_ps(p0), _mm256_castsi256_ps(p1), _MM_SHUFFLE(3, 1, 3, 1));
    return _mm256_castpd_si256(_mm256_permute4x64_pd(_mm256_castps_pd(s), _MM_SHUFFLE(3, 1, 2, 0)));
}

__attribute__((target("avx2"))) void warpRowAvx2(const uchar* bits, qsizetype stride, int width, int height,
                                                 const std::array<float, 2>* from, const float* gains, QRgb* line,
                                                 uchar* done)
{
    // The row step counted in pixels, so the neighbour below is at index + stride / 4. This relies
    // on scan lines being a multiple of four bytes long, as they are in a 32-bit QImage.
    const __m256i lineStep = _mm256_set1_epi32(int(stride / 4));
    const __m256 one = _mm256_set1_ps(1.0f), zero = _mm256_setzero_ps(), top = _mm256_set1_ps(255.0f),
                 half = _mm256_set1_ps(0.5f), before = _mm256_set1_ps(-1.0f);
    // The left neighbour may be at column width − 2 at most, so that the one to its right still
    // exists; the same goes for rows.
    const __m256 lastX = _mm256_set1_ps(float(width - 2)), lastY = _mm256_set1_ps(float(height - 2));
    const __m256 endX = _mm256_set1_ps(float(width)), endY = _mm256_set1_ps(float(height));
    const __m256i byteMask = _mm256_set1_epi32(0xff), opaque = _mm256_set1_epi32(int(0xff000000u));
    // Two neighbouring pixels of a row as one 64-bit value.
    const auto pairAt = [bits](int pixel) {
        // Going through memcpy allows an 8-byte read at an address aligned to 4 bytes only.
        quint64 v;
        std::memcpy(&v, bits + size_t(pixel) * 4, sizeof v);
        return qint64(v);
    };
    // Whole groups only: the last width % 8 pixels get no entry in done and stay with the caller.
    for (int group = 0; group < width / 8; ++group) {
        const float* p = from[size_t(group) * 8].data();
        const __m256 lo = _mm256_loadu_ps(p), hi = _mm256_loadu_ps(p + 8);
        // Splits eight (x, y) pairs into one vector of x and one of y, with the same shuffle and
        // permute as leftOfPairs and rightOfPairs.
        const __m256 sx = _mm256_castpd_ps(_mm256_permute4x64_pd(
            _mm256_castps_pd(_mm256_shuffle_ps(lo, hi, _MM_SHUFFLE(2, 0, 2, 0))), _MM_SHUFFLE(3, 1, 2, 0)));
        const __m256 sy = _mm256_castpd_ps(_mm256_permute4x64_pd(
            _mm256_castps_pd(_mm256_shuffle_ps(lo, hi, _MM_SHUFFLE(3, 1, 3, 1))), _MM_SHUFFLE(3, 1, 2, 0)));
        const __m256 fx0 = _mm256_floor_ps(sx), fy0 = _mm256_floor_ps(sy);
        // Ordered compares: NaN (nothing lands) is never inside, and counts as outside.
        const __m256 inside =
            _mm256_and_ps(_mm256_and_ps(_mm256_cmp_ps(fx0, zero, _CMP_GE_OQ), _mm256_cmp_ps(fx0, lastX, _CMP_LE_OQ)),
                          _mm256_and_ps(_mm256_cmp_ps(fy0, zero, _CMP_GE_OQ), _mm256_cmp_ps(fy0, lastY, _CMP_LE_OQ)));
        // Lanes where some of the four neighbours can lie in the picture: a floor of −1 still has
        // its right neighbour at 0. With a width of 100, floors 0 to 98 are inside, −1 and 99
        // straddle the border, and from 100 on nothing is reached.
        const __m256 reaching =
            _mm256_and_ps(_mm256_and_ps(_mm256_cmp_ps(fx0, before, _CMP_GE_OQ), _mm256_cmp_ps(fx0, endX, _CMP_LT_OQ)),
                          _mm256_and_ps(_mm256_cmp_ps(fy0, before, _CMP_GE_OQ), _mm256_cmp_ps(fy0, endY, _CMP_LT_OQ)));
        const int in = _mm256_movemask_ps(inside), reach = _mm256_movemask_ps(reaching);
        // Each lane must be inside or out of reach; a single straddling lane hands the whole group
        // to the scalar path.
        if ((in | (~reach & 0xff)) != 0xff) {
            done[group] = 0;
            continue;
        }
        __m256i packed = _mm256_setzero_si256();
        // One lane inside also proves that the picture has a second row. The masked lanes, which
        // read at index 0, therefore have neighbours to the right and below; a group exists only
        // if the width is at least 8.
        if (in != 0) {
            // Lanes outside read the first pixel, and are blacked out below.
            const __m256i at = _mm256_and_si256(
                _mm256_add_epi32(_mm256_cvttps_epi32(fx0), _mm256_mullo_epi32(_mm256_cvttps_epi32(fy0), lineStep)),
                _mm256_castps_si256(inside));
            alignas(32) int index[8];
            _mm256_store_si256(reinterpret_cast<__m256i*>(index), at);
            const int next = int(stride / 4);
            const __m256i ab0 =
                _mm256_set_epi64x(pairAt(index[3]), pairAt(index[2]), pairAt(index[1]), pairAt(index[0]));
            const __m256i ab1 =
                _mm256_set_epi64x(pairAt(index[7]), pairAt(index[6]), pairAt(index[5]), pairAt(index[4]));
            const __m256i cd0 = _mm256_set_epi64x(pairAt(index[3] + next), pairAt(index[2] + next),
                                                  pairAt(index[1] + next), pairAt(index[0] + next));
            const __m256i cd1 = _mm256_set_epi64x(pairAt(index[7] + next), pairAt(index[6] + next),
                                                  pairAt(index[5] + next), pairAt(index[4] + next));
            const __m256i a = leftOfPairs(ab0, ab1), b = rightOfPairs(ab0, ab1), c = leftOfPairs(cd0, cd1),
                          d = rightOfPairs(cd0, cd1);
            const __m256 fx = _mm256_sub_ps(sx, fx0), fy = _mm256_sub_ps(sy, fy0);
            const __m256 gx = _mm256_sub_ps(one, fx), gy = _mm256_sub_ps(one, fy);
            const __m256 wa = _mm256_mul_ps(gx, gy), wb = _mm256_mul_ps(fx, gy), wc = _mm256_mul_ps(gx, fy),
                         wd = _mm256_mul_ps(fx, fy);
            const __m256 gain = gains ? _mm256_loadu_ps(gains + size_t(group) * 8) : one;
            // The same shift extracts a channel and puts its result back: 16 for red, 8 for green,
            // 0 for blue.
            for (int shift = 16; shift >= 0; shift -= 8) {
                const __m128i count = _mm_cvtsi32_si128(shift);
                const __m256 ca = _mm256_cvtepi32_ps(_mm256_and_si256(_mm256_srl_epi32(a, count), byteMask));
                const __m256 cb = _mm256_cvtepi32_ps(_mm256_and_si256(_mm256_srl_epi32(b, count), byteMask));
                const __m256 cc = _mm256_cvtepi32_ps(_mm256_and_si256(_mm256_srl_epi32(c, count), byteMask));
                const __m256 cd = _mm256_cvtepi32_ps(_mm256_and_si256(_mm256_srl_epi32(d, count), byteMask));
                __m256 v = _mm256_add_ps(_mm256_mul_ps(ca, wa), _mm256_mul_ps(cb, wb));
                v = _mm256_add_ps(v, _mm256_mul_ps(cc, wc));
                v = _mm256_add_ps(v, _mm256_mul_ps(cd, wd));
                if (gains)
                    v = _mm256_min_ps(_mm256_mul_ps(v, gain), top);
                const __m256 clamped = _mm256_min_ps(_mm256_max_ps(v, zero), top);
                // Adding a half and truncating rounds to nearest, as the byte lambda in drawOpaque
                // does: 99.5 becomes 100.
                const __m256i byte = _mm256_cvttps_epi32(_mm256_add_ps(clamped, half));
                packed = _mm256_or_si256(packed, _mm256_sll_epi32(byte, count));
            }
            packed = _mm256_and_si256(packed, _mm256_castps_si256(inside));
        }
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(line + size_t(group) * 8), _mm256_or_si256(packed, opaque));
        done[group] = 1;
    }
}

// Eight floats as two halves of four doubles, and back.
__attribute__((target("avx2"))) inline __m256d lowHalf(__m256 v)
{
    return _mm256_cvtps_pd(_mm256_castps256_ps128(v));
}
__attribute__((target("avx2"))) inline __m256d highHalf(__m256 v)
{
    return _mm256_cvtps_pd(_mm256_extractf128_ps(v, 1));
}
__attribute__((target("avx2"))) inline __m256 floats(__m256d low, __m256d high)
{
    return _mm256_set_m128(_mm256_cvtpd_ps(high), _mm256_cvtpd_ps(low));
}

// As `warpRowAvx2`, with the red and blue channels sampled `red` and `blue`
// pixels to the left, each channel between its own four neighbours as the
// scalar path's `sample` does (coordinates in double, then the weights in
// float, in its order).
__attribute__((target("avx2"))) void warpRowShiftedAvx2(const uchar* bits, qsizetype stride, int width, int height,
                                                        const std::array<float, 2>* from, const float* gains,
                                                        QRgb* line, uchar* done, double red, double blue)
{
    const int next = int(stride / 4);
    const __m256i lineStep = _mm256_set1_epi32(next);
    const __m256 one = _mm256_set1_ps(1.0f), zero = _mm256_setzero_ps(), top = _mm256_set1_ps(255.0f),
                 half = _mm256_set1_ps(0.5f), before = _mm256_set1_ps(-1.0f);
    const __m256 lastX = _mm256_set1_ps(float(width - 2)), lastY = _mm256_set1_ps(float(height - 2));
    const __m256 endX = _mm256_set1_ps(float(width)), endY = _mm256_set1_ps(float(height));
    const __m256i byteMask = _mm256_set1_epi32(0xff), opaque = _mm256_set1_epi32(int(0xff000000u));
    const auto pairAt = [bits](int pixel) {
        quint64 v;
        std::memcpy(&v, bits + size_t(pixel) * 4, sizeof v);
        return qint64(v);
    };
    // In the order red, green, blue, to match the shift 16 − 8·k further down. Green is the
    // channel that stays put.
    const double offsets[3] = {red, 0.0, blue};
    for (int group = 0; group < width / 8; ++group) {
        const float* p = from[size_t(group) * 8].data();
        const __m256 lo = _mm256_loadu_ps(p), hi = _mm256_loadu_ps(p + 8);
        const __m256 sx = _mm256_castpd_ps(_mm256_permute4x64_pd(
            _mm256_castps_pd(_mm256_shuffle_ps(lo, hi, _MM_SHUFFLE(2, 0, 2, 0))), _MM_SHUFFLE(3, 1, 2, 0)));
        const __m256 sy = _mm256_castpd_ps(_mm256_permute4x64_pd(
            _mm256_castps_pd(_mm256_shuffle_ps(lo, hi, _MM_SHUFFLE(3, 1, 3, 1))), _MM_SHUFFLE(3, 1, 2, 0)));
        // The shifts are horizontal, so the row part is worked out once for the three channels.
        // Floors and fractions are taken in double because sample receives doubles; subtracting a
        // fractional shift in float could round differently and change a byte.
        const __m256d syLow = lowHalf(sy), syHigh = highHalf(sy);
        const __m256d fy0Low = _mm256_floor_pd(syLow), fy0High = _mm256_floor_pd(syHigh);
        const __m256 fy0 = floats(fy0Low, fy0High);
        const __m256 fy = floats(_mm256_sub_pd(syLow, fy0Low), _mm256_sub_pd(syHigh, fy0High));
        const __m256 yInside =
            _mm256_and_ps(_mm256_cmp_ps(fy0, zero, _CMP_GE_OQ), _mm256_cmp_ps(fy0, lastY, _CMP_LE_OQ));
        const __m256 yReaching =
            _mm256_and_ps(_mm256_cmp_ps(fy0, before, _CMP_GE_OQ), _mm256_cmp_ps(fy0, endY, _CMP_LT_OQ));
        __m256 fx[3], fx0[3], inside[3];
        bool whole = true;
        // Stops at the first channel with a straddling lane. The later entries of the arrays are
        // then unset, and the group is skipped before they are read.
        for (int k = 0; k < 3 && whole; ++k) {
            const __m256d offset = _mm256_set1_pd(offsets[k]);
            const __m256d xLow = _mm256_sub_pd(lowHalf(sx), offset), xHigh = _mm256_sub_pd(highHalf(sx), offset);
            const __m256d fx0Low = _mm256_floor_pd(xLow), fx0High = _mm256_floor_pd(xHigh);
            fx0[k] = floats(fx0Low, fx0High);
            fx[k] = floats(_mm256_sub_pd(xLow, fx0Low), _mm256_sub_pd(xHigh, fx0High));
            inside[k] = _mm256_and_ps(
                yInside,
                _mm256_and_ps(_mm256_cmp_ps(fx0[k], zero, _CMP_GE_OQ), _mm256_cmp_ps(fx0[k], lastX, _CMP_LE_OQ)));
            const __m256 reaching = _mm256_and_ps(
                yReaching,
                _mm256_and_ps(_mm256_cmp_ps(fx0[k], before, _CMP_GE_OQ), _mm256_cmp_ps(fx0[k], endX, _CMP_LT_OQ)));
            // Judged for each channel on its own: a lane may have green inside and red out of
            // reach and still pass.
            whole = (_mm256_movemask_ps(inside[k]) | (~_mm256_movemask_ps(reaching) & 0xff)) == 0xff;
        }
        if (!whole) {
            done[group] = 0;
            continue;
        }
        const __m256 gy = _mm256_sub_ps(one, fy);
        const __m256 gain = gains ? _mm256_loadu_ps(gains + size_t(group) * 8) : one;
        const __m256i rows = _mm256_mullo_epi32(_mm256_cvttps_epi32(fy0), lineStep);
        __m256i packed = opaque;
        for (int k = 0; k < 3; ++k) {
            // The skip also keeps index 0 and its lower neighbour from being read in a picture of
            // a single row, where no lane counts as inside.
            if (_mm256_movemask_ps(inside[k]) == 0)
                continue; // wholly outside: black
            const __m256i at =
                _mm256_and_si256(_mm256_add_epi32(_mm256_cvttps_epi32(fx0[k]), rows), _mm256_castps_si256(inside[k]));
            alignas(32) int index[8];
            _mm256_store_si256(reinterpret_cast<__m256i*>(index), at);
            const __m256i ab0 =
                _mm256_set_epi64x(pairAt(index[3]), pairAt(index[2]), pairAt(index[1]), pairAt(index[0]));
            const __m256i ab1 =
                _mm256_set_epi64x(pairAt(index[7]), pairAt(index[6]), pairAt(index[5]), pairAt(index[4]));
            const __m256i cd0 = _mm256_set_epi64x(pairAt(index[3] + next), pairAt(index[2] + next),
                                                  pairAt(index[1] + next), pairAt(index[0] + next));
            const __m256i cd1 = _mm256_set_epi64x(pairAt(index[7] + next), pairAt(index[6] + next),
                                                  pairAt(index[5] + next), pairAt(index[4] + next));
            const int shift = 16 - 8 * k;
            const __m128i count = _mm_cvtsi32_si128(shift);
            const __m256 ca =
                _mm256_cvtepi32_ps(_mm256_and_si256(_mm256_srl_epi32(leftOfPairs(ab0, ab1), count), byteMask));
            const __m256 cb =
                _mm256_cvtepi32_ps(_mm256_and_si256(_mm256_srl_epi32(rightOfPairs(ab0, ab1), count), byteMask));
            const __m256 cc =
                _mm256_cvtepi32_ps(_mm256_and_si256(_mm256_srl_epi32(leftOfPairs(cd0, cd1), count), byteMask));
            const __m256 cd =
                _mm256_cvtepi32_ps(_mm256_and_si256(_mm256_srl_epi32(rightOfPairs(cd0, cd1), count), byteMask));
            const __m256 gx = _mm256_sub_ps(one, fx[k]);
            // Blended along x first and then along y, unlike the four products in warpRowAvx2:
            // floating-point results depend on the order, and this one has to match sample.
            const __m256 upper = _mm256_add_ps(_mm256_mul_ps(ca, gx), _mm256_mul_ps(cb, fx[k]));
            const __m256 lower = _mm256_add_ps(_mm256_mul_ps(cc, gx), _mm256_mul_ps(cd, fx[k]));
            __m256 v = _mm256_add_ps(_mm256_mul_ps(upper, gy), _mm256_mul_ps(lower, fy));
            if (gains)
                v = _mm256_min_ps(_mm256_mul_ps(v, gain), top);
            // Lanes outside have read pixel 0, so their value is cleared here; that blackens this
            // channel and leaves the other two alone.
            v = _mm256_and_ps(v, inside[k]);
            const __m256 clamped = _mm256_min_ps(_mm256_max_ps(v, zero), top);
            const __m256i byte = _mm256_cvttps_epi32(_mm256_add_ps(clamped, half));
            packed = _mm256_or_si256(packed, _mm256_sll_epi32(byte, count));
        }
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(line + size_t(group) * 8), packed);
        done[group] = 1;
    }
}

bool hasAvx2()
{
    // The processor is asked once; initialising a function-local static is thread-safe, so bands
    // running in parallel can call this.
    static const bool has = __builtin_cpu_supports("avx2");
    return has;
}
#endif

// The same mapping on an opaque 8-bit picture, read and written as it is: each
// channel sampled between its four neighbours (those outside the picture count
// as black), as the float path does, rounded once.
QImage drawOpaque(const QImage& picture, const Prepared& c, const SourceMap& map)
{
    const int width = picture.width(), height = picture.height();
    const double w = width, h = height;
    QImage out(picture.size(), QImage::Format_RGB32);
    const uchar* bits = picture.constBits();
    const qsizetype stride = picture.bytesPerLine();
    const auto pixel = [&](int x, int y) { return reinterpret_cast<const QRgb*>(bits + y * stride)[x]; };
    // One channel (16: red, 8: green, 0: blue) at (sx, sy), 0…255.
    const auto sample = [&](double sx, double sy, int shift) -> float {
        if (!std::isfinite(sx) || !std::isfinite(sy))
            return 0;
        const double fx0 = std::floor(sx), fy0 = std::floor(sy);
        // Compared as doubles before the casts to int, which are undefined for values out of
        // range. A floor of −1 passes because its right or lower neighbour may still be in the
        // picture.
        if (fx0 < -1 || fy0 < -1 || fx0 >= width || fy0 >= height)
            return 0;
        const int x0 = int(fx0), y0 = int(fy0);
        const float fx = float(sx - fx0), fy = float(sy - fy0);
        const auto at = [&](int x, int y) {
            return x < 0 || y < 0 || x >= width || y >= height ? 0.0f : float((pixel(x, y) >> shift) & 0xff);
        };
        return (at(x0, y0) * (1 - fx) + at(x0 + 1, y0) * fx) * (1 - fy)
            + (at(x0, y0 + 1) * (1 - fx) + at(x0 + 1, y0 + 1) * fx) * fy;
    };
    // A NaN or a negative value fails v > 0 and gives 0, so the cast sees only values between 0
    // and 255.
    const auto byte = [](float v) { return v > 0 ? (v >= 255 ? 255 : int(v + 0.5f)) : 0; };
    // The vignette's radius, a row and a column at a time.
    std::vector<double> qx2(static_cast<size_t>(width));
    for (int x = 0; x < width; ++x)
        qx2[size_t(x)] = std::pow((x + 0.5) / w - 0.5, 2);
    const bool shifted = c.red != 0 || c.blue != 0;
    uchar* outBits = out.bits(); // detached here, once: bands write their own rows
    const qsizetype outStride = out.bytesPerLine();
    PictureBands::forEach(height, [&](int band0, int band1) {
        // Which groups of eight the vector path drew, and the row's vignette gains.
        std::vector<uchar> done(size_t(width / 8) + 1, 0);
        std::vector<float> gains;
        for (int y = band0; y < band1; ++y) {
            auto* line = reinterpret_cast<QRgb*>(outBits + y * outStride);
            const std::array<float, 2>* from = map.data() + size_t(y) * size_t(width);
            const double qy2 = std::pow((y + 0.5) / h - 0.5, 2);
            const auto gainAt = [&](int x) {
                // The gain follows the drawn position, not the source one. r2 is scaled to reach 1
                // at the corners: at full strength the middle of a side has r2 = 0.5 and a gain of
                // 1 / 0.8 = 1.25, while a corner comes near 1 / 0.6 ≈ 1.67.
                const double r2 = 2 * (qx2[size_t(x)] + qy2);
                return float(1 / (1 - 0.4 * c.vignette * std::min(r2, 1.0)));
            };
#ifdef ORYN_LENS_AVX2
            // Without AVX2, done keeps the zeros it was made with and the scalar loop draws the
            // whole row. With it, the row function writes an entry for each whole group, so
            // nothing carries over from the row before.
            if (hasAvx2()) {
                if (c.vignette > 0) {
                    gains.resize(size_t(width));
                    for (int x = 0; x < width; ++x)
                        gains[size_t(x)] = gainAt(x);
                }
                const float* gainRow = c.vignette > 0 ? gains.data() : nullptr;
                if (shifted)
                    warpRowShiftedAvx2(bits, stride, width, height, from, gainRow, line, done.data(), c.red, c.blue);
                else
                    warpRowAvx2(bits, stride, width, height, from, gainRow, line, done.data());
            }
#endif
            for (int x = 0; x < width; ++x) {
                // The 7 added here and the loop's own step pass over a group already drawn. A
                // width of 1918 has 239 groups and leaves 6 pixels to the scalar code.
                if (x % 8 == 0 && x + 8 <= width && done[size_t(x / 8)]) {
                    x += 7;
                    continue;
                }
                const float sx = from[x][0], sy = from[x][1];
                if (!(sx == sx)) { // NaN: nothing lands here
                    line[x] = qRgb(0, 0, 0);
                    continue;
                }
                float rgb[3];
                const float fx0 = std::floor(sx), fy0 = std::floor(sy);
                const int x0 = int(fx0), y0 = int(fy0);
                if (!shifted && x0 >= 0 && y0 >= 0 && x0 + 1 < width && y0 + 1 < height) {
                    // Inside: the four neighbours once for all three channels.
                    const float fx = sx - fx0, fy = sy - fy0;
                    const QRgb a = pixel(x0, y0), b = pixel(x0 + 1, y0), cc = pixel(x0, y0 + 1),
                               d = pixel(x0 + 1, y0 + 1);
                    // Weights and sums are in float and in the order used by warpRowAvx2, so a
                    // pixel comes out the same whether or not its group was drawn eight at a time.
                    const float wa = (1 - fx) * (1 - fy), wb = fx * (1 - fy), wc = (1 - fx) * fy, wd = fx * fy;
                    int k = 0;
                    for (const int shift : {16, 8, 0})
                        rgb[k++] = float((a >> shift) & 0xff) * wa + float((b >> shift) & 0xff) * wb
                            + float((cc >> shift) & 0xff) * wc + float((d >> shift) & 0xff) * wd;
                } else {
                    // For shifted channels and for pixels at the border. Reading red further left
                    // moves it right in the result: without a warp, a shift of 2 shows at x the
                    // red of x − 2.
                    rgb[0] = sample(sx - c.red, sy, 16);
                    rgb[1] = sample(sx, sy, 8);
                    rgb[2] = sample(sx - c.blue, sy, 0);
                }
                if (c.vignette > 0) {
                    const float gain = gainAt(x);
                    for (float& v : rgb)
                        v = std::min(255.0f, v * gain);
                }
                line[x] = qRgb(byte(rgb[0]), byte(rgb[1]), byte(rgb[2]));
            }
        }
    });
    return out;
}

} // namespace

QImage draw(const QImage& picture, const LensCorrectionSettings& s, const NodeContext& context)
{
    if (!s.enabled || picture.isNull())
        return picture;
    const Prepared c = prepared(s, scaleOf(context));
    const bool geometric = c.distortion != 0 || c.h != 0 || c.v != 0;
    // With nothing to correct, the picture itself is handed back, keeping its format and pixels.
    if (!geometric && c.red == 0 && c.blue == 0 && c.vignette == 0)
        return picture;
    const double w = picture.width(), h = picture.height();
    // Whole-pixel shifts need no interpolation. A red shift of 2 at scale 0.5 is 1 pixel and
    // qualifies; at scale 0.25 it is half a pixel and goes on to the sampling below.
    if (!geometric && c.vignette == 0 && c.red == std::round(c.red) && c.blue == std::round(c.blue))
        return FilterKernels::channelShift(FilterPicture::from(picture), int(c.red), 0, int(c.blue), 0)
            .toImageLike(picture);
    const double fit = fitScale(s, QSizeF(w, h));
    // The mapping is radial: the source's distance over the drawn one as a table of
    // the squared drawn distance (sheared points reach at most √2 · 1.5 / 0.75).
    constexpr int kSteps = 8192;
    constexpr double kMaxR2 = 8.0;
    // Indexed by the squared distance, so that looking up a pixel needs no square root. An entry
    // is the s / r of sourceOf, −1 where nothing lands, and 1 at the centre, where the quotient
    // would be 0 / 0.
    std::vector<double> ratio(kSteps + 1);
    for (int i = 0; i <= kSteps; ++i) {
        const double r = std::sqrt(kMaxR2 * i / kSteps);
        const std::optional<QPointF> p = sourceOf(c.distortion, QPointF(r, 0));
        ratio[size_t(i)] = !p ? -1.0 : r > 0 ? p->x() / r : 1.0;
    }
    const auto sourceAt = [&](QPointF q) -> std::optional<QPointF> {
        // For q = (0.3, 0.4) the squared distance is 0.25, so t = 0.25 / 8 · 8192 = 256 and entry
        // 256 is used as it stands.
        const double t = std::min((q.x() * q.x() + q.y() * q.y()) / kMaxR2, 1.0) * kSteps;
        // Held one below the last step so that i + 1 stays within the table when t reaches kSteps.
        const int i = std::min(int(t), kSteps - 1);
        const double a = ratio[size_t(i)], b = ratio[size_t(i) + 1];
        // Blending with the −1 mark would give a meaningless ratio, so a step with one end missing
        // counts as having no source.
        if (a < 0 || b < 0)
            return std::nullopt;
        return q * (a + (b - a) * (t - i));
    };
    // The shared pointer from sourceMapOf lives until this full expression ends, so the map stays
    // valid through the drawing even if another thread evicts it meanwhile.
    if (picture.format() == QImage::Format_RGB32)
        return drawOpaque(picture, c, *sourceMapOf(picture.size(), c, fit, sourceAt));
    const FilterPicture in = FilterPicture::from(picture);
    FilterPicture out(in.width, in.height);
    for (int y = 0; y < in.height; ++y)
        for (int x = 0; x < in.width; ++x) {
            const QPointF q((x + 0.5) / w - 0.5, (y + 0.5) / h - 0.5);
            float* dst = out.at(x, y);
            const std::optional<QPointF> p = sourceAt(unsheared(q * fit, c.h, c.v));
            if (!p) {
                // Cleared in all four channels, alpha included, where the opaque path writes
                // black.
                std::fill(dst, dst + 4, 0.0f);
                continue;
            }
            const double sx = (p->x() + 0.5) * w - 0.5, sy = (p->y() + 0.5) * h - 0.5;
            const auto mid = in.bilinearOrClear(sx, sy);
            // Green and alpha come from the unshifted point, so the outline of the picture does
            // not move with the red and blue shifts.
            dst[1] = mid[1];
            dst[3] = mid[3];
            dst[0] = c.red == 0 ? mid[0] : in.bilinearOrClear(sx - c.red, sy)[0];
            dst[2] = c.blue == 0 ? mid[2] : in.bilinearOrClear(sx - c.blue, sy)[2];
            if (c.vignette > 0) {
                // The same formula as gainAt in drawOpaque, to be changed together with it. The
                // cap is 1.0 because channels are fractions here, and alpha is left as it is.
                const double r2 = 2 * (q.x() * q.x() + q.y() * q.y());
                const float gain = float(1 / (1 - 0.4 * c.vignette * std::min(r2, 1.0)));
                for (int k = 0; k < 3; ++k)
                    dst[k] = std::min(1.0f, dst[k] * gain);
            }
        }
    return out.toImageLike(picture);
}

EffectNode node()
{
    // Zero is the neutral value of each number, at which its correction does nothing.
    const auto number = [](const char* key, const char* label, double low, double high) {
        EffectParameterSchema s;
        s.key = QString::fromLatin1(key);
        s.label = QString::fromLatin1(label);
        s.defaultValue = 0.0;
        s.minimum = low;
        s.maximum = high;
        s.keyframable = true;
        return s;
    };
    const auto flag = [](const char* key, const char* label, bool fallback) {
        EffectParameterSchema s;
        s.key = QString::fromLatin1(key);
        s.label = QString::fromLatin1(label);
        s.kind = EffectParameterSchema::Kind::flag;
        s.defaultValue = fallback;
        return s;
    };
    EffectParameterSchema profile;
    profile.key = QStringLiteral("lensProfile");
    profile.label = QStringLiteral("Lens Profile");
    profile.kind = EffectParameterSchema::Kind::choice;
    // The choices are the raw texts that settingsOf turns back into the enum with enumFromRaw, so
    // both sides draw on the same set of cases.
    for (const auto& c : EnumTraits<LensCorrectionSettings::LensProfile>::cases)
        profile.choices.append(QString::fromUtf8(c.raw.data(), qsizetype(c.raw.size())));
    profile.defaultValue = profile.choices.value(0);
    EffectNode node;
    node.type = kType.name();
    node.onDecodedPicture = true;
    // The keys must match those read in settingsOf. The ±5 offered for the channel shifts is
    // narrower than the ±50 that prepared lets through.
    node.parameters = {flag("enabled", "Enabled", false),
                       number("distortionAmount", "Barrel/Pin", -1, 1),
                       number("chromaticRedShift", "Red Channel", -5, 5),
                       number("chromaticBlueShift", "Blue Channel", -5, 5),
                       number("vignetteRemove", "Vignette Remove", 0, 1),
                       number("horizontalShear", "H Shear", -0.5, 0.5),
                       number("verticalShear", "V Shear", -0.5, 0.5),
                       flag("scaleToFit", "Scale to fit after correction", true),
                       profile};
    // Copied before the kernel is assigned: the copy that the kernel captures does not contain
    // that kernel, so the shared pointer forms no cycle with itself.
    auto schema = std::make_shared<EffectNode>(node);
    // With an empty input list, value(0) gives a null image, which draw returns unchanged.
    node.kernel = [schema](const QList<QImage>& inputs, const EffectValues& values, const NodeContext& context) {
        return draw(inputs.value(0), settingsOf(*schema, values), context);
    };
    return node;
}

} // namespace oryn::LensCorrectionNode
