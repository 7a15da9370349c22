#include "Platform/Vision/PlaneFilters.h"

#include <opencv2/core.hpp>

#if defined(__SSE2__)
#include <immintrin.h>
#endif

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <vector>

namespace oryn::PlaneFilters {

namespace {

// Built for AVX-512 and AVX2 too, the copy for the processor chosen when the program
// loads: the same integer and float operations either way (this file is built
// without fused multiply-adds, and no float sum is reordered), so the same levels.
#define ORYN_ROW_LOOP __attribute__((target_clones("arch=x86-64-v4", "avx2", "default")))

// Two rows into one of their 2×2 means (`bottom` is `top` again at an odd plane's
// last row).
ORYN_ROW_LOOP void halvedRow(const uchar* __restrict top, const uchar* __restrict bottom, int width,
                             uchar* __restrict out)
{
    const int pairs = width / 2;
    for (int x = 0; x < pairs; ++x)
        out[x] = uchar((int(top[2 * x]) + int(top[2 * x + 1]) + int(bottom[2 * x]) + int(bottom[2 * x + 1]) + 2) >> 2);
    if (width % 2 != 0)
        out[pairs] = uchar((int(top[width - 1]) + int(bottom[width - 1]) + 1) >> 1);
}

ORYN_ROW_LOOP void addRow(const uchar* __restrict row, int width, ushort* __restrict sum)
{
    for (int x = 0; x < width; ++x)
        sum[x] = ushort(sum[x] + row[x]);
}

// Three parts of the nearer row and one of the farther: the vertical half of the
// doubling's bilinear weights, in quarters.
ORYN_ROW_LOOP void nearAndFar(const uchar* __restrict nearer, const uchar* __restrict farther, int width,
                              ushort* __restrict out)
{
    for (int x = 0; x < width; ++x)
        out[x] = ushort(3 * int(nearer[x]) + int(farther[x]));
}

// A row of quarters (`v`, its border value repeated one place beyond each end) into
// a row twice as wide, in levels: each output pixel three parts of its own column
// and one of the next one out.
ORYN_ROW_LOOP void widenedRow(const ushort* __restrict v, int width, uchar* __restrict out)
{
    const int pairs = width / 2;
    for (int k = 0; k < pairs; ++k) {
        out[2 * k] = uchar((3 * int(v[k]) + int(v[k - 1]) + 8) >> 4);
        out[2 * k + 1] = uchar((3 * int(v[k]) + int(v[k + 1]) + 8) >> 4);
    }
    if (width % 2 != 0)
        out[width - 1] = uchar((3 * int(v[pairs]) + int(v[pairs - 1]) + 8) >> 4);
}

// Eight pixels at a time in the compiler's vectors (two halves of them where the
// processor has no AVX2): the same operations, lane by lane, either way.
using Floats = float __attribute__((vector_size(32)));

ORYN_ROW_LOOP void floatsOfRow(const uchar* __restrict row, int width, float* __restrict out)
{
    for (int x = 0; x < width; ++x)
        out[x] = float(row[x]);
}

// A row of the bilateral filter's means: `taps` point at the row's first pixel
// moved by each offset of the disc; the centre itself weighs 1. An offset's weight
// near·(1 − d²·perLevel)², nothing past 1/√perLevel, is worked out as u² with
// u = √near − d²·perLevel·√near (`root`, `rootPerLevel`): one product fewer for
// every offset of every pixel. Each pixel's sums stay in registers over all its
// offsets.
ORYN_ROW_LOOP void bilateralRow(const float* const* __restrict taps, const float* __restrict root,
                                const float* __restrict rootPerLevel, int count, const float* __restrict centre,
                                int width, float* __restrict means)
{
    const Floats zero{}, one = zero + 1.0f;
    int x = 0;
    // Sixteen pixels at a time: two chains of sums for the processor to overlap.
    for (; x + 16 <= width; x += 16) {
        Floats c0, c1, v0, v1;
        std::memcpy(&c0, centre + x, sizeof c0);
        std::memcpy(&c1, centre + x + 8, sizeof c1);
        Floats weights0 = one, sums0 = c0, weights1 = one, sums1 = c1;
        for (int k = 0; k < count; ++k) {
            std::memcpy(&v0, taps[k] + x, sizeof v0);
            std::memcpy(&v1, taps[k] + x + 8, sizeof v1);
            const Floats d0 = v0 - c0, d1 = v1 - c1;
            Floats u0 = root[k] - d0 * d0 * rootPerLevel[k], u1 = root[k] - d1 * d1 * rootPerLevel[k];
            u0 = u0 > zero ? u0 : zero;
            u1 = u1 > zero ? u1 : zero;
            const Floats w0 = u0 * u0, w1 = u1 * u1;
            weights0 += w0;
            sums0 += w0 * v0;
            weights1 += w1;
            sums1 += w1 * v1;
        }
        const Floats m0 = sums0 / weights0, m1 = sums1 / weights1;
        std::memcpy(means + x, &m0, sizeof m0);
        std::memcpy(means + x + 8, &m1, sizeof m1);
    }
    for (; x + 8 <= width; x += 8) {
        Floats c, v;
        std::memcpy(&c, centre + x, sizeof c);
        Floats weights = one, sums = c;
        for (int k = 0; k < count; ++k) {
            std::memcpy(&v, taps[k] + x, sizeof v);
            const Floats d = v - c;
            Floats u = root[k] - d * d * rootPerLevel[k];
            u = u > zero ? u : zero;
            const Floats w = u * u;
            weights += w;
            sums += w * v;
        }
        const Floats m = sums / weights;
        std::memcpy(means + x, &m, sizeof m);
    }
    for (; x < width; ++x) {
        const float c = centre[x];
        float weights = 1.0f, sums = c;
        for (int k = 0; k < count; ++k) {
            const float v = taps[k][x], d = v - c;
            const float u = std::max(root[k] - d * d * rootPerLevel[k], 0.0f);
            const float w = u * u;
            weights += w;
            sums += w * v;
        }
        means[x] = sums / weights;
    }
}

// The weights of the pairs of pixels `a[x]`, `b[x]` one apart, for the bilateral
// filter's four nearest offsets (one spatial weight for all, `root`² of it): the
// same products as `bilateralRow` makes for either pixel of a pair (their
// difference squared is the same either way round), each made once.
ORYN_ROW_LOOP void pairWeights(const float* __restrict a, const float* __restrict b, int count, float root,
                               float rootPerLevel, float* __restrict out)
{
    for (int x = 0; x < count; ++x) {
        const float d = b[x] - a[x];
        const float u = std::max(root - d * d * rootPerLevel, 0.0f);
        out[x] = u * u;
    }
}

// A row of the bilateral filter's means over the four nearest offsets, in the order
// `bilateralRow` takes them (above, left, right, below), from the pairs' weights:
// `above` and `below` each pixel's with the pixel above and below it, `sides[x]`
// pixel x − 1's with pixel x. The same sums in the same order, so the same means,
// rounded to levels as `levelsOf` rounds them.
ORYN_ROW_LOOP void nearestRow(const float* __restrict up, const float* __restrict centre, const float* __restrict down,
                              const float* __restrict above, const float* __restrict sides,
                              const float* __restrict below, int width, uchar* __restrict levels)
{
    for (int x = 0; x < width; ++x) {
        float weights = 1.0f, sums = centre[x];
        weights += above[x];
        sums += above[x] * up[x];
        weights += sides[x];
        sums += sides[x] * centre[x - 1];
        weights += sides[x + 1];
        sums += sides[x + 1] * centre[x + 1];
        weights += below[x];
        sums += below[x] * down[x];
        levels[x] = uchar(std::min(int(sums / weights + 0.5f), 255));
    }
}

// Means of 8-bit levels (they lie in 0 … 255), rounded.
ORYN_ROW_LOOP void levelsOf(const float* __restrict means, int width, uchar* __restrict out)
{
    for (int x = 0; x < width; ++x)
        out[x] = uchar(std::min(int(means[x] + 0.5f), 255));
}

ORYN_ROW_LOOP void sumOfRows(const ushort* __restrict a, const ushort* __restrict b, const ushort* __restrict c,
                             int width, uint* __restrict out)
{
    for (int x = 0; x < width; ++x)
        out[x] = uint(a[x]) + uint(b[x]) + uint(c[x]);
}

// Column sums (`s`, its mirrored values one place beyond each end) into the means
// of three of them.
ORYN_ROW_LOOP void meanOfThree(const uint* __restrict s, int width, ushort* __restrict out)
{
    for (int x = 0; x < width; ++x)
        out[x] = ushort((s[x - 1] + s[x] + s[x + 1] + 4) / 9);
}

// Rows of a block moved by a whole-pixel offset and a fraction (sixteenths of a
// pixel each way; the four bilinear weights sum to 256). 8-bit levels times
// weights that sum to 256 fit 16 bits.
class BlockBlend {
public:
    /// For the fractions `fx` and `fy` (sixteenths).
    BlockBlend(int fx, int fy)
        : m_w{ushort((16 - fx) * (16 - fy)), ushort(fx * (16 - fy)), ushort((16 - fx) * fy), ushort(fx * fy)}
    {
#if defined(__SSE2__)
        m_left = _mm_set1_epi16(short(16 - fx));
        m_right = _mm_set1_epi16(short(fx));
        m_upper = _mm_set1_epi16(short(16 - fy));
        m_lower = _mm_set1_epi16(short(fy));
#endif
    }

