// The transport meter: segments, zones, peak marker, and levels that follow the
// measured sound with fall-off and peak hold.

#include "Media/Viewer/AudioLevelMeterModel.h"

#include <gtest/gtest.h>

namespace oryn {
namespace {

using M = AudioLevelMeterModel;

TEST(AudioLevelMeterModel, SegmentsZonesAndPeakMarker)
{
    const struct {
        double level;
        int lit;
    } cases[] = {{1.0, 16}, {1.0 / 17, 0}, {0.75, 12}, {0.875, 14}, {0.9375, 15}, {-1, 0}, {2, 16}};
    for (const auto& c : cases)
        EXPECT_EQ(M::litSegments(c.level), c.lit) << c.level;
    EXPECT_EQ(M::zoneOf(11), M::Zone::green);
    EXPECT_EQ(M::zoneOf(12), M::Zone::yellow);
    EXPECT_EQ(M::zoneOf(14), M::Zone::red);
    EXPECT_EQ(M::peakMarkerSegment(1.0), 15);
    EXPECT_EQ(M::peakMarkerSegment(0.7), 10);
    EXPECT_EQ(M::peakMarkerSegment(0), 0);
}

TEST(AudioLevelMeterModel, FollowsMeasuredLevelsAndHoldsPeaks)
{
    M m;
    qint64 t = 0;
    m.tick(t, true, StereoLevel{0.5, 0.25});
    EXPECT_DOUBLE_EQ(m.levelL(), 0.5);
    EXPECT_DOUBLE_EQ(m.levelR(), 0.25);
    EXPECT_DOUBLE_EQ(m.peakL(), 0.5);
    // Quieter sound: the level falls one step per tick rather than jumping down.
    m.tick(t += 33, true, StereoLevel{0.1, 0.1});
    EXPECT_DOUBLE_EQ(m.levelL(), 0.46);
    EXPECT_DOUBLE_EQ(m.peakL(), 0.5) << "held";
    // Both peaks drop together 1.5 s after the latest new peak.
    m.tick(t = 1499, true, StereoLevel{0, 0});
    EXPECT_GT(m.peakL(), 0);
    m.tick(t = 1500, true, StereoLevel{0, 0});
    // Released; the still-falling levels become the new peaks.
    EXPECT_LT(m.peakL(), 0.5);
    EXPECT_DOUBLE_EQ(m.peakL(), m.levelL());
    EXPECT_DOUBLE_EQ(m.peakR(), m.levelR());

    // Stopping zeroes the levels at once; the peaks fade by 0.02 per tick.
    m.tick(t += 33, true, StereoLevel{1, 1});
    m.stopped();
    EXPECT_EQ(m.levelL(), 0);
    EXPECT_DOUBLE_EQ(m.peakL(), 1);
    m.tick(t += 33, false, std::nullopt);
    EXPECT_DOUBLE_EQ(m.peakL(), 0.98);
    // No sound at the playhead while playing reads as silence.
    M quiet;
    quiet.tick(0, true, std::nullopt);
    EXPECT_EQ(quiet.levelL(), 0);
}

} // namespace
} // namespace oryn
