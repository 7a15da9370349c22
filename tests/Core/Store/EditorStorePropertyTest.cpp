// Random edit sequences with fixed seeds: every step undoes to exactly the
// timeline before it and redoes to exactly the one after it, and the resolved
// timeline keeps its standing rules (no storyline overlap, unique ids, children
// attached inside their parent, resolving again changes nothing).

#include "Core/Engine/Timeline/AddClipCommand.h"
#include "Core/Engine/Timeline/BatchMoveClipsCommand.h"
#include "Core/Engine/Timeline/ConstraintSolver.h"
#include "Core/Engine/Timeline/DeleteClipCommand.h"
#include "Core/Engine/Timeline/SetColorGradeCommand.h"
#include "Core/Engine/Timeline/TrimClipCommand.h"
#include "Core/Store/TimelineViewState.h"
#include "StoreFixtures.h"

#include <QHash>

#include <random>

using namespace oryn;
using namespace oryn::test;

namespace {

// One engine serves every draw, so a sequence depends on the seed and on the order of the draws:
// an extra draw anywhere changes all the edits that follow it for that seed.
class Random {
public:
    explicit Random(unsigned seed)
        : m_engine(seed)
    {
    }
    qint64 between(qint64 low, qint64 high) // inclusive
    {
        return std::uniform_int_distribution<qint64>(low, high)(m_engine);
    }
    double real(double low, double high) { return std::uniform_real_distribution<double>(low, high)(m_engine); }
    // The list must not be empty, since the upper bound would then be -1, below the lower one. The
    // result refers into the list, so callers that keep it past the list's life must copy it.
    template <class List>
    const auto& pick(const List& list)
    {
        return list.at(between(0, list.size() - 1));
    }

private:
    std::mt19937 m_engine;
};

/// A packed storyline of `count` clips; every third clip gets a child on a lane
/// of its own, attached somewhere inside it.
Timeline randomTimeline(Random& random, int count)
{
    QList<Clip> storyline;
    QList<Clip> children;
    qint64 start = 0;
    for (int i = 0; i < count; ++i) {
        const qint64 duration = random.between(2, 60);
        Clip c = clip(QStringLiteral("c%1").arg(i), start, duration);
        if (i % 3 == 0) {
            // A clip covers its start up to but not including its end: one at 40 with 10 frames
            // gives 40 to 49 here. Only the connection point is kept inside the parent; the
            // child's own length, drawn separately, may run past the parent's end.
            const qint64 at = start + random.between(0, duration - 1);
            children.append(
                connected(QStringLiteral("k%1").arg(i), at, random.between(1, 20), c.id, children.size() + 1));
        }
        storyline.append(c);
        start += duration;
    }
    return timeline(QStringLiteral("T1"), storyline, children);
}

/// The rules every resolved timeline of these sequences keeps.
void expectInvariants(const Timeline& t)
{
    // One set serves both loops, so a child that shares its id with a storyline clip fails as well
    // as two clips in the same list.
    QSet<QString> ids;
    // The pointers lead into the list of `t`, which stays unchanged while this function runs.
    QHash<QString, const Clip*> storyline;
    // The frame where the next clip has to start. Testing for equality catches a gap as well as an
    // overlap, and also requires the first clip to start at 0.
    qint64 end = 0;
    for (const Clip& c : t.primaryStoryline) {
        ASSERT_EQ(c.timelineStartFrame, end) << "storyline gap or overlap at " << c.id.toStdString();
        ASSERT_GE(c.durationFrames, 1);
        end = c.timelineStartFrame + c.durationFrames;
        storyline.insert(c.id, &c);
        ASSERT_FALSE(ids.contains(c.id)) << "repeated id " << c.id.toStdString();
        ids.insert(c.id);
    }
    for (const Clip& c : t.connectedClips) {
        ASSERT_FALSE(ids.contains(c.id)) << "repeated id " << c.id.toStdString();
        ids.insert(c.id);
        // This has to be a fatal check, because the lines below dereference both optionals.
        ASSERT_TRUE(c.parentClipId && c.connectionFrame) << c.id.toStdString();
        const auto parent = storyline.constFind(*c.parentClipId);
        ASSERT_NE(parent, storyline.cend()) << c.id.toStdString() << " lost its parent";
        const Clip& p = **parent;
        EXPECT_EQ(c.timelineStartFrame, *c.connectionFrame) << c.id.toStdString();
        EXPECT_GE(*c.connectionFrame, p.timelineStartFrame) << c.id.toStdString() << " left of its parent";
        // Strictly less, because the end frame belongs to the next clip: a parent at 30 with 10
        // frames accepts connections from 30 to 39.
        EXPECT_LT(*c.connectionFrame, p.timelineStartFrame + p.durationFrames)
            << c.id.toStdString() << " right of its parent";
    }
    EXPECT_EQ(ConstraintSolver::resolve(t, TimelineEditMode::constrained), t) << "resolve is not idempotent";
    EXPECT_EQ(ConstraintSolver::resolve(t, TimelineEditMode::constrained, t), t) << "a no-op edit moved something";
}

/// One random edit of the current timeline through the store; false when the
/// drawn edit does not apply (nothing was executed).
bool randomEdit(Random& random, EditorStore& store, int& serial)
{
    // A copy rather than a reference into the store: the commands below take it as their starting
    // state, and `target` and the ranges are worked out from it.
    const Timeline t = *store.currentTimeline();
    // Returning here also keeps the code below from picking out of an empty list or asking it for
    // its last clip.
    if (t.primaryStoryline.isEmpty()) { // everything was deleted: start again with one clip
        store.execute(
            std::make_shared<const AddClipCommand>(t, clip(QStringLiteral("i%1").arg(serial++), 0, 10), true));
        return true;
    }
    const Clip target = random.pick(t.primaryStoryline);
    // The values are frames on the timeline, not distances from the parent's start. The fallback
    // of -1 lets a connection at frame 0 count.
    QHash<QString, qint64> lastChildOffset; // furthest connection into each parent
    for (const Clip& c : t.connectedClips)
        if (c.parentClipId)
            lastChildOffset[*c.parentClipId] =
                std::max(lastChildOffset.value(*c.parentClipId, -1), c.connectionFrame.value_or(0));
    const bool hasChildren = lastChildOffset.contains(target.id);
    const auto mode = TimelineEditMode::constrained;
    switch (random.between(0, 8)) {
    case 0: store.execute(std::make_shared<const DeleteClipCommand>(t, QSet<QString>{target.id}, mode)); return true;
    case 1: { // ripple trim of the end, never past a child's connection point
        // The new end is exclusive, so with the last child connected at 45 it must be at least 46.
        // Without children, one frame past the start keeps the clip from becoming empty.
        const qint64 floor = hasChildren ? lastChildOffset[target.id] + 1 : target.timelineStartFrame + 1;
        const qint64 to = random.between(floor, target.timelineStartFrame + target.durationFrames + 20);
        store.execute(std::make_shared<const TrimClipCommand>(t, target.id, TimelineTrimEdge::end, to, true));
        return true;
    }
    case 2: { // trim start of a clip without children
        if (hasChildren || target.durationFrames < 2)
            return false;
        // Leaves at least one frame: a clip at 100 with 10 frames gets a new start from 101 to
        // 109. A one-frame clip has no such start, hence the check above.
        const qint64 to = target.timelineStartFrame + random.between(1, target.durationFrames - 1);
        store.execute(std::make_shared<const TrimClipCommand>(t, target.id, TimelineTrimEdge::start, to, true));
        return true;
    }
    case 3: { // blade inside the clip
        if (target.durationFrames < 2)
            return false;
        // The cut falls strictly between start and end, so both halves have at least one frame; a
        // two-frame clip can only be cut at offset 1.
        store.splitClip(target.id, target.timelineStartFrame + random.between(1, target.durationFrames - 1));
        return true;
    }
    case 4: { // insert at the head
        // The counter only grows and is shared with the restart branch, so an inserted id never
        // comes back, even after its clip was deleted. The prefix keeps it apart from the
        // generated "c" and "k" ids.
        Clip head = clip(QStringLiteral("i%1").arg(serial++), 0, random.between(1, 30));
        head.name = QStringLiteral("0");
        store.execute(std::make_shared<const AddClipCommand>(t, head, true));
        return true;
    }
    case 5: { // an unrelated edit
        Timeline renamed = t;
        renamed.name = QStringLiteral("name %1").arg(serial++);
        store.execute(snapshot(QStringLiteral("Rename"), t, renamed));
        return true;
    }
    case 6: { // move a storyline clip elsewhere in the storyline
        // The destination may be anything from 0 to the storyline's end, including the clip's
        // present place, so this edit may change nothing.
        const qint64 end = t.primaryStoryline.last().timelineStartFrame + t.primaryStoryline.last().durationFrames;
        store.execute(std::make_shared<const BatchMoveClipsCommand>(t, QList<QString>{target.id}, target.id,
                                                                    random.between(0, end), 0, mode));
        return true;
    }
    case 7: { // nudge a child inside its parent
        if (t.connectedClips.isEmpty())
            return false;
        const Clip child = random.pick(t.connectedClips);
        const Clip* parent = nullptr;
        for (const Clip& c : t.primaryStoryline)
            if (c.id == child.parentClipId)
                parent = &c;
        if (!parent)
            return false;
        // Both bounds are inclusive, so the last allowed frame is one before the parent's end.
        const qint64 to =
            random.between(parent->timelineStartFrame, parent->timelineStartFrame + parent->durationFrames - 1);
        store.setSelectedClipIDs({child.id});
        // The nudge takes a distance, not a target, and acts on the selection set just before: a
        // child at 34 bound for 31 moves by -3.
        store.nudgeSelectedClips(to - child.timelineStartFrame);
        return true;
    }
    default:
        store.execute(std::make_shared<const SetColorGradeCommand>(t, target.id, random.real(-2, 2), random.real(0, 2),
                                                                   0, 0, 0, random.real(0, 2), 0));
        return true;
    }
}

// The parameters are the number of clips at the start and the number of edits to attempt.
class PropertyTest : public StoreTest, public ::testing::WithParamInterface<std::pair<int, int>> { };

TEST_P(PropertyTest, RandomEditsUndoRedoAndKeepTheRules)
{
    const auto [clipCount, steps] = GetParam();
    for (const unsigned seed : {1u, 7u, 2024u}) {
        SCOPED_TRACE(seed);
        Random random(seed);
        auto store = makeStore(project({randomTimeline(random, clipCount)}));
        store->viewState().setEditMode(TimelineEditMode::constrained);
        const Timeline initial = *store->currentTimeline();
        // Starts with the opening state and gains one entry per recorded edit, so the last index
        // equals the number of undo steps to walk back.
        QList<Timeline> history{initial};
        int serial = 0;
        for (int step = 0; step < steps; ++step) {
            const Timeline before = *store->currentTimeline();
            const auto depth = store->undoStack().size();
            // A draw that does not apply still uses up a step, so `steps` is an upper limit on the
            // edits made.
            if (!randomEdit(random, *store, serial))
                continue;
            if (store->undoStack().size() == depth)
                continue; // refused or landed nowhere
            const Timeline after = *store->currentTimeline();
            // A fatal check inside the helper only returns from the helper; this wrapper makes it
            // end the test too.
            ASSERT_NO_FATAL_FAILURE(expectInvariants(after))
                << "step " << step << ": " << store->undoStack().last()->name().toStdString();
            store->undo();
            ASSERT_EQ(*store->currentTimeline(), before) << "undo of step " << step;
            // Besides being checked, the redo puts the store back at `after`, where the next step
            // continues and which `history` records.
            store->redo();
            ASSERT_EQ(*store->currentTimeline(), after) << "redo of step " << step;
            history.append(after);
        }
        // Walking the whole history back and forth gives every state again.
        for (qsizetype i = history.size() - 1; i > 0 && store->canUndo(); --i) {
            // With three states this compares 2 and 1, undoing after each; state 0 is compared
            // after the loop. If undo ran out early, that last comparison would show it.
            ASSERT_EQ(*store->currentTimeline(), history[i]);
            store->undo();
        }
        EXPECT_EQ(*store->currentTimeline(), initial);
        while (store->canRedo())
            store->redo();
        EXPECT_EQ(*store->currentTimeline(), history.last());
    }
}

// With a single clip, deletes can empty the storyline and reach the restart branch. Test names
// come from the clip count alone, so each pair needs a different count.
INSTANTIATE_TEST_SUITE_P(Sizes, PropertyTest,
                         ::testing::Values(std::pair{1, 60}, std::pair{10, 80}, std::pair{1000, 25}),
                         [](const auto& p) { return "clips" + std::to_string(p.param.first); });

} // namespace
