#include "Platform/Media/detail/HalfSizeYuvToRgb.h"

#include <immintrin.h>

#include <algorithm>
#include <cmath>

namespace oryn::media_detail {

namespace {

// Fixed point: the sum of four luma samples and the centred chroma samples are
// weighed in units of 2^-18, so the four-sample mean needs no division of its own
// and the largest sum (about 1.5e8) stays well inside 32 bits.
constexpr int kShift = 18;
constexpr int kHalf = 1 << (kShift - 1);

struct Weights {
    int luma = 0; ///< per unit of the four-sample sum
    int lumaOffset = 0; ///< the sum that shows black
    int crToR = 0;
    int cbToG = 0;
    int crToG = 0;
    int cbToB = 0;
};

int fixed(double v)
{
    return int(std::lround(v * (1 << kShift)));
}

// The matrix and range the general converter uses: Y' = (Y − 16)·255/219 and
// chroma ·255/224 at limited range, plain values at full range.
Weights weightsOf(bool bt709, bool fullRange)
{
    const double kr = bt709 ? 0.2126 : 0.299;
    const double kb = bt709 ? 0.0722 : 0.114;
    const double kg = 1.0 - kr - kb;
    const double lumaScale = fullRange ? 1.0 : 255.0 / 219.0;
    const double chromaScale = fullRange ? 1.0 : 255.0 / 224.0;
    Weights w;
    w.luma = fixed(lumaScale / 4.0);
    w.lumaOffset = fullRange ? 0 : 4 * 16;
    w.crToR = fixed(2.0 * (1.0 - kr) * chromaScale);
    w.cbToG = fixed(2.0 * kb * (1.0 - kb) / kg * chromaScale);
    w.crToG = fixed(2.0 * kr * (1.0 - kr) / kg * chromaScale);
    w.cbToB = fixed(2.0 * (1.0 - kb) * chromaScale);
    return w;
}

inline uint32_t channel(int value)
{
    return uint32_t(std::clamp(value >> kShift, 0, 255));
}

// One output line from two luma lines and one chroma line. Plain loops over whole
// lines, so the compiler vectorises them (eight pixels a step in the AVX2 build).
template <int Step>
__attribute__((always_inline)) inline void lineOf(const uint8_t* __restrict top, const uint8_t* __restrict bottom,
                                                  const uint8_t* __restrict cb, const uint8_t* __restrict cr, int width,
                                                  const Weights w, uint32_t* __restrict out)
{
    for (int x = 0; x < width; ++x) {
        const int sum = int(top[2 * x]) + int(top[2 * x + 1]) + int(bottom[2 * x]) + int(bottom[2 * x + 1]);
        const int y = (sum - w.lumaOffset) * w.luma + kHalf;
        const int u = int(cb[Step * x]) - 128;
        const int v = int(cr[Step * x]) - 128;
        const uint32_t r = channel(y + w.crToR * v);
        const uint32_t g = channel(y - w.cbToG * u - w.crToG * v);
        const uint32_t b = channel(y + w.cbToB * u);
        out[x] = 0xff000000u | (r << 16) | (g << 8) | b;
    }
}

template <int Step>
__attribute__((always_inline)) inline void pictureOf(const HalfSizeYuvToRgb::Planes& p, int width, int height,
                                                     uchar* out, qsizetype outStride)
{
    const Weights w = weightsOf(p.bt709, p.fullRange);
    for (int row = 0; row < height; ++row) {
        const uint8_t* top = p.luma + qsizetype(2 * row) * p.lumaStride;
        lineOf<Step>(top, top + p.lumaStride, p.cb + qsizetype(row) * p.cbStride, p.cr + qsizetype(row) * p.crStride,
                     width, w, reinterpret_cast<uint32_t*>(out + qsizetype(row) * outStride));
    }
}

void portable(const HalfSizeYuvToRgb::Planes& p, int width, int height, uchar* out, qsizetype outStride)
{
    if (p.chromaStep == 2)
        pictureOf<2>(p, width, height, out, outStride);
    else
        pictureOf<1>(p, width, height, out, outStride);
}

// `channel` for eight values.
[[gnu::target("avx2"), gnu::always_inline]] inline __m256i channelsOf(__m256i value)
{
    return _mm256_min_epi32(_mm256_max_epi32(_mm256_srai_epi32(value, kShift), _mm256_setzero_si256()),
                            _mm256_set1_epi32(255));
}

// Eight output pixels from their 2x2 luma sums and chroma samples (32-bit lanes):
// the integer formula of `lineOf`, so the same pixels to the bit.
[[gnu::target("avx2"), gnu::always_inline]] inline __m256i pixelsOf(__m256i sum, __m256i cb, __m256i cr,
                                                                    const Weights& w)
{
    const __m256i y = _mm256_add_epi32(
        _mm256_mullo_epi32(_mm256_sub_epi32(sum, _mm256_set1_epi32(w.lumaOffset)), _mm256_set1_epi32(w.luma)),
        _mm256_set1_epi32(kHalf));
    const __m256i u = _mm256_sub_epi32(cb, _mm256_set1_epi32(128));
    const __m256i v = _mm256_sub_epi32(cr, _mm256_set1_epi32(128));
    const __m256i r = channelsOf(_mm256_add_epi32(y, _mm256_mullo_epi32(_mm256_set1_epi32(w.crToR), v)));
    const __m256i g =
        channelsOf(_mm256_sub_epi32(_mm256_sub_epi32(y, _mm256_mullo_epi32(_mm256_set1_epi32(w.cbToG), u)),
                                    _mm256_mullo_epi32(_mm256_set1_epi32(w.crToG), v)));
    const __m256i b = channelsOf(_mm256_add_epi32(y, _mm256_mullo_epi32(_mm256_set1_epi32(w.cbToB), u)));
    return _mm256_or_si256(_mm256_or_si256(_mm256_set1_epi32(int(0xff000000u)), _mm256_slli_epi32(r, 16)),
                           _mm256_or_si256(_mm256_slli_epi32(g, 8), b));
}

// One output line, sixteen pixels a step: each luma line's 32 bytes summed in
// pairs (multiply-add by ones) into 16-bit sums, the two lines added, then the
// pixels worked out in two halves of eight. The line's last pixels go through
// `lineOf`.
template <int Step>
[[gnu::target("avx2")]] void lineOfAvx2(const uint8_t* __restrict top, const uint8_t* __restrict bottom,
                                        const uint8_t* __restrict cb, const uint8_t* __restrict cr, int width,
                                        const Weights w, uint32_t* __restrict out)
{
    const __m256i ones = _mm256_set1_epi8(1);
    int x = 0;
    for (; x + 16 <= width; x += 16) {
        const __m256i t = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(top + 2 * x));
        const __m256i b = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(bottom + 2 * x));
        const __m256i sums = _mm256_add_epi16(_mm256_maddubs_epi16(t, ones), _mm256_maddubs_epi16(b, ones));
        __m256i cbLow, cbHigh, crLow, crHigh;
        if constexpr (Step == 1) {
            const __m128i cbs = _mm_loadu_si128(reinterpret_cast<const __m128i*>(cb + x));
            const __m128i crs = _mm_loadu_si128(reinterpret_cast<const __m128i*>(cr + x));
            cbLow = _mm256_cvtepu8_epi32(cbs);
            cbHigh = _mm256_cvtepu8_epi32(_mm_srli_si128(cbs, 8));
            crLow = _mm256_cvtepu8_epi32(crs);
            crHigh = _mm256_cvtepu8_epi32(_mm_srli_si128(crs, 8));
        } else {
            // Interleaved: Cb in the low byte of each 16-bit pair, Cr in the high.
            const __m256i pairs = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(cb + 2 * x));
            const __m256i cbs = _mm256_and_si256(pairs, _mm256_set1_epi16(0xff));
            const __m256i crs = _mm256_srli_epi16(pairs, 8);
            cbLow = _mm256_cvtepu16_epi32(_mm256_castsi256_si128(cbs));
            cbHigh = _mm256_cvtepu16_epi32(_mm256_extracti128_si256(cbs, 1));
            crLow = _mm256_cvtepu16_epi32(_mm256_castsi256_si128(crs));
            crHigh = _mm256_cvtepu16_epi32(_mm256_extracti128_si256(crs, 1));
        }
        const __m256i sumLow = _mm256_cvtepu16_epi32(_mm256_castsi256_si128(sums));
        const __m256i sumHigh = _mm256_cvtepu16_epi32(_mm256_extracti128_si256(sums, 1));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + x), pixelsOf(sumLow, cbLow, crLow, w));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + x + 8), pixelsOf(sumHigh, cbHigh, crHigh, w));
    }
    lineOf<Step>(top + 2 * x, bottom + 2 * x, cb + Step * x, cr + Step * x, width - x, w, out + x);
}

