/*
 * Averages neighbouring pixels along rows, columns, slanted lines or rays toward a centre, and
 * builds sharpening and highlight effects from those averages. The public functions replace
 * non-finite settings, limit the rest, and hand the picture back as it came when the setting is
 * too small to matter. The work then goes to one of three helpers: convolve1D for tap kernels run
 * across and then down, lineMean for sampled lines, and smoothAlongRows with smoothLine for
 * exponential fall-off. Sources are const and results go to a new picture, so a pass does not read
 * pixels it has already changed.
 */
#include "Core/Engine/Picture/FilterKernels.h"

#include "Core/Engine/Picture/BlendFormulas.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>
#include <vector>

namespace oryn::FilterKernels {

namespace {

// Has to run before std::clamp: a NaN passes through clamp unchanged and would then reach
// conversions to int.
double finiteOr(double v, double fallback)
{
    return std::isfinite(v) ? v : fallback;
}

// One pass of a symmetric kernel along rows (horizontal) or columns, edges repeated.
FilterPicture convolve1D(const FilterPicture& p, const std::vector<float>& taps, bool horizontal)
{
    FilterPicture out(p.width, p.height);
    const int r = int(taps.size() / 2);
    const int length = horizontal ? p.width : p.height;
    const int lines = horizontal ? p.height : p.width;
    // The line is copied with r repeated pixels at each end, so the inner loop needs no edge test.
    // With 5 pixels and 5 taps (r = 2) it holds 9 entries, and output i sums entries i to i + 4,
    // centred on its own pixel. This needs an odd number of taps.
    std::vector<float> line(size_t(length + 2 * r) * 4);
    for (int l = 0; l < lines; ++l) {
        for (int i = -r; i < length + r; ++i) {
            const int c = std::clamp(i, 0, length - 1);
            const float* src = horizontal ? p.at(c, l) : p.at(l, c);
            std::copy(src, src + 4, line.data() + size_t(i + r) * 4);
        }
        for (int i = 0; i < length; ++i) {
            float acc[4] = {0, 0, 0, 0};
            const float* s = line.data() + size_t(i) * 4;
            for (size_t t = 0; t < taps.size(); ++t, s += 4)
                for (int k = 0; k < 4; ++k)
                    acc[k] += taps[t] * s[k];
            float* dst = horizontal ? out.at(i, l) : out.at(l, i);
            std::copy(acc, acc + 4, dst);
        }
    }
    return out;
}

// Straight-alpha line average sampled bilinearly along (dx, dy) steps.
FilterPicture lineMean(const FilterPicture& p,
                       const std::function<void(int x, int y, double t, double& sx, double& sy)>& at, int samples,
                       const std::array<bool, 4>& channels = {true, true, true, true})
{
    // Starts as a copy so that channels switched off keep their source values; the samples
    // themselves are read from p.
    FilterPicture out = p;
    const int n = std::max(samples, 1);
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x) {
            float acc[4] = {0, 0, 0, 0};
            for (int s = 0; s < n; ++s) {
                // t includes both ends, so 5 samples fall at 0, 0.25, 0.5, 0.75 and 1. A single
                // sample takes the middle, which also avoids dividing by n − 1 = 0.
                const double t = n == 1 ? 0.5 : double(s) / double(n - 1);
                double sx = x, sy = y;
                at(x, y, t, sx, sy);
                const auto v = p.bilinear(sx, sy);
                for (int k = 0; k < 4; ++k)
                    acc[k] += v[size_t(k)];
            }
            float* dst = out.at(x, y);
            for (int k = 0; k < 4; ++k)
                if (channels[size_t(k)])
                    dst[k] = acc[k] / float(n);
        }
    return out;
}

// The floor of 1 keeps the callers' clamp bounds in order for an empty picture too, since they
// clamp before they test isEmpty.
int limitOf(const FilterPicture& p)
{
    return std::max(1, std::max(p.width, p.height));
}

// Two-sided exponential smoothing of one line of `n` pixels: out[i] =
// c·Σ q^|k|·x[i + k], the line mirrored at both ends (its end pixels repeated),
// as a forward and a backward first-order pass.
void smoothLine(const float* x, float* out, int n, float q, std::vector<float>& forward)
{
    forward.resize(size_t(n) * 4);
    // The weights q^|k| over both directions add up to (1 + q) / (1 − q), so c brings the total to
    // 1. For q = 0.5, c is 1/3 and the weights run 1/3, 1/6, 1/12 outward. q must stay below 1, or
    // the seeding loops below would not end.
    const float c = (1 - q) / (1 + q);
    // The mirrored line repeats every 2n pixels: k steps before the start is
    // pixel k, then the line backwards, and so on.
    const auto mirrored = [n](int k) {
        const int m = k % (2 * n);
        return size_t(m < n ? m : 2 * n - 1 - m);
    };
    // Seeds the forward pass with what it would have gathered over the mirrored pixels before the
    // start: for n = 3 these are pixels 0, 1, 2, 2, 1, 0 and so on. Starting from 0 instead would
    // darken the ends. Terms are added until their weight falls to 1e-7, which for q = 0.5 takes
    // 24 of them.
    float state[4] = {0, 0, 0, 0};
    float weight = 1;
    for (int k = 0; weight > 1e-7f; ++k, weight *= q)
        for (int ch = 0; ch < 4; ++ch)
            state[ch] += weight * x[mirrored(k) * 4 + size_t(ch)];
    for (int i = 0; i < n; ++i)
        for (int ch = 0; ch < 4; ++ch)
            state[ch] = forward[size_t(i) * 4 + size_t(ch)] = x[size_t(i) * 4 + size_t(ch)] + q * state[ch];
    std::fill_n(state, 4, 0.0f);
    weight = 1;
    for (int k = 0; weight > 1e-7f; ++k, weight *= q)
        for (int ch = 0; ch < 4; ++ch)
            state[ch] += weight * x[(size_t(n) - 1 - mirrored(k)) * 4 + size_t(ch)];
    for (int i = n - 1; i >= 0; --i)
        for (int ch = 0; ch < 4; ++ch) {
            const size_t at = size_t(i) * 4 + size_t(ch);
            state[ch] = x[at] + q * state[ch];
            // Both passes include pixel i itself, so it is taken off once.
            out[at] = c * (forward[at] + state[ch] - x[at]);
        }
}

FilterPicture transposed(const FilterPicture& p)
{
    FilterPicture out(p.height, p.width);
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x)
            std::copy_n(p.at(x, y), 4, out.at(y, x));
    return out;
}

