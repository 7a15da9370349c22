#include "Core/Engine/Audio/Dynamics/EQPlot.h"
#include "Core/Engine/Audio/Dynamics/EQBand.h"

#include "Platform/Dsp/Biquad.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

namespace oryn {
namespace {

using Type = EQBand::BandType;

EQBand bandOf(Type type, double frequency, double gain, double q)
{
    return EQBand{QStringLiteral("t"), true, type, frequency, gain, q, QStringLiteral("blue")};
}

/// The gain in dB a steady sine at `frequency` gets through the band's filter,
/// measured on the samples after the filter has settled.
double measuredGainDB(const EQBand& band, double frequency, double rate)
{
    Biquad filter(band.design().coefficients(rate));
    filter.prepare(1);
    const int settle = int(rate); // one second
    const int measure = int(rate);
    std::vector<float> x(size_t(settle + measure));
    for (size_t i = 0; i < x.size(); ++i)
        x[i] = float(0.5 * std::sin(2.0 * std::numbers::pi * frequency * double(i) / rate));
    std::vector<float> in = x;
    filter.process(x.data(), int(x.size()));
    double inPower = 0.0;
    double outPower = 0.0;
    for (size_t i = size_t(settle); i < x.size(); ++i) {
        inPower += double(in[i]) * in[i];
        outPower += double(x[i]) * x[i];
    }
    return 10.0 * std::log10(outPower / inPower);
}

TEST(ParametricEQ, DrawnCurveIsTheMeasuredGainOfEveryBandType)
{
    const double rate = 48000.0;
    const std::vector<EQBand> bands{bandOf(Type::highPass, 200, 0, 0.7), bandOf(Type::lowShelf, 200, 6, 1.0),
                                    bandOf(Type::bell, 1000, 6, 1.0),    bandOf(Type::bell, 3000, -9, 4.0),
                                    bandOf(Type::notch, 2500, 0, 2.0),   bandOf(Type::highShelf, 8000, -6, 0.7),
                                    bandOf(Type::lowPass, 5000, 0, 0.7)};
    for (const EQBand& band : bands) {
        for (int i = 0; i < 30; ++i) {
            // 30 frequencies spread over the plot, kept away from a notch's null,
            // where a power ratio of almost nothing has no useful decibel value.
            const double f = EQPlot::frequencyOfX(i + 0.5, 30.0);
            if (f > 18000.0)
                continue;
            const double drawn = EQPlot::responseDB({band}, f, rate);
            if (drawn < -40.0)
                continue;
            EXPECT_NEAR(drawn, measuredGainDB(band, f, rate), 0.05) << rawValueView(band.type) << " at " << f;
        }
    }
}

TEST(ParametricEQ, DrawnCurveShowsWhatTheFiltersDo)
{
    // A bell shows its full gain at its own frequency, not half of it below.
    EXPECT_NEAR(EQPlot::responseDB({bandOf(Type::bell, 1000, 6, 1)}, 1000), 6.0, 1e-6);
    EXPECT_LT(EQPlot::responseDB({bandOf(Type::bell, 1000, 6, 1)}, 618), 6.0);
    // A low shelf levels off at its gain, never toward twice the gain.
    EXPECT_NEAR(EQPlot::responseDB({bandOf(Type::lowShelf, 200, 6, 1)}, 20), 6.0, 0.1);
    EXPECT_NEAR(EQPlot::responseDB({bandOf(Type::lowShelf, 200, 6, 1)}, 200), 3.0, 0.05);
    EXPECT_NEAR(EQPlot::responseDB({bandOf(Type::highShelf, 8000, 6, 1)}, 8000), 3.0, 0.05);
    // Pass filters and notches cut where they cut.
    EXPECT_NEAR(EQPlot::responseDB({bandOf(Type::highPass, 80, 0, 0.7071)}, 80), -3.01, 0.05);
    EXPECT_LT(EQPlot::responseDB({bandOf(Type::highPass, 80, 0, 0.7)}, 20), -20.0);
    EXPECT_LT(EQPlot::responseDB({bandOf(Type::lowPass, 5000, 0, 0.7)}, 15000), -15.0);
    EXPECT_LT(EQPlot::responseDB({bandOf(Type::notch, 2500, 0, 2)}, 2500), -40.0);

    // Disabled bands add nothing; none enabled is flat; two bells add up.
    EQBand off = bandOf(Type::bell, 1000, 12, 1);
    off.isEnabled = false;
    EXPECT_NEAR(EQPlot::responseDB({off}, 1000), 0.0, 1e-12);
    EXPECT_NEAR(EQPlot::responseDB({}, 1000), 0.0, 1e-12);
    const EQBand bell = bandOf(Type::bell, 1000, 18, 1);
    EXPECT_NEAR(EQPlot::responseDB({bell, bell}, 1000), 36.0, 1e-6);

    // The default set: a high pass at 80 Hz and a low pass at 18 kHz, flat between.
    const QList<EQBand> defaults = EQBand::defaultBands();
    for (double f : {300.0, 1000.0, 4000.0})
        EXPECT_NEAR(EQPlot::responseDB(defaults, f), 0.0, 0.1) << f;
}

TEST(ParametricEQ, AbsurdBandValuesStillDrawAFiniteCurve)
{
    const double nan = std::nan("");
    const QList<EQBand> wild{bandOf(Type::bell, nan, nan, nan), bandOf(Type::lowPass, 96000, 0, -1),
                             bandOf(Type::lowShelf, -5, 400, 0), bandOf(Type::highPass, 1e9, 0, 1e9)};
    for (const QPointF& p : EQPlot::curve(wild, 200, 100))
        EXPECT_TRUE(std::isfinite(p.y())) << p.x();
}

TEST(ParametricEQ, PlotMappingCases)
{
    EXPECT_NEAR(EQPlot::xOfFrequency(20, 480), 0.0, 1e-9);
    EXPECT_NEAR(EQPlot::xOfFrequency(1000, 480), 271.8, 0.05);
    EXPECT_NEAR(EQPlot::xOfFrequency(20000, 480), 480.0, 1e-9);
    EXPECT_NEAR(EQPlot::xOfFrequency(5, 480), 0.0, 1e-9);
    EXPECT_GT(EQPlot::xOfFrequency(40000, 480), 480.0);
    EXPECT_NEAR(EQPlot::frequencyOfX(240, 480), 20.0 * std::sqrt(1000.0), 1e-9);
    EXPECT_LT(EQPlot::frequencyOfX(-10, 480), 20.0);
    EXPECT_NEAR(EQPlot::yOfDB(24, 130), 0.0, 1e-9);
    EXPECT_NEAR(EQPlot::yOfDB(6, 130), 48.75, 1e-9);
    EXPECT_NEAR(EQPlot::yOfDB(0, 130), 65.0, 1e-9);
    EXPECT_NEAR(EQPlot::yOfDB(-24, 130), 130.0, 1e-9);
    EXPECT_NEAR(EQPlot::dBOfY(48.75, 130), 6.0, 1e-9);
    EXPECT_EQ(EQPlot::curve(EQBand::defaultBands(), 480, 130).size(), 481);
}

} // namespace
} // namespace oryn