// The unmasked forms of these AVX-512 intrinsics in GCC 12's headers start from an
// undefined register that its -Wuninitialized reports; the zero-masked forms over
// every lane are the same instructions without it.
constexpr __mmask16 kAll16 = 0xffff;
constexpr __mmask32 kAll32 = 0xffffffff;

// `channel` for sixteen values.
[[gnu::target("avx512f"), gnu::always_inline]] inline __m512i channelsOfSixteen(__m512i value)
{
    return _mm512_maskz_min_epi32(
        kAll16, _mm512_maskz_max_epi32(kAll16, _mm512_maskz_srai_epi32(kAll16, value, kShift), _mm512_setzero_si512()),
        _mm512_set1_epi32(255));
}

// Sixteen output pixels from their 2x2 luma sums and chroma samples (32-bit lanes):
// the integer formula of `lineOf`, so the same pixels to the bit.
[[gnu::target("avx512f"), gnu::always_inline]] inline __m512i pixelsOfSixteen(__m512i sum, __m512i cb, __m512i cr,
                                                                              const Weights& w)
{
    const __m512i y = _mm512_add_epi32(
        _mm512_mullo_epi32(_mm512_sub_epi32(sum, _mm512_set1_epi32(w.lumaOffset)), _mm512_set1_epi32(w.luma)),
        _mm512_set1_epi32(kHalf));
    const __m512i u = _mm512_sub_epi32(cb, _mm512_set1_epi32(128));
    const __m512i v = _mm512_sub_epi32(cr, _mm512_set1_epi32(128));
    const __m512i r = channelsOfSixteen(_mm512_add_epi32(y, _mm512_mullo_epi32(_mm512_set1_epi32(w.crToR), v)));
    const __m512i g =
        channelsOfSixteen(_mm512_sub_epi32(_mm512_sub_epi32(y, _mm512_mullo_epi32(_mm512_set1_epi32(w.cbToG), u)),
                                           _mm512_mullo_epi32(_mm512_set1_epi32(w.crToG), v)));
    const __m512i b = channelsOfSixteen(_mm512_add_epi32(y, _mm512_mullo_epi32(_mm512_set1_epi32(w.cbToB), u)));
    return _mm512_or_si512(_mm512_or_si512(_mm512_set1_epi32(int(0xff000000u)), _mm512_maskz_slli_epi32(kAll16, r, 16)),
                           _mm512_or_si512(_mm512_maskz_slli_epi32(kAll16, g, 8), b));
}

