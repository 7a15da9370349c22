#include "Platform/Media/ColorGradeKernel.h"

#include "Platform/Foundation/DirectWork.h"
#include "Platform/Foundation/WorkPools.h"
#include "Platform/Media/FramePool.h"

#include <QtGlobal>

#include <immintrin.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <memory>
#include <utility>

namespace oryn::ColorGradeKernel {

namespace {

constexpr float kLumaR = 0.2126f;
constexpr float kLumaG = 0.7152f;
constexpr float kLumaB = 0.0722f;
// Strength of the tone curves: below 3 keeps both curves monotonic for every
// amount in 0…1 (their slope never drops below 1 - amount × k / 3).
constexpr float kToneStrength = 1.5f;

float luma(const std::array<float, 3>& c)
{
    return kLumaR * c[0] + kLumaG * c[1] + kLumaB * c[2];
}

struct Prepared {
    GradeSettings s;
    /// Exposure times white balance, per channel, in linear light.
    float gain[3] = {1.0f, 1.0f, 1.0f};
    float hue[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
};

Prepared prepare(const GradeSettings& settings)
{
    Prepared p;
    p.s = settings;
    const double exposure = settings.exposureEnabled ? std::exp2(settings.exposureEV) : 1.0;
    const double balance[3] = {settings.redGain, settings.greenGain, settings.blueGain};
    for (int i = 0; i < 3; ++i)
        p.gain[i] = static_cast<float>(exposure * (settings.whiteBalanceEnabled ? balance[i] : 1.0));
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

// The per-pixel definition of the grade. The row path below runs the same
// operations in the same order on whole arrays; the two must agree to the bit.
std::array<float, 3> gradeStages(std::array<float, 3> c, const Prepared& p)
{
    const GradeSettings& s = p.s;
    if (s.exposureEnabled || s.whiteBalanceEnabled) {
        for (int i = 0; i < 3; ++i)
            c[i] = linearToSrgb(srgbToLinear(c[i]) * p.gain[i]);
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

// The row path: pixels are unpacked a chunk at a time into three float arrays,
// each enabled stage then runs as its own loop without branches over the whole
// chunk, and the result is packed back. Every stage loop has a fixed trip count,
// so the compiler turns it into straight vector code; the stage switches are
// tested once per chunk, not per pixel.

// 128 pixels: three 512-byte channel arrays stay in L1, and 1920 splits evenly.
constexpr int kChunk = 128;

// Everything a row needs, worked out once per call and shared by all workers.
struct RowPlan {
    // White balance and exposure are per component and come first, so for 8-bit
    // input they are one table per channel.
    alignas(64) float first[3][256];
    /// The first stage changes nothing: each table holds code / 255.
    bool firstIsPlain = false;
    bool colorControls = false;
    bool highlightShadow = false;
    bool hue = false;
    float saturation = 1.0f;
    float brightness = 0.0f;
    float contrast = 1.0f;
    /// Colour controls with no brightness offset and a contrast of 1: adding ±0 and
    /// multiplying by 1 give every value back as it was (a -0 made +0 comes out of
    /// the next subtraction the same), so the vector path leaves both out.
    bool plainControls = false;
    float liftScale = 0.0f; // shadow amount × tone strength
    float pullScale = 0.0f; // (1 - highlight amount) × tone strength
    float m[3][3] = {};
};

RowPlan makeRowPlan(const Prepared& p)
{
    RowPlan plan;
    const bool gains = p.s.exposureEnabled || p.s.whiteBalanceEnabled;
    for (int ch = 0; ch < 3; ++ch)
        for (int i = 0; i < 256; ++i) {
            const float v = static_cast<float>(i) / 255.0f;
            plan.first[ch][i] = gains ? linearToSrgb(srgbToLinear(v) * p.gain[ch]) : v;
        }
    plan.firstIsPlain = !gains;
    plan.colorControls = p.s.colorControlsEnabled;
    plan.highlightShadow = p.s.highlightShadowEnabled;
    plan.hue = p.s.hueEnabled;
    plan.saturation = static_cast<float>(p.s.saturation);
    plan.brightness = static_cast<float>(p.s.brightness);
    plan.contrast = static_cast<float>(p.s.contrast);
    plan.plainControls = plan.brightness == 0.0f && plan.contrast == 1.0f;
    // The per-pixel form multiplies left to right, so these leading products are exact hoists.
    plan.liftScale = static_cast<float>(p.s.shadowAmount) * kToneStrength;
    plan.pullScale = static_cast<float>(1.0 - p.s.highlightAmount) * kToneStrength;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            plan.m[i][j] = p.hue[i][j];
    return plan;
}

// The plan of the last settings graded on this thread: playing, every frame of a
// clip is graded alike, and its tables cost hundreds of powers to work out. Bands
// that other threads grade read it while the caller waits for them, so it stays
// as it is until the call returns.
const RowPlan& planFor(const GradeSettings& settings)
{
    thread_local struct {
        bool known = false;
        GradeSettings settings;
        RowPlan plan;
    } last;
    if (!last.known || !(last.settings == settings)) {
        last.plan = makeRowPlan(prepare(settings));
        last.settings = settings;
        last.known = true;
    }
    return last.plan;
}

struct Channels {
    alignas(32) quint32 alpha[kChunk];
    alignas(32) float r[kChunk];
    alignas(32) float g[kChunk];
    alignas(32) float b[kChunk];
};

// std::clamp(v, 0, 1) written on values: the same result for every input (NaN and
// -0 included), but without the references that keep the loops from vectorising.
[[gnu::always_inline]] inline float clamp01(float v)
{
    v = v < 0.0f ? 0.0f : v;
    return 1.0f < v ? 1.0f : v;
}

[[gnu::always_inline]] inline void colorControls(Channels& c, const RowPlan& plan)
{
    const float sat = plan.saturation;
    const float bright = plan.brightness;
    const float con = plan.contrast;
    for (int i = 0; i < kChunk; ++i) {
        const float y = kLumaR * c.r[i] + kLumaG * c.g[i] + kLumaB * c.b[i];
        float r = y + (c.r[i] - y) * sat;
        float g = y + (c.g[i] - y) * sat;
        float b = y + (c.b[i] - y) * sat;
        r += bright;
        g += bright;
        b += bright;
        c.r[i] = (r - 0.5f) * con + 0.5f;
        c.g[i] = (g - 0.5f) * con + 0.5f;
        c.b[i] = (b - 0.5f) * con + 0.5f;
    }
}

[[gnu::always_inline]] inline void highlightShadow(Channels& c, const RowPlan& plan)
{
    const float liftScale = plan.liftScale;
    const float pullScale = plan.pullScale;
    for (int i = 0; i < kChunk; ++i) {
        const float y = kLumaR * c.r[i] + kLumaG * c.g[i] + kLumaB * c.b[i];
        const float yc = clamp01(y);
        const float lift = liftScale * yc * (1 - yc) * (1 - yc);
        const float pull = pullScale * yc * yc * (1 - yc);
        const float target = y + lift - pull;
        // Both outcomes are worked out and one is kept: a select, not a branch.
        // The quotient of a near-black pixel is computed and thrown away.
        const bool scale = y > 1e-6f;
        const float ratio = target / y;
        const float offset = target - y;
        c.r[i] = scale ? c.r[i] * ratio : c.r[i] + offset;
        c.g[i] = scale ? c.g[i] * ratio : c.g[i] + offset;
        c.b[i] = scale ? c.b[i] * ratio : c.b[i] + offset;
    }
}

[[gnu::always_inline]] inline void hueRotation(Channels& c, const RowPlan& plan)
{
    const float(&m)[3][3] = plan.m;
    for (int i = 0; i < kChunk; ++i) {
        const float r = c.r[i], g = c.g[i], b = c.b[i];
        c.r[i] = m[0][0] * r + m[0][1] * g + m[0][2] * b;
        c.g[i] = m[1][0] * r + m[1][1] * g + m[1][2] * b;
        c.b[i] = m[2][0] * r + m[2][1] * g + m[2][2] * b;
    }
}

// Round half up; the clamped value is never negative, so this is lround without the call.
[[gnu::always_inline]] inline quint32 toByte(float v)
{
    return static_cast<quint32>(static_cast<int>(clamp01(v) * 255.0f + 0.5f)) & 0xffu;
}

// The stages after the first, each over the whole chunk.
[[gnu::always_inline]] inline void laterStages(Channels& c, const RowPlan& plan)
{
    if (plan.colorControls)
        colorControls(c, plan);
    if (plan.highlightShadow)
        highlightShadow(c, plan);
    if (plan.hue)
        hueRotation(c, plan);
}

// The graded chunk written out, each pixel with its alpha. Reads only the chunk's
// own arrays, which nothing else can point into, so the loop vectorises without
// checks for overlap (`out` may be the row it was read from).
[[gnu::always_inline]] inline void pack(const Channels& c, QRgb* out)
{
    for (int i = 0; i < kChunk; ++i)
        out[i] = c.alpha[i] | (toByte(c.r[i]) << 16) | (toByte(c.g[i]) << 8) | toByte(c.b[i]);
}

// A whole chunk of `kChunk` pixels from `in` to `out` (which may be the same).
void gradeChunkPortable(const QRgb* in, QRgb* out, const RowPlan& plan)
{
    Channels c;
    for (int i = 0; i < kChunk; ++i) {
        const QRgb v = in[i];
        c.alpha[i] = v & 0xff000000u;
        c.r[i] = plan.first[0][(v >> 16) & 0xffu];
        c.g[i] = plan.first[1][(v >> 8) & 0xffu];
        c.b[i] = plan.first[2][v & 0xffu];
    }
    laterStages(c, plan);
    pack(c, out);
}

// The first stage's look-ups one component at a time, straight from the pixels'
// bytes (blue, green, red, alpha in memory, as QRgb is on x86-64): one load of a
// byte and one of the table entry per component. Kept scalar on purpose: on the
// processors we play on, a vector gather of eight table entries costs more than
// their eight loads.
__attribute__((target("avx2"), optimize("no-tree-vectorize"))) void lookUpFirst(const QRgb* in, float* r, float* g,
                                                                                float* b, const RowPlan& plan)
{
    const uchar* bytes = reinterpret_cast<const uchar*>(in);
    for (int i = 0; i < kChunk; ++i) {
        b[i] = plan.first[2][bytes[4 * i]];
        g[i] = plan.first[1][bytes[4 * i + 1]];
        r[i] = plan.first[0][bytes[4 * i + 2]];
    }
}

// The first stage without white balance or exposure: each component's code over
// 255, worked out eight at a time (a correctly rounded division, so the very
// value the table holds) instead of looked up.
[[gnu::target("avx2")]] void plainFirst(const QRgb* in, float* r, float* g, float* b)
{
    const __m256i low = _mm256_set1_epi32(0xff);
    const __m256 full = _mm256_set1_ps(255.0f);
    for (int i = 0; i < kChunk; i += 8) {
        const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(in + i));
        _mm256_store_ps(r + i,
                        _mm256_div_ps(_mm256_cvtepi32_ps(_mm256_and_si256(_mm256_srli_epi32(v, 16), low)), full));
        _mm256_store_ps(g + i, _mm256_div_ps(_mm256_cvtepi32_ps(_mm256_and_si256(_mm256_srli_epi32(v, 8), low)), full));
        _mm256_store_ps(b + i, _mm256_div_ps(_mm256_cvtepi32_ps(_mm256_and_si256(v, low)), full));
    }
}

// The later stages and the packing of eight pixels held in registers, the same
// operations in the same order as the loops above (max(0, v) and min(1, v) are
// the comparisons of clamp01, NaN and -0 included; the selects are blends), so
// every value is the one the portable loop gives. No fused multiply-add.
[[gnu::target("avx2"), gnu::always_inline]] inline __m256 lumaOfEight(__m256 r, __m256 g, __m256 b)
{
    return _mm256_add_ps(
        _mm256_add_ps(_mm256_mul_ps(_mm256_set1_ps(kLumaR), r), _mm256_mul_ps(_mm256_set1_ps(kLumaG), g)),
        _mm256_mul_ps(_mm256_set1_ps(kLumaB), b));
}

template <bool PlainControls>
[[gnu::target("avx2"), gnu::always_inline]] inline __m256 colorControlOfEight(__m256 v, __m256 y, const RowPlan& plan)
{
    const __m256 half = _mm256_set1_ps(0.5f);
    v = _mm256_add_ps(y, _mm256_mul_ps(_mm256_sub_ps(v, y), _mm256_set1_ps(plan.saturation)));
    if constexpr (PlainControls)
        return _mm256_add_ps(_mm256_sub_ps(v, half), half);
    v = _mm256_add_ps(v, _mm256_set1_ps(plan.brightness));
    return _mm256_add_ps(_mm256_mul_ps(_mm256_sub_ps(v, half), _mm256_set1_ps(plan.contrast)), half);
}

[[gnu::target("avx2"), gnu::always_inline]] inline __m256 hueRowOfEight(const float (&row)[3], __m256 r, __m256 g,
                                                                        __m256 b)
{
    return _mm256_add_ps(
        _mm256_add_ps(_mm256_mul_ps(_mm256_set1_ps(row[0]), r), _mm256_mul_ps(_mm256_set1_ps(row[1]), g)),
        _mm256_mul_ps(_mm256_set1_ps(row[2]), b));
}

template <bool ColorControls, bool Hue, bool PlainControls>
[[gnu::target("avx2"), gnu::always_inline]] inline void stagesOfEight(__m256& r, __m256& g, __m256& b,
                                                                      const RowPlan& plan)
{
    if constexpr (ColorControls) {
        const __m256 y = lumaOfEight(r, g, b);
        r = colorControlOfEight<PlainControls>(r, y, plan);
        g = colorControlOfEight<PlainControls>(g, y, plan);
        b = colorControlOfEight<PlainControls>(b, y, plan);
    }
    if constexpr (Hue) {
        const __m256 r2 = hueRowOfEight(plan.m[0], r, g, b);
        const __m256 g2 = hueRowOfEight(plan.m[1], r, g, b);
        b = hueRowOfEight(plan.m[2], r, g, b);
        r = r2;
        g = g2;
    }
}

// toByte for eight values: max(0, v) and min(1, v) keep v where the comparisons
// of clamp01 do (NaN and -0 included), and a NaN converts to the integer whose
// low byte is 0, as the scalar conversion does.
[[gnu::target("avx2"), gnu::always_inline]] inline __m256i bytesOf(__m256 v)
{
    const __m256 clamped = _mm256_min_ps(_mm256_set1_ps(1.0f), _mm256_max_ps(_mm256_setzero_ps(), v));
    const __m256 scaled = _mm256_add_ps(_mm256_mul_ps(clamped, _mm256_set1_ps(255.0f)), _mm256_set1_ps(0.5f));
    return _mm256_and_si256(_mm256_cvttps_epi32(scaled), _mm256_set1_epi32(0xff));
}

// Eight pixels' first-stage values of one component, looked up from the byte of
// that component at `bytes` in each pixel and put straight into a register: no trip
// through the chunk's arrays, whose stores and reloads cost more than the look-ups.
[[gnu::target("avx2"), gnu::always_inline]] inline __m256 lookUpEight(const uchar* bytes, const float* table)
{
    return _mm256_setr_ps(table[bytes[0]], table[bytes[4]], table[bytes[8]], table[bytes[12]], table[bytes[16]],
                          table[bytes[20]], table[bytes[24]], table[bytes[28]]);
}

// A chunk whose first stage is looked up and that has no highlight/shadow stage:
// every stage eight pixels a step in registers, the look-ups included.
template <bool ColorControls, bool Hue, bool PlainControls>
[[gnu::target("avx2"), gnu::always_inline]] inline void lookUpChunkInRegisters(const QRgb* in, QRgb* out,
                                                                               const RowPlan& plan)
{
    const __m256i alpha = _mm256_set1_epi32(int(0xff000000u));
    const uchar* const bytes = reinterpret_cast<const uchar*>(in);
    for (int i = 0; i < kChunk; i += 8) {
        // Read before `out` is written: they may be the same pixels.
        const __m256i a = _mm256_and_si256(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(in + i)), alpha);
        const uchar* const p = bytes + 4 * i;
        __m256 vb = lookUpEight(p, plan.first[2]);
        __m256 vg = lookUpEight(p + 1, plan.first[1]);
        __m256 vr = lookUpEight(p + 2, plan.first[0]);
        stagesOfEight<ColorControls, Hue, PlainControls>(vr, vg, vb, plan);
        const __m256i packed = _mm256_or_si256(_mm256_or_si256(a, _mm256_slli_epi32(bytesOf(vr), 16)),
                                               _mm256_or_si256(_mm256_slli_epi32(bytesOf(vg), 8), bytesOf(vb)));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i), packed);
    }
}

// The unmasked AVX-512 shifts, min, max and conversion of GCC 12's headers start
// from an undefined register that its -Wuninitialized reports; their zero-masked
// forms over every lane are the same instructions without it.
constexpr __mmask16 kAllSixteen = 0xffff;

// One component's first-stage values of a whole chunk into `values`, from the
// byte `shift` bits up in each pixel, with AVX-512: the table's 256 entries stay in
// sixteen registers over the chunk, each permute picks sixteen values from 32
// entries by the indices' low five bits, and the three bits above choose among the
// eight picks; no byte load, entry load and insert per pixel. The values are the
// table's own floats.
[[gnu::target("avx512f")]] inline void lookUpChunkAvx512(const QRgb* in, int shift, const float* table, float* values)
{
    __m512 t[16];
    for (int k = 0; k < 16; ++k)
        t[k] = _mm512_loadu_ps(table + 16 * k);
    const __m512i bit5 = _mm512_set1_epi32(32);
    const __m512i bit6 = _mm512_set1_epi32(64);
    const __m512i bit7 = _mm512_set1_epi32(128);
    for (int i = 0; i < kChunk; i += 16) {
        // Bits 8 and up may hold other components: the permutes read bits 0-4 and
        // the tests bits 5-7 only.
        const __m512i index =
            _mm512_maskz_srlv_epi32(kAllSixteen, _mm512_loadu_si512(in + i), _mm512_set1_epi32(shift));
        const __mmask16 m5 = _mm512_test_epi32_mask(index, bit5);
        const __mmask16 m6 = _mm512_test_epi32_mask(index, bit6);
        const __mmask16 m7 = _mm512_test_epi32_mask(index, bit7);
        const __m512 q0 = _mm512_mask_blend_ps(m5, _mm512_permutex2var_ps(t[0], index, t[1]),
                                               _mm512_permutex2var_ps(t[2], index, t[3]));
        const __m512 q1 = _mm512_mask_blend_ps(m5, _mm512_permutex2var_ps(t[4], index, t[5]),
                                               _mm512_permutex2var_ps(t[6], index, t[7]));
        const __m512 q2 = _mm512_mask_blend_ps(m5, _mm512_permutex2var_ps(t[8], index, t[9]),
                                               _mm512_permutex2var_ps(t[10], index, t[11]));
        const __m512 q3 = _mm512_mask_blend_ps(m5, _mm512_permutex2var_ps(t[12], index, t[13]),
                                               _mm512_permutex2var_ps(t[14], index, t[15]));
        _mm512_storeu_ps(values + i,
                         _mm512_mask_blend_ps(m7, _mm512_mask_blend_ps(m6, q0, q1), _mm512_mask_blend_ps(m6, q2, q3)));
    }
}

[[gnu::target("avx512f"), gnu::always_inline]] inline __m512 lumaOfSixteen(__m512 r, __m512 g, __m512 b)
{
    return _mm512_add_ps(
        _mm512_add_ps(_mm512_mul_ps(_mm512_set1_ps(kLumaR), r), _mm512_mul_ps(_mm512_set1_ps(kLumaG), g)),
        _mm512_mul_ps(_mm512_set1_ps(kLumaB), b));
}

template <bool PlainControls>
[[gnu::target("avx512f"), gnu::always_inline]] inline __m512 colorControlOfSixteen(__m512 v, __m512 y,
                                                                                   const RowPlan& plan)
{
    const __m512 half = _mm512_set1_ps(0.5f);
    v = _mm512_add_ps(y, _mm512_mul_ps(_mm512_sub_ps(v, y), _mm512_set1_ps(plan.saturation)));
    if constexpr (PlainControls)
        return _mm512_add_ps(_mm512_sub_ps(v, half), half);
    v = _mm512_add_ps(v, _mm512_set1_ps(plan.brightness));
    return _mm512_add_ps(_mm512_mul_ps(_mm512_sub_ps(v, half), _mm512_set1_ps(plan.contrast)), half);
}

[[gnu::target("avx512f"), gnu::always_inline]] inline __m512 hueRowOfSixteen(const float (&row)[3], __m512 r, __m512 g,
                                                                             __m512 b)
{
    return _mm512_add_ps(
        _mm512_add_ps(_mm512_mul_ps(_mm512_set1_ps(row[0]), r), _mm512_mul_ps(_mm512_set1_ps(row[1]), g)),
        _mm512_mul_ps(_mm512_set1_ps(row[2]), b));
}

// bytesOf for sixteen values, the same comparisons in the same order.
[[gnu::target("avx512f"), gnu::always_inline]] inline __m512i bytesOfSixteen(__m512 v)
{
    const __m512 clamped = _mm512_maskz_min_ps(kAllSixteen, _mm512_set1_ps(1.0f),
                                               _mm512_maskz_max_ps(kAllSixteen, _mm512_setzero_ps(), v));
    const __m512 scaled = _mm512_add_ps(_mm512_mul_ps(clamped, _mm512_set1_ps(255.0f)), _mm512_set1_ps(0.5f));
    return _mm512_and_si512(_mm512_maskz_cvttps_epi32(kAllSixteen, scaled), _mm512_set1_epi32(0xff));
}

// A chunk whose first stage is looked up and that has no highlight/shadow stage,
// with AVX-512, where the look-ups cost the most: each component's look-ups over the
// whole chunk (see lookUpChunkAvx512), then the later stages and the packing sixteen
// pixels a step, the AVX2 build's operations in the same order (this file is built
// without fused multiply-adds), so every byte is the same.
template <bool ColorControls, bool Hue, bool PlainControls>
__attribute__((target("avx512f"))) void gradeChunkAvx512(const QRgb* in, QRgb* out, const RowPlan& plan)
{
    Channels c;
    lookUpChunkAvx512(in, 0, plan.first[2], c.b);
    lookUpChunkAvx512(in, 8, plan.first[1], c.g);
    lookUpChunkAvx512(in, 16, plan.first[0], c.r);
    const __m512i alpha = _mm512_set1_epi32(int(0xff000000u));
    for (int i = 0; i < kChunk; i += 16) {
        // Read before `out` is written: they may be the same pixels.
        const __m512i v = _mm512_loadu_si512(in + i);
        __m512 vb = _mm512_loadu_ps(c.b + i);
        __m512 vg = _mm512_loadu_ps(c.g + i);
        __m512 vr = _mm512_loadu_ps(c.r + i);
        if constexpr (ColorControls) {
            const __m512 y = lumaOfSixteen(vr, vg, vb);
            vr = colorControlOfSixteen<PlainControls>(vr, y, plan);
            vg = colorControlOfSixteen<PlainControls>(vg, y, plan);
            vb = colorControlOfSixteen<PlainControls>(vb, y, plan);
        }
        if constexpr (Hue) {
            const __m512 r2 = hueRowOfSixteen(plan.m[0], vr, vg, vb);
            const __m512 g2 = hueRowOfSixteen(plan.m[1], vr, vg, vb);
            vb = hueRowOfSixteen(plan.m[2], vr, vg, vb);
            vr = r2;
            vg = g2;
        }
        const __m512i packed = _mm512_or_si512(
            _mm512_or_si512(_mm512_and_si512(v, alpha), _mm512_maskz_slli_epi32(kAllSixteen, bytesOfSixteen(vr), 16)),
            _mm512_or_si512(_mm512_maskz_slli_epi32(kAllSixteen, bytesOfSixteen(vg), 8), bytesOfSixteen(vb)));
        _mm512_storeu_si512(out + i, packed);
    }
}

// The same with AVX2, one build per set of later stages: the first stage, then the
// later stages and the packing eight pixels a step in registers, with no pass over
// the chunk between stages. A looked-up first stage goes into the registers as
// well; a plain one is worked out over the chunk first (its divisions in the
// registers' chain ran slower). With the highlight/shadow stage the stages keep
// their loops over the chunk (its quotient and selects beside the other stages in
// registers ran slower), and only the packing is done here.
template <bool ColorControls, bool HighlightShadow, bool Hue, bool PlainControls = false>
__attribute__((target("avx2"))) void gradeChunkAvx2(const QRgb* in, QRgb* out, const RowPlan& plan)
{
    if constexpr (!HighlightShadow) {
        if (!plan.firstIsPlain) {
            lookUpChunkInRegisters<ColorControls, Hue, PlainControls>(in, out, plan);
            return;
        }
    }
    Channels c;
    if (plan.firstIsPlain)
        plainFirst(in, c.r, c.g, c.b);
    else
        lookUpFirst(in, c.r, c.g, c.b, plan);
    float* const r = c.r;
    float* const g = c.g;
    float* const b = c.b;
    if constexpr (HighlightShadow) {
        if constexpr (ColorControls)
            colorControls(c, plan);
        highlightShadow(c, plan);
        if constexpr (Hue)
            hueRotation(c, plan);
    }
    const __m256i alpha = _mm256_set1_epi32(int(0xff000000u));
    for (int i = 0; i < kChunk; i += 8) {
        // Read before `out` is written: they may be the same pixels.
        const __m256i a = _mm256_and_si256(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(in + i)), alpha);
        __m256 vr = _mm256_load_ps(r + i), vg = _mm256_load_ps(g + i), vb = _mm256_load_ps(b + i);
        if constexpr (!HighlightShadow)
            stagesOfEight<ColorControls, Hue, PlainControls>(vr, vg, vb, plan);
        const __m256i packed = _mm256_or_si256(_mm256_or_si256(a, _mm256_slli_epi32(bytesOf(vr), 16)),
                                               _mm256_or_si256(_mm256_slli_epi32(bytesOf(vg), 8), bytesOf(vb)));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i), packed);
    }
}

