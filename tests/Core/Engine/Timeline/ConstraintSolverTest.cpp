#include "Core/Engine/Timeline/ConstraintSolver.h"
#include "Core/Engine/EngineTestSupport.h"
#include "Core/Engine/Timeline/MoveClipCommand.h"

#include <gtest/gtest.h>

#include <limits>

namespace oryn {
namespace {

using namespace test;
using Mode = TimelineEditMode;
using ConstraintSolver::resolve;

Clip protectedClip(Clip clip)
{
    clip.editDetails().constraints = ClipConstraints{.locked = false, .preserveSync = false, .protectedRegion = true};
    return clip;
}

Clip limited(Clip clip, std::optional<qint64> minimum, std::optional<qint64> maximum)
{
    clip.editDetails().constraints = ClipConstraints{.minDurationFrames = minimum, .maxDurationFrames = maximum};
    return clip;
}

TEST(ConstraintSolver, ProtectedClipGetsItsPreviousTimingBackButKeepsItsNewLane)
{
    const Timeline previous = timelineOf({}, {protectedClip(withSource(clipAt("p", 100, 50, 1), 10, 60))});
    Clip edited = protectedClip(withSource(clipAt("p", 300, 20, 2), 30, 50));
    const Timeline resolved = resolve(timelineOf({}, {edited}), Mode::position, previous);
    const Clip& p = clipNamed(resolved, "p");
    EXPECT_EQ((std::array{p.timelineStartFrame, p.durationFrames, p.sourceInFrame, p.sourceOutFrame}),
              (std::array<qint64, 4>{100, 50, 10, 60}));
    EXPECT_EQ(p.layerIndex, 2);
}

TEST(ConstraintSolver, ProtectionNeedsAPreviousTimelineAndThePresentFlag)
{
    const Timeline previous = timelineOf({}, {clipAt("p", 100, 50, 1)});
    const Timeline edited =
        timelineOf({}, {protectedClip(clipAt("p", 300, 50, 1)), protectedClip(clipAt("new", 400, 5, 1))});
    EXPECT_EQ(clipNamed(resolve(edited, Mode::position), "p").timelineStartFrame, 300) << "no previous timeline";
    const Timeline withPrevious = resolve(edited, Mode::position, previous);
    EXPECT_EQ(clipNamed(withPrevious, "p").timelineStartFrame, 100);
    EXPECT_EQ(clipNamed(withPrevious, "new").timelineStartFrame, 400) << "no counterpart keeps its timing";

    const Timeline unprotected = timelineOf({}, {clipAt("p", 300, 50, 1)});
    const Timeline wasProtected = timelineOf({}, {protectedClip(clipAt("p", 100, 50, 1))});
    EXPECT_EQ(clipNamed(resolve(unprotected, Mode::position, wasProtected), "p").timelineStartFrame, 300);
}

TEST(ConstraintSolver, LockedSyncGroupsOnlyRaiseNegativeNonAnchorStarts)
{
    Timeline t = timelineOf({}, {clipAt("a", 40, 5, 1), clipAt("b", -3, 5, 2), clipAt("c", -7, 5, 3)});
    SyncGroup group;
    group.id = QStringLiteral("g");
    group.clipIDs = {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"), QStringLiteral("missing")};
    group.locked = true;
    t.syncGroups = {group};
    const Timeline synced = ConstraintSolver::resolveSyncGroups(t);
    EXPECT_EQ(spans(synced.connectedClips), (QList<Span>{span("a", 40, 5), span("b", 0, 5), span("c", -7, 5)}));

    t.syncGroups[0].locked = false;
    EXPECT_EQ(ConstraintSolver::resolveSyncGroups(t), t);
    t.syncGroups[0].locked = true;
    t.syncGroups[0].clipIDs = {QStringLiteral("b"), QStringLiteral("missing")};
    EXPECT_EQ(ConstraintSolver::resolveSyncGroups(t), t);
}

// The connection frame is an absolute timeline frame: a child whose parent does
// not start at frame 0 must stay where the edit left it.
TEST(ConstraintSolver, ConnectedClipsSitAtTheirAbsoluteConnectionFrame)
{
    const Timeline t = timelineOf({clipAt("lead", 0, 100), clipAt("parent", 100, 60)},
                                  {attachedTo(clipAt("child", 124, 10, 1), "parent", 124)});
    const Timeline resolved = resolve(t, Mode::position);
    EXPECT_EQ(clipNamed(resolved, "child").timelineStartFrame, 124);
    EXPECT_EQ(resolve(resolved, Mode::position), resolved) << "resolving again changes nothing";

    Timeline drifted = t;
    drifted.connectedClips[0].timelineStartFrame = 130;
    EXPECT_EQ(clipNamed(resolve(drifted, Mode::position), "child").timelineStartFrame, 124);

    Timeline negative = t;
    negative.connectedClips[0].connectionFrame = -150;
    EXPECT_EQ(clipNamed(resolve(negative, Mode::position), "child").timelineStartFrame, 0);

    for (auto change :
         {+[](Clip& c) { c.connectionFrame.reset(); }, +[](Clip& c) { c.parentClipId = QStringLiteral("gone"); }}) {
        Timeline loose = drifted;
        change(loose.connectedClips[0]);
        EXPECT_EQ(clipNamed(resolve(loose, Mode::position), "child").timelineStartFrame, 130);
    }
}

TEST(ConstraintSolver, EditorRoadKeepsChildrenOfAMovedParentWhereTheMoveLeftThem)
{
    // Parent at 100 with its child attached at 124; moving the parent 30 frames
    // later moves the child to 154, and resolve keeps it there.
    const Timeline t = timelineOf({clipAt("lead", 0, 100), clipAt("parent", 100, 60)},
                                  {attachedTo(clipAt("child", 124, 10, 1), "parent", 124)});
    const MoveClipCommand command(t, QStringLiteral("parent"), 130, 0, Mode::position);
    const Timeline resolved = resolve(command.after(), Mode::position, t);
    EXPECT_EQ(clipNamed(resolved, "child").timelineStartFrame, 154);
    EXPECT_EQ(clipNamed(resolved, "child").connectionFrame, 154);
}

TEST(ConstraintSolver, OverlapsPushLaterClipsRightPerLane)
{
    const Timeline t = timelineOf({clipAt("s1", 0, 50), clipAt("s2", 10, 50)},
                                  {clipAt("A", 0, 50, 1), clipAt("B", 30, 20, 1), clipAt("C", 30, 10, 1),
                                   clipAt("X", 0, 50, -1), clipAt("N", -12, 5, 2)});
    const Timeline resolved = resolve(t, Mode::position);
    EXPECT_EQ(spans(resolved.connectedClips),
              (QList<Span>{span("A", 0, 50), span("B", 50, 20), span("C", 70, 10), span("X", 0, 50), span("N", 0, 5)}));
    EXPECT_EQ(resolved.primaryStoryline, t.primaryStoryline) << "position mode leaves storyline overlaps";
    EXPECT_EQ(spans(resolve(t, Mode::constrained).primaryStoryline),
              (QList<Span>{span("s1", 0, 50), span("s2", 50, 50)}));
}

// Lanes interleaved in the list, in time order or not, push the same clips as
// lanes listed one after another.
TEST(ConstraintSolver, OverlapsArePushedLaneByLaneWhateverTheListOrder)
{
    struct Layout {
        const char* what;
        QList<Clip> lanes;
        QList<Span> expected;
    };
    const QList<Layout> layouts = {
        {"interleaved, each lane in time order",
         {clipAt("A", 0, 50, 1), clipAt("X", 0, 50, -1), clipAt("B", 30, 20, 1), clipAt("Y", 10, 5, -1)},
         {span("A", 0, 50), span("X", 0, 50), span("B", 50, 20), span("Y", 50, 5)}},
        {"a lane out of time order",
         {clipAt("B", 30, 20, 1), clipAt("X", 0, 10, 2), clipAt("A", 0, 50, 1)},
         {span("B", 50, 20), span("X", 0, 10), span("A", 0, 50)}},
        {"equal starts around another lane's clip",
         {clipAt("C", 30, 10, 1), clipAt("X", 0, 5, 2), clipAt("D", 30, 10, 1), clipAt("Z", 2, 5, 2)},
         {span("C", 30, 10), span("X", 0, 5), span("D", 40, 10), span("Z", 5, 5)}},
        {"a lane back in time after another lane",
         {clipAt("A", 40, 10, 1), clipAt("X", 0, 5, 2), clipAt("B", 0, 45, 1)},
         {span("A", 45, 10), span("X", 0, 5), span("B", 0, 45)}},
    };
    for (const Layout& layout : layouts) {
        SCOPED_TRACE(layout.what);
        const Timeline resolved = resolve(timelineOf({clipAt("s1", 0, 100)}, layout.lanes), Mode::position);
        EXPECT_EQ(spans(resolved.connectedClips), layout.expected);
    }
    // A pushed attached clip is attached where it now starts.
    const Timeline attached =
        resolve(timelineOf({clipAt("s1", 0, 100)},
                           {clipAt("A", 0, 50, 1), clipAt("X", 0, 5, 2), attachedTo(clipAt("K", 20, 10, 1), "s1", 20)}),
                Mode::position);
    EXPECT_EQ(clipNamed(attached, "K").timelineStartFrame, 50);
    EXPECT_EQ(clipNamed(attached, "K").connectionFrame, 50);
}

struct DurationCase {
    const char* label;
    qint64 duration;
    qint64 sourceIn;
    std::optional<qint64> minimum;
    std::optional<qint64> maximum;
    std::array<qint64, 3> expected; // duration, source in, source out
    friend void PrintTo(const DurationCase& c, std::ostream* os) { *os << c.label; }
};

class Durations : public ::testing::TestWithParam<DurationCase> { };

TEST_P(Durations, LimitsApplyInOrder)
{
    const DurationCase& c = GetParam();
    Clip clip = limited(withSource(clipAt("c", 0, c.duration, 1), c.sourceIn, c.sourceIn + 20), c.minimum, c.maximum);
    const Clip out = clipNamed(ConstraintSolver::enforceMinDurations(timelineOf({}, {clip})), "c");
    EXPECT_EQ((std::array{out.durationFrames, out.sourceInFrame, out.sourceOutFrame}), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, Durations,
                         ::testing::Values(DurationCase{"zero", 0, 5, {}, {}, {1, 5, 25}},
                                           DurationCase{"negative_source_in", 10, -4, {}, {}, {10, 0, 16}},
                                           DurationCase{"minimum", 24, 10, 48, {}, {48, 10, 58}},
                                           DurationCase{"maximum", 48, 10, {}, 30, {30, 10, 40}},
                                           DurationCase{"zero_minimum_ignored", 5, 0, 0, {}, {5, 0, 20}},
                                           DurationCase{"maximum_wins", 5, 0, 60, 30, {30, 0, 30}}),
                         [](const auto& p) { return std::string(p.param.label); });

TEST(ConstraintSolver, AMinimumThatGrowsAClipPushesItsNeighbourAndLengthNeverShrinks)
{
    // Leaving the overlap would let the next, unrelated edit push b instead.
    const Timeline t = timelineOf({}, {limited(clipAt("a", 0, 10, 1), 30, std::nullopt), clipAt("b", 20, 10, 1)}, 500);
    const Timeline resolved = resolve(t, Mode::position);
    EXPECT_EQ(spans(resolved.connectedClips), (QList<Span>{span("a", 0, 30), span("b", 30, 10)}));
    EXPECT_EQ(resolved.durationFrames, 500);
    EXPECT_EQ(resolve(resolved, Mode::position), resolved);
}

// A storyline that comes in packed is left as it is, but one that a pass changes
// (a minimum lengthening a clip) is packed again, and the length follows it.
TEST(ConstraintSolver, AStorylineAMinimumLengthenedIsPackedAgainAndLengthFollows)
{
    const Timeline packed = timelineOf({clipAt("a", 0, 10), clipAt("b", 10, 5)});
    const Timeline kept = resolve(packed, Mode::constrained, packed);
    EXPECT_TRUE(kept.primaryStoryline.sharesStorageWith(packed.primaryStoryline));
    EXPECT_EQ(kept.durationFrames, 15);

    const Timeline lengthened = timelineOf({limited(clipAt("a", 0, 10), 30, std::nullopt), clipAt("b", 10, 5)});
    const Timeline resolved = resolve(lengthened, Mode::constrained, lengthened);
    EXPECT_EQ(spans(resolved.primaryStoryline), (QList<Span>{span("a", 0, 30), span("b", 30, 5)}));
    EXPECT_EQ(resolved.durationFrames, 35);
    EXPECT_EQ(resolve(resolved, Mode::constrained, resolved), resolved);

    const Timeline gapped = timelineOf({clipAt("a", 0, 10), clipAt("b", 40, 5)}, {clipAt("k", 5, 10, 1)});
    EXPECT_EQ(resolve(gapped, Mode::position).durationFrames, 45) << "a storyline left unpacked";
    EXPECT_EQ(spans(resolve(gapped, Mode::constrained).primaryStoryline),
              (QList<Span>{span("a", 0, 10), span("b", 10, 5)}));
    EXPECT_EQ(resolve(gapped, Mode::constrained).durationFrames, 15);
}

TEST(ConstraintSolver, ExtremeFramesDoNotOverflow)
{
    constexpr qint64 kMax = std::numeric_limits<qint64>::max();
    const Timeline t =
        timelineOf({clipAt("s", kMax - 5, 100)}, {clipAt("a", kMax - 10, 100, 1), clipAt("b", kMax - 5, 100, 1)});
    const Timeline resolved = resolve(t, Mode::constrained);
    EXPECT_EQ(resolved.durationFrames, kMax);
}

TEST(ProtectedRanges, ClipsTouchingARangeAreListedAndMarked)
{
    Timeline t = timelineOf({clipAt("50+50", 50, 50), clipAt("50+51", 50, 51)},
                            {clipAt("at200", 200, 10, 1), clipAt("at199", 199, 1, 1)});
    ProtectedRange range;
    range.startFrame = 100;
    range.endFrame = 200;
    t.protectedRanges = {range};
    QStringList listed;
    for (const Clip& clip : clipsInProtectedRange(t))
        listed.append(clip.id);
    EXPECT_EQ(listed, (QStringList{QStringLiteral("50+51"), QStringLiteral("at199")}));

    t.connectedClips[1].editDetails().constraints = ClipConstraints{.locked = true, .minDurationFrames = 12};
    const Timeline marked = withProtectedRegionsEnforced(t);
    EXPECT_EQ(clipNamed(marked, "50+51").details().constraints,
              (ClipConstraints{.locked = false, .preserveSync = false, .protectedRegion = true}));
    EXPECT_EQ(clipNamed(marked, "at199").details().constraints,
              (ClipConstraints{.locked = true, .protectedRegion = true, .minDurationFrames = 12}));
    EXPECT_FALSE(clipNamed(marked, "50+50").details().constraints.has_value());
}

} // namespace
} // namespace oryn