    /// `rows` rows of `count` pixels from `source` (the first source row at the
    /// block's first column; `rows` + 1 rows are read, `step` bytes apart) into
    /// `out` (`outStep` apart). Each source row is blended across once and serves
    /// the two rows it lies between: (16 − fy)·h(top) + fy·h(bottom), h(row) =
    /// (16 − fx)·left + fx·right, the same sum as the four weights give.
    void column(const uchar* source, std::size_t step, int rows, int count, uchar* out, std::size_t outStep) const
    {
        int x = 0;
#if defined(__SSE2__)
        // Columns `width` pixels wide while they fit, each read and written with
        // `load` and `store`.
        const auto columns = [&](int width, auto load, auto store) {
            for (; x + width <= count; x += width) {
                const uchar* p = source + x;
                __m128i above = across(load(p), load(p + 1));
                for (int r = 0; r < rows; ++r) {
                    p += step;
                    const __m128i below = across(load(p), load(p + 1));
                    store(out + std::size_t(r) * outStep + std::size_t(x), down(above, below));
                    above = below;
                }
            }
        };
        columns(
            8, [](const uchar* p) { return _mm_loadl_epi64(reinterpret_cast<const __m128i*>(p)); },
            [](uchar* o, __m128i v) { _mm_storel_epi64(reinterpret_cast<__m128i*>(o), v); });
        columns(
            4,
            [](const uchar* p) {
                int v;
                std::memcpy(&v, p, 4);
                return _mm_cvtsi32_si128(v);
            },
            [](uchar* o, __m128i v) {
                const int w = _mm_cvtsi128_si32(v);
                std::memcpy(o, &w, 4);
            });
#endif
        for (int r = 0; r < rows; ++r) {
            const uchar* top = source + std::size_t(r) * step;
            for (int i = x; i < count; ++i)
                out[std::size_t(r) * outStep + std::size_t(i)] = at(top, top + step, i, i + 1);
        }
    }

