#include "Platform/Media/HDRToneMapKernel.h"

#include "Platform/Media/HDRSignal.h"
#include "Platform/Media/HDRToSDROptions.h"
#include "Platform/Media/PictureBands.h"

#include <QImage>

#include <algorithm>
#include <cmath>
#include <vector>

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
    case HDRToneCurve::reinhard: return s / (s + 1) * (p + 1) / p;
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

namespace {

// BT.2020 to BT.709 primaries (linear light), from the two sets of primaries and D65.
constexpr double k2020To709[3][3] = {
    {1.660491, -0.587641, -0.072850}, {-0.124550, 1.132900, -0.008349}, {-0.018151, -0.100579, 1.118730}};

// Colours outside BT.709 (a channel below 0, or above 1 while the luma is not)
// pulled toward their luma until they fit. A channel only slightly below 0 (by
// less than 2 % of the brightest, which coding noise and rounding give) is not
// pulled for that margin, only clipped, so a colour on the edge of the gamut keeps
// its saturation.
template <typename T>
void pullIntoGamut(T& r, T& g, T& b)
{
    const T y = std::clamp(T(0.2126) * r + T(0.7152) * g + T(0.0722) * b, T(0), T(1));
    const T margin = T(0.02) * std::max({r, g, b, T(0)});
    T t = 1;
    for (T v : {r, g, b}) {
        if (v < -margin)
            t = std::min(t, y / (y - v - margin));
        else if (v > 1 && y < 1)
            t = std::min(t, (1 - y) / (v - y));
    }
    t = std::clamp(t, T(0), T(1));
    r = std::max(y + (r - y) * t, T(0));
    g = std::max(y + (g - y) * t, T(0));
    b = std::max(y + (b - y) * t, T(0));
}

} // namespace

std::array<double, 3> toneMap(std::array<double, 3> rgb, HDRToneCurve kind, double peak, bool maxRGB, bool toBT709,
                              double saturation)
{
    for (double& v : rgb)
        v = sane(v);
    if (toBT709) {
        const std::array<double, 3> in = rgb;
        for (int i = 0; i < 3; ++i)
            rgb[i] = k2020To709[i][0] * in[0] + k2020To709[i][1] * in[1] + k2020To709[i][2] * in[2];
    }
    if (maxRGB) {
        const double top = std::max({rgb[0], rgb[1], rgb[2], 1e-6});
        const double ratio = curve(kind, top, peak) / top;
        for (double& v : rgb)
            v *= ratio;
    } else {
        for (double& v : rgb)
            v = curve(kind, v, peak);
    }
    pullIntoGamut(rgb[0], rgb[1], rgb[2]);
    const double s = std::isfinite(saturation) ? std::clamp(saturation, 0.0, 2.0) : 1.0;
    const double y = luma709(rgb);
    for (double& v : rgb)
        v = std::clamp(y + (v - y) * s, 0.0, 1.0);
    return rgb;
}

namespace {

// Display light of a 16-bit code value on the 100-nit scale: PQ as it is, HLG
// through the system gamma of a 1000-nit display (1.2) on each channel, as
// ffmpeg's zscale shows it. Made once per transfer.
const std::vector<float>& lightOfCodes(HDRTransfer transfer)
{
    static const auto table = [](HDRTransfer t) {
        std::vector<float> out(65536);
        for (int c = 0; c < 65536; ++c)
            out[size_t(c)] = float(t == HDRTransfer::pq ? pqToLinear(c / 65535.0)
                                                        : 10.0 * std::pow(hlgToSceneLinear(c / 65535.0), 1.2));
        return out;
    };
    static const std::vector<float> pq = table(HDRTransfer::pq);
    static const std::vector<float> hlg = table(HDRTransfer::hlg);
    return transfer == HDRTransfer::pq ? pq : hlg;
}

// A smooth function sampled in two ranges, fine steps below `split` (near black,
// where the eye and the steep display encoding see them) and coarser ones up to
// `top`, read back with linear interpolation and no more than a multiply per look-up.
class SplitTable {
public:
    static constexpr int kSize = 4096;

    template <typename F>
    SplitTable(double split, double top, F f)
        : m_split(float(split))
        , m_lowScale(float(kSize / split))
        , m_highScale(float(kSize / top))
        , m_low(kSize + 1)
        , m_high(kSize + 1)
    {
        for (int i = 0; i <= kSize; ++i) {
            m_low[size_t(i)] = float(f(split * i / kSize));
            m_high[size_t(i)] = float(f(top * i / kSize));
        }
    }