using ChunkFunction = void (*)(const QRgb*, QRgb*, const RowPlan&);

// The chunk function for the plan's stages: one AVX2 build per set of stages,
// picked where the processor has AVX2 (checked once), else the portable one.
ChunkFunction chunkFunction(const RowPlan& plan)
{
    static const bool avx2 = __builtin_cpu_supports("avx2");
    static const bool avx512 = __builtin_cpu_supports("avx512f");
    if (!avx2)
        return gradeChunkPortable;
    // A looked-up first stage without the highlight/shadow stage: the AVX-512 builds.
    if (avx512 && !plan.firstIsPlain && !plan.highlightShadow) {
        if (plan.colorControls && plan.plainControls)
            return plan.hue ? gradeChunkAvx512<true, true, true> : gradeChunkAvx512<true, false, true>;
        static constexpr ChunkFunction kAvx512[4] = {
            gradeChunkAvx512<false, false, false>, gradeChunkAvx512<true, false, false>,
            gradeChunkAvx512<false, true, false>, gradeChunkAvx512<true, true, false>};
        return kAvx512[(plan.colorControls ? 1 : 0) | (plan.hue ? 2 : 0)];
    }
    static constexpr ChunkFunction kAvx2[8] = {gradeChunkAvx2<false, false, false>, gradeChunkAvx2<true, false, false>,
                                               gradeChunkAvx2<false, true, false>,  gradeChunkAvx2<true, true, false>,
                                               gradeChunkAvx2<false, false, true>,  gradeChunkAvx2<true, false, true>,
                                               gradeChunkAvx2<false, true, true>,   gradeChunkAvx2<true, true, true>};
    // Plain colour controls without the highlight/shadow stage, whose loops keep
    // both steps, have builds of their own.
    if (plan.colorControls && plan.plainControls && !plan.highlightShadow)
        return plan.hue ? gradeChunkAvx2<true, false, true, true> : gradeChunkAvx2<true, false, false, true>;
    return kAvx2[(plan.colorControls ? 1 : 0) | (plan.highlightShadow ? 2 : 0) | (plan.hue ? 4 : 0)];
}

