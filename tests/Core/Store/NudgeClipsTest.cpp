// Nudging N clips is one move of all of them: the same timeline, step name and
// undo as moving each clip by the single-clip move one after another.

#include "Core/Engine/FrameMath.h"
#include "Core/Engine/Timeline/MoveClipCommand.h"
#include "Core/Store/TimelineViewState.h"
#include "StoreFixtures.h"

#include <memory>

using namespace oryn;
using namespace oryn::test;

namespace {

/// The clips the table nudges: a storyline with a short clip and a locked one,
/// children attached to storyline clips (one near frame 0), a free clip on a
/// lane, two clips side by side on one lane, and a child of a connected clip.
Project fixture()
{
    Clip locked = clip(QStringLiteral("C"), 165, 40);
    locked.locked = true;
    Clip free = clip(QStringLiteral("L"), 30, 20);
    free.layerIndex = 2;
    Clip side = clip(QStringLiteral("P"), 300, 20);
    side.layerIndex = 3;
    Clip sideNext = clip(QStringLiteral("Q"), 320, 20);
    sideNext.layerIndex = 3;
    Clip grandChild = connected(QStringLiteral("G"), 125, 5, QStringLiteral("K"), 4);
    return project(
        {timeline(QStringLiteral("T1"),
                  {clip(QStringLiteral("A"), 0, 100), clip(QStringLiteral("S"), 100, 5),
                   clip(QStringLiteral("B"), 105, 60), locked, clip(QStringLiteral("D"), 205, 100)},
                  {connected(QStringLiteral("M"), 4, 10, QStringLiteral("A")),
                   connected(QStringLiteral("K"), 120, 20, QStringLiteral("B")), free, side, sideNext, grandChild})});
}

/// How nudging worked clip by clip: each chosen clip (storyline first, then
/// connected, in list order) moved by the single-clip move from where it was
/// before the nudge, an attached one by its connection frame, in one transaction.
void nudgeClipByClip(EditorStore& store, qint64 delta)
{
    const auto timeline = store.currentTimeline();
    const QSet<QString>& chosen = store.selectedClipIDs();
    ClipList targets;
    for (const auto* list : {&timeline->primaryStoryline, &timeline->connectedClips})
        for (const Clip& c : *list)
            if (chosen.contains(c.id))
                targets.append(c);
    if (targets.isEmpty())
        return;
    store.beginTransaction();
    for (const Clip& target : targets) {
        const Timeline current = *store.currentTimeline();
        const qint64 toFrame = frames::notNegative(frames::plus(target.timelineStartFrame, delta));
        const auto move = std::make_shared<const MoveClipCommand>(current, target.id, toFrame, target.layerIndex,
                                                                  store.viewState().editMode());
        if (target.layerIndex == 0 || !target.parentClipId || !target.connectionFrame) {
            store.execute(move);
            continue;
        }
        Timeline moved = move->after();
        for (qsizetype i = 0; i < moved.connectedClips.size(); ++i)
            if (moved.connectedClips.at(i).id == target.id)
                moved.connectedClips[i].connectionFrame = frames::notNegative(
                    frames::plus(*target.connectionFrame, frames::minus(toFrame, target.timelineStartFrame)));
        store.execute(std::make_shared<const TimelineSnapshotCommand>(move->name(), current, moved, false));
    }
    const QString direction = delta >= 0 ? QStringLiteral("right") : QStringLiteral("left");
    store.commitTransaction(QStringLiteral("Nudge %1 %2f").arg(direction).arg(delta >= 0 ? delta : -delta), false);
}

struct Selection {
    const char* name;
    QList<const char*> ids;
    bool wholeStoryline = false;
};

const Selection kSelections[] = {
    {"FirstClip", {"A"}},
    {"FirstAndLockedClips", {"A", "C"}},
    {"ShortClipAndTheLast", {"S", "D"}},
    {"ParentAndItsChild", {"B", "K"}},
    {"AttachedChildAlone", {"K"}},
    {"ChildNearTheStart", {"M"}},
    {"FreeAndAttachedLaneClips", {"L", "M"}},
    {"SideBySideOnALane", {"P", "Q"}},
    {"ChildOfAConnectedClip", {"K", "G"}},
    {"LockedClipAlone", {"C"}},
    {"EveryClip", {"A", "S", "B", "C", "D", "M", "K", "L", "P", "Q", "G"}, true},
    {"NoClipOfTheTimeline", {"elsewhere"}},
};

constexpr qint64 kDeltas[] = {-10, -1, 1, 10};

struct NudgeCase {
    TimelineEditMode mode;
    Selection selection;
    qint64 delta;
};

std::vector<NudgeCase> nudgeCases()
{
    std::vector<NudgeCase> cases;
    for (const TimelineEditMode mode : {TimelineEditMode::position, TimelineEditMode::constrained})
        for (const Selection& selection : kSelections)
            for (const qint64 delta : kDeltas)
                cases.push_back({mode, selection, delta});
    return cases;
}

class NudgeAsOneMove : public StoreTest, public ::testing::WithParamInterface<NudgeCase> {
protected:
    std::unique_ptr<EditorStore> openStore(TimelineEditMode mode)
    {
        auto store = makeStore(fixture());
        store->viewState().setEditMode(mode);
        return store;
    }
};

TEST_P(NudgeAsOneMove, GivesWhatMovingEachClipInTurnGave)
{
    const NudgeCase& c = GetParam();
    QSet<QString> chosen;
    for (const char* id : c.selection.ids)
        chosen.insert(QString::fromLatin1(id));
    const auto clipByClip = openStore(c.mode);
    const auto batch = openStore(c.mode);
    const Timeline before = *batch->currentTimeline();
    clipByClip->setSelectedClipIDs(chosen);
    batch->setSelectedClipIDs(chosen);

    nudgeClipByClip(*clipByClip, c.delta);
    batch->nudgeSelectedClips(c.delta);

    Timeline expected = *clipByClip->currentTimeline();
    // Clip by clip, every storyline clip moved alone past clips that stood still,
    // so packing shuffled them (a 5-frame clip nudged 10 frames jumped its
    // neighbour, or went to the end); moved together they keep their order, and a
    // packed storyline that starts at frame 0 stays as it is.
    if (c.mode == TimelineEditMode::constrained && c.selection.wholeStoryline)
        expected.primaryStoryline = before.primaryStoryline;
    EXPECT_EQ(*batch->currentTimeline(), expected);
    ASSERT_EQ(batch->undoStack().size(), clipByClip->undoStack().size());
    if (batch->undoStack().isEmpty())
        return;
    EXPECT_EQ(batch->undoStack().size(), 1);
    EXPECT_EQ(batch->undoStack().last()->name(), clipByClip->undoStack().last()->name());
    batch->undo();
    EXPECT_EQ(*batch->currentTimeline(), before);
}

INSTANTIATE_TEST_SUITE_P(Table, NudgeAsOneMove, ::testing::ValuesIn(nudgeCases()),
                         [](const ::testing::TestParamInfo<NudgeCase>& row) {
                             const NudgeCase& c = row.param;
                             return std::string(c.mode == TimelineEditMode::constrained ? "Constrained" : "Position")
                                 + c.selection.name + (c.delta < 0 ? "Left" : "Right")
                                 + std::to_string(c.delta < 0 ? -c.delta : c.delta);
                         });

} // namespace