    float operator()(float v) const
    {
        const bool low = v < m_split;
        const float at = std::clamp(v * (low ? m_lowScale : m_highScale), 0.0f, float(kSize) - 1e-3f);
        const int i = int(at);
        const float* values = low ? m_low.data() : m_high.data();
        return values[i] + (values[i + 1] - values[i]) * (at - float(i));
    }

private:
    float m_split;
    float m_lowScale;
    float m_highScale;
    std::vector<float> m_low;
    std::vector<float> m_high;
};

} // namespace

QImage toStandardPicture(const QImage& signal, const HDRSignal& kind, const HDRToSDROptions& options)
{
    if (signal.isNull() || signal.depth() != 64)
        return signal;
    const QImage source = signal.format() == QImage::Format_RGBX64 || signal.format() == QImage::Format_RGBA64
        ? signal
        : signal.convertToFormat(QImage::Format_RGBX64);
    const std::vector<float>& light = lightOfCodes(kind.transfer);
    const double peak = std::isfinite(options.peak) && options.peak > 1 ? options.peak : 1.0;
    // Light is at most 100 (10,000 nits); after the primaries' matrix a channel may
    // reach about 1.7 times as much.
    constexpr double kTop = 180;
    const HDRToneCurve kindOfCurve = options.curve;
    // At 0 the ratio is the curve's slope there, read just above it.
    const SplitTable ratio(1.0, kTop, [&](double v) {
        const double at = std::max(v, 1e-7);
        return curve(kindOfCurve, at, peak) / at;
    });
    const SplitTable mapped(1.0, kTop, [&](double v) { return curve(kindOfCurve, v, peak); });
    // Display light encoded for a display of the fallback's gamma.
    const double gamma = std::isfinite(options.displayGamma) ? std::clamp(options.displayGamma, 1.0, 4.0) : 2.2;
    const SplitTable encode(1.0 / 64, 1.0, [&](double v) { return std::pow(v, 1.0 / gamma) * 255.0 + 0.5; });
    const float saturation = std::isfinite(options.saturation) ? float(std::clamp(options.saturation, 0.0, 2.0)) : 1.0f;
    const float zebra = std::isfinite(options.zebraAboveNits) && options.zebraAboveNits > 0
        ? float(options.zebraAboveNits / 100.0)
        : 0.0f;
    const bool convert = kind.bt2020;
    const bool maxRGB = options.maxRGB;
    float m[3][3];
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            m[i][j] = float(k2020To709[i][j]);

    QImage out(source.size(), QImage::Format_RGB32);
    if (out.isNull())
        return {};
    const int width = source.width();
    PictureBands::forEach(source.height(), [&](int first, int end) {
        for (int y = first; y < end; ++y) {
            const auto* in = reinterpret_cast<const quint16*>(source.constScanLine(y));
            auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
            for (int x = 0; x < width; ++x) {
                float r = light[in[4 * x]], g = light[in[4 * x + 1]], b = light[in[4 * x + 2]];
                const bool striped = zebra > 0 && std::max({r, g, b}) > zebra && ((x + y) / 4) % 2 == 0;
                if (convert) {
                    const float r2 = m[0][0] * r + m[0][1] * g + m[0][2] * b;
                    const float g2 = m[1][0] * r + m[1][1] * g + m[1][2] * b;
                    const float b2 = m[2][0] * r + m[2][1] * g + m[2][2] * b;
                    r = r2;
                    g = g2;
                    b = b2;
                }
                if (maxRGB) {
                    const float top = std::max({r, g, b, 1e-6f});
                    const float k = ratio(top);
                    r *= k;
                    g *= k;
                    b *= k;
                } else {
                    r = mapped(r);
                    g = mapped(g);
                    b = mapped(b);
                }
                if (std::min({r, g, b}) < 0 || std::max({r, g, b}) > 1)
                    pullIntoGamut(r, g, b);
                if (saturation != 1.0f) {
                    const float l = 0.2126f * r + 0.7152f * g + 0.0722f * b;
                    r = l + (r - l) * saturation;
                    g = l + (g - l) * saturation;
                    b = l + (b - l) * saturation;
                }
                if (striped) {
                    line[x] = qRgb(16, 16, 16);
                    continue;
                }
                const auto code = [&](float v) { return int(encode(std::min(v, 1.0f))); };
                line[x] = qRgb(code(r), code(g), code(b));
            }
        }
    });
    return out;
}

} // namespace oryn::HDRToneMapKernel