// One row from `in` to `out` (the same row when grading in place). The row's tail
// goes through a whole chunk too, copied out and back, so every pixel takes the
// vector path; the copy's unused pixels are black.
void gradeRow(const QRgb* in, QRgb* out, int width, const RowPlan& plan, ChunkFunction chunk)
{
    int x = 0;
    for (; x + kChunk <= width; x += kChunk)
        chunk(in + x, out + x, plan);
    if (x < width) {
        QRgb tail[kChunk] = {};
        std::copy(in + x, in + width, tail);
        chunk(tail, tail, plan);
        std::copy(tail, tail + (width - x), out + x);
    }
}

// Rows `firstRow` to `endRow` of `from` into the same rows of `to` (the same
// pixels when grading in place).
struct Rows {
    const uchar* from = nullptr;
    qsizetype fromBytesPerLine = 0;
    uchar* to = nullptr;
    qsizetype toBytesPerLine = 0;
    int width = 0;
};

void gradeRows(const Rows& rows, const RowPlan& plan, int firstRow, int endRow)
{
    const ChunkFunction chunk = chunkFunction(plan);
    for (int y = firstRow; y < endRow; ++y)
        gradeRow(reinterpret_cast<const QRgb*>(rows.from + y * rows.fromBytesPerLine),
                 reinterpret_cast<QRgb*>(rows.to + y * rows.toBytesPerLine), rows.width, plan, chunk);
}