    /// The same four pixels wide in two planes at once (a block of both chroma
    /// planes), in the eight lanes that one plane would leave half empty.
    void columnPair(const uchar* source0, const uchar* source1, std::size_t step, int rows, uchar* out0, uchar* out1,
                    std::size_t outStep) const
    {
#if defined(__SSE2__)
        const auto two = [](const uchar* p, const uchar* q) {
            int a, b;
            std::memcpy(&a, p, 4);
            std::memcpy(&b, q, 4);
            return _mm_unpacklo_epi32(_mm_cvtsi32_si128(a), _mm_cvtsi32_si128(b));
        };
        __m128i above = across(two(source0, source1), two(source0 + 1, source1 + 1));
        for (int r = 0; r < rows; ++r) {
            source0 += step;
            source1 += step;
            const __m128i below = across(two(source0, source1), two(source0 + 1, source1 + 1));
            const __m128i v = down(above, below);
            const int a = _mm_cvtsi128_si32(v), b = _mm_cvtsi128_si32(_mm_srli_si128(v, 4));
            std::memcpy(out0 + std::size_t(r) * outStep, &a, 4);
            std::memcpy(out1 + std::size_t(r) * outStep, &b, 4);
            above = below;
        }
#else
        column(source0, step, rows, 4, out0, outStep);
        column(source1, step, rows, 4, out1, outStep);
#endif
    }

    /// One pixel from the columns `l` and `r` of the two rows.
    uchar at(const uchar* top, const uchar* bottom, int l, int r) const
    {
        return uchar((m_w[0] * top[l] + m_w[1] * top[r] + m_w[2] * bottom[l] + m_w[3] * bottom[r] + 128) >> 8);
    }

private:
#if defined(__SSE2__)
    // Up to 255 · 16 across, 65280 down: within 16 bits, unsigned.
    __m128i across(__m128i left, __m128i right) const
    {
        const __m128i zero = _mm_setzero_si128();
        return _mm_add_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(left, zero), m_left),
                             _mm_mullo_epi16(_mm_unpacklo_epi8(right, zero), m_right));
    }

    __m128i down(__m128i above, __m128i below) const
    {
        const __m128i sum = _mm_add_epi16(_mm_mullo_epi16(above, m_upper), _mm_mullo_epi16(below, m_lower));
        return _mm_packus_epi16(_mm_srli_epi16(_mm_add_epi16(sum, _mm_set1_epi16(128)), 8), _mm_setzero_si128());
    }

    __m128i m_left, m_right, m_upper, m_lower;
#endif
    std::array<ushort, 4> m_w;
};

#if defined(__SSE2__)
int load32(const uchar* p)
{
    int v;
    std::memcpy(&v, p, 4);
    return v;
}

void store32(uchar* p, int v)
{
    std::memcpy(p, &v, 4);
}

// A column a block wide waiting to be blended beside the next: the first source
// row at its first column (or, for two planes at once, the two planes' first
// columns, four pixels each), its fractions and where it goes.
struct WaitingColumn {
    const uchar* source[2];
    uchar* out[2];
    int fx, fy;
};

bool hasAvx2()
{
    static const bool has = __builtin_cpu_supports("avx2");
    return has;
}

