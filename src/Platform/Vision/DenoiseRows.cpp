#include "Platform/Vision/DenoiseRows.h"

#include <QtGlobal>

#if defined(__SSE2__)
#include <immintrin.h>
#endif

#include <algorithm>
#include <cmath>

namespace oryn::DenoiseRows {

namespace {

// The plain loops are built for AVX-512 and AVX2 too, the copy for the processor
// chosen when the program loads (without fused multiply-adds: the same results).
#define ORYN_ROW_LOOP __attribute__((target_clones("arch=x86-64-v4", "avx2", "default")))

// Y'CbCr as the denoiser works in it (full-range BT.601), in 14-bit fixed point.
constexpr int kBits = 14;
constexpr int kHalf = 1 << (kBits - 1);
constexpr int kYr = 4899, kYg = 9617, kYb = 1868; // 0.299, 0.587, 0.114
constexpr int kCr = 11682, kCb = 9241; // 0.713 (R − Y), 0.564 (B − Y)
constexpr int kRCr = 22987, kGCr = 11698, kGCb = 5636, kBCb = 29049; // 1.403, 0.714, 0.344, 1.773

int clamp8(int v)
{
    return v < 0 ? 0 : (v > 255 ? 255 : v);
}

// A row of 32-bit RGB (0xffRRGGBB words) into its three planes.
ORYN_ROW_LOOP void planesOfRowEach(const quint32* __restrict rgb, int width, uchar* __restrict y, uchar* __restrict cb,
                                   uchar* __restrict cr)
{
    for (int x = 0; x < width; ++x) {
        const int r = int((rgb[x] >> 16) & 0xff), g = int((rgb[x] >> 8) & 0xff), b = int(rgb[x] & 0xff);
        const int luma = (kYr * r + kYg * g + kYb * b + kHalf) >> kBits;
        y[x] = uchar(luma);
        cr[x] = uchar(clamp8(((r - luma) * kCr + (128 << kBits) + kHalf) >> kBits));
        cb[x] = uchar(clamp8(((b - luma) * kCb + (128 << kBits) + kHalf) >> kBits));
    }
}

// Three planes back into a row of opaque 32-bit RGB.
ORYN_ROW_LOOP void rgbOfRowEach(const uchar* __restrict y, const uchar* __restrict cb, const uchar* __restrict cr,
                                int width, quint32* __restrict rgb)
{
    for (int x = 0; x < width; ++x) {
        const int l = int(y[x]) << kBits, u = int(cb[x]) - 128, v = int(cr[x]) - 128;
        const quint32 b = quint32(clamp8((l + kBCb * u + kHalf) >> kBits));
        const quint32 g = quint32(clamp8((l - kGCr * v - kGCb * u + kHalf) >> kBits));
        const quint32 r = quint32(clamp8((l + kRCr * v + kHalf) >> kBits));
        rgb[x] = 0xff000000u | (r << 16) | (g << 8) | b;
    }
}

#if defined(__SSE2__)
bool hasAvx2()
{
    static const bool has = __builtin_cpu_supports("avx2");
    return has;
}

// Sixteen pixels at a time, the same sums as `planesOfRowEach`. The luma's three
// product pairs are each made by one 16-bit multiply-add into 32 bits (every
// coefficient and level fits 16 bits signed, every sum 32). A level shifted up 14
// bits adds nothing to the rounding, so each chroma level is 128 + ⌊(k·d + 2^13) /
// 2^14⌋ for its coefficient k and difference d from the luma, which one rounding
// high multiply of 2d gives (⌊(2d·k + 2^14) / 2^15⌋, the same value), in 16-bit
// lanes; the byte packing clamps to 0 … 255. So the same levels exactly. The pixels
// done.
__attribute__((target("avx2"))) int planesOfRowAvx2(const quint32* rgb, int width, uchar* y, uchar* cb, uchar* cr)
{
    const __m256i lowBytes = _mm256_set1_epi32(0x00ff00ff), lowWord = _mm256_set1_epi32(0xffff);
    const __m256i blueRed = _mm256_set1_epi32(kYb | (kYr << 16)), green = _mm256_set1_epi32(kYg);
    const __m256i half = _mm256_set1_epi32(kHalf), centre = _mm256_set1_epi16(128);
    const __m256i toCr = _mm256_set1_epi16(short(kCr)), toCb = _mm256_set1_epi16(short(kCb));
    const __m256i firsts = _mm256_setr_epi32(0, 4, 1, 5, 0, 0, 0, 0);
    // Sixteen 16-bit levels, in the order two 32-bit registers of eight pixels each
    // pack into (pixels 0–3 and 8–11 in the first half, 4–7 and 12–15 in the
    // second), clamped to 0 … 255 and stored as bytes: the permutation puts them
    // back in order.
#define ORYN_STORE(words, out)                                                                                         \
    {                                                                                                                  \
        const __m256i bytes = _mm256_permutevar8x32_epi32(_mm256_packus_epi16(words, words), firsts);                  \
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm256_castsi256_si128(bytes));                              \
    }
    int x = 0;
    for (; x + 16 <= width; x += 16) {
        __m256i luma[2], red[2], blue[2];
        for (int h = 0; h < 2; ++h) {
            const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(rgb + x + 8 * h));
            const __m256i br = _mm256_and_si256(v, lowBytes); // B in the low word, R in the high
            const __m256i ga = _mm256_and_si256(_mm256_srli_epi32(v, 8), lowBytes); // G, and A weighed 0
            luma[h] = _mm256_srai_epi32(
                _mm256_add_epi32(_mm256_add_epi32(_mm256_madd_epi16(br, blueRed), _mm256_madd_epi16(ga, green)), half),
                kBits);
            red[h] = _mm256_srli_epi32(br, 16);
            blue[h] = _mm256_and_si256(br, lowWord);
        }
        const __m256i l = _mm256_packs_epi32(luma[0], luma[1]);
        const __m256i dr = _mm256_sub_epi16(_mm256_packs_epi32(red[0], red[1]), l);
        const __m256i db = _mm256_sub_epi16(_mm256_packs_epi32(blue[0], blue[1]), l);
        ORYN_STORE(l, y + x)
        ORYN_STORE(_mm256_add_epi16(centre, _mm256_mulhrs_epi16(_mm256_add_epi16(dr, dr), toCr)), cr + x)
        ORYN_STORE(_mm256_add_epi16(centre, _mm256_mulhrs_epi16(_mm256_add_epi16(db, db), toCb)), cb + x)
    }
#undef ORYN_STORE
    return x;
}

