/*
 * Erodes, dilates or blurs a matte in place. Both filters are separable: every row is filtered
 * first, then every column of that result, which gives a square window at the cost of two line
 * passes. A line is copied to a scratch buffer before it is overwritten, and the buffer is reused
 * from line to line.
 */
#include "Core/Engine/Picture/MatteFilters.h"

#include <algorithm>
#include <cmath>
#include <deque>

namespace oryn::MatteFilters {

namespace {

constexpr double kMaxRadius = 64;

// The sign is dropped here; `shrink` reads it separately. 0.4 gives 0 (no change), 0.5 gives 1 and
// 200 gives 64. Limiting before rounding keeps the conversion to int in range.
int radiusOf(double pixels)
{
    if (!std::isfinite(pixels))
        return 0;
    return int(std::lround(std::min(std::abs(pixels), kMaxRadius)));
}

// One line (`count` values `stride` apart) through a running minimum or maximum
// over a window of 2r + 1 (a monotone queue: each value enters and leaves once).
void extremeLine(float* line, int count, int stride, int r, bool minimum, std::vector<float>& scratch)
{
    scratch.resize(size_t(count));
    for (int i = 0; i < count; ++i)
        scratch[size_t(i)] = line[i * stride];
    // Holds indexes whose values get strictly worse from front to back, so the front is the
    // extreme. Past the ends nothing is counted: with r = 1, the minimum of 1 0 1 1 is 0 0 0 1.
    std::deque<int> window;
    const auto better = [&](float a, float b) { return minimum ? a <= b : a >= b; };
    int next = 0;
    for (int i = 0; i < count; ++i) {
        for (; next < count && next <= i + r; ++next) {
            while (!window.empty() && better(scratch[size_t(next)], scratch[size_t(window.back())]))
                window.pop_back();
            window.push_back(next);
        }
        while (window.front() < i - r)
            window.pop_front();
        line[i * stride] = scratch[size_t(window.front())];
    }
}

// One line through a box mean of radius r (edges repeat the end values).
void boxLine(float* line, int count, int stride, int r, std::vector<float>& scratch)
{
    scratch.resize(size_t(count));
    for (int i = 0; i < count; ++i)
        scratch[size_t(i)] = line[i * stride];
    const auto at = [&](int i) { return scratch[size_t(std::clamp(i, 0, count - 1))]; };
    double sum = 0;
    for (int i = -r; i <= r; ++i)
        sum += at(i);
    const double n = 2.0 * r + 1;
    for (int i = 0; i < count; ++i) {
        line[i * stride] = float(sum / n);
        sum += at(i + r + 1) - at(i - r);
    }
}

} // namespace

bool changes(double pixels)
{
    return radiusOf(pixels) > 0;
}

void shrink(std::vector<float>& matte, int width, int height, double pixels)
{
    const int r = radiusOf(pixels);
    if (r == 0 || width <= 0 || height <= 0 || matte.size() < size_t(width) * size_t(height))
        return;
    const bool erode = pixels > 0;
    std::vector<float> scratch;
    for (int y = 0; y < height; ++y)
        extremeLine(matte.data() + size_t(y) * size_t(width), width, 1, r, erode, scratch);
    for (int x = 0; x < width; ++x)
        extremeLine(matte.data() + x, height, width, r, erode, scratch);
}

void blur(std::vector<float>& matte, int width, int height, double pixels)
{
    const int r = radiusOf(pixels);
    if (r == 0 || width <= 0 || height <= 0 || matte.size() < size_t(width) * size_t(height))
        return;
    std::vector<float> scratch;
    for (int pass = 0; pass < 2; ++pass) {
        for (int y = 0; y < height; ++y)
            boxLine(matte.data() + size_t(y) * size_t(width), width, 1, r, scratch);
        for (int x = 0; x < width; ++x)
            boxLine(matte.data() + x, height, width, r, scratch);
    }
}

} // namespace oryn::MatteFilters