// Two columns eight lanes wide side by side in one 256-bit register, each half with
// its own fractions: the same 16-bit sums, lane for lane, as `BlockBlend::column`
// and `BlockBlend::columnPair` make (one 8-pixel block per half, or, `Split`, four
// pixels of each of two planes per half), so the same levels. `rows` rows, `rows`
// + 1 read, `step` bytes apart; written `outStep` apart.
template <bool Split>
__attribute__((target("avx2"))) void twoColumns(const WaitingColumn& a, const WaitingColumn& b, std::size_t step,
                                                int rows, std::size_t outStep)
{
    const __m256i left = _mm256_inserti128_si256(_mm256_castsi128_si256(_mm_set1_epi16(short(16 - a.fx))),
                                                 _mm_set1_epi16(short(16 - b.fx)), 1);
    const __m256i right =
        _mm256_inserti128_si256(_mm256_castsi128_si256(_mm_set1_epi16(short(a.fx))), _mm_set1_epi16(short(b.fx)), 1);
    const __m256i upper = _mm256_inserti128_si256(_mm256_castsi128_si256(_mm_set1_epi16(short(16 - a.fy))),
                                                  _mm_set1_epi16(short(16 - b.fy)), 1);
    const __m256i lower =
        _mm256_inserti128_si256(_mm256_castsi128_si256(_mm_set1_epi16(short(a.fy))), _mm_set1_epi16(short(b.fy)), 1);
    const __m256i rounding = _mm256_set1_epi16(128);
    const uchar *a0 = a.source[0], *a1 = a.source[1], *b0 = b.source[0], *b1 = b.source[1];
    // Eight levels of one column's row, shifted `by` pixels, widened to 16 bits in
    // each half.
#define ORYN_EIGHT(p, q, by)                                                                                           \
    (Split ? _mm_unpacklo_epi32(_mm_cvtsi32_si128(load32((p) + (by))), _mm_cvtsi32_si128(load32((q) + (by))))          \
           : _mm_loadl_epi64(reinterpret_cast<const __m128i*>((p) + (by))))
#define ORYN_ACROSS()                                                                                                  \
    _mm256_add_epi16(                                                                                                  \
        _mm256_mullo_epi16(_mm256_cvtepu8_epi16(_mm_unpacklo_epi64(ORYN_EIGHT(a0, a1, 0), ORYN_EIGHT(b0, b1, 0))),     \
                           left),                                                                                      \
        _mm256_mullo_epi16(_mm256_cvtepu8_epi16(_mm_unpacklo_epi64(ORYN_EIGHT(a0, a1, 1), ORYN_EIGHT(b0, b1, 1))),     \
                           right))
    __m256i above = ORYN_ACROSS();
    for (int r = 0; r < rows; ++r) {
        a0 += step;
        a1 += step;
        b0 += step;
        b1 += step;
        const __m256i below = ORYN_ACROSS();
        const __m256i sum = _mm256_add_epi16(_mm256_mullo_epi16(above, upper), _mm256_mullo_epi16(below, lower));
        const __m256i levels = _mm256_srli_epi16(_mm256_add_epi16(sum, rounding), 8);
        const __m256i packed = _mm256_packus_epi16(levels, levels);
        const __m128i first = _mm256_castsi256_si128(packed), second = _mm256_extracti128_si256(packed, 1);
        const std::size_t at = std::size_t(r) * outStep;
        if constexpr (Split) {
            store32(a.out[0] + at, _mm_cvtsi128_si32(first));
            store32(a.out[1] + at, _mm_cvtsi128_si32(_mm_srli_si128(first, 4)));
            store32(b.out[0] + at, _mm_cvtsi128_si32(second));
            store32(b.out[1] + at, _mm_cvtsi128_si32(_mm_srli_si128(second, 4)));
        } else {
            _mm_storel_epi64(reinterpret_cast<__m128i*>(a.out[0] + at), first);
            _mm_storel_epi64(reinterpret_cast<__m128i*>(b.out[0] + at), second);
        }
        above = below;
    }
#undef ORYN_ACROSS
#undef ORYN_EIGHT
}

// The columns of a row of blocks, two at a time (the last alone beside itself when
// they are odd in number), in one call.
template <bool Split>
__attribute__((target("avx2"))) void columnsInPairs(const WaitingColumn* columns, std::size_t count, std::size_t step,
                                                    int rows, std::size_t outStep)
{
    for (std::size_t i = 0; i < count; i += 2)
        twoColumns<Split>(columns[i], columns[std::min(i + 1, count - 1)], step, rows, outStep);
}

// Columns a block wide, gathered over a row of blocks and blended two at a time,
// where the processor has AVX2.
class ColumnPairs {
public:
    static bool available() { return hasAvx2(); }

    /// For sources `step` bytes apart, written `outStep` apart.
    void setSteps(std::size_t step, std::size_t outStep)
    {
        m_step = step;
        m_outStep = outStep;
    }

    /// An 8-pixel column, or (`split`) four pixels of two planes.
    void add(bool split, const WaitingColumn& column) { m_waiting[split ? 1 : 0].push_back(column); }

    /// The row's columns, `rows` rows each.
    void finish(int rows)
    {
        if (!m_waiting[0].empty())
            columnsInPairs<false>(m_waiting[0].data(), m_waiting[0].size(), m_step, rows, m_outStep);
        if (!m_waiting[1].empty())
            columnsInPairs<true>(m_waiting[1].data(), m_waiting[1].size(), m_step, rows, m_outStep);
        m_waiting[0].clear();
        m_waiting[1].clear();
    }

private:
    std::size_t m_step = 0, m_outStep = 0;
    std::vector<WaitingColumn> m_waiting[2];
};
#endif

