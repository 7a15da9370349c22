#include "Platform/Vision/PlaneFilters.h"

#include <opencv2/core.hpp>

#include <algorithm>
#include <cmath>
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

// One disc offset of the bilateral filter added into a row's weights and weighted
// sums: its distance's weight `near` times the biweight (1 − d²·`perLevel`)² of
// the difference d, nothing past 1/√perLevel levels.
ORYN_ROW_LOOP void addOffset(const uchar* __restrict centre, const uchar* __restrict other, int width,
                             float perLevel, float near, float* __restrict weights, float* __restrict sums)
{
    for (int x = 0; x < width; ++x) {
        const int d = int(other[x]) - int(centre[x]);
        const float t = std::max(1.0f - float(d * d) * perLevel, 0.0f);
        const float w = near * t * t;
        weights[x] += w;
        sums[x] += w * float(other[x]);
    }
}

ORYN_ROW_LOOP void startSums(const uchar* __restrict centre, int width, float* __restrict weights,
                             float* __restrict sums)
{
    for (int x = 0; x < width; ++x) {
        weights[x] = 1.0f;
        sums[x] = float(centre[x]);
    }
}

// Weighted means in 8-bit levels (they lie in 0 … 255), rounded.
ORYN_ROW_LOOP void meansOf(const float* __restrict sums, const float* __restrict weights, int width,
                           uchar* __restrict out)
{
    for (int x = 0; x < width; ++x)
        out[x] = uchar(std::min(int(sums[x] / weights[x] + 0.5f), 255));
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

void mean3x3(const cv::Mat& plane, cv::Mat& out)
{
    out.create(plane.size(), CV_16U);
    const int width = plane.cols, last = plane.rows - 1;
    std::vector<uint> sums(std::size_t(width) + 2);
    for (int y = 0; y <= last; ++y) {
        const int above = y == 0 ? 1 : y - 1, below = y == last ? last - 1 : y + 1;
        sumOfRows(plane.ptr<ushort>(above), plane.ptr<ushort>(y), plane.ptr<ushort>(below), width, sums.data() + 1);
        sums.front() = sums[2];
        sums.back() = sums[std::size_t(width) - 1];
        meanOfThree(sums.data() + 1, width, out.ptr<ushort>(y));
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

void doubleSize(const cv::Mat& half, int width, int height, cv::Mat& out)
{
    out.create(height, width, CV_8U);
    // The row of quarters with a repeated border value before and after it.
    std::vector<ushort> row(std::size_t(half.cols) + 2);
    for (int y = 0; y < height; ++y) {
        const int own = y / 2;
        const int other = std::clamp(y % 2 == 0 ? own - 1 : own + 1, 0, half.rows - 1);
        nearAndFar(half.ptr<uchar>(own), half.ptr<uchar>(other), half.cols, row.data() + 1);
        row.front() = row[1];
        row.back() = row[std::size_t(half.cols)];
        widenedRow(row.data() + 1, width, out.ptr<uchar>(y));
    }
}

void bilateral(const cv::Mat& plane, int reach, double sigmaColour, double sigmaSpace, cv::Mat& padded,
               cv::Mat& out)
{
    out.create(plane.size(), CV_8U);
    cv::copyMakeBorder(plane, padded, reach, reach, reach, reach, cv::BORDER_REFLECT_101);
    // The biweight as wide as the Gaussian of σc where they start (their curvature at
    // 0 the same): 1/(2σc)² per squared level.
    const float perLevel = float(1.0 / (4.0 * sigmaColour * sigmaColour));
    struct Offset {
        int dx, dy;
        float term;
    };
    std::vector<Offset> disc;
    for (int dy = -reach; dy <= reach; ++dy)
        for (int dx = -reach; dx <= reach; ++dx)
            if ((dx != 0 || dy != 0) && dx * dx + dy * dy <= reach * reach)
                disc.push_back({dx, dy, float(std::exp(-(dx * dx + dy * dy) / (2.0 * sigmaSpace * sigmaSpace)))});
    const int width = plane.cols;
    std::vector<float> weights(static_cast<std::size_t>(width)), sums(static_cast<std::size_t>(width));
    for (int y = 0; y < plane.rows; ++y) {
        const uchar* centre = padded.ptr<uchar>(y + reach) + reach;
        startSums(centre, width, weights.data(), sums.data());
        for (const Offset& o : disc)
            addOffset(centre, padded.ptr<uchar>(y + reach + o.dy) + reach + o.dx, width, perLevel, o.term,
                      weights.data(), sums.data());
        meansOf(sums.data(), weights.data(), width, out.ptr<uchar>(y));
    }
}

} // namespace oryn::PlaneFilters
