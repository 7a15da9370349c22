/*
 * Checks the tone mapping kernel as plain arithmetic on doubles, with no pictures or files. The
 * tests go from decoding a signal to light, through the single-value curves, to whole RGB triples,
 * which are tested for hue and then for bad input.
 */
#include "Platform/Media/HDRToneMapKernel.h"

#include <gtest/gtest.h>

#include <QColor>

#include <cmath>
#include <limits>

namespace oryn {
namespace {

namespace K = HDRToneMapKernel;

TEST(HDRToneMap, PqAndHlgSignalsDecodeToTheirLight)
{
    struct Case {
        double signal, linear;
    };
    // PQ code values of 0, 100, 1000 and 10000 nits (1.0 = 100 nits).
    for (const Case& c : {Case{0, 0}, Case{0.50808, 1.0}, Case{0.75183, 10.0}, Case{1.0, 100.0}})
        EXPECT_NEAR(K::pqToLinear(c.signal), c.linear, c.linear * 2e-3 + 1e-9) << c.signal;
    // One half is where the square part of the HLG curve ends: 0.5 * 0.5 / 3 = 1/12. Full signal
    // lies on the logarithmic part, whose standard constants are rounded, hence the wider
    // tolerance below.
    EXPECT_NEAR(K::hlgToSceneLinear(0.5), 1.0 / 12, 1e-12);
    EXPECT_NEAR(K::hlgToSceneLinear(1.0), 1.0, 1e-6);
}

TEST(HDRToneMap, EveryCurveReachesWhiteAtThePeakAndRisesOnTheWay)
{
    for (HDRToneCurve c : {HDRToneCurve::reinhard, HDRToneCurve::hable, HDRToneCurve::aces, HDRToneCurve::linearClip,
                           HDRToneCurve::hlgSystemGamma}) {
        for (double peak : {4.0, 10.0, 40.0}) {
            EXPECT_NEAR(K::curve(c, peak, peak), 1.0, 1e-9) << int(c) << " " << peak;
            // Starts below the curve's range so that the first sample passes; equal neighbours
            // pass too, as a clipped curve may run flat.
            double last = -1;
            for (double s = 0; s <= peak; s += peak / 50) {
                const double v = K::curve(c, s, peak);
                EXPECT_GE(v, last - 1e-12);
                last = v;
            }
        }
    }
    // The ffmpeg formulas at one point: Reinhard s/(s+1)·(p+1)/p (its default contrast), Hable by its value at
    // the peak.
    EXPECT_NEAR(K::curve(HDRToneCurve::reinhard, 1.0, 10.0), 1.0 / 2.0 * 11.0 / 10, 1e-12);
    // Light of twice the peak stays at white instead of going on to 2.
    EXPECT_NEAR(K::curve(HDRToneCurve::linearClip, 20.0, 10.0), 1.0, 1e-12);
}

TEST(HDRToneMap, MaxRgbKeepsTheHueOfSaturatedColours)
{
    const double patches[][3] = {{8, 0.5, 0.2}, {0.3, 6, 1}, {0.4, 0.6, 9}, {5, 4, 0.1}, {3, 0.2, 2.5}};
    for (const auto& p : patches) {
        const auto out = K::toneMap({p[0], p[1], p[2]}, HDRToneCurve::hable, 10, true, false);
        // Nine is the largest component in the patches, so the division brings them all within 0
        // to 1; one divisor for all three channels leaves the hue alone.
        const QColor in = QColor::fromRgbF(float(p[0] / 9), float(p[1] / 9), float(p[2] / 9));
        const QColor mapped = QColor::fromRgbF(float(out[0]), float(out[1]), float(out[2]));
        double difference = std::abs(in.hsvHueF() - mapped.hsvHueF()) * 360;
        // Hue is a circle: 359 and 1 degrees differ by 358 on the line but by 2 the short way
        // round.
        difference = std::min(difference, 360 - difference);
        EXPECT_LE(difference, 2.0) << p[0] << "," << p[1] << "," << p[2];
    }
}

TEST(HDRToneMap, AbsurdValuesGiveASanePicture)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    for (double peak : {0.0, -3.0, 1e9, nan, inf})
        for (const std::array<double, 3>& rgb : {std::array<double, 3>{nan, 1, 2}, {-5, 1e30, 0.5}, {inf, inf, inf}})
            for (bool maxRGB : {true, false}) {
                // The last argument is NaN too, so even the triples made of finite numbers meet a
                // bad value in each call.
                const auto out = K::toneMap(rgb, HDRToneCurve::reinhard, peak, maxRGB, true, nan);
                for (double v : out)
                    EXPECT_TRUE(std::isfinite(v) && v >= 0 && v <= 1) << peak;
            }
}

} // namespace
} // namespace oryn