// The smoothing along the lines y = j + x·slope (|slope| ≤ 1), each sampled
// between the two rows it crosses and spread back onto those rows by the same
// weights, so whole slopes (0, ±1) stay on the pixel grid.
FilterPicture smoothAlongRows(const FilterPicture& p, double slope, float q)
{
    const int w = p.width, h = p.height;
    FilterPicture out(w, h);
    // Collects how much weight each pixel receives, because the lines do not cover every pixel
    // equally near the top and bottom edges.
    std::vector<float> weights(size_t(w) * size_t(h), 0.0f);
    const double span = slope * (w - 1);
    // j is the height at which a line crosses column 0, and it may lie outside the picture when
    // the line enters it further along. With slope 0.5, width 5 and height 3 the span is 2, so j
    // runs from −2 to 2; line −2 touches the picture just at x = 4.
    const int first = int(std::floor(std::min(0.0, -span))), last = int(std::ceil(h - 1 + std::max(0.0, -span)));
    std::vector<float> line(size_t(w) * 4), smoothed(size_t(w) * 4), scratch;
    constexpr double kEps = 1e-9;
    for (int j = first; j <= last; ++j) {
        int x0 = 0, x1 = w - 1;
        // x0 and x1 bound the stretch where 0 ≤ j + x·slope ≤ h − 1. Dividing by a negative slope
        // swaps which edge gives which end, hence the two branches. kEps widens the range slightly
        // so that a point exactly on an edge row is not lost to rounding.
        if (slope > 0) {
            x0 = std::max(0, int(std::ceil((-j - kEps) / slope)));
            x1 = std::min(w - 1, int(std::floor((h - 1 - j + kEps) / slope)));
        } else if (slope < 0) {
            x0 = std::max(0, int(std::ceil((h - 1 - j + kEps) / slope)));
            x1 = std::min(w - 1, int(std::floor((-j - kEps) / slope)));
        } else if (j < 0 || j > h - 1) {
            continue;
        }
        if (x0 > x1)
            continue;
        const int n = x1 - x0 + 1;
        for (int x = x0; x <= x1; ++x) {
            // The tolerance above can let y overshoot by a hair, so it is clamped before it
            // selects a row.
            const double y = std::clamp(j + x * slope, 0.0, double(h - 1));
            const int y0 = int(std::floor(y)), y1 = std::min(y0 + 1, h - 1);
            const float fy = float(y - y0);
            const float *a = p.at(x, y0), *b = p.at(x, y1);
            float* dst = line.data() + size_t(x - x0) * 4;
            for (int ch = 0; ch < 4; ++ch)
                dst[ch] = a[ch] + (b[ch] - a[ch]) * fy;
        }
        smoothLine(line.data(), smoothed.data(), n, q, scratch);
        for (int x = x0; x <= x1; ++x) {
            const double f = j + x * slope;
            // Splits the result between row y and the row above it: a height of 2.25 gives y = 3
            // and frac = 0.75, so row 3 gets 0.25 and row 2 gets 0.75. Subtracting kEps keeps a
            // height of 2.0000000001 on row 2 instead of lifting it to row 3.
            const int y = int(std::ceil(f - kEps));
            const float frac = float(std::max(0.0, y - f));
            const float* v = smoothed.data() + size_t(x - x0) * 4;
            for (const auto& [row, share] : {std::pair{y, 1 - frac}, std::pair{y - 1, frac}}) {
                if (share <= 0 || row < 0 || row >= h)
                    continue;
                float* dst = out.at(x, row);
                for (int ch = 0; ch < 4; ++ch)
                    dst[ch] += share * v[ch];
                weights[size_t(row) * size_t(w) + size_t(x)] += share;
            }
        }
    }
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Dividing by the weight received keeps a flat colour flat, also where a pixel got
            // just part of its share. A pixel no line reached keeps its source value.
            const float total = weights[size_t(y) * size_t(w) + size_t(x)];
            float* dst = out.at(x, y);
            if (total <= 0)
                std::copy_n(p.at(x, y), 4, dst);
            else
                for (int ch = 0; ch < 4; ++ch)
                    dst[ch] /= total;
        }
    return out;
}

} // namespace

