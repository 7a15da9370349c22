#include "Core/Engine/EngineTestSupport.h"
#include "Core/Engine/Timeline/BatchMoveClipsCommand.h"
#include "Core/Engine/Timeline/MoveClipCommand.h"

#include <gtest/gtest.h>

namespace oryn {
namespace {

using namespace test;
using Mode = TimelineEditMode;

// Storyline A (0-60), B (60-100); connected K (20+25, lane 1, parent A, connection 20).
Timeline sample()
{
    return timelineOf({clipAt("A", 0, 60), clipAt("B", 60, 40)}, {attachedTo(clipAt("K", 20, 25, 1), "A", 20)}, 100);
}

MoveClipCommand move(const Timeline& t, const char* id, qint64 frame, qint64 layer, Mode mode)
{
    return MoveClipCommand(t, QString::fromUtf8(id), frame, layer, mode);
}

TEST(MoveClip, ToAConnectedLaneInPositionMode)
{
    const MoveClipCommand command = move(sample(), "A", 20, 1, Mode::position);
    expectExecuteUndoRedo(command);
    const Timeline& after = command.after();
    EXPECT_EQ(spans(after.primaryStoryline), QList<Span>{span("B", 60, 40)});
    ASSERT_EQ(after.connectedClips.size(), 2);
    EXPECT_EQ(after.connectedClips.last().id, QStringLiteral("A"));
    EXPECT_EQ(after.connectedClips.last().timelineStartFrame, 20);
    EXPECT_EQ(after.connectedClips.last().layerIndex, 1);
    EXPECT_EQ(command.name(), QStringLiteral("Move Clip"));
}

TEST(MoveClip, ConstrainedPacksTheParentButChildrenFollowTheRequest)
{
    const MoveClipCommand command = move(sample(), "A", 25, 0, Mode::constrained);
    expectExecuteUndoRedo(command);
    EXPECT_EQ(spans(command.after().primaryStoryline), (QList<Span>{span("A", 0, 60), span("B", 60, 40)}));
    const Clip& k = clipNamed(command.after(), "K");
    EXPECT_EQ(k.timelineStartFrame, 45);
    EXPECT_EQ(k.connectionFrame, 45);
}

TEST(MoveClip, NegativeFramesClampButTheDeltaIsUnclamped)
{
    const Timeline after = move(sample(), "A", -10, 0, Mode::position).after();
    EXPECT_EQ(clipNamed(after, "A").timelineStartFrame, 0);
    EXPECT_EQ(clipNamed(after, "K").timelineStartFrame, 10);
    EXPECT_EQ(clipNamed(after, "K").connectionFrame, 10);

    Timeline near = sample();
    near.connectedClips[0].timelineStartFrame = 5;
    near.connectedClips[0].connectionFrame = 5;
    const Timeline clamped = move(near, "A", -10, 0, Mode::position).after();
    EXPECT_EQ(clipNamed(clamped, "K").timelineStartFrame, 0);
    EXPECT_EQ(clipNamed(clamped, "K").connectionFrame, 0);
}

TEST(MoveClip, UnknownIdStillPacksAndRecomputes)
{
    Timeline loose = timelineOf({clipAt("A", 10, 60), clipAt("B", 80, 40)});
    const MoveClipCommand command = move(loose, "nope", 5, 0, Mode::constrained);
    expectExecuteUndoRedo(command);
    EXPECT_EQ(spans(command.after().primaryStoryline), (QList<Span>{span("A", 0, 60), span("B", 60, 40)}));
    EXPECT_EQ(command.after().durationFrames, 100);

    const Timeline untouched = move(loose, "nope", 5, 0, Mode::position).after();
    EXPECT_EQ(untouched.primaryStoryline, loose.primaryStoryline);
}

TEST(MoveClip, ConnectedClipToTheStorylineKeepsItsLink)
{
    const Timeline after = move(sample(), "K", 30, 0, Mode::position).after();
    ASSERT_EQ(after.primaryStoryline.size(), 3);
    const Clip& k = after.primaryStoryline.last();
    EXPECT_EQ(k.id, QStringLiteral("K"));
    EXPECT_EQ(k.parentClipId, QStringLiteral("A"));
    EXPECT_EQ(k.connectionFrame, 20);
}

TEST(MoveClip, OnlyDirectChildrenMove)
{
    Timeline t = sample();
    t.connectedClips.append(attachedTo(clipAt("G", 30, 5, 2), "K", 30));
    const Timeline after = move(t, "A", 10, 0, Mode::position).after();
    EXPECT_EQ(clipNamed(after, "K").timelineStartFrame, 30);
    EXPECT_EQ(clipNamed(after, "G").timelineStartFrame, 30);
}

BatchMoveClipsCommand batch(const Timeline& t, QList<QString> ids, const char* anchor, qint64 frame, qint64 layer,
                            Mode mode)
{
    return BatchMoveClipsCommand(t, ids, QString::fromUtf8(anchor), frame, layer, mode);
}

TEST(MoveClipsBatch, ConstrainedChildInTheBatchMovesOnce)
{
    const BatchMoveClipsCommand command =
        batch(sample(), {QStringLiteral("A"), QStringLiteral("K")}, "A", 20, 0, Mode::constrained);
    expectExecuteUndoRedo(command);
    EXPECT_EQ(spans(command.after().primaryStoryline), (QList<Span>{span("A", 0, 60), span("B", 60, 40)}));
    const Clip& k = clipNamed(command.after(), "K");
    EXPECT_EQ(k.timelineStartFrame, 40);
    EXPECT_EQ(k.connectionFrame, 40);
}

TEST(MoveClipsBatch, PositionModeKeepsRequestedFramesAndListOrder)
{
    const Timeline after =
        batch(sample(), {QStringLiteral("A"), QStringLiteral("K")}, "A", 20, 0, Mode::position).after();
    EXPECT_EQ(spans(after.primaryStoryline), (QList<Span>{span("B", 60, 40), span("A", 20, 60)}));
    EXPECT_EQ(clipNamed(after, "K").timelineStartFrame, 40);
    EXPECT_EQ(clipNamed(after, "K").connectionFrame, 40);
}

TEST(MoveClipsBatch, ProcessesRightmostFirstWhenMovingRight)
{
    const Timeline t = timelineOf({clipAt("A", 0, 10), clipAt("B", 10, 10), clipAt("C", 20, 10)});
    const Timeline after =
        batch(t, {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("A")}, "A", 5, 0, Mode::position).after();
    EXPECT_EQ(spans(after.primaryStoryline), (QList<Span>{span("C", 20, 10), span("B", 15, 10), span("A", 5, 10)}));
}

TEST(MoveClipsBatch, ProcessesLeftmostFirstWhenMovingLeft)
{
    const Timeline t = timelineOf({clipAt("A", 10, 10), clipAt("B", 20, 10), clipAt("C", 40, 10)});
    const Timeline after = batch(t, {QStringLiteral("B"), QStringLiteral("A")}, "B", 15, 0, Mode::position).after();
    EXPECT_EQ(spans(after.primaryStoryline), (QList<Span>{span("C", 40, 10), span("A", 5, 10), span("B", 15, 10)}));
}

TEST(MoveClipsBatch, MovingIntoAConnectedLaneShiftsTheConnectionAndIntoTheStorylineClearsTheLink)
{
    const Timeline t = sample();
    const Timeline up = batch(t, {QStringLiteral("K")}, "K", 50, 2, Mode::position).after();
    EXPECT_EQ(clipNamed(up, "K").layerIndex, 2);
    EXPECT_EQ(clipNamed(up, "K").connectionFrame, 50);

    const Timeline down = batch(t, {QStringLiteral("K")}, "K", 50, 0, Mode::position).after();
    const Clip& k = clipNamed(down, "K");
    EXPECT_EQ(k.layerIndex, 0);
    EXPECT_FALSE(k.parentClipId.has_value());
    EXPECT_FALSE(k.connectionFrame.has_value());
}

TEST(MoveClipsBatch, ChildrenOutsideTheBatchFollowTheRealDisplacement)
{
    // A is moved to 20 but packed back to 0 in constrained mode: K stays.
    const Timeline packed = batch(sample(), {QStringLiteral("A")}, "A", 20, 0, Mode::constrained).after();
    EXPECT_EQ(clipNamed(packed, "K").timelineStartFrame, 20);
    // In position mode A really moves by 20 and K follows.
    const Timeline moved = batch(sample(), {QStringLiteral("A")}, "A", 20, 0, Mode::position).after();
    EXPECT_EQ(clipNamed(moved, "K").timelineStartFrame, 40);
    EXPECT_EQ(clipNamed(moved, "K").connectionFrame, 40);
}

TEST(MoveClipsBatch, AnchorOutsideTheSelectionOrTimelineReturnsTheInput)
{
    Timeline t = sample();
    t.durationFrames = 3; // would be recomputed by any real edit
    EXPECT_EQ(batch(t, {QStringLiteral("B")}, "A", 20, 0, Mode::constrained).after(), t);
    EXPECT_EQ(batch(t, {QStringLiteral("Z")}, "Z", 20, 0, Mode::constrained).after(), t);
    EXPECT_EQ(batch(t, {}, "A", 20, 0, Mode::constrained).after(), t);
}

} // namespace
} // namespace oryn
