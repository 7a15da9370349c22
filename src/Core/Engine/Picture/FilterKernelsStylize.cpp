/*
 * Redraws a picture as blocks, relief, dots or inked flat colour, and draws checker and noise
 * patterns from a size alone. The filters read neighbours from the untouched input while writing a
 * separate picture, so the order of pixels does not matter; those that start from a copy keep its
 * alpha. Lengths arrive in pixels of the picture being drawn, while emboss and comicBook take a
 * pixel scale that strengthens their differences between neighbouring pixels. The generators write
 * opaque grey.
 */
#include "Core/Engine/Picture/FilterKernels.h"

#include "Core/Engine/Picture/SeededNoise.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace oryn::FilterKernels {

namespace {

// Keeps NaN and infinity away from the casts to int further down, where they would be undefined
// behaviour.
double finiteOr(double v, double fallback)
{
    return std::isfinite(v) ? v : fallback;
}
constexpr double kDegrees = std::numbers::pi / 180.0;

// Anything that cannot be a scale counts as 1, so a bad value leaves the strength unscaled and
// cannot turn it to zero or reverse it.
double pixelScaleOf(double pixelScale)
{
    return std::isfinite(pixelScale) && pixelScale > 0 ? pixelScale : 1.0;
}

} // namespace

FilterPicture pixelate(const FilterPicture& p, double size)
{
    // The 1 in the list keeps the upper limit from falling below the lower one on an empty
    // picture, which std::clamp does not allow.
    const int s = int(std::clamp(finiteOr(size, 1), 1.0, double(std::max({p.width, p.height, 1}))));
    if (s <= 1 || p.isEmpty())
        return p;
    FilterPicture out(p.width, p.height);
    for (int y = 0; y < p.height; ++y) {
        // Integer division finds the block's start and s / 2 its middle. With s = 16, rows 0…15
        // read row 8; in a height of 20 the last block would read row 24 and is held to row 19.
        const int cy = std::min(y / s * s + s / 2, p.height - 1);
        for (int x = 0; x < p.width; ++x) {
            const int cx = std::min(x / s * s + s / 2, p.width - 1);
            const float* src = p.at(cx, cy);
            std::copy(src, src + 4, out.at(x, y));
        }
    }
    return out;
}

FilterPicture emboss(const FilterPicture& p, double amount, double angle, double pixelScale)
{
    // One project pixel's difference: the frame's difference times its pixels per project pixel.
    const double a = std::clamp(finiteOr(amount, 0), 0.0, 10.0) * pixelScaleOf(pixelScale);
    if (a == 0 || p.isEmpty())
        return p;
    // Prewitt differences along x and y; at 45° and amount 1 their sum is the
    // classic [-2 -1 0; -1 1 1; 0 1 2] matrix.
    const double t = finiteOr(angle, 45) * kDegrees;
    // The factor √2 cancels cos 45° and sin 45°, so both weights equal the amount at that angle.
    // Turning the angle shifts weight between the two directions, and so moves the side the light
    // seems to come from.
    const float wx = float(a * std::cos(t) * std::numbers::sqrt2), wy = float(a * std::sin(t) * std::numbers::sqrt2);
    FilterPicture out = p;
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x) {
            float* dst = out.at(x, y);
            for (int c = 0; c < 3; ++c) {
                float gx = 0, gy = 0;
                for (int k = -1; k <= 1; ++k) {
                    gx += p.clamped(x + 1, y + k)[c] - p.clamped(x - 1, y + k)[c];
                    gy += p.clamped(x + k, y + 1)[c] - p.clamped(x + k, y - 1)[c];
                }
                // The relief is added to the pixel's own colour, so flat areas, where both
                // differences are 0, keep theirs.
                dst[c] = std::clamp(p.at(x, y)[c] + wx * gx + wy * gy, 0.0f, 1.0f);
            }
        }
    return out;
}

FilterPicture halftone(const FilterPicture& p, double size, double angle)
{
    const double s = std::clamp(finiteOr(size, 6), 0.25, double(std::max({p.width, p.height, 2})));
    if (p.isEmpty())
        return p;
    const double t = finiteOr(angle, 45) * kDegrees;
    const double cs = std::cos(t), sn = std::sin(t);
    // A cell of a few pixels is sampled several times per pixel: the dots then
    // average to the grey they make when drawn larger and brought down.
    const int n = std::clamp(int(std::ceil(8.0 / s)), 1, 8);
    // Dot edges are soft over about a pixel of the sampling grid.
    const double soft = std::max(s, 2.0) * n * 0.5;
    FilterPicture out = p;
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x) {
            float* dst = out.at(x, y);
            const float ink = 1 - luma(dst); // darker pictures get larger dots
            // The root makes a dot's area, not its radius, follow the darkness: ink 0.25 gives a
            // radius of 0.5. The maximum guards the root against a luma above 1.
            const float edge = float(std::sqrt(std::max(0.0f, ink)));
            double sum = 0;
            for (int j = 0; j < n; ++j)
                for (int i = 0; i < n; ++i) {
                    const double px = x + (i + 0.5) / n - 0.5, py = y + (j + 0.5) / n - 0.5;
                    // Position within the rotated screen cell, −0.5…0.5 from its middle.
                    const double u = (px * cs + py * sn) / s, v = (-px * sn + py * cs) / s;
                    // Dropping the whole part repeats one cell across the plane, and the 0.5 puts
                    // the origin in the cell's middle.
                    const double du = u - std::floor(u) - 0.5, dv = v - std::floor(v) - 0.5;
                    const double d = std::sqrt(du * du + dv * dv) / std::numbers::sqrt2 * 2; // 0 middle, 1 corner
                    // 0 inside the dot and 1 outside, with a ramp where d passes the edge; the
                    // mean over the n × n samples becomes the grey.
                    sum += std::clamp((d - edge) * soft + 0.5, 0.0, 1.0);
                }
            dst[0] = dst[1] = dst[2] = float(sum / (n * n));
        }
    return out;
}

