/*
 * Changes the colours of a picture in place, one pixel at a time, leaving alpha alone. Each
 * function replaces non-finite settings, limits them, and then runs its formula on the three
 * colour channels, mostly through eachPixel. Apart from posterize, they return early when the
 * setting is neutral, so such a picture keeps its exact values.
 */
#include "Core/Engine/Picture/FilterKernels.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace oryn::FilterKernels {

namespace {

double finiteOr(double v, double fallback)
{
    return std::isfinite(v) ? v : fallback;
}

// Hands f a pointer to the four floats of each pixel; an empty picture makes no calls.
template <class F>
void eachPixel(FilterPicture& p, F&& f)
{
    float* px = p.pixels.data();
    const size_t n = size_t(p.width) * size_t(p.height);
    for (size_t i = 0; i < n; ++i, px += 4)
        f(px);
}

float clamp01(float v)
{
    return std::clamp(v, 0.0f, 1.0f);
}

} // namespace

void brightnessContrast(FilterPicture& p, double brightness, double contrast)
{
    const float b = float(std::clamp(finiteOr(brightness, 0), -1.0, 1.0));
    const float c = float(std::clamp(finiteOr(contrast, 1), 0.0, 4.0));
    if (b == 0 && c == 1)
        return;
    // Contrast is applied about mid grey before brightness is added, so brightness is not scaled
    // by it: 0.6 with contrast 2 and brightness 0.1 becomes 0.7, then 0.8.
    eachPixel(p, [&](float* px) {
        for (int i = 0; i < 3; ++i)
            px[i] = clamp01((px[i] - 0.5f) * c + 0.5f + b);
    });
}

void hueSaturation(FilterPicture& p, double hue, double saturation, double lightness)
{
    const double h = finiteOr(hue, 0) * std::numbers::pi / 180.0;
    const float s = float(std::clamp(finiteOr(saturation, 1), 0.0, 4.0));
    const float l = float(std::clamp(finiteOr(lightness, 0), -1.0, 1.0));
    if (std::fmod(h, 2 * std::numbers::pi) == 0 && s == 1 && l == 0)
        return;
    // Rotation about the grey axis: keeps grey grey and the sum of the channels.
    const float cosH = float(std::cos(h)), sinH = float(std::sin(h));
    const float k = 1.0f / 3.0f, r3 = float(std::sqrt(1.0 / 3.0));
    // Each row sums to 1 because the two sine terms cancel, which is what keeps grey in place. At
    // 120° the matrix merely moves channels, and pure red becomes pure green.
    float m[3][3];
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            const float same = i == j ? cosH + (1 - cosH) * k : (1 - cosH) * k;
            const float sign = ((j - i + 3) % 3 == 1) ? -1.0f : 1.0f;
            m[i][j] = same + (i == j ? 0 : sign * r3 * sinH);
        }
    eachPixel(p, [&](float* px) {
        const float r = px[0], g = px[1], b = px[2];
        float c[3];
        for (int i = 0; i < 3; ++i)
            c[i] = m[i][0] * r + m[i][1] * g + m[i][2] * b;
        // The rotated channels may lie outside 0…1 and are clamped just once, after saturation and
        // lightness. Lightness moves a value part of the way to its end: 0.4 becomes 0.7 at 0.5
        // and 0.2 at −0.5.
        const float y = luma(c);
        for (int i = 0; i < 3; ++i) {
            float v = y + (c[i] - y) * s;
            v = l >= 0 ? v + (1 - v) * l : v * (1 + l);
            px[i] = clamp01(v);
        }
    });
}

void levels(FilterPicture& p, double inBlack, double inWhite, double gamma, double outBlack, double outWhite)
{
    const float ib = float(std::clamp(finiteOr(inBlack, 0), 0.0, 1.0));
    const float iw = float(std::clamp(finiteOr(inWhite, 1), 0.0, 1.0));
    const float g = float(std::clamp(finiteOr(gamma, 1), 0.1, 10.0));
    const float ob = float(std::clamp(finiteOr(outBlack, 0), 0.0, 1.0));
    const float ow = float(std::clamp(finiteOr(outWhite, 1), 0.0, 1.0));
    if (ib == 0 && iw == 1 && g == 1 && ob == 0 && ow == 1)
        return;
    // The minimum span avoids a division by 0 and turns a white point at or below the black point
    // into a nearly hard step.
    const float span = std::max(iw - ib, 1e-4f);
    eachPixel(p, [&](float* px) {
        for (int i = 0; i < 3; ++i) {
            // Clamped before std::pow, which gives NaN for a negative base with a fractional
            // exponent. With black 0.2, white 0.6 and gamma 2, an input of 0.3 gives t = 0.25 and
            // then 0.5. An output black above the output white inverts the picture.
            const float t = clamp01((px[i] - ib) / span);
            px[i] = clamp01(ob + (ow - ob) * std::pow(t, 1.0f / g));
        }
    });
}

void vignette(FilterPicture& p, double amount, double radius, double softness)
{
    const float a = float(std::clamp(finiteOr(amount, 0), 0.0, 1.0));
    if (a == 0 || p.isEmpty())
        return;
    const float r0 = float(std::clamp(finiteOr(radius, 0.7), 0.0, 1.5));
    const float soft = float(std::clamp(finiteOr(softness, 0.5), 0.0, 1.0));
    // Darkening ramps from inner to outer, in fractions of the half diagonal: radius 0.7 and
    // softness 0.5 give 0.525 and 0.95. At softness 0 the added 0.002 keeps the ramp's width above
    // 0.
    const float inner = r0 * (1 - 0.5f * soft);
    const float outer = std::max(inner + 0.002f, r0 + 0.5f * soft);
    const float cx = 0.5f * float(p.width), cy = 0.5f * float(p.height);
    const float halfDiagonal = std::sqrt(cx * cx + cy * cy);
    for (int y = 0; y < p.height; ++y) {
        float* px = p.at(0, y);
        const float dy = (float(y) + 0.5f - cy) / halfDiagonal;
        for (int x = 0; x < p.width; ++x, px += 4) {
            const float dx = (float(x) + 0.5f - cx) / halfDiagonal;
            const float t = std::clamp((std::sqrt(dx * dx + dy * dy) - inner) / (outer - inner), 0.0f, 1.0f);
            // The smoothstep curve starts and ends level, so the ramp shows no visible ring.
            // Halfway along it, amount 0.5 gives a gain of 0.75.
            const float gain = 1 - a * t * t * (3 - 2 * t);
            for (int i = 0; i < 3; ++i)
                px[i] *= gain;
        }
    }
}

void posterize(FilterPicture& p, double levelCount)
{
    // At least 2 levels, so top is not 0 when it divides below; fractions are dropped, so 4.9
    // means 4.
    const int n = int(std::clamp(finiteOr(levelCount, 6), 2.0, 256.0));
    const float top = float(n - 1);
    eachPixel(p, [&](float* px) {
        for (int i = 0; i < 3; ++i) {
            // The byte the picture holds decides the step, so 8-bit input steps exactly.
            const float byte = std::round(clamp01(px[i]) * 255.0f);
            // With 6 levels, byte 42 falls in step 0 and byte 43 in step 1, which is drawn as 0.2;
            // byte 255 reaches step 5, full white.
            px[i] = std::min(std::floor(byte * float(n) / 256.0f), top) / top;
        }
    });
}

} // namespace oryn::FilterKernels
