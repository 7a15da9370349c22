#include "Platform/Media/HDRToneMapKernel.h"

#include <algorithm>
#include <cmath>

namespace oryn::HDRToneMapKernel {

namespace {

double sane(double v)
{
    return std::isfinite(v) && v > 0 ? v : 0.0;
}

double hable(double in)
{
    const double a = 0.15, b = 0.50, c = 0.10, d = 0.20, e = 0.02, f = 0.30;
    return (in * (in * a + b * c) + d * e) / (in * (in * a + b) + d * f) - e / f;
}

double aces(double x)
{
    return x * (2.51 * x + 0.03) / (x * (2.43 * x + 0.59) + 0.14);
}

double luma709(const std::array<double, 3>& c)
{
    return 0.2126 * c[0] + 0.7152 * c[1] + 0.0722 * c[2];
}

} // namespace

double pqToLinear(double signal)
{
    const double m1 = 2610.0 / 16384, m2 = 2523.0 / 4096 * 128, c1 = 3424.0 / 4096, c2 = 2413.0 / 4096 * 32,
                 c3 = 2392.0 / 4096 * 32;
    const double e = std::pow(std::clamp(sane(signal), 0.0, 1.0), 1 / m2);
    const double nits = 10000 * std::pow(std::max(e - c1, 0.0) / (c2 - c3 * e), 1 / m1);
    return nits / 100;
}

double hlgToSceneLinear(double signal)
{
    const double a = 0.17883277, b = 1 - 4 * a, c = 0.5 - a * std::log(4 * a);
    const double e = std::clamp(sane(signal), 0.0, 1.0);
    return e <= 0.5 ? e * e / 3 : (std::exp((e - c) / a) + b) / 12;
}

double curve(HDRToneCurve kind, double value, double peak)
{
    const double s = sane(value);
    const double p = std::isfinite(peak) && peak > 1 ? peak : 1.0;
    switch (kind) {
    case HDRToneCurve::reinhard: return s / (s + 0.5) * (p + 0.5) / p;
    case HDRToneCurve::hable: return hable(s) / hable(p);
    case HDRToneCurve::aces: return aces(s) / aces(p);
    case HDRToneCurve::linearClip: return std::min(s / p, 1.0);
    case HDRToneCurve::hlgSystemGamma: {
        const double gamma = 1.2 + 0.42 * std::log10(p * 100 / 1000);
        return std::pow(std::min(s / p, 1.0), gamma);
    }
    }
    return s;
}

std::array<double, 3> toneMap(std::array<double, 3> rgb, HDRToneCurve kind, double peak, bool maxRGB, bool toBT709,
                              double saturation)
{
    for (double& v : rgb)
        v = sane(v);
    if (maxRGB) {
        const double top = std::max({rgb[0], rgb[1], rgb[2], 1e-6});
        const double ratio = curve(kind, top, peak) / top;
        for (double& v : rgb)
            v *= ratio;
    } else {
        for (double& v : rgb)
            v = curve(kind, v, peak);
    }
    if (toBT709) {
        // BT.2020 to BT.709 primaries (linear light).
        const double m[3][3] = {{1.6605, -0.5876, -0.0728}, {-0.1246, 1.1329, -0.0083}, {-0.0182, -0.1006, 1.1187}};
        const std::array<double, 3> in = rgb;
        for (int i = 0; i < 3; ++i)
            rgb[i] = m[i][0] * in[0] + m[i][1] * in[1] + m[i][2] * in[2];
        // Colours outside BT.709 are pulled toward their luma until they fit.
        const double y = std::clamp(luma709(rgb), 0.0, 1.0);
        double t = 1.0;
        for (double v : rgb) {
            if (v < 0)
                t = std::min(t, y / (y - v));
            else if (v > 1 && y < 1)
                t = std::min(t, (1 - y) / (v - y));
        }
        for (double& v : rgb)
            v = y + (v - y) * std::clamp(t, 0.0, 1.0);
    }
    const double s = std::isfinite(saturation) ? std::clamp(saturation, 0.0, 2.0) : 1.0;
    const double y = luma709(rgb);
    for (double& v : rgb)
        v = std::clamp(y + (v - y) * s, 0.0, 1.0);
    return rgb;
}

} // namespace oryn::HDRToneMapKernel