// One picture's rows, cut into bands that whoever comes first claims: the caller
// and any threads of the shared compute pool that pick up the job. The caller always works too, so a
// job finishes even when every pool thread is busy with other callers' pictures,
// and it only ever waits for bands that are already being graded.
struct BandJob {
    Rows pixels;
    int rows = 0;
    int bands = 0;
    // Lives on the caller's stack; read only by a thread that claimed a band,
    // and the caller waits for every claimed band before it returns.
    const RowPlan* plan = nullptr;
    std::atomic<int> next{0};
    std::atomic<int> done{0};

    void work()
    {
        int finished = 0;
        for (int band = next.fetch_add(1, std::memory_order_relaxed); band < bands;
             band = next.fetch_add(1, std::memory_order_relaxed)) {
            gradeRows(pixels, *plan, int(qint64(rows) * band / bands), int(qint64(rows) * (band + 1) / bands));
            ++finished;
        }
        // Release: the rows written here are visible to the caller once it sees the count.
        if (finished > 0 && done.fetch_add(finished, std::memory_order_acq_rel) + finished == bands)
            done.notify_all();
    }

    void waitUntilDone()
    {
        for (int seen = done.load(std::memory_order_acquire); seen != bands;
             seen = done.load(std::memory_order_acquire))
            done.wait(seen, std::memory_order_acquire);
    }
};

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
    return gradeStages(rgb, prepare(settings));
}

