/*
 * Checks the compressor's static curve as arithmetic, with no audio processed.
 * CompressorSettings::transferFunction maps an input level in dB to an output level in dB, and
 * CompressorPlot::curve samples that same function into points for drawing. The tests therefore
 * fix the curve's values first and then only the mapping from dB to surface coordinates.
 */
#include "Core/Engine/Audio/Dynamics/CompressorPlot.h"
#include "Core/Engine/Audio/Dynamics/CompressorSettings.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace oryn {
namespace {

TEST(CompressorProcessor, StaticCurveUsesTheStandardKneeContinuousAtBothEdges)
{
    const CompressorSettings d; // threshold -24, ratio 4, knee 6
    // Inside the knee the expected output is input + (1/ratio - 1) * (input - threshold +
    // knee/2)^2 / (2 * knee). At -24 that is -24 - 0.75 * 9 / 12 = -24.5625. Above the knee it is
    // the plain line: 0 dB in gives -24 + 24 / 4 = -18.
    struct Case {
        double input;
        double output;
    };
    // The knee spans -27 … -21 dB; at its upper edge the curve meets the line
    // above (-24 + 3 / 4 = -23.25), not the -22.125 of a knee divided by ratio × width.
    for (const Case& c :
         {Case{-60, -60}, Case{-27, -27}, Case{-24, -24.5625}, Case{-21, -23.25}, Case{-20, -23}, Case{0, -18}})
        EXPECT_NEAR(d.transferFunction(c.input), c.output, 1e-9) << c.input;

    // Value and slope continuous at both edges, for several ratios and widths.
    for (double ratio : {1.5, 2.0, 4.0, 10.0, 20.0}) {
        for (double knee : {1.0, 6.0, 24.0}) {
            CompressorSettings s;
            s.ratio = ratio;
            s.kneeWidth = knee;
            for (double edge : {s.threshold - knee / 2, s.threshold + knee / 2}) {
                // Both slopes use points one and two steps away from the edge, so each difference
                // stays on one side of it.
                const double e = 1e-6;
                EXPECT_NEAR(s.transferFunction(edge - e), s.transferFunction(edge + e), 1e-5) << ratio << " " << knee;
                const double slopeBelow = (s.transferFunction(edge - e) - s.transferFunction(edge - 2 * e)) / e;
                const double slopeAbove = (s.transferFunction(edge + 2 * e) - s.transferFunction(edge + e)) / e;
                EXPECT_NEAR(slopeBelow, slopeAbove, 1e-3) << ratio << " " << knee;
            }
        }
    }
}

TEST(CompressorProcessor, StaticCurveHardKneeMakeupCeilingAndBadValues)
{
    CompressorSettings hard;
    hard.kneeWidth = 0.0;
    EXPECT_NEAR(hard.transferFunction(-24), -24, 1e-9);
    // 12 dB over the threshold becomes 12 / 4 = 3 dB over: -21.
    EXPECT_NEAR(hard.transferFunction(-12), -21, 1e-9);

    CompressorSettings below1;
    // A ratio under 1 would expand; the expected line, input plus makeup, is that of ratio 1.
    below1.ratio = 0.5;
    below1.makeupGain = 3.0;
    for (double x : {-50.0, -24.0, -5.0})
        EXPECT_NEAR(below1.transferFunction(x), x + 3.0, 1e-9) << x;

    CompressorSettings limited;
    limited.enableLimiter = true;
    limited.limiterCeiling = -1.0;
    limited.makeupGain = 24.0;
    // The curve gives -18, makeup lifts it to +6 and the ceiling holds it at -1, so the ceiling
    // applies after makeup. In the next check -40 + 24 = -16 stays under it.
    EXPECT_NEAR(limited.transferFunction(0), -1.0, 1e-9);
    EXPECT_NEAR(limited.transferFunction(-40), -16.0, 1e-9);

    const double nan = std::numeric_limits<double>::quiet_NaN();
    CompressorSettings broken;
    broken.threshold = nan;
    broken.ratio = nan;
    broken.kneeWidth = std::numeric_limits<double>::infinity();
    broken.makeupGain = nan;
    // Non-finite fields have to fall back to their defaults, so the curve equals that of untouched
    // settings.
    for (double x : {-60.0, -24.0, 0.0})
        EXPECT_NEAR(broken.transferFunction(x), CompressorSettings{}.transferFunction(x), 1e-9) << x;
}

TEST(CompressorProcessor, PlotMapsTheCurveOntoTheSurface)
{
    const CompressorSettings d;
    const QList<QPointF> points = CompressorPlot::curve(d, 130, 130);
    // A width of 130 gives 131 points: one per unit of width plus the closing one.
    ASSERT_EQ(points.size(), 131);
    EXPECT_DOUBLE_EQ(points.front().x(), 0.0);
    EXPECT_DOUBLE_EQ(points.front().y(), 130.0); // -60 in, -60 out: bottom left
    EXPECT_DOUBLE_EQ(points.back().x(), 130.0);
    // -18 lies 42 dB above the -60 floor, and y grows downward: 130 - 91 = 39.
    EXPECT_NEAR(points.back().y(), 130.0 - 130.0 * 42.0 / 60.0, 1e-9); // 0 in, -18 out
    for (const QPointF& p : points)
        EXPECT_NEAR(p.y(), CompressorPlot::yOfOutput(d.transferFunction(p.x() / 130.0 * 60.0 - 60.0), 130), 1e-9);

    // A surface narrower than two points still draws one segment from -60 to 0 dB.
    const QList<QPointF> narrow = CompressorPlot::curve(d, 1.5, 40);
    ASSERT_EQ(narrow.size(), 2);
    EXPECT_DOUBLE_EQ(narrow.back().x(), 1.5);
}

} // namespace
} // namespace oryn