FilterPicture comicBook(const FilterPicture& p, double edges, double levelCount, double pixelScale)
{
    if (p.isEmpty())
        return p;
    const float e = float(std::clamp(finiteOr(edges, 1), 0.0, 10.0) * pixelScaleOf(pixelScale));
    FilterPicture out = p;
    posterize(out, levelCount);
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x) {
            // Edges are measured on p, not on the posterized copy, so the steps between colour
            // levels do not draw lines of their own.
            float gx = 0, gy = 0;
            for (int k = -1; k <= 1; ++k) {
                const float w = k == 0 ? 2.0f : 1.0f;
                gx += w * (luma(p.clamped(x + 1, y + k)) - luma(p.clamped(x - 1, y + k)));
                gy += w * (luma(p.clamped(x + k, y + 1)) - luma(p.clamped(x + k, y - 1)));
            }
            // Taking off 0.15 keeps faint texture free of ink. At strength 1, a luma step of 0.2
            // between two columns gives gx = 0.8 and an ink of 0.65, leaving 35 % of the colour.
            const float ink = std::clamp(std::sqrt(gx * gx + gy * gy) * e - 0.15f, 0.0f, 1.0f);
            float* dst = out.at(x, y);
            for (int c = 0; c < 3; ++c)
                dst[c] *= 1 - ink;
        }
    return out;
}

FilterPicture checker(QSize size, double squareSize, double sharpness)
{
    FilterPicture out(size.width(), size.height());
    const double s = std::clamp(finiteOr(squareSize, 40), 1.0, 100000.0);
    const double hard = std::clamp(finiteOr(sharpness, 1), 0.0, 1.0);
    // Half the width of the soft band around each edge, in pixels.
    const double band = (1 - hard) * s * 0.5;
    for (int y = 0; y < out.height; ++y)
        for (int x = 0; x < out.width; ++x) {
            const long long i = static_cast<long long>(std::floor(x / s)),
                            j = static_cast<long long>(std::floor(y / s));
            float v = ((i + j) % 2 == 0) ? 1.0f : 0.0f;
            // At full sharpness the band is 0 and would be divided by below, so the plain black or
            // white stands.
            if (band > 0) {
                const double fx = x + 0.5 - i * s, fy = y + 0.5 - j * s; // inside the square
                const double edge = std::min({fx, s - fx, fy, s - fy});
                // Half at a square's edge, rising to 1 a band's width inside. Neighbouring squares
                // both reach mid grey at their shared edge and blend without a step. The lower
                // limit matters when a fractional size puts a pixel's middle just past its square,
                // where edge turns negative.
                const double w = std::clamp(0.5 + edge / (2 * band), 0.5, 1.0);
                v = float(v * w + (1 - v) * (1 - w));
            }
            float* px = out.at(x, y);
            px[0] = px[1] = px[2] = v;
            px[3] = 1;
        }
    return out;
}

FilterPicture noise(QSize size, const SeededNoise& source, double amount, double scale)
{
    FilterPicture out(size.width(), size.height());
    const double s = std::clamp(finiteOr(scale, 1), 1.0 / 64, 512.0);
    // Grains under a pixel: one pixel holds 1 / s² of them, whose mean deviates by s as much.
    const float a = float(std::clamp(finiteOr(amount, 0.25), 0.0, 1.0) * std::min(s, 1.0));
    // Grains never shrink below a pixel; smaller scales lower the contrast instead. Scale 4 gives
    // pixels 0…3 one shared value, while scale 0.25 with amount 0.25 draws single pixels at a
    // strength of 0.0625.
    const double cell = std::max(s, 1.0);
    for (int y = 0; y < out.height; ++y)
        for (int x = 0; x < out.width; ++x) {
            float* px = out.at(x, y);
            px[0] = px[1] = px[2] =
                std::clamp(0.5f + a * source.normal(int(std::floor(x / cell)), int(std::floor(y / cell))), 0.0f, 1.0f);
            px[3] = 1;
        }
    return out;
}

} // namespace oryn::FilterKernels
