/*
 * Moves picture content by working backwards: for each output pixel a kernel computes the source
 * point to show there and samples the colour at it. Arguments are first made finite, and settings
 * that would change nothing, like an empty picture, return a copy before any division by a size.
 * Bump, fisheye, twirl, ripple, warp and kaleidoscope hand just a mapping to remap, which owns the
 * pixel loop, while the others run their own loops. The source is read and a separate picture
 * written, so no pixel sees a neighbour that has already moved.
 */
#include "Core/Engine/Picture/FilterKernels.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace oryn::FilterKernels {

namespace {

// Needed ahead of std::clamp, which passes a NaN through because both its comparisons fail. An
// infinity also becomes the fallback, not the nearer limit.
double finiteOr(double v, double fallback)
{
    return std::isfinite(v) ? v : fallback;
}
constexpr double kDegrees = std::numbers::pi / 180.0;

// Each output pixel from the source point `from` gives (pixel-centre coordinates).
template <class F>
FilterPicture remap(const FilterPicture& p, F&& from, bool clearOutside = false)
{
    FilterPicture out(p.width, p.height);
    for (int y = 0; y < p.height; ++y) {
        float* dst = out.at(0, y);
        for (int x = 0; x < p.width; ++x, dst += 4) {
            // Preset to the pixel itself, so a mapping that returns early, as bump and twirl do
            // beyond their radius, leaves that pixel in place.
            double sx = x, sy = y;
            from(double(x), double(y), sx, sy);
            const auto v = clearOutside ? p.bilinearOrClear(sx, sy) : p.bilinear(sx, sy);
            std::copy(v.begin(), v.end(), dst);
        }
    }
    return out;
}

struct Centre {
    double x, y;
};

// Turns fractions of the picture into pixel-centre coordinates, hence the half pixel taken off:
// 0.5 of a width of 101 gives 50, the middle column. The range −1…2 lets a centre lie up to one
// picture size outside the frame.
Centre centreOf(const FilterPicture& p, double fx, double fy)
{
    return {std::clamp(finiteOr(fx, 0.5), -1.0, 2.0) * p.width - 0.5,
            std::clamp(finiteOr(fy, 0.5), -1.0, 2.0) * p.height - 0.5};
}

} // namespace

FilterPicture shear(const FilterPicture& p, double horizontal, double vertical)
{
    const double h = std::clamp(finiteOr(horizontal, 0), -2.0, 2.0);
    const double v = std::clamp(finiteOr(vertical, 0), -2.0, 2.0);
    if ((h == 0 && v == 0) || p.isEmpty())
        return p;
    const double cx = 0.5 * p.width, cy = 0.5 * p.height;
    FilterPicture out(p.width, p.height);
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x) {
            // Each row slides in proportion to its distance from the middle row. With h = 0.5 and
            // a height of 100, row 0 reads from x − 25, so its content moves 25 pixels right and
            // its first 25 pixels stay clear.
            const double sx = x + h * (y - cy), sy = y + v * (x - cx);
            // A pixel whose source has no right or lower neighbour is left clear.
            if (sx >= 0 && sx < p.width - 1 && sy >= 0 && sy < p.height - 1) {
                const auto c = p.bilinear(sx, sy);
                std::copy(c.begin(), c.end(), out.at(x, y));
            }
        }
    return out;
}

FilterPicture channelShift(const FilterPicture& p, int redX, int redY, int blueX, int blueY)
{
    if ((redX == 0 && redY == 0 && blueX == 0 && blueY == 0) || p.isEmpty())
        return p;
    // The copy supplies green and alpha, which the loop never writes. Red and blue are read from
    // p, since out already holds shifted values.
    FilterPicture out = p;
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x) {
            float* dst = out.at(x, y);
            // Subtracting makes a positive shift move the channel right and down: with redX = 3,
            // column 10 takes its red from column 7.
            dst[0] = p.clamped(x - redX, y - redY)[0];
            dst[2] = p.clamped(x - blueX, y - blueY)[2];
        }
    return out;
}