FilterPicture gaussianBlur(const FilterPicture& p, double sigma)
{
    const double s = std::clamp(finiteOr(sigma, 0), 0.0, double(limitOf(p)));
    if (s < 0.05 || p.isEmpty())
        return p;
    // Three sigmas each way, so sigma 2 gives r = 6 and 13 taps. The tails beyond are cut off,
    // which is why the taps are divided by their own sum.
    const int r = std::max(1, int(std::ceil(3.0 * s)));
    std::vector<float> taps(size_t(2 * r + 1));
    double sum = 0;
    for (int i = -r; i <= r; ++i)
        sum += taps[size_t(i + r)] = float(std::exp(-0.5 * i * i / (s * s)));
    for (float& t : taps)
        t = float(t / sum);
    return convolve1D(convolve1D(p, taps, true), taps, false);
}

FilterPicture boxBlur(const FilterPicture& p, int radius)
{
    const int r = std::clamp(radius, 0, limitOf(p));
    if (r == 0 || p.isEmpty())
        return p;
    const std::vector<float> taps(size_t(2 * r + 1), 1.0f / float(2 * r + 1));
    return convolve1D(convolve1D(p, taps, true), taps, false);
}

FilterPicture unsharpMask(const FilterPicture& p, double radius, double amount)
{
    const double a = std::clamp(finiteOr(amount, 0), -2.0, 5.0);
    const double reach = std::clamp(finiteOr(radius, 0), 0.0, 32.0);
    if (a == 0 || reach <= 0 || p.isEmpty())
        return p;
    // Works on colour and leaves alpha as it was. A pixel of 0.6 over a blur of 0.5 becomes 0.7 at
    // amount 1; a negative amount moves it toward the blur instead.
    const auto sharpened = [&](const FilterPicture& blurred) {
        FilterPicture out = p;
        for (size_t i = 0; i < out.pixels.size(); i += 4)
            for (size_t k = 0; k < 3; ++k)
                out.pixels[i + k] =
                    std::clamp(float(p.pixels[i + k] + a * (p.pixels[i + k] - blurred.pixels[i + k])), 0.0f, 1.0f);
        return out;
    };
    // A radius of 2 takes the binomial path, while 1.5 goes to the Gaussian with sigma √0.75 ≈
    // 0.87. Radii that round to 0 go there too, since a binomial row of one tap would blur
    // nothing.
    const int whole = int(std::lround(reach));
    if (whole < 1 || std::abs(reach - whole) > 1e-6)
        return sharpened(gaussianBlur(p, std::sqrt(reach / 2)));
    // The binomial kernel of 2r + 1 taps (r passes of [1 1] each way), as the
    // classic unsharp filter sums its matrix.
    const int r = whole;
    // Each round adds the row to itself shifted by one, building a row of Pascal's triangle: r = 2
    // ends at 1 4 6 4 1, whose sum is 2^(2r) = 16.
    std::vector<double> row{1.0};
    for (int i = 0; i < 2 * r; ++i) {
        std::vector<double> next(row.size() + 1, 0.0);
        for (size_t k = 0; k < row.size(); ++k) {
            next[k] += row[k];
            next[k + 1] += row[k];
        }
        row = std::move(next);
    }
    const double total = std::pow(2.0, 2 * r);
    std::vector<float> taps;
    for (double v : row)
        taps.push_back(float(v / total));
    return sharpened(convolve1D(convolve1D(p, taps, true), taps, false));
}