// Planes of one size moved onto the picture along a flow, a row of the flow's
// blocks at a time (see `moveBlocks`): what one row of blocks needs from the last,
// kept for the next.
class BlockRowMover {
public:
    /// For planes `width` × `height` and `flow`, which must outlive the moves.
    void start(const cv::Mat& flow, int width, int height)
    {
        m_flow = &flow;
        m_width = width;
        m_height = height;
        m_sx = float(width) / float(flow.cols) * 16.0f;
        m_sy = float(height) / float(flow.rows) * 16.0f;
        // Offsets clamped so far past the planes that every pixel reads their
        // border, in sixteenths.
        m_reachX = float(width + 16) * 16.0f;
        m_reachY = float(height + 16) * 16.0f;
        m_offsets.resize(std::size_t(flow.cols));
        m_edges.resize(std::size_t(flow.cols) + 1);
        for (int bx = 0; bx <= flow.cols; ++bx)
            m_edges[std::size_t(bx)] = bx * width / flow.cols;
    }

    /// The first plane row of the row of blocks `by` (`by` = the flow's rows: the
    /// planes' height).
    int firstRow(int by) const { return by * m_height / m_flow->rows; }

    /// The row of blocks `by` of `planes` (`N` of them) into `out`: for each plane
    /// its block row's first row, the next ones `outSteps` bytes apart.
    template <std::size_t N>
    void move(int by, const std::array<const cv::Mat*, N>& planes, const std::array<uchar*, N>& out,
              const std::array<std::size_t, N>& outSteps);

private:
    const cv::Mat* m_flow = nullptr;
    int m_width = 0, m_height = 0;
    float m_sx = 0, m_sy = 0, m_reachX = 0, m_reachY = 0;
    std::vector<std::pair<int, int>> m_offsets;
    std::vector<int> m_edges;
    std::vector<uchar> m_edgeBlock;
#if defined(__SSE2__)
    ColumnPairs m_waiting;
#endif
};

template <std::size_t N>
void BlockRowMover::move(int by, const std::array<const cv::Mat*, N>& planes, const std::array<uchar*, N>& out,
                         const std::array<std::size_t, N>& outSteps)
{
    const cv::Mat& flow = *m_flow;
    const int width = m_width, height = m_height;
    // Rounded to nearest on positive numbers, then floored to pixels.
    constexpr int kLift = 1 << 20;
    std::vector<std::pair<int, int>>& offsets = m_offsets;
    const std::vector<int>& edges = m_edges;
#if defined(__SSE2__)
    // Blocks blended two at a time read and write every plane with one step.
    bool pairs = ColumnPairs::available();
    for (std::size_t p = 0; p < N; ++p)
        pairs = pairs && planes[p]->step[0] == planes[0]->step[0] && outSteps[p] == outSteps[0];
    ColumnPairs& waiting = m_waiting;
    waiting.setSteps(planes[0]->step[0], outSteps[0]);
#endif
    const int y0 = firstRow(by), y1 = firstRow(by + 1);
    const cv::Point2f* cells = flow.ptr<cv::Point2f>(by);
    for (int bx = 0; bx < flow.cols; ++bx)
        offsets[std::size_t(bx)] = {
            int(std::clamp(cells[bx].x * m_sx, -m_reachX, m_reachX) + (float(kLift) + 0.5f)) - kLift,
            int(std::clamp(cells[bx].y * m_sy, -m_reachY, m_reachY) + (float(kLift) + 0.5f)) - kLift};
    // Neighbouring blocks that move alike (the still parts of a picture) move as
    // one run of pixels: the same levels, in long rows.
    for (int bx = 0, next = 0; bx < flow.cols; bx = next) {
        const auto [qx, qy] = offsets[std::size_t(bx)];
        for (next = bx + 1; next < flow.cols && offsets[std::size_t(next)] == offsets[std::size_t(bx)]; ++next) { }
        const int x0 = edges[std::size_t(bx)], x1 = edges[std::size_t(next)];
        const int ix = qx >> 4, iy = qy >> 4, fx = qx & 15, fy = qy & 15;
        const BlockBlend blend(fx, fy);
        const bool inside = x0 + ix >= 0 && x1 + ix < width && y0 + iy >= 0 && y1 + iy < height;
        const bool blended = inside && (fx != 0 || fy != 0);
#if defined(__SSE2__)
        // Runs a whole number of 8-pixel columns wide wait to go two at a time; so
        // do two planes' 4-pixel blocks.
        if (pairs && blended && (x1 - x0) % 8 == 0) {
            for (std::size_t p = 0; p < N; ++p) {
                const cv::Mat& plane = *planes[p];
                for (int x = x0; x < x1; x += 8)
                    waiting.add(false, {{plane.ptr<uchar>(y0 + iy) + x + ix, nullptr}, {out[p] + x, nullptr}, fx, fy});
            }
            continue;
        }
        if constexpr (N == 2) {
            if (pairs && blended && x1 - x0 == 4) {
                const cv::Mat &first = *planes[0], &second = *planes[1];
                waiting.add(true,
                            {{first.ptr<uchar>(y0 + iy) + x0 + ix, second.ptr<uchar>(y0 + iy) + x0 + ix},
                             {out[0] + x0, out[1] + x0},
                             fx,
                             fy});
                continue;
            }
        }
#endif
        if constexpr (N == 2) {
            if (blended && x1 - x0 == 4) {
                const cv::Mat &first = *planes[0], &second = *planes[1];
                blend.columnPair(first.ptr<uchar>(y0 + iy) + x0 + ix, second.ptr<uchar>(y0 + iy) + x0 + ix,
                                 first.step[0], y1 - y0, out[0] + x0, out[1] + x0, outSteps[0]);
                continue;
            }
        }
        for (std::size_t p = 0; p < N; ++p) {
            const cv::Mat& plane = *planes[p];
            if (blended) {
                blend.column(plane.ptr<uchar>(y0 + iy) + x0 + ix, plane.step[0], y1 - y0, x1 - x0, out[p] + x0,
                             outSteps[p]);
                continue;
            }
            if (inside) {
                for (int y = y0; y < y1; ++y)
                    std::memcpy(out[p] + std::size_t(y - y0) * outSteps[p] + x0, plane.ptr<uchar>(y + iy) + x0 + ix,
                                std::size_t(x1 - x0));
                continue;
            }
            // A block reaching past the edges: the rows and columns it reads, the
            // border pixels repeated outwards, then blended as any other.
            const int count = x1 - x0, lo = x0 + ix;
            const int before = std::clamp(-lo, 0, count + 1), upTo = std::clamp(width - lo, 0, count + 1);
            const std::size_t across = std::size_t(count) + 1;
            m_edgeBlock.resize(across * std::size_t(y1 - y0 + 1));
            for (int r = 0; r <= y1 - y0; ++r) {
                const uchar* source = plane.ptr<uchar>(std::clamp(y0 + r + iy, 0, height - 1));
                uchar* t = m_edgeBlock.data() + std::size_t(r) * across;
                std::memset(t, source[0], std::size_t(before));
                if (upTo > before)
                    std::memcpy(t + before, source + lo + before, std::size_t(upTo - before));
                std::memset(t + upTo, source[width - 1], across - std::size_t(upTo));
            }
            blend.column(m_edgeBlock.data(), across, y1 - y0, count, out[p] + x0, outSteps[p]);
        }
    }
#if defined(__SSE2__)
    waiting.finish(y1 - y0);
#endif
}

