#include "Core/Engine/EngineTestSupport.h"
#include "Core/Engine/Timeline/RollTrimCommand.h"
#include "Core/Engine/Timeline/SlideClipCommand.h"
#include "Core/Engine/Timeline/SlipClipCommand.h"
#include "Core/Engine/Timeline/TrimClipCommand.h"

#include <gtest/gtest.h>

#include <limits>

namespace oryn {
namespace {

using namespace test;
using Edge = TimelineTrimEdge;

// Storyline A (0-60, source 0-60) and B (60-100, source 0-40), stored length 100.
Timeline sample()
{
    return timelineOf({clipAt("A", 0, 60), clipAt("B", 60, 40)}, {}, 100);
}

struct TrimCase {
    const char* label;
    const char* id;
    Edge edge;
    qint64 frame;
    bool ripple;
    // Expected trimmed clip: start, duration, source in, source out; then B's start.
    std::array<qint64, 4> trimmed;
    qint64 otherStart;
    qint64 length = 100;
    friend void PrintTo(const TrimCase& c, std::ostream* os) { *os << c.label; }
};

class Trim : public ::testing::TestWithParam<TrimCase> { };

TEST_P(Trim, EdgeBoundaries)
{
    const TrimCase& c = GetParam();
    const TrimClipCommand command(sample(), QString::fromUtf8(c.id), c.edge, c.frame, c.ripple);
    expectExecuteUndoRedo(command);
    const Clip& clip = clipNamed(command.after(), c.id);
    EXPECT_EQ((std::array{clip.timelineStartFrame, clip.durationFrames, clip.sourceInFrame, clip.sourceOutFrame}),
              c.trimmed);
    const char* other = QByteArray(c.id) == "A" ? "B" : "A";
    EXPECT_EQ(clipNamed(command.after(), other).timelineStartFrame, c.otherStart);
    EXPECT_EQ(command.after().durationFrames, c.length) << "the stored length is a floor";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Trim,
    ::testing::Values(TrimCase{"end_shorter", "A", Edge::end, 50, false, {0, 50, 0, 50}, 50},
                      TrimCase{"end_shorter_ripple", "A", Edge::end, 50, true, {0, 50, 0, 50}, 50},
                      TrimCase{"end_to_zero_keeps_one_frame", "A", Edge::end, 0, false, {0, 1, 0, 1}, 1},
                      TrimCase{"end_longer", "A", Edge::end, 70, true, {0, 70, 0, 70}, 70, 110},
                      TrimCase{"start_inside", "B", Edge::start, 70, false, {60, 30, 10, 40}, 0},
                      TrimCase{"start_past_end", "B", Edge::start, 200, false, {60, 1, 39, 40}, 0},
                      TrimCase{"start_negative", "A", Edge::start, -5, false, {0, 60, 0, 60}, 60}),
    [](const auto& p) { return std::string(p.param.label); });

TEST(Trim, ConnectedClipIsTrimmedAloneAndSourceInClampsAtZero)
{
    const Timeline t = timelineOf({clipAt("A", 0, 60)}, {withSource(clipAt("K", 100, 60, 1), 5, 65)});
    const Timeline after = TrimClipCommand(t, QStringLiteral("K"), Edge::start, 80, false).after();
    const Clip& k = clipNamed(after, "K");
    EXPECT_EQ((std::array{k.timelineStartFrame, k.durationFrames, k.sourceInFrame, k.sourceOutFrame}),
              (std::array<qint64, 4>{80, 80, 0, 65}));
    EXPECT_EQ(after.primaryStoryline, t.primaryStoryline);
}

TEST(Trim, RippleOnlyMattersWhereItChangesTheStartOrder)
{
    // Overlapping storyline: C starts inside A. Shortening A by 50 with ripple
    // pulls C (start 40 > 0) to -10, ahead of A, so packing puts C first.
    const Timeline t = timelineOf({clipAt("A", 0, 60), clipAt("C", 40, 5), clipAt("B", 60, 10)});
    const TrimClipCommand rippled(t, QStringLiteral("A"), Edge::end, 10, true);
    expectExecuteUndoRedo(rippled);
    EXPECT_EQ(spans(rippled.after().primaryStoryline),
              (QList<Span>{span("C", 0, 5), span("A", 5, 10), span("B", 15, 10)}));
    const Timeline plain = TrimClipCommand(t, QStringLiteral("A"), Edge::end, 10, false).after();
    EXPECT_EQ(spans(plain.primaryStoryline), (QList<Span>{span("A", 0, 10), span("C", 10, 5), span("B", 15, 10)}));
}

TEST(Trim, UnknownIdOnlyRecomputesTheLength)
{
    Timeline t = sample();
    t.durationFrames = 0;
    Timeline expected = t;
    expected.durationFrames = 100;
    EXPECT_EQ(TrimClipCommand(t, QStringLiteral("nope"), Edge::end, 10, true).after(), expected);
}

TEST(Trim, ExtremeFramesSaturate)
{
    constexpr qint64 kMax = std::numeric_limits<qint64>::max();
    const Clip trimmed = TimelineEngine::trimmed(clipAt("A", kMax - 10, 5), Edge::end, kMax);
    EXPECT_EQ(trimmed.durationFrames, 10);
    const Clip grown = TimelineEngine::trimmed(withSource(clipAt("A", 0, 5), kMax - 1, kMax), Edge::end, 100);
    EXPECT_EQ(grown.sourceOutFrame, kMax);
}

struct RollCase {
    const char* label;
    qint64 boundary;
    std::array<qint64, 4> left; // start, duration, source in, source out
    std::array<qint64, 4> right; // likewise
    friend void PrintTo(const RollCase& c, std::ostream* os) { *os << c.label; }
};

class Roll : public ::testing::TestWithParam<RollCase> { };

TEST_P(Roll, MovesTheSharedEdgeWithinBothClips)
{
    const RollCase& c = GetParam();
    const RollTrimCommand command(sample(), QStringLiteral("A"), QStringLiteral("B"), c.boundary);
    expectExecuteUndoRedo(command);
    const Clip& a = clipNamed(command.after(), "A");
    const Clip& b = clipNamed(command.after(), "B");
    EXPECT_EQ((std::array{a.timelineStartFrame, a.durationFrames, a.sourceInFrame, a.sourceOutFrame}), c.left);
    EXPECT_EQ((std::array{b.timelineStartFrame, b.durationFrames, b.sourceInFrame, b.sourceOutFrame}), c.right);
    EXPECT_EQ(command.after().durationFrames, 100);
}

INSTANTIATE_TEST_SUITE_P(Cases, Roll,
                         ::testing::Values(RollCase{"earlier", 55, {0, 55, 0, 55}, {55, 45, 0, 40}},
                                           RollCase{"later", 70, {0, 70, 0, 70}, {70, 30, 10, 40}},
                                           RollCase{"clamped_left", 0, {0, 1, 0, 1}, {1, 99, 0, 40}},
                                           RollCase{"clamped_right", 150, {0, 99, 0, 99}, {99, 1, 39, 40}}),
                         [](const auto& p) { return std::string(p.param.label); });

TEST(Roll, AcrossListsOrLanesReturnsTheInputUnrecomputed)
{
    Timeline t =
        timelineOf({clipAt("A", 0, 60)}, {clipAt("K", 0, 20, 1), clipAt("L", 20, 20, 2), clipAt("M", 20, 20, 1)}, 5);
    EXPECT_EQ(RollTrimCommand(t, QStringLiteral("K"), QStringLiteral("L"), 10).after(), t);
    EXPECT_EQ(RollTrimCommand(t, QStringLiteral("A"), QStringLiteral("K"), 10).after(), t);
    EXPECT_EQ(RollTrimCommand(t, QStringLiteral("A"), QStringLiteral("nope"), 10).after(), t);
    const Timeline same = RollTrimCommand(t, QStringLiteral("K"), QStringLiteral("M"), 15).after();
    EXPECT_EQ(clipNamed(same, "K").durationFrames, 15);
    EXPECT_EQ(clipNamed(same, "M").timelineStartFrame, 15);
}

Timeline slideSample()
{
    return timelineOf({clipAt("1", 0, 40), clipAt("2", 40, 30), clipAt("3", 70, 30)}, {}, 100);
}

TEST(Slide, NeighboursGiveAndTakeFrames)
{
    const SlideClipCommand command(slideSample(), QStringLiteral("2"), 50);
    expectExecuteUndoRedo(command);
    const Timeline& after = command.after();
    EXPECT_EQ(spans(after.primaryStoryline), (QList<Span>{span("1", 0, 50), span("2", 50, 30), span("3", 80, 20)}));
    EXPECT_EQ(clipNamed(after, "1").sourceOutFrame, 50);
    EXPECT_EQ(clipNamed(after, "3").sourceInFrame, 10);
    EXPECT_EQ(clipNamed(after, "3").sourceOutFrame, 30);
    EXPECT_EQ(TimelineEngine::timelineDurationFrames(after), 100);
}

TEST(Slide, ClampsSoEachNeighbourKeepsOneFrame)
{
    const Timeline left = SlideClipCommand(slideSample(), QStringLiteral("2"), 0).after();
    EXPECT_EQ(spans(left.primaryStoryline), (QList<Span>{span("1", 0, 1), span("2", 1, 30), span("3", 31, 69)}));
    const Timeline right = SlideClipCommand(slideSample(), QStringLiteral("2"), 90).after();
    EXPECT_EQ(spans(right.primaryStoryline), (QList<Span>{span("1", 0, 69), span("2", 69, 30), span("3", 99, 1)}));
}

TEST(Slide, EdgesAndNoOpsReturnTheInputUnrecomputed)
{
    Timeline t = slideSample();
    t.durationFrames = 7;
    for (const auto& [id, frame] : {std::pair{"1", 10}, std::pair{"3", 50}, std::pair{"2", 40}, std::pair{"x", 50}})
        EXPECT_EQ(SlideClipCommand(t, QString::fromUtf8(id), frame).after(), t) << id;
}

TEST(Slide, ConnectedLaneUsesOnlyItsOwnClips)
{
    const Timeline t = timelineOf(
        {}, {clipAt("a", 0, 40, 1), clipAt("other", 45, 10, 2), clipAt("b", 40, 30, 1), clipAt("c", 70, 30, 1)});
    const Timeline after = SlideClipCommand(t, QStringLiteral("b"), 50).after();
    EXPECT_EQ(spans(after.connectedClips),
              (QList<Span>{span("a", 0, 50), span("other", 45, 10), span("b", 50, 30), span("c", 80, 20)}));
}

TEST(Slip, ShiftsTheSourceOnly)
{
    const Timeline t = sample();
    const SlipClipCommand back(t, QStringLiteral("B"), -100);
    expectExecuteUndoRedo(back);
    EXPECT_EQ(clipNamed(back.after(), "B").sourceInFrame, 0);
    EXPECT_EQ(clipNamed(back.after(), "B").sourceOutFrame, 40);
    const Clip far = clipNamed(SlipClipCommand(t, QStringLiteral("B"), 1000).after(), "B");
    EXPECT_EQ((std::array{far.timelineStartFrame, far.durationFrames, far.sourceInFrame, far.sourceOutFrame}),
              (std::array<qint64, 4>{60, 40, 1000, 1040}));
    EXPECT_EQ(SlipClipCommand(t, QStringLiteral("nope"), 5).after(), t);
}

} // namespace
} // namespace oryn