// The same for `rgbOfRowEach`, sixteen pixels at a time in 16-bit lanes. A level
// shifted up 14 bits adds nothing to the rounding, so each level is l + ⌊(k·d +
// 2^13) / 2^14⌋ for its coefficient k and difference d. Blue and red take that
// from one rounding high multiply of 2d (⌊(2d·k + 2^14) / 2^15⌋, the same value);
// green sums its two products in 32 bits. The byte packing clamps to 0 … 255.
__attribute__((target("avx2"))) int rgbOfRowAvx2(const uchar* y, const uchar* cb, const uchar* cr, int width,
                                                 quint32* rgb)
{
    const __m256i toBlue = _mm256_set1_epi16(short(kBCb)), toRed = _mm256_set1_epi16(short(kRCr));
    const __m256i toGreen = _mm256_set1_epi32(int(quint32(ushort(-kGCb)) | (quint32(ushort(-kGCr)) << 16)));
    const __m256i half = _mm256_set1_epi32(kHalf), mid = _mm256_set1_epi16(128);
    const __m256i opaque = _mm256_set1_epi16(255);
#define ORYN_SIXTEEN(p) _mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)))
    int x = 0;
    for (; x + 16 <= width; x += 16) {
        const __m256i l = ORYN_SIXTEEN(y + x);
        const __m256i u = _mm256_sub_epi16(ORYN_SIXTEEN(cb + x), mid), v = _mm256_sub_epi16(ORYN_SIXTEEN(cr + x), mid);
        const __m256i b = _mm256_add_epi16(l, _mm256_mulhrs_epi16(_mm256_add_epi16(u, u), toBlue));
        const __m256i r = _mm256_add_epi16(l, _mm256_mulhrs_epi16(_mm256_add_epi16(v, v), toRed));
        // The pairs of pixels 0–3 and 8–11, then 4–7 and 12–15, as the unpacking
        // takes them; the packing puts them back in order.
        const __m256i greenLow =
            _mm256_srai_epi32(_mm256_add_epi32(_mm256_madd_epi16(_mm256_unpacklo_epi16(u, v), toGreen), half), kBits);
        const __m256i greenHigh =
            _mm256_srai_epi32(_mm256_add_epi32(_mm256_madd_epi16(_mm256_unpackhi_epi16(u, v), toGreen), half), kBits);
        const __m256i g = _mm256_add_epi16(l, _mm256_packs_epi32(greenLow, greenHigh));
        // Each 128-bit half: its eight pixels' bytes B, G, R, A in turn.
        const __m256i blueRed = _mm256_packus_epi16(b, r), greenAlpha = _mm256_packus_epi16(g, opaque);
        const __m256i bg = _mm256_unpacklo_epi8(blueRed, greenAlpha), ra = _mm256_unpackhi_epi8(blueRed, greenAlpha);
        const __m256i first = _mm256_unpacklo_epi16(bg, ra), second = _mm256_unpackhi_epi16(bg, ra);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(rgb + x), _mm256_permute2x128_si256(first, second, 0x20));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(rgb + x + 8), _mm256_permute2x128_si256(first, second, 0x31));
    }