// `planes` (of one size) moved onto the picture along `flow`, into `out`: see
// `moveBlocks`.
template <std::size_t N>
void moveAlong(const cv::Mat& flow, const std::array<const cv::Mat*, N>& planes, const std::array<cv::Mat*, N>& out)
{
    for (std::size_t p = 0; p < N; ++p)
        out[p]->create(planes[0]->size(), CV_8U);
    BlockRowMover mover;
    mover.start(flow, planes[0]->cols, planes[0]->rows);
    std::array<std::size_t, N> steps;
    for (std::size_t p = 0; p < N; ++p)
        steps[p] = out[p]->step[0];
    for (int by = 0; by < flow.rows; ++by) {
        std::array<uchar*, N> rows;
        for (std::size_t p = 0; p < N; ++p)
            rows[p] = out[p]->template ptr<uchar>(mover.firstRow(by));
        mover.move<N>(by, planes, rows, steps);
    }
}

} // namespace

void moveBlocks(const cv::Mat& flow, const cv::Mat* const* planes, cv::Mat* const* out, int count)
{
    switch (count) {
    case 1: moveAlong<1>(flow, {planes[0]}, {out[0]}); break;
    case 2: moveAlong<2>(flow, {planes[0], planes[1]}, {out[0], out[1]}); break;
    case 3: moveAlong<3>(flow, {planes[0], planes[1], planes[2]}, {out[0], out[1], out[2]}); break;
    default:
        for (int p = 0; p < count; ++p)
            moveAlong<1>(flow, {planes[p]}, {out[p]});
        break;
    }
}

struct MovedRows::State {
    /// The rows of blocks kept, each in rows of its own.
    static constexpr int kKept = 4;
    BlockRowMover mover;
    std::array<const cv::Mat*, 3> planes{};
    int count = 0;
    int made = 0; ///< rows of blocks made so far
    int tallest = 0; ///< the tallest row of blocks, in rows
    std::vector<int> blockOf; ///< for each plane row, its row of blocks
    std::vector<int> slotOf; ///< for each row of blocks, where it is kept
    std::vector<int> ordinalOf; ///< for each row of blocks, how many before it hold rows
    std::array<cv::Mat, 3> kept;

    void make(int by)
    {
        std::array<uchar*, 3> out{};
        std::array<std::size_t, 3> steps{};
        for (int p = 0; p < count; ++p) {
            out[std::size_t(p)] = kept[std::size_t(p)].ptr<uchar>(slotOf[std::size_t(by)] * tallest);
            steps[std::size_t(p)] = kept[std::size_t(p)].step[0];
        }
        switch (count) {
        case 1: mover.move<1>(by, {planes[0]}, {out[0]}, {steps[0]}); break;
        case 2: mover.move<2>(by, {planes[0], planes[1]}, {out[0], out[1]}, {steps[0], steps[1]}); break;
        default:
            mover.move<3>(by, {planes[0], planes[1], planes[2]}, {out[0], out[1], out[2]},
                          {steps[0], steps[1], steps[2]});
            break;
        }
    }
};