FilterPicture radialDistortion(const FilterPicture& p, double k1, double k2, bool nearest)
{
    const double a = std::clamp(finiteOr(k1, 0), -1.0, 1.0), b = std::clamp(finiteOr(k2, 0), -1.0, 1.0);
    if ((a == 0 && b == 0) || p.isEmpty())
        return p;
    const double cx = 0.5 * p.width, cy = 0.5 * p.height;
    // One over the squared half diagonal, so r2 is 0 in the middle and 1 at the corners whatever
    // the picture's shape. The coefficients therefore give the same look at every picture size.
    const double r2inv = 4.0 / (double(p.width) * p.width + double(p.height) * p.height);
    FilterPicture out(p.width, p.height);
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x) {
            const double ox = x - cx, oy = y - cy;
            const double r2 = (ox * ox + oy * oy) * r2inv;
            // With a = 0.2 and b = 0 a corner has m = 1.2 and reads from 20 % farther out, which
            // draws the content smaller there; a negative coefficient reads from nearer the middle
            // and enlarges it.
            const double m = 1 + a * r2 + b * r2 * r2;
            const double sx = cx + ox * m, sy = cy + oy * m;
            if (nearest) {
                // Adding a half and flooring picks the nearest pixel, whose four values are copied
                // unmixed. A source outside the picture leaves the output pixel clear.
                const double nx = std::floor(sx + 0.5), ny = std::floor(sy + 0.5);
                if (nx >= 0 && ny >= 0 && nx < p.width && ny < p.height) {
                    const float* c = p.at(int(nx), int(ny));
                    std::copy(c, c + 4, out.at(x, y));
                }
            } else {
                const auto c = p.bilinearOrClear(sx, sy);
                std::copy(c.begin(), c.end(), out.at(x, y));
            }
        }
    return out;
}

FilterPicture chromaticAberration(const FilterPicture& p, double amount)
{
    const double a = std::clamp(finiteOr(amount, 0), -50.0, 50.0);
    if (a == 0 || p.isEmpty())
        return p;
    const double cx = 0.5 * (p.width - 1), cy = 0.5 * (p.height - 1);
    // At least 1, because a picture of one pixel has a corner distance of 0 and k divides by it.
    const double corner = std::max(1.0, std::hypot(cx, cy));
    FilterPicture out = p;
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x) {
            const double ox = x - cx, oy = y - cy;
            const double k = a / corner;
            float* dst = out.at(x, y);
            // Red is read nearer the middle and blue farther out, so red spreads outward and blue
            // draws inward, by the full amount at the corners and not at all in the middle. With k
            // = 0.1, a pixel 50 to the right of the middle takes red from 45 and blue from 55.
            dst[0] = p.bilinear(cx + ox * (1 - k), cy + oy * (1 - k))[0];
            dst[2] = p.bilinear(cx + ox * (1 + k), cy + oy * (1 + k))[2];
        }
    return out;
}

FilterPicture bump(const FilterPicture& p, double centreX, double centreY, double radius, double scale)
{
    const double r = std::clamp(finiteOr(radius, 0), 0.0, 4.0 * std::max(p.width, p.height));
    const double s = std::clamp(finiteOr(scale, 0), -1.0, 1.0);
    if (r < 1 || s == 0 || p.isEmpty())
        return p;
    const Centre c = centreOf(p, centreX, centreY);
    return remap(p, [&](double x, double y, double& sx, double& sy) {
        const double ox = x - c.x, oy = y - c.y;
        const double d = std::hypot(ox, oy) / r;
        if (d >= 1)
            return;
        const double t = 1 - d * d;
        // The factor reaches 1 at the rim with a slope of 0, so the bump joins the untouched
        // picture without a seam. With s = 0.5 it is 0.5 in the middle, which doubles the size
        // there, and about 0.72 halfway out. A negative s makes it exceed 1 and pinches the
        // picture.
        const double f = 1 - s * t * t;
        sx = c.x + ox * f;
        sy = c.y + oy * f;
    });
}

FilterPicture fisheye(const FilterPicture& p, double amount, double zoom)
{
    const double a = std::clamp(finiteOr(amount, 0), 0.0, 1.0);
    const double z = std::clamp(finiteOr(zoom, 1), 0.25, 4.0);
    if ((a == 0 && z == 1) || p.isEmpty())
        return p;
    const double cx = 0.5 * (p.width - 1), cy = 0.5 * (p.height - 1);
    const double corner = std::max(1.0, std::hypot(cx, cy));
    return remap(
        p,
        [&](double x, double y, double& sx, double& sy) {
            const double ox = x - cx, oy = y - cy;
            const double r = std::hypot(ox, oy) / corner;
            // r^(1+a): the middle swells, the corners stay where they are.
            const double f = (r > 0 ? std::pow(r, a) : 0) / z;
            sx = cx + ox * f;
            sy = cy + oy * f;
        },
        true);
}