#undef ORYN_SIXTEEN
    return x;
}
#endif

// The mean squared differences of a warped neighbour's luma and the picture's over
// each 2×2 block of two rows (the same row twice at an odd picture's last); a last
// odd column averages the two pixels it has. Squares of 8-bit differences fit 16
// bits, and so do their rounded means.
// The blocks from `first` on.
ORYN_ROW_LOOP void squaredDifferencesHalvedFrom(const uchar* __restrict warpedTop, const uchar* __restrict warpedBottom,
                                                const uchar* __restrict ownTop, const uchar* __restrict ownBottom,
                                                int first, int width, ushort* __restrict out)
{
    const int pairs = width / 2;
    for (int x = first; x < pairs; ++x) {
        const int a = int(warpedTop[2 * x]) - int(ownTop[2 * x]),
                  b = int(warpedTop[2 * x + 1]) - int(ownTop[2 * x + 1]);
        const int c = int(warpedBottom[2 * x]) - int(ownBottom[2 * x]),
                  d = int(warpedBottom[2 * x + 1]) - int(ownBottom[2 * x + 1]);
        out[x] = ushort((a * a + b * b + c * c + d * d + 2) >> 2);
    }
    if (width % 2 != 0) {
        const int a = int(warpedTop[width - 1]) - int(ownTop[width - 1]),
                  c = int(warpedBottom[width - 1]) - int(ownBottom[width - 1]);
        out[pairs] = ushort((a * a + c * c + 1) >> 1);
    }
}

#if defined(__SSE2__)
// Sixteen blocks at a time: the differences in 16-bit lanes, each pair's squares
// summed by one multiply-add, the same integer sums. The blocks done.
__attribute__((target("avx2"))) int squaredDifferencesHalvedAvx2(const uchar* warpedTop, const uchar* warpedBottom,
                                                                 const uchar* ownTop, const uchar* ownBottom, int width,
                                                                 ushort* out)
{
    const __m256i two = _mm256_set1_epi32(2);
#define ORYN_DIFFERENCE(a, b, at)                                                                                      \
    _mm256_sub_epi16(_mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>((a) + (at)))),              \
                     _mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>((b) + (at)))))
    int x = 0;
    for (; x + 16 <= width / 2; x += 16) {
        __m256i means[2];
        for (int h = 0; h < 2; ++h) {
            const int at = 2 * x + 16 * h;
            const __m256i top = ORYN_DIFFERENCE(warpedTop, ownTop, at);
            const __m256i bottom = ORYN_DIFFERENCE(warpedBottom, ownBottom, at);
            const __m256i sums = _mm256_add_epi32(_mm256_madd_epi16(top, top), _mm256_madd_epi16(bottom, bottom));
            means[h] = _mm256_srli_epi32(_mm256_add_epi32(sums, two), 2);
        }
        const __m256i packed = _mm256_permute4x64_epi64(_mm256_packus_epi32(means[0], means[1]), 0xd8);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + x), packed);
    }
#undef ORYN_DIFFERENCE
    return x;
}
#endif

// How much of the temporal picture each gradient keeps: (protect + recover) ·
// min(|g| / 160, 1), at most 1: one product and one minimum, with no division.
struct EdgeKeeping {
    float perGradient; ///< (protect + recover) / 160
    float most; ///< min(protect + recover, 1)

    EdgeKeeping(float protect, float recover)
        : perGradient((protect + recover) / 160.0f)
        , most(std::min(protect + recover, 1.0f))
    {
    }
};

// Where the luma's gradient is strong, part of the temporal picture's row `kept`
// back into the filtered row: the blend lies between the two 8-bit levels.
inline uchar edgeKept(int gx, int gy, uchar kept, EdgeKeeping k, uchar filtered)
{
    const float keep = std::min(std::sqrt(float(gx * gx + gy * gy)) * k.perGradient, k.most);
    const float f = float(filtered);
    return uchar(int(f + (float(kept) - f) * keep + 0.5f));
}