MovedRows::MovedRows()
    : d(std::make_unique<State>())
{
}

MovedRows::~MovedRows() = default;
MovedRows::MovedRows(MovedRows&&) noexcept = default;
MovedRows& MovedRows::operator=(MovedRows&&) noexcept = default;

void MovedRows::start(const cv::Mat& flow, const cv::Mat* const* planes, int count)
{
    CV_Assert(count >= 1 && count <= 3);
    State& s = *d;
    s.count = count;
    for (int p = 0; p < count; ++p)
        s.planes[std::size_t(p)] = planes[p];
    const int width = planes[0]->cols, height = planes[0]->rows;
    s.mover.start(flow, width, height);
    s.made = 0;
    s.tallest = 0;
    s.blockOf.resize(std::size_t(height));
    s.slotOf.resize(std::size_t(flow.rows));
    s.ordinalOf.resize(std::size_t(flow.rows));
    for (int by = 0, holding = 0; by < flow.rows; ++by) {
        const int y0 = s.mover.firstRow(by), y1 = s.mover.firstRow(by + 1);
        s.tallest = std::max(s.tallest, y1 - y0);
        s.ordinalOf[std::size_t(by)] = holding;
        s.slotOf[std::size_t(by)] = holding % State::kKept;
        for (int y = y0; y < y1; ++y)
            s.blockOf[std::size_t(y)] = by;
        if (y1 > y0)
            ++holding;
    }
    for (int p = 0; p < count; ++p)
        s.kept[std::size_t(p)].create(State::kKept * s.tallest, width, CV_8U);
}

const unsigned char* MovedRows::row(int p, int y)
{
    State& s = *d;
    const int by = s.blockOf[std::size_t(y)];
    while (s.made <= by)
        s.make(s.made++);
    // Not yet written over by a later row of blocks.
    CV_Assert(s.ordinalOf[std::size_t(s.made - 1)] - s.ordinalOf[std::size_t(by)] < State::kKept);
    return s.kept[std::size_t(p)].ptr<uchar>(s.slotOf[std::size_t(by)] * s.tallest + y - s.mover.firstRow(by));
}

void mean3x3Row(const unsigned short* above, const unsigned short* row, const unsigned short* below, int width,
                unsigned* sums, unsigned short* out)
{
    sumOfRows(above, row, below, width, sums + 1);
    sums[0] = sums[2];
    sums[width + 1] = sums[width - 1];
    meanOfThree(sums + 1, width, out);
}

void mean3x3(const cv::Mat& plane, cv::Mat& out)
{
    out.create(plane.size(), CV_16U);
    const int width = plane.cols, last = plane.rows - 1;
    std::vector<uint> sums(std::size_t(width) + 2);
    for (int y = 0; y <= last; ++y) {
        const int above = y == 0 ? 1 : y - 1, below = y == last ? last - 1 : y + 1;
        mean3x3Row(plane.ptr<ushort>(above), plane.ptr<ushort>(y), plane.ptr<ushort>(below), width, sums.data(),
                   out.ptr<ushort>(y));
    }
}

void halve(const cv::Mat& plane, cv::Mat& out)
{
    out.create((plane.rows + 1) / 2, (plane.cols + 1) / 2, CV_8U);
    for (int y = 0; y < out.rows; ++y)
        halvedRow(plane.ptr<uchar>(2 * y), plane.ptr<uchar>(std::min(2 * y + 1, plane.rows - 1)), plane.cols,
                  out.ptr<uchar>(y));
}

void reduce(const cv::Mat& plane, int scale, cv::Mat& out)
{
    const int block = 1 << scale;
    out.create(plane.rows >> scale, plane.cols >> scale, CV_8U);
    // Sums of up to eight levels fit 16 bits; larger blocks sum in turns of eight rows.
    std::vector<ushort> sum(std::size_t(plane.cols));
    std::vector<int> total(std::size_t(out.cols));
    for (int y = 0; y < out.rows; ++y) {
        std::fill(total.begin(), total.end(), 0);
        for (int first = 0; first < block; first += 8) {
            std::fill(sum.begin(), sum.end(), ushort(0));
            for (int r = first; r < std::min(block, first + 8); ++r)
                addRow(plane.ptr<uchar>(y * block + r), plane.cols, sum.data());
            for (int x = 0; x < out.cols; ++x)
                for (int k = 0; k < block; ++k)
                    total[std::size_t(x)] += sum[std::size_t(x * block + k)];
        }
        uchar* o = out.ptr<uchar>(y);
        const int half = block * block / 2;
        for (int x = 0; x < out.cols; ++x)
            o[x] = uchar((total[std::size_t(x)] + half) >> (2 * scale));
    }
}

void doubledRow(const cv::Mat& half, int y, int width, unsigned short* quarters, unsigned char* out)
{
    const int own = y / 2;
    const int other = std::clamp(y % 2 == 0 ? own - 1 : own + 1, 0, half.rows - 1);
    nearAndFar(half.ptr<uchar>(own), half.ptr<uchar>(other), half.cols, quarters + 1);
    quarters[0] = quarters[1];
    quarters[half.cols + 1] = quarters[half.cols];
    widenedRow(quarters + 1, width, out);
}

