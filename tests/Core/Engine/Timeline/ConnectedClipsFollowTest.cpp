// Connected clips stay with their parent: whatever edit or packing moves a
// storyline clip, its children move by the same amount, and resolving a
// resolved timeline again changes nothing.

#include "Core/Engine/EngineTestSupport.h"
#include "Core/Engine/Timeline/AddClipCommand.h"
#include "Core/Engine/Timeline/ConstraintSolver.h"
#include "Core/Engine/Timeline/DeleteClipCommand.h"
#include "Core/Engine/Timeline/MoveClipCommand.h"
#include "Core/Engine/Timeline/TimelineEngine.h"
#include "Core/Engine/Timeline/TrimClipCommand.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace oryn {
namespace {

using namespace test;

/// A 0..30, B 30..60; K hangs on B at 40 (10 frames into B) on lane 1.
Timeline family()
{
    return timelineOf({clipAt("A", 0, 30), clipAt("B", 30, 30)}, {attachedTo(clipAt("K", 40, 10, 1), "B", 40)});
}

struct FollowCase {
    const char* what;
    std::function<Timeline(const Timeline&)> edit;
    TimelineEditMode mode;
    qint64 parentStart; // where B ends up
};

TEST(ConnectedClipsFollow, ChildrenMoveWithTheirParentAfterEveryEditThatMovesIt)
{
    const QList<FollowCase> cases = {
        {"ripple delete before the parent",
         [](const Timeline& t) {
             return DeleteClipCommand(t, {QStringLiteral("A")}, TimelineEditMode::constrained).after();
         },
         TimelineEditMode::constrained, 0},
        {"ripple trim of the clip before",
         [](const Timeline& t) {
             return TrimClipCommand(t, QStringLiteral("A"), TimelineTrimEdge::end, 20, true).after();
         },
         TimelineEditMode::constrained, 20},
        {"trim start of the clip before",
         [](const Timeline& t) {
             return TrimClipCommand(t, QStringLiteral("A"), TimelineTrimEdge::start, 12, true).after();
         },
         TimelineEditMode::constrained, 18},
        {"insert at the head",
         [](const Timeline& t) {
             Clip head = clipAt("0head", 0, 15);
             return AddClipCommand(t, head, true).after();
         },
         TimelineEditMode::constrained, 45},
        {"packing alone",
         [](const Timeline& t) {
             Timeline gapped = t;
             gapped.primaryStoryline.removeFirst(); // B left at 30 with nothing before it
             return gapped;
         },
         TimelineEditMode::constrained, 0},
        {"position-mode delete leaves the parent",
         [](const Timeline& t) {
             return DeleteClipCommand(t, {QStringLiteral("A")}, TimelineEditMode::position).after();
         },
         TimelineEditMode::position, 30},
    };
    for (const FollowCase& c : cases) {
        SCOPED_TRACE(c.what);
        const Timeline before = family();
        const Timeline resolved = ConstraintSolver::resolve(c.edit(before), c.mode, before);
        const Clip& parent = clipNamed(resolved, "B");
        const Clip& child = clipNamed(resolved, "K");
        EXPECT_EQ(parent.timelineStartFrame, c.parentStart);
        EXPECT_EQ(child.timelineStartFrame, c.parentStart + 10);
        EXPECT_EQ(child.connectionFrame, c.parentStart + 10);
        EXPECT_EQ(ConstraintSolver::resolve(resolved, c.mode), resolved) << "resolve again";
    }
}

TEST(ConnectedClipsFollow, CommandsThatCarryTheirChildrenResolveAsIfFollowedAgain)
{
    // Grandchild G hangs on K; M is a second child of B on another lane.
    Timeline wide = family();
    wide.connectedClips.append(attachedTo(clipAt("M", 35, 5, 2), "B", 35));
    wide.connectedClips.append(attachedTo(clipAt("G", 42, 4, 3), "K", 42));
    const std::function<std::unique_ptr<TimelineSnapshotCommand>(const Timeline&)> commands[] = {
        [](const Timeline& t) {
            return std::make_unique<DeleteClipCommand>(t, QSet<QString>{QStringLiteral("A")},
                                                       TimelineEditMode::constrained);
        },
        [](const Timeline& t) {
            return std::make_unique<TrimClipCommand>(t, QStringLiteral("A"), TimelineTrimEdge::end, 20, true);
        },
        [](const Timeline& t) {
            return std::make_unique<TrimClipCommand>(t, QStringLiteral("K"), TimelineTrimEdge::end, 45, true);
        },
        [](const Timeline& t) { return std::make_unique<AddClipCommand>(t, clipAt("0head", 0, 15), true); },
    };
    for (const Timeline& before : {family(), wide}) {
        for (const auto& make : commands) {
            const auto command = make(before);
            ASSERT_TRUE(command->childrenFollowFrom(before));
            for (const TimelineEditMode mode : {TimelineEditMode::constrained, TimelineEditMode::position})
                EXPECT_EQ(ConstraintSolver::resolve(command->after(), mode, before, true),
                          ConstraintSolver::resolve(command->after(), mode, before));
            // Equal clips in other storage are not the timeline the command was made from.
            Timeline rebuilt = before;
            rebuilt.primaryStoryline = ClipList(before.primaryStoryline.toList());
            EXPECT_FALSE(command->childrenFollowFrom(rebuilt));
        }
    }
    EXPECT_FALSE(
        MoveClipCommand(family(), QStringLiteral("B"), 80, 0, TimelineEditMode::position).childrenFollowFrom(family()));
}

TEST(ConnectedClipsFollow, TheEngineEditsThemselvesCarryChildren)
{
    const Timeline deleted =
        TimelineEngine::deleteClips({QStringLiteral("A")}, family(), TimelineEditMode::constrained);
    EXPECT_EQ(clipNamed(deleted, "K").timelineStartFrame, 10);
    const Timeline trimmedEnd =
        TimelineEngine::trimClip(QStringLiteral("A"), TimelineTrimEdge::end, 25, family(), true);
    EXPECT_EQ(clipNamed(trimmedEnd, "K").connectionFrame, 35);
}

TEST(ConnectedClipsFollow, AChildTheEditPlacedItselfIsLeftWhereItWasPut)
{
    const Timeline before = family();
    Timeline edited = TimelineEngine::deleteClips({QStringLiteral("A")}, before, TimelineEditMode::constrained);
    Clip* child = const_cast<Clip*>(findClip(edited, QStringLiteral("K")));
    child->timelineStartFrame = 25;
    child->connectionFrame = 25;
    const Timeline resolved = ConstraintSolver::resolve(edited, TimelineEditMode::constrained, before);
    EXPECT_EQ(clipNamed(resolved, "K").timelineStartFrame, 25);
}

TEST(ConnectedClipsFollow, BladingAParentHandsEachChildToTheHalfItSitsOn)
{
    Timeline t =
        timelineOf({clipAt("B", 0, 60)},
                   {attachedTo(clipAt("early", 10, 5, 1), "B", 10), attachedTo(clipAt("late", 50, 5, 2), "B", 50)});
    const Timeline bladed = TimelineEngine::bladeClip(QStringLiteral("B"), 30, t);
    ASSERT_EQ(bladed.primaryStoryline.size(), 2);
    EXPECT_EQ(clipNamed(bladed, "early").parentClipId, bladed.primaryStoryline[0].id);
    EXPECT_EQ(clipNamed(bladed, "late").parentClipId, bladed.primaryStoryline[1].id);
}

TEST(ConnectedClipsFollow, ChildrenFindTheirParentWhereverTheySitAndHoweverTheListsAreOrdered)
{
    // The storyline before and after a ripple delete of A that moved B, C, D
    // and `more` clips after them 30 frames left and left every child where it
    // was: a short ripple, and one longer than a handful of clips.
    for (const int more : {0, 100}) {
        const auto storyline = [more](qint64 shift) {
            QList<Clip> clips{clipAt("B", 30 + shift, 30), clipAt("C", 60 + shift, 30), clipAt("D", 90 + shift, 30)};
            for (int i = 0; i < more; ++i)
                clips.append(clipAt(qPrintable(QStringLiteral("z%1").arg(i)), 120 + i * 10 + shift, 10));
            return clips;
        };
        Clip onC = attachedTo(clipAt("kC", 65, 5, 1), "C", 65);
        // A parent id read from a file holds characters of its own, not the parent's.
        onC.parentClipId = QString::fromUtf8(QByteArray("C"));
        const QList<Clip> children = {
            attachedTo(clipAt("kD", 100, 5, 1), "D", 100), // listed before an earlier child
            onC,
            attachedTo(clipAt("kB", 40, 5, 2), "B", 40),
            attachedTo(clipAt("away", 95, 5, 3), "B", 95), // hangs past its parent's end, over D
            attachedTo(clipAt("early", 10, 5, 4), "C", 10), // before its parent
            attachedTo(clipAt("grand", 41, 2, 5), "kB", 41), // on a child: stays
            attachedTo(clipAt("orphan", 50, 5, 6), "gone", 50),
        };
        const Timeline before = timelineOf(QList<Clip>{clipAt("A", 0, 30)} + storyline(0), children);
        Timeline after = before;
        after.primaryStoryline = storyline(-30);
        const Timeline followed = TimelineEngine::followParents(before, after);
        EXPECT_EQ(spans(followed.connectedClips),
                  (QList<Span>{span("kD", 70, 5), span("kC", 35, 5), span("kB", 10, 5), span("away", 65, 5),
                               span("early", 0, 5), span("grand", 41, 2), span("orphan", 50, 5)}))
            << more;
        EXPECT_EQ(followed.connectedClips.at(4).connectionFrame, 0) << "moved back as far as frame 0";
    }

    // A storyline out of time order (position mode allows it), moved right.
    QList<Clip> outOfOrder{clipAt("C", 60, 30), clipAt("A", 0, 30), clipAt("B", 30, 30)};
    for (int i = 0; i < 100; ++i)
        outOfOrder.append(clipAt(qPrintable(QStringLiteral("z%1").arg(i)), 1000 - i * 5, 5));
    const Timeline shuffled = timelineOf(
        outOfOrder, {attachedTo(clipAt("kA", 5, 5, 1), "A", 5), attachedTo(clipAt("kC2", 70, 5, 1), "C", 70)});
    Timeline moved = shuffled;
    for (Clip& clip : moved.primaryStoryline)
        clip.timelineStartFrame += 7;
    EXPECT_EQ(spans(TimelineEngine::followParents(shuffled, moved).connectedClips),
              (QList<Span>{span("kA", 12, 5), span("kC2", 77, 5)}));
}

TEST(ResolveIsIdempotent, OverlappingClipsOnALaneKeepTheirOrderAcrossUnrelatedEdits)
{
    // X and Y overlap on lane 1; Y is pushed once and stays pushed.
    Timeline t = timelineOf({clipAt("A", 0, 200)},
                            {attachedTo(clipAt("X", 20, 50, 1), "A", 20), attachedTo(clipAt("Y", 10, 50, 1), "A", 10),
                             clipAt("Z", 30, 20, 1)});
    const Timeline once = ConstraintSolver::resolve(t, TimelineEditMode::constrained);
    const Timeline twice = ConstraintSolver::resolve(once, TimelineEditMode::constrained, once);
    EXPECT_EQ(twice, once);

    Timeline renamed = once;
    renamed.name = QStringLiteral("Renamed");
    const Timeline afterRename = ConstraintSolver::resolve(renamed, TimelineEditMode::constrained, once);
    EXPECT_EQ(spans(afterRename.connectedClips), spans(once.connectedClips));
    // Lane order by start is what the first resolve produced.
    EXPECT_EQ(clipNamed(once, "Y").timelineStartFrame, 10);
    EXPECT_EQ(clipNamed(once, "X").timelineStartFrame, 60);
    EXPECT_EQ(clipNamed(once, "Z").timelineStartFrame, 110);
}

} // namespace
} // namespace oryn