// The same along a row of the temporal luma (`kept`, between the rows `above` and
// `below`), from the 3×3 Sobel pair worked out on the way, for the pixels `from` …
// `to` − 1 that have both neighbours in the row.
ORYN_ROW_LOOP void keepEdgesEach(const uchar* __restrict above, const uchar* __restrict kept,
                                 const uchar* __restrict below, int from, int to, EdgeKeeping k,
                                 uchar* __restrict filtered)
{
    for (int x = from; x < to; ++x) {
        const int gx = int(above[x + 1]) - int(above[x - 1]) + 2 * (int(kept[x + 1]) - int(kept[x - 1]))
            + int(below[x + 1]) - int(below[x - 1]);
        const int gy = int(below[x - 1]) + 2 * int(below[x]) + int(below[x + 1]) - int(above[x - 1]) - 2 * int(above[x])
            - int(above[x + 1]);
        filtered[x] = edgeKept(gx, gy, kept[x], k, filtered[x]);
    }
}

#if defined(__SSE2__)
// Sixteen pixels at a time: the gradients in 16-bit lanes (they lie within ±1020),
// their squares summed by one multiply-add, then the same float operations as
// `edgeKept`, lane by lane, so the same levels. The pixels done, from `from`.
__attribute__((target("avx2"))) int keepEdgesAvx2(const uchar* above, const uchar* kept, const uchar* below, int from,
                                                  int to, EdgeKeeping k, uchar* filtered)
{
    const __m256 perGradient = _mm256_set1_ps(k.perGradient), most = _mm256_set1_ps(k.most);
    const __m256 half = _mm256_set1_ps(0.5f);
    const __m256i zero = _mm256_setzero_si256();
#define ORYN_SIXTEEN(p) _mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)))
    int x = from;
    for (; x + 16 <= to; x += 16) {
        const __m256i al = ORYN_SIXTEEN(above + x - 1), ac = ORYN_SIXTEEN(above + x), ar = ORYN_SIXTEEN(above + x + 1);
        const __m256i kl = ORYN_SIXTEEN(kept + x - 1), kc = ORYN_SIXTEEN(kept + x), kr = ORYN_SIXTEEN(kept + x + 1);
        const __m256i bl = ORYN_SIXTEEN(below + x - 1), bc = ORYN_SIXTEEN(below + x), br = ORYN_SIXTEEN(below + x + 1);
        const __m256i fc = ORYN_SIXTEEN(filtered + x);
        const __m256i gx = _mm256_add_epi16(_mm256_add_epi16(_mm256_sub_epi16(ar, al), _mm256_sub_epi16(br, bl)),
                                            _mm256_slli_epi16(_mm256_sub_epi16(kr, kl), 1));
        const __m256i gy = _mm256_sub_epi16(_mm256_add_epi16(_mm256_add_epi16(bl, br), _mm256_slli_epi16(bc, 1)),
                                            _mm256_add_epi16(_mm256_add_epi16(al, ar), _mm256_slli_epi16(ac, 1)));
        // Lanes 0–3 and 8–11 in `lo`, 4–7 and 12–15 in `hi`, as the unpacking takes them.
        __m256i levels[2];
        for (int h = 0; h < 2; ++h) {
            const __m256i pair = h == 0 ? _mm256_unpacklo_epi16(gx, gy) : _mm256_unpackhi_epi16(gx, gy);
            const __m256 strength = _mm256_sqrt_ps(_mm256_cvtepi32_ps(_mm256_madd_epi16(pair, pair)));
            const __m256 keep = _mm256_min_ps(_mm256_mul_ps(strength, perGradient), most);
            const __m256 f =
                _mm256_cvtepi32_ps(h == 0 ? _mm256_unpacklo_epi16(fc, zero) : _mm256_unpackhi_epi16(fc, zero));
            const __m256 t =
                _mm256_cvtepi32_ps(h == 0 ? _mm256_unpacklo_epi16(kc, zero) : _mm256_unpackhi_epi16(kc, zero));
            levels[h] =
                _mm256_cvttps_epi32(_mm256_add_ps(_mm256_add_ps(f, _mm256_mul_ps(_mm256_sub_ps(t, f), keep)), half));
        }
        const __m256i words = _mm256_packs_epi32(levels[0], levels[1]);
        const __m256i bytes = _mm256_permute4x64_epi64(_mm256_packus_epi16(words, words), 0x08);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(filtered + x), _mm256_castsi256_si128(bytes));
    }
#undef ORYN_SIXTEEN
    return x;
}
#endif

