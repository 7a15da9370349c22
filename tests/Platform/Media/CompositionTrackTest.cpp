#include "Platform/Media/CompositionTrack.h"
#include "Platform/Media/ValueRamp.h"

#include <gtest/gtest.h>

namespace oryn {
namespace {

MediaTime s(double seconds)
{
    return MediaTime::fromSeconds(seconds);
}

TEST(CompositionTrack, InsertAfterEndLeavesAnEmptyStretch)
{
    CompositionTrack track;
    ASSERT_TRUE(track.insertTimeRange("a", s(1), s(2), s(0)));
    ASSERT_TRUE(track.insertTimeRange("b", s(0), s(1), s(3)));
    ASSERT_EQ(track.segments().size(), 3);
    EXPECT_TRUE(track.segments()[1].isEmpty());
    EXPECT_EQ(track.segments()[1].targetStart, s(2));
    EXPECT_EQ(track.segments()[1].duration, s(1));
    EXPECT_EQ(track.duration(), s(4));
}

TEST(CompositionTrack, InsertInsideSplitsAndMovesLaterContentLater)
{
    CompositionTrack track;
    track.insertTimeRange("a", s(10), s(4), s(0));
    track.insertTimeRange("b", s(0), s(2), s(4));
    track.insertTimeRange("x", s(0), s(1), s(1)); // inside a
    const auto& seg = track.segments();
    ASSERT_EQ(seg.size(), 4);
    EXPECT_EQ(seg[0], (CompositionSegment{"a", s(10), s(0), s(1)}));
    EXPECT_EQ(seg[1], (CompositionSegment{"x", s(0), s(1), s(1)}));
    EXPECT_EQ(seg[2], (CompositionSegment{"a", s(11), s(2), s(3)}));
    EXPECT_EQ(seg[3], (CompositionSegment{"b", s(0), s(5), s(2)}));
    EXPECT_EQ(track.segmentAt(s(4.99))->sourcePath, "a");
    EXPECT_EQ(track.segmentAt(s(5))->sourcePath, "b");
    EXPECT_EQ(track.segmentAt(s(7)), nullptr);
}

TEST(CompositionTrack, RejectsBadRanges)
{
    CompositionTrack track;
    EXPECT_FALSE(track.insertTimeRange("a", s(0), s(0), s(0)));
    EXPECT_FALSE(track.insertTimeRange("a", s(0), s(1), s(-1)));
    EXPECT_FALSE(track.insertTimeRange("a", s(0), MediaTime(), s(0)));
    EXPECT_TRUE(track.segments().isEmpty());
}

TEST(ValueRamp, SetPointsAndRampsApplyInTimeOrder)
{
    ValueRamp v(1.0f);
    v.setValue(0.0f, s(0));
    v.setRamp(0.0f, 1.0f, s(1), s(2));
    v.setRamp(1.0f, 0.0f, s(4), s(1));
    EXPECT_FLOAT_EQ(v.valueAt(s(0.5)), 0.0f);
    EXPECT_FLOAT_EQ(v.valueAt(s(2)), 0.5f);
    EXPECT_FLOAT_EQ(v.valueAt(s(3.5)), 1.0f);
    EXPECT_FLOAT_EQ(v.valueAt(s(4.5)), 0.5f);
    EXPECT_FLOAT_EQ(v.valueAt(s(9)), 0.0f);
    EXPECT_FLOAT_EQ(ValueRamp(1.0f).valueAt(s(3)), 1.0f);
}

} // namespace
} // namespace oryn
