#include "Core/Engine/Picture/FilterKernels.h"

#include "Core/Engine/Picture/BlendFormulas.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>
#include <vector>

namespace oryn::FilterKernels {

namespace {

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
    FilterPicture out = p;
    const int n = std::max(samples, 1);
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x) {
            float acc[4] = {0, 0, 0, 0};
            for (int s = 0; s < n; ++s) {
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

int limitOf(const FilterPicture& p)
{
    return std::max(1, std::max(p.width, p.height));
}

} // namespace

FilterPicture gaussianBlur(const FilterPicture& p, double sigma)
{
    const double s = std::clamp(finiteOr(sigma, 0), 0.0, double(limitOf(p)));
    if (s < 0.05 || p.isEmpty())
        return p;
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

FilterPicture unsharpMask(const FilterPicture& p, int radius, double amount)
{
    const double a = std::clamp(finiteOr(amount, 0), -2.0, 5.0);
    if (a == 0 || radius <= 0 || p.isEmpty())
        return p;
    // The binomial kernel of 2r + 1 taps (r passes of [1 1] each way), as the
    // classic unsharp filter sums its matrix.
    const int r = std::min(radius, 32);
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
    const FilterPicture blurred = convolve1D(convolve1D(p, taps, true), taps, false);
    FilterPicture out = p;
    for (size_t i = 0; i < out.pixels.size(); i += 4)
        for (size_t k = 0; k < 3; ++k)
            out.pixels[i + k] =
                std::clamp(float(p.pixels[i + k] + a * (p.pixels[i + k] - blurred.pixels[i + k])), 0.0f, 1.0f);
    return out;
}

FilterPicture motionBlur(const FilterPicture& p, double length, double angle)
{
    const double l = std::clamp(finiteOr(length, 0), 0.0, double(limitOf(p)));
    if (l < 1 || p.isEmpty())
        return p;
    const double a = finiteOr(angle, 0) * std::numbers::pi / 180.0;
    const double dx = std::cos(a) * l, dy = -std::sin(a) * l;
    return lineMean(
        p,
        [&](int x, int y, double t, double& sx, double& sy) {
            sx = x + (t - 0.5) * dx;
            sy = y + (t - 0.5) * dy;
        },
        int(std::ceil(l)) + 1);
}

FilterPicture prismBlur(const FilterPicture& p, double radius, double angle)
{
    const double r = std::clamp(finiteOr(radius, 0), 0.0, double(limitOf(p)));
    if (r < 0.5 || p.isEmpty())
        return p;
    const double a = finiteOr(angle, 0) * std::numbers::pi / 180.0;
    const double dx = std::cos(a) * r, dy = -std::sin(a) * r;
    const int n = int(std::ceil(r)) + 1;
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
    const double cx = std::clamp(finiteOr(centreX, 0.5), 0.0, 1.0) * p.width - 0.5;
    const double cy = std::clamp(finiteOr(centreY, 0.5), 0.0, 1.0) * p.height - 0.5;
    const double corner = std::hypot(std::max(cx, p.width - cx), std::max(cy, p.height - cy));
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