FilterPicture motionBlur(const FilterPicture& p, double length, double angle)
{
    const double l = std::clamp(finiteOr(length, 0), 0.0, double(limitOf(p)));
    if (l < 1 || p.isEmpty())
        return p;
    const double a = finiteOr(angle, 0) * std::numbers::pi / 180.0;
    // Rows count downward, so the sine is negated to make positive angles turn counter-clockwise.
    // Taking t − 0.5 below centres the line on the pixel, and a length of 10 gives 11 samples one
    // pixel apart.
    const double dx = std::cos(a) * l, dy = -std::sin(a) * l;
    return lineMean(
        p,
        [&](int x, int y, double t, double& sx, double& sy) {
            sx = x + (t - 0.5) * dx;
            sy = y + (t - 0.5) * dy;
        },
        int(std::ceil(l)) + 1);
}

FilterPicture directionalBlur(const FilterPicture& p, double radius, double angle)
{
    const double r = std::clamp(finiteOr(radius, 0), 0.0, double(limitOf(p)));
    if (r < 0.05 || p.isEmpty())
        return p;
    const double a = finiteOr(angle, 0) * std::numbers::pi / 180.0;
    const double dx = std::cos(a), dy = -std::sin(a);
    // Along the longer axis a step is one pixel; the other moves by the slope.
    const bool vertical = std::abs(dy) > std::abs(dx);
    // The larger component is the divisor, so it is not 0 and |slope| stays within 1 as
    // smoothAlongRows needs. Steep lines are handled by swapping x and y, smoothing along rows,
    // and swapping back.
    double slope = vertical ? dx / dy : dy / dx;
    if (std::abs(slope) < 1e-9) // the cosine of a right angle is not quite 0
        slope = 0;
    // One step along the longer axis covers √(1 + slope²) pixels of the line, so the fall-off per
    // step is adjusted to match. Radius 10 gives q ≈ 0.905 on a level line and ≈ 0.868 on a
    // diagonal.
    const float q = float(std::exp(-std::sqrt(1 + slope * slope) / r));
    if (!vertical)
        return smoothAlongRows(p, slope, q);
    return transposed(smoothAlongRows(transposed(p), slope, q));
}

