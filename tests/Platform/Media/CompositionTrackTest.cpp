/*
 * Checks how a track arranges its segments as source ranges are inserted, and what segments and
 * value ramps answer for a given time. Tests build a small track or ramp, then read it back
 * through the segment list, segmentAt or valueAt. The order of insertions matters, since a later
 * one can split or shift what earlier ones laid down.
 */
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
    // The arguments are source path, start in the source, duration and start on the track: a
    // covers 0 to 2 s and b 3 to 4 s, so the second between becomes an empty segment.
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
    // The cut falls 1 s into a, so its tail resumes at source second 10 + 1 = 11 and, like b,
    // moves 1 s later.
    track.insertTimeRange("x", s(0), s(1), s(1)); // inside a
    const auto& seg = track.segments();
    ASSERT_EQ(seg.size(), 4);
    EXPECT_EQ(seg[0], (CompositionSegment{"a", s(10), s(0), s(1)}));
    EXPECT_EQ(seg[1], (CompositionSegment{"x", s(0), s(1), s(1)}));
    EXPECT_EQ(seg[2], (CompositionSegment{"a", s(11), s(2), s(3)}));
    EXPECT_EQ(seg[3], (CompositionSegment{"b", s(0), s(5), s(2)}));
    EXPECT_EQ(track.segmentAt(s(4.99))->sourcePath, "a");
    // A segment owns its start but not its end: 5 s is already b, and 7 s, where b ends, has no
    // segment.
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

// A retimed segment split by an insertion keeps playing the same source at each
// instant: each part takes its share of the source, forwards or backwards.
TEST(CompositionTrack, SplittingARetimedSegmentKeepsItsMapping)
{
    struct Case {
        const char* name;
        double sourceLength;
        bool reversed;
    } cases[] = {
        {"double speed", 8.0, false}, {"half speed", 2.0, false},
        {"reversed", 4.0, true},      {"reversed at double speed", 8.0, true},
        {"hold", 0.0, false},
    };
    for (const Case& c : cases) {
        CompositionTrack whole, split;
        ASSERT_TRUE(whole.insertRetimedRange("a", s(10), s(c.sourceLength), s(4), s(0), c.reversed)) << c.name;
        ASSERT_TRUE(split.insertRetimedRange("a", s(10), s(c.sourceLength), s(4), s(0), c.reversed)) << c.name;
        ASSERT_TRUE(split.insertTimeRange("x", s(0), s(1), s(1.5))) << c.name;
        ASSERT_EQ(split.segments().size(), 3) << c.name;
        const CompositionSegment& head = split.segments()[0];
        const CompositionSegment& tail = split.segments()[2];
        EXPECT_EQ(head.duration, s(1.5)) << c.name;
        EXPECT_EQ(tail.duration, s(2.5)) << c.name;
        EXPECT_EQ(addTimes(head.sourceLength(), tail.sourceLength()), s(c.sourceLength)) << c.name;
        for (double t : {0.0, 0.7, 1.4, 1.5, 2.0, 3.9}) {
            const MediaTime before = s(t);
            // x takes up 1 s from 1.5 s on, so 1.5 is looked up at 2.5, the tail's first instant.
            const MediaTime after = s(t < 1.5 ? t : t + 1.0);
            EXPECT_NEAR(split.segmentAt(after)->sourceSecondsAt(after),
                        whole.segmentAt(before)->sourceSecondsAt(before), 1e-9)
                << c.name << " at " << t;
        }
    }
}

TEST(CompositionTrack, RetimedSegmentsMapTargetToSourceTime)
{
    CompositionTrack track;
    track.insertRetimedRange("a", s(10), s(8), s(4), s(1), false);
    track.insertRetimedRange("b", s(2), s(2), s(2), s(5), true);
    track.insertRetimedRange("c", s(3), s(0), s(1), s(7), false);
    EXPECT_DOUBLE_EQ(track.segmentAt(s(1))->sourceSecondsAt(s(1)), 10.0);
    // 8 s of source in 4 s of track is double speed: 1 s in gives 10 + 1 * 2 = 12.
    EXPECT_DOUBLE_EQ(track.segmentAt(s(2))->sourceSecondsAt(s(2)), 12.0);
    // Reversed, b starts from the end of its source range, 2 + 2 = 4, and 1.5 s later has come
    // down to 2.5.
    EXPECT_DOUBLE_EQ(track.segmentAt(s(5))->sourceSecondsAt(s(5)), 4.0);
    EXPECT_DOUBLE_EQ(track.segmentAt(s(6.5))->sourceSecondsAt(s(6.5)), 2.5);
    EXPECT_DOUBLE_EQ(track.segmentAt(s(7.9))->sourceSecondsAt(s(7.9)), 3.0);
    EXPECT_TRUE(track.segmentAt(s(7.5))->isHold());
    EXPECT_FALSE(track.insertRetimedRange("d", s(0), s(-1), s(1), s(0), false));
}

TEST(ValueRamp, SetPointsAndRampsApplyInTimeOrder)
{
    ValueRamp v(1.0f);
    v.setValue(0.0f, s(0));
    v.setRamp(0.0f, 1.0f, s(1), s(2));
    v.setRamp(1.0f, 0.0f, s(4), s(1));
    EXPECT_FLOAT_EQ(v.valueAt(s(0.5)), 0.0f);
    // Halfway through the ramp from 1 s to 3 s; its end value then holds until the next ramp
    // starts at 4 s.
    EXPECT_FLOAT_EQ(v.valueAt(s(2)), 0.5f);
    EXPECT_FLOAT_EQ(v.valueAt(s(3.5)), 1.0f);
    EXPECT_FLOAT_EQ(v.valueAt(s(4.5)), 0.5f);
    EXPECT_FLOAT_EQ(v.valueAt(s(9)), 0.0f);
    EXPECT_FLOAT_EQ(ValueRamp(1.0f).valueAt(s(3)), 1.0f);
}

} // namespace
} // namespace oryn