namespace {

// `bilateral`, each row made into the row `into` gives for its index, then `made`
// (when given) called with it.
void bilateralInto(const cv::Mat& plane, int reach, double sigmaColour, double sigmaSpace, cv::Mat& padded,
                   const std::function<uchar*(int)>& into, const std::function<void(int)>& made)
{
    // The rows the filter reaches from one output row, mirrored past the plane's
    // borders, as floats: each converted once, into a ring of 2·reach + 1 rows that
    // stays in the processor's caches where a whole padded plane would not.
    const int ring = 2 * reach + 1;
    padded.create(ring, plane.cols + 2 * reach, CV_32F);
    const auto mirrored = [](int i, int n) { return i < 0 ? -i : (i >= n ? 2 * n - 2 - i : i); };
    // Source row `r` (−reach … rows + reach − 1) lives in ring row (r + reach) mod ring.
    const auto rowOf = [&](int r) { return padded.ptr<float>((r + reach) % ring); };
    const auto convert = [&](int r) {
        float* row = rowOf(r);
        const uchar* source = plane.ptr<uchar>(mirrored(r, plane.rows));
        floatsOfRow(source, plane.cols, row + reach);
        for (int x = 0; x < reach; ++x) {
            row[x] = float(source[mirrored(x - reach, plane.cols)]);
            row[reach + plane.cols + x] = float(source[mirrored(plane.cols + x, plane.cols)]);
        }
    };
    // The biweight as wide as the Gaussian of σc where they start (their curvature at
    // 0 the same): 1/(2σc)² per squared level.
    const float perLevel = float(1.0 / (4.0 * sigmaColour * sigmaColour));
    std::vector<int> rows, columns;
    std::vector<float> root, rootPerLevel;
    for (int dy = -reach; dy <= reach; ++dy)
        for (int dx = -reach; dx <= reach; ++dx)
            if ((dx != 0 || dy != 0) && dx * dx + dy * dy <= reach * reach) {
                rows.push_back(dy);
                columns.push_back(dx);
                const double near = std::exp(-(dx * dx + dy * dy) / (2.0 * sigmaSpace * sigmaSpace));
                root.push_back(float(std::sqrt(near)));
                rootPerLevel.push_back(float(std::sqrt(near) * perLevel));
            }
    std::vector<const float*> taps(root.size());
    std::vector<float> means(std::size_t(plane.cols));
    for (int r = -reach; r < reach; ++r)
        convert(r);
    if (reach == 1) {
        // The four nearest offsets: each pair of neighbouring pixels weighed once, the
        // weights with the row below kept as the next row's with the row above.
        const std::size_t width = std::size_t(plane.cols);
        std::vector<float> weights(3 * width + 1);
        float *above = weights.data(), *below = above + width, *sides = below + width;
        pairWeights(rowOf(-1) + 1, rowOf(0) + 1, plane.cols, root[0], rootPerLevel[0], above);
        for (int y = 0; y < plane.rows; ++y) {
            convert(y + 1);
            const float* row = rowOf(y) + 1;
            pairWeights(row - 1, row, plane.cols + 1, root[0], rootPerLevel[0], sides);
            pairWeights(row, rowOf(y + 1) + 1, plane.cols, root[0], rootPerLevel[0], below);
            nearestRow(rowOf(y - 1) + 1, row, rowOf(y + 1) + 1, above, sides, below, plane.cols, into(y));
            std::swap(above, below);
            if (made)
                made(y);
        }
        return;
    }
    for (int y = 0; y < plane.rows; ++y) {
        convert(y + reach);
        for (std::size_t k = 0; k < taps.size(); ++k)
            taps[k] = rowOf(y + rows[k]) + reach + columns[k];
        bilateralRow(taps.data(), root.data(), rootPerLevel.data(), int(root.size()), rowOf(y) + reach, plane.cols,
                     means.data());
        levelsOf(means.data(), plane.cols, into(y));
        if (made)
            made(y);
    }
}

} // namespace

void bilateral(const cv::Mat& plane, int reach, double sigmaColour, double sigmaSpace, cv::Mat& padded, cv::Mat& out,
               const std::function<void(int)>& rowMade)
{
    out.create(plane.size(), CV_8U);
    bilateralInto(
        plane, reach, sigmaColour, sigmaSpace, padded, [&](int y) { return out.ptr<uchar>(y); }, rowMade);
}

void bilateralRows(const cv::Mat& plane, int reach, double sigmaColour, double sigmaSpace, cv::Mat& padded,
                   cv::Mat& row, const std::function<void(int, unsigned char*)>& rowMade)
{
    row.create(1, plane.cols, CV_8U);
    bilateralInto(
        plane, reach, sigmaColour, sigmaSpace, padded, [&](int) { return row.ptr<uchar>(0); },
        [&](int y) { rowMade(y, row.ptr<uchar>(0)); });
}

} // namespace oryn::PlaneFilters