FilterPicture prismBlur(const FilterPicture& p, double radius, double angle)
{
    const double r = std::clamp(finiteOr(radius, 0), 0.0, double(limitOf(p)));
    if (r < 0.5 || p.isEmpty())
        return p;
    const double a = finiteOr(angle, 0) * std::numbers::pi / 180.0;
    const double dx = std::cos(a) * r, dy = -std::sin(a) * r;
    const int n = int(std::ceil(r)) + 1;
    // Both means start at the pixel itself and run opposite ways. At angle 0 and radius 4, red
    // averages x to x + 4 and blue x − 4 to x; green and alpha stay as they were.
    const FilterPicture red = lineMean(
        p, [&](int x, int y, double t, double& sx, double& sy) { sx = x + t * dx, sy = y + t * dy; }, n);
    const FilterPicture blue = lineMean(
        p, [&](int x, int y, double t, double& sx, double& sy) { sx = x - t * dx, sy = y - t * dy; }, n);
    FilterPicture out = p;
    for (size_t i = 0; i < out.pixels.size(); i += 4) {
        out.pixels[i] = red.pixels[i];
        out.pixels[i + 2] = blue.pixels[i + 2];
    }
    return out;
}

FilterPicture zoomBlur(const FilterPicture& p, double centreX, double centreY, double amount)
{
    const double a = std::clamp(finiteOr(amount, 0), 0.0, double(limitOf(p)));
    if (a < 1 || p.isEmpty())
        return p;
    // Half a pixel is taken off because pixel x has its middle at x + 0.5: the centre of a picture
    // 100 wide is 49.5, between pixels 49 and 50.
    const double cx = std::clamp(finiteOr(centreX, 0.5), 0.0, 1.0) * p.width - 0.5;
    const double cy = std::clamp(finiteOr(centreY, 0.5), 0.0, 1.0) * p.height - 0.5;
    const double corner = std::hypot(std::max(cx, p.width - cx), std::max(cy, p.height - cy));
    // Scaled by the corner farthest from the centre, so the smear grows with distance and reaches
    // the full amount there. With that corner 200 pixels away and amount 20, a pixel 100 away is
    // averaged over 10.
    const double k = a / std::max(corner, 1.0);
    return lineMean(
        p,
        [&](int x, int y, double t, double& sx, double& sy) {
            const double f = 1 - k * t;
            sx = cx + (x - cx) * f;
            sy = cy + (y - cy) * f;
        },
        int(std::ceil(a)) + 1);
}

namespace {

// What lies above `threshold` (luma), faded in from it, then blurred.
FilterPicture brightBlur(const FilterPicture& p, double radius, double threshold)
{
    // The limit of 0.99 keeps 1 − t above 0 for the division below. At threshold 0.7 a luma of
    // 0.85 keeps half its colour, so highlights fade in without a hard edge.
    const float t = float(std::clamp(finiteOr(threshold, 0.7), 0.0, 0.99));
    FilterPicture bright = p;
    for (size_t i = 0; i < bright.pixels.size(); i += 4) {
        const float keep = std::max(0.0f, luma(&p.pixels[i]) - t) / (1 - t);
        for (size_t c = 0; c < 3; ++c)
            bright.pixels[i + c] *= keep;
    }
    return gaussianBlur(bright, radius);
}

} // namespace

FilterPicture glow(const FilterPicture& p, double radius, double intensity, double threshold)
{
    const float k = float(std::clamp(finiteOr(intensity, 0), 0.0, 4.0));
    if (k == 0 || p.isEmpty())
        return p;
    const FilterPicture blurred = brightBlur(p, radius, threshold);
    FilterPicture out = p;
    // Screening approaches white without passing it: 0.5 over 0.5 gives 0.75, where the plain sum
    // in bloom gives 1. The scaled blur is capped at 1 first, since intensity can reach 4.
    for (size_t i = 0; i < out.pixels.size(); i += 4)
        for (size_t c = 0; c < 3; ++c)
            out.pixels[i + c] = BlendFormulas::channel(BlendFormula::screen, p.pixels[i + c],
                                                       std::min(1.0f, blurred.pixels[i + c] * k));
    return out;
}

FilterPicture bloom(const FilterPicture& p, double radius, double intensity, double threshold)
{
    const float k = float(std::clamp(finiteOr(intensity, 0), 0.0, 4.0));
    if (k == 0 || p.isEmpty())
        return p;
    const FilterPicture blurred = brightBlur(p, radius, threshold);
    FilterPicture out = p;
    for (size_t i = 0; i < out.pixels.size(); i += 4)
        for (size_t c = 0; c < 3; ++c)
            out.pixels[i + c] = std::clamp(p.pixels[i + c] + k * blurred.pixels[i + c], 0.0f, 1.0f);
    return out;
}

} // namespace oryn::FilterKernels