void apply(QImage& image, const GradeSettings& settings)
{
    applyParallel(image, settings, 1);
}

void applyParallel(QImage& image, const GradeSettings& settings, int threads)
{
    if (settings.isIdentity() || !prepareImage(image))
        return;
    const RowPlan& plan = planFor(settings);
    const int rows = image.height();
    const int workers = std::clamp(threads, 1, std::max(1, rows));
    // A picture that shares its pixels (with the decoder's cache, say) is graded
    // from them into pooled memory of its own, taken once on this thread: one pass
    // over the pixels rather than a copy and then the grade. One that owns its
    // pixels is graded in place. The workers then share one unshared buffer.
    QImage shared;
    if (!image.isDetached()) {
        if (QImage own = FramePool::takeLike(image); !own.isNull())
            shared = std::exchange(image, std::move(own));
    }
    Rows pixels;
    pixels.to = image.bits(); // (copied by QImage here if the pool had no memory for it)
    pixels.toBytesPerLine = image.bytesPerLine();
    pixels.from = shared.isNull() ? pixels.to : shared.constBits();
    pixels.fromBytesPerLine = shared.isNull() ? pixels.toBytesPerLine : shared.bytesPerLine();
    pixels.width = image.width();
    if (workers == 1) {
        gradeRows(pixels, plan, 0, rows);
        return;
    }
    auto job = std::make_shared<BandJob>();
    job->pixels = pixels;
    job->rows = rows;
    // A few bands per worker, so a worker that lost its core to the encoder for a
    // while leaves its share to the others instead of holding up the picture.
    job->bands = std::min(rows, workers * 4);
    job->plan = &plan;
    // Offers beyond the bands still free find nothing to claim and return at once.
    for (int i = std::min(workers - 1, WorkPools::computeThreads()); i > 0; --i)
        DirectWork::startCompute([job] { job->work(); });
    job->work();
    job->waitUntilDone();
}

} // namespace oryn::ColorGradeKernel