// One output line with AVX-512, thirty-two pixels a step, as `lineOfAvx2` does
// sixteen: each luma line's 64 bytes summed in pairs, the two lines added, then the
// pixels worked out in two halves of sixteen. The line's last pixels go through
// `lineOf`.
template <int Step>
[[gnu::target("avx512f,avx512bw")]] void lineOfAvx512(const uint8_t* __restrict top, const uint8_t* __restrict bottom,
                                                      const uint8_t* __restrict cb, const uint8_t* __restrict cr,
                                                      int width, const Weights w, uint32_t* __restrict out)
{
    const __m512i ones = _mm512_set1_epi8(1);
    int x = 0;
    for (; x + 32 <= width; x += 32) {
        const __m512i t = _mm512_loadu_si512(top + 2 * x);
        const __m512i b = _mm512_loadu_si512(bottom + 2 * x);
        const __m512i sums =
            _mm512_add_epi16(_mm512_maskz_maddubs_epi16(kAll32, t, ones), _mm512_maskz_maddubs_epi16(kAll32, b, ones));
        __m512i cbLow, cbHigh, crLow, crHigh;
        if constexpr (Step == 1) {
            const __m256i cbs = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(cb + x));
            const __m256i crs = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(cr + x));
            cbLow = _mm512_maskz_cvtepu8_epi32(kAll16, _mm256_castsi256_si128(cbs));
            cbHigh = _mm512_maskz_cvtepu8_epi32(kAll16, _mm256_extracti128_si256(cbs, 1));
            crLow = _mm512_maskz_cvtepu8_epi32(kAll16, _mm256_castsi256_si128(crs));
            crHigh = _mm512_maskz_cvtepu8_epi32(kAll16, _mm256_extracti128_si256(crs, 1));
        } else {
            // Interleaved: Cb in the low byte of each 16-bit pair, Cr in the high.
            const __m512i pairs = _mm512_loadu_si512(cb + 2 * x);
            const __m512i cbs = _mm512_and_si512(pairs, _mm512_set1_epi16(0xff));
            const __m512i crs = _mm512_maskz_srli_epi16(kAll32, pairs, 8);
            cbLow = _mm512_maskz_cvtepu16_epi32(kAll16, _mm512_castsi512_si256(cbs));
            cbHigh = _mm512_maskz_cvtepu16_epi32(kAll16, _mm512_maskz_extracti64x4_epi64(0xff, cbs, 1));
            crLow = _mm512_maskz_cvtepu16_epi32(kAll16, _mm512_castsi512_si256(crs));
            crHigh = _mm512_maskz_cvtepu16_epi32(kAll16, _mm512_maskz_extracti64x4_epi64(0xff, crs, 1));
        }
        const __m512i sumLow = _mm512_maskz_cvtepu16_epi32(kAll16, _mm512_castsi512_si256(sums));
        const __m512i sumHigh = _mm512_maskz_cvtepu16_epi32(kAll16, _mm512_maskz_extracti64x4_epi64(0xff, sums, 1));
        _mm512_storeu_si512(out + x, pixelsOfSixteen(sumLow, cbLow, crLow, w));
        _mm512_storeu_si512(out + x + 16, pixelsOfSixteen(sumHigh, cbHigh, crHigh, w));
    }
    lineOf<Step>(top + 2 * x, bottom + 2 * x, cb + Step * x, cr + Step * x, width - x, w, out + x);
}

