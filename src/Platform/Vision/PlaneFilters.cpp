#include "Platform/Vision/PlaneFilters.h"

#include <opencv2/core.hpp>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace oryn::PlaneFilters {

namespace {

// Built for AVX2 too, chosen when the processor has it: the same integer and float
// operations either way, so the same levels.
#define ORYN_ROW_LOOP __attribute__((target_clones("avx2", "default")))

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

} // namespace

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

void bilateral(const cv::Mat& plane, int reach, double sigmaColour, double sigmaSpace, cv::Mat& padded, cv::Mat& out,
               const std::function<void(int)>& rowMade)
{
    out.create(plane.size(), CV_8U);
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
    for (int y = 0; y < plane.rows; ++y) {
        convert(y + reach);
        for (std::size_t k = 0; k < taps.size(); ++k)
            taps[k] = rowOf(y + rows[k]) + reach + columns[k];
        bilateralRow(taps.data(), root.data(), rootPerLevel.data(), int(root.size()), rowOf(y) + reach, plane.cols,
                     means.data());
        levelsOf(means.data(), plane.cols, out.ptr<uchar>(y));
        if (rowMade)
            rowMade(y);
    }
}

} // namespace oryn::PlaneFilters