FilterPicture twirl(const FilterPicture& p, double centreX, double centreY, double radius, double angle)
{
    const double r = std::clamp(finiteOr(radius, 0), 0.0, 4.0 * std::max(p.width, p.height));
    const double a = std::clamp(finiteOr(angle, 0), -3600.0, 3600.0) * kDegrees;
    if (r < 1 || a == 0 || p.isEmpty())
        return p;
    const Centre c = centreOf(p, centreX, centreY);
    return remap(p, [&](double x, double y, double& sx, double& sy) {
        const double ox = x - c.x, oy = y - c.y;
        const double d = std::hypot(ox, oy) / r;
        if (d >= 1)
            return;
        // Full turn at the centre, falling smoothly to none at the rim: an angle of 180° turns a
        // point halfway out by 45°.
        const double turn = a * (1 - d) * (1 - d);
        const double cs = std::cos(turn), sn = std::sin(turn);
        sx = c.x + ox * cs - oy * sn;
        sy = c.y + ox * sn + oy * cs;
    });
}

FilterPicture ripple(const FilterPicture& p, double amplitude, double wavelength)
{
    const double a = std::clamp(finiteOr(amplitude, 0), -200.0, 200.0);
    const double l = std::clamp(finiteOr(wavelength, 40), 2.0, 10000.0);
    if (a == 0 || p.isEmpty())
        return p;
    const double cx = 0.5 * (p.width - 1), cy = 0.5 * (p.height - 1);
    return remap(p, [&](double x, double y, double& sx, double& sy) {
        const double ox = x - cx, oy = y - cy;
        const double d = std::hypot(ox, oy);
        // At the middle the direction ox / d has no meaning and would divide by zero, so the pixel
        // stays as it is.
        if (d < 1e-9)
            return;
        // Moves the source along the line from the middle. With an amplitude of 8 and a wavelength
        // of 40 the shift is 8 at distance 10, 0 at 20 and −8 at 30.
        const double shift = a * std::sin(2 * std::numbers::pi * d / l);
        sx = x + ox / d * shift;
        sy = y + oy / d * shift;
    });
}

FilterPicture warp(const FilterPicture& p, double amount, double frequency)
{
    const double a = std::clamp(finiteOr(amount, 0), -200.0, 200.0);
    const double f = std::clamp(finiteOr(frequency, 2), 0.0, 200.0);
    if (a == 0 || p.isEmpty())
        return p;
    return remap(p, [&](double x, double y, double& sx, double& sy) {
        // The frequency counts whole waves across the picture, so it needs no scaling with size.
        // Rows shift sideways by their height and columns up or down by their position; at
        // frequency 0 the sine is 0 and the cosine 1, which moves the whole picture by the amount
        // vertically.
        sx = x + a * std::sin(2 * std::numbers::pi * f * y / std::max(p.height, 1));
        sy = y + a * std::cos(2 * std::numbers::pi * f * x / std::max(p.width, 1));
    });
}

FilterPicture kaleidoscope(const FilterPicture& p, double centreX, double centreY, double count, double angle)
{
    // A fractional count is cut down, so 6.9 gives 6 sectors. One sector means no folding.
    const int n = int(std::clamp(finiteOr(count, 6), 1.0, 64.0));
    if (n <= 1 || p.isEmpty())
        return p;
    const double a = finiteOr(angle, 0) * kDegrees;
    const Centre c = centreOf(p, centreX, centreY);
    const double sector = 2 * std::numbers::pi / n;
    return remap(p, [&](double x, double y, double& sx, double& sy) {
        const double ox = x - c.x, oy = y - c.y;
        const double d = std::hypot(ox, oy);
        double t = std::atan2(oy, ox) - a;
        // fmod keeps the sign of its first argument, so negative directions need a sector added to
        // land in 0…sector. With 6 sectors and no angle, 100° becomes 40° and is mirrored to 20°;
        // −20° also becomes 40° and then 20°. The whole picture is thus drawn from one wedge of
        // half a sector beginning at the angle a, which is added back for sampling.
        t = std::fmod(t, sector);
        if (t < 0)
            t += sector;
        if (t > sector / 2) // mirror every other half sector
            t = sector - t;
        sx = c.x + d * std::cos(t + a);
        sy = c.y + d * std::sin(t + a);
    });
}

} // namespace oryn::FilterKernels