// The row's first and last pixels, the picture mirrored past them.
void keepEdgesAtEnds(const uchar* above, const uchar* kept, const uchar* below, int width, EdgeKeeping k,
                     uchar* filtered)
{
    for (int x : {0, width - 1}) {
        const int l = x == 0 ? 1 : x - 1, r = x == width - 1 ? width - 2 : x + 1;
        const int gx =
            int(above[r]) - int(above[l]) + 2 * (int(kept[r]) - int(kept[l])) + int(below[r]) - int(below[l]);
        const int gy =
            int(below[l]) + 2 * int(below[x]) + int(below[r]) - int(above[l]) - 2 * int(above[x]) - int(above[r]);
        filtered[x] = edgeKept(gx, gy, kept[x], k, filtered[x]);
    }
}

ORYN_ROW_LOOP void rgbOfCodeRowEach(const uchar* __restrict y, const uchar* __restrict cb, const uchar* __restrict cr,
                                    int width, CodeMatrix m, quint32* __restrict rgb)
{
    constexpr int kCodeHalf = 1 << 15;
    for (int x = 0; x < width; ++x) {
        const int l = (int(y[x]) - m.black) * m.luma + kCodeHalf, u = int(cb[x]) - 128, v = int(cr[x]) - 128;
        const quint32 r = quint32(clamp8((l + m.redCr * v) >> 16));
        const quint32 g = quint32(clamp8((l - m.greenCb * u - m.greenCr * v) >> 16));
        const quint32 b = quint32(clamp8((l + m.blueCb * u) >> 16));
        rgb[x] = 0xff000000u | (r << 16) | (g << 8) | b;
    }
}

} // namespace

CodeMatrix CodeMatrix::of(double kr, double kb, bool fullRange)
{
    const double kg = 1.0 - kr - kb;
    const double lumaScale = fullRange ? 1.0 : 255.0 / 219.0, chromaScale = fullRange ? 1.0 : 255.0 / 224.0;
    const auto fixed = [](double v) { return int(std::lround(v * 65536.0)); };
    CodeMatrix m;
    m.luma = fixed(lumaScale);
    m.black = fullRange ? 0 : 16;
    m.redCr = fixed(2.0 * (1.0 - kr) * chromaScale);
    m.blueCb = fixed(2.0 * (1.0 - kb) * chromaScale);
    m.greenCb = fixed(2.0 * kb * (1.0 - kb) / kg * chromaScale);
    m.greenCr = fixed(2.0 * kr * (1.0 - kr) / kg * chromaScale);
    return m;
}

void rgbOfCodeRow(const uchar* y, const uchar* cb, const uchar* cr, int width, const CodeMatrix& m, std::uint32_t* rgb)
{
    rgbOfCodeRowEach(y, cb, cr, width, m, rgb);
}

void planesOfRow(const std::uint32_t* rgb, int width, uchar* y, uchar* cb, uchar* cr)
{
    int done = 0;
#if defined(__SSE2__)
    if (hasAvx2())
        done = planesOfRowAvx2(rgb, width, y, cb, cr);
#endif
    planesOfRowEach(rgb + done, width - done, y + done, cb + done, cr + done);
}

void rgbOfRow(const uchar* y, const uchar* cb, const uchar* cr, int width, std::uint32_t* rgb)
{
    int done = 0;
#if defined(__SSE2__)
    if (hasAvx2())
        done = rgbOfRowAvx2(y, cb, cr, width, rgb);
#endif
    rgbOfRowEach(y + done, cb + done, cr + done, width - done, rgb + done);
}

void squaredDifferencesHalved(const uchar* warpedTop, const uchar* warpedBottom, const uchar* ownTop,
                              const uchar* ownBottom, int width, ushort* out)
{
    int done = 0;
#if defined(__SSE2__)
    if (hasAvx2())
        done = squaredDifferencesHalvedAvx2(warpedTop, warpedBottom, ownTop, ownBottom, width, out);
#endif
    squaredDifferencesHalvedFrom(warpedTop, warpedBottom, ownTop, ownBottom, done, width, out);
}

void keepEdges(const uchar* above, const uchar* kept, const uchar* below, int width, float protect, float recover,
               uchar* filtered)
{
    const EdgeKeeping k(protect, recover);
    int done = 1;
#if defined(__SSE2__)
    if (hasAvx2())
        done = keepEdgesAvx2(above, kept, below, 1, width - 1, k, filtered);
#endif
    keepEdgesEach(above, kept, below, done, width - 1, k, filtered);
    keepEdgesAtEnds(above, kept, below, width, k, filtered);
}

} // namespace oryn::DenoiseRows