template <int Step>
[[gnu::target("avx512f,avx512bw")]] void pictureOfAvx512(const HalfSizeYuvToRgb::Planes& p, int width, int height,
                                                         uchar* out, qsizetype outStride)
{
    const Weights w = weightsOf(p.bt709, p.fullRange);
    for (int row = 0; row < height; ++row) {
        const uint8_t* top = p.luma + qsizetype(2 * row) * p.lumaStride;
        lineOfAvx512<Step>(top, top + p.lumaStride, p.cb + qsizetype(row) * p.cbStride,
                           p.cr + qsizetype(row) * p.crStride, width, w,
                           reinterpret_cast<uint32_t*>(out + qsizetype(row) * outStride));
    }
}

void avx512(const HalfSizeYuvToRgb::Planes& p, int width, int height, uchar* out, qsizetype outStride)
{
    if (p.chromaStep == 2)
        pictureOfAvx512<2>(p, width, height, out, outStride);
    else
        pictureOfAvx512<1>(p, width, height, out, outStride);
}

template <int Step>
[[gnu::target("avx2")]] void pictureOfAvx2(const HalfSizeYuvToRgb::Planes& p, int width, int height, uchar* out,
                                           qsizetype outStride)
{
    const Weights w = weightsOf(p.bt709, p.fullRange);
    for (int row = 0; row < height; ++row) {
        const uint8_t* top = p.luma + qsizetype(2 * row) * p.lumaStride;
        lineOfAvx2<Step>(top, top + p.lumaStride, p.cb + qsizetype(row) * p.cbStride,
                         p.cr + qsizetype(row) * p.crStride, width, w,
                         reinterpret_cast<uint32_t*>(out + qsizetype(row) * outStride));
    }
}

void avx2(const HalfSizeYuvToRgb::Planes& p, int width, int height, uchar* out, qsizetype outStride)
{
    if (p.chromaStep == 2)
        pictureOfAvx2<2>(p, width, height, out, outStride);
    else
        pictureOfAvx2<1>(p, width, height, out, outStride);
}

} // namespace

void HalfSizeYuvToRgb::convert(const Planes& planes, int width, int height, uchar* out, qsizetype outStride)
{
    if (width <= 0 || height <= 0)
        return;
    static const bool hasAvx2 = __builtin_cpu_supports("avx2");
    static const bool hasAvx512 = __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw");
    if (hasAvx512)
        avx512(planes, width, height, out, outStride);
    else if (hasAvx2)
        avx2(planes, width, height, out, outStride);
    else
        portable(planes, width, height, out, outStride);
}

void HalfSizeYuvToRgb::convertPortable(const Planes& planes, int width, int height, uchar* out, qsizetype outStride)
{
    if (width <= 0 || height <= 0)
        return;
    portable(planes, width, height, out, outStride);
}

} // namespace oryn::media_detail
