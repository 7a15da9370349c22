#include "Core/Store/TimelineTools/ClipConnectionsModel.h"
#include "Core/Store/StoreFixtures.h"

#include <gtest/gtest.h>

namespace oryn::test {
namespace {

using ClipConnectionsModelTest = StoreTest;

TEST_F(ClipConnectionsModelTest, AnchorsAreTheParentElseTheNearestStart)
{
    Clip free = clip(QStringLiteral("free"), 100, 20);
    free.layerIndex = 1;
    Clip late = clip(QStringLiteral("late"), 100, 20);
    late.layerIndex = 1;
    late.parentClipId = QStringLiteral("s0");
    late.editDetails().semanticRole = QStringLiteral("music");
    late.disabled = true;
    Clip s0 = clip(QStringLiteral("s0"), 0, 90);
    s0.name = QStringLiteral("Interview.take2.mov");
    auto store = makeStore(project(
        {timeline(QStringLiteral("T"), {s0, clip(QStringLiteral("s90"), 90, 40), clip(QStringLiteral("s130"), 130, 30)},
                  {free, late})}));
    ClipConnectionsModel model(*store);
    ASSERT_EQ(model.connections().size(), 2);
    EXPECT_EQ(model.connections()[0].anchorID, QStringLiteral("s90"));
    EXPECT_EQ(model.connections()[0].offsetFrames, 10);
    EXPECT_EQ(model.connections()[0].role, QStringLiteral("Connected"));
    EXPECT_EQ(model.connections()[1].anchorID, QStringLiteral("s0")) << "its own parent, though s90 is nearer";
    EXPECT_EQ(model.connections()[1].offsetFrames, 100);
    EXPECT_EQ(model.connections()[1].role, QStringLiteral("music"));
    EXPECT_FALSE(model.connections()[1].isEnabled);
    EXPECT_EQ(ClipConnectionsModel::anchorLabel(model.connections()[1].anchorName), QStringLiteral("Interview"));
    EXPECT_EQ(model.visible(QStringLiteral("TAKE2")).size(), 1) << "the search sees the whole anchor name";
    EXPECT_EQ(ClipConnectionsModel::offsetLabel(0), QStringLiteral("+0"));
    EXPECT_EQ(ClipConnectionsModel::offsetLabel(-3), QStringLiteral("-3"));

    auto bare = makeStore(project({timeline(QStringLiteral("T"), {}, {free})}));
    ClipConnectionsModel alone(*bare);
    EXPECT_EQ(alone.connections()[0].anchorName, QStringLiteral("Primary"));
    EXPECT_EQ(alone.connections()[0].offsetFrames, 100);
}

TEST_F(ClipConnectionsModelTest, ApplyWritesOffsetsAndTicksAsOneStep)
{
    Clip over = connected(QStringLiteral("c"), 30, 20, QStringLiteral("a"));
    auto store = makeStore(
        project({timeline(QStringLiteral("T"), {clip(QStringLiteral("a"), 0, 90), clip(QStringLiteral("b"), 90, 90)},
                          {over, connected(QStringLiteral("d"), 100, 20, QStringLiteral("b"))})}));
    ClipConnectionsModel model(*store);
    model.apply();
    EXPECT_EQ(model.status(),
              QStringLiteral("Every connected clip already sits at its offset and state; no connection changed."));
    EXPECT_TRUE(store->undoStack().isEmpty());
    model.updateOffset(QStringLiteral("c"), -1);
    EXPECT_EQ(model.status(), QStringLiteral("Offset: +29 fr"));
    model.updateOffset(QStringLiteral("c"), 3);
    model.toggleEnabled(QStringLiteral("d"));
    model.setGapBehavior(QStringLiteral("d"), GapBehavior::stretch);
    model.apply();
    EXPECT_EQ(model.status(), QStringLiteral("Connections updated: 1 moved, 1 switched"));
    ASSERT_EQ(store->undoStack().size(), 1);
    EXPECT_EQ(store->undoStack().last()->name(), QStringLiteral("Update Clip Connections"));
    const Timeline t = *store->currentTimeline();
    EXPECT_EQ(t.connectedClips.at(0).timelineStartFrame, 32);
    EXPECT_EQ(t.connectedClips.at(0).connectionFrame, 32);
    EXPECT_TRUE(t.connectedClips.at(1).disabled);
    store->undo();
    EXPECT_EQ(store->currentTimeline()->connectedClips.at(0).timelineStartFrame, 30);
}

TEST_F(ClipConnectionsModelTest, AnApplyThatMovesNothingSaysWhy)
{
    const Timeline bare = timeline(QStringLiteral("T"), {clip(QStringLiteral("a"), 0, 90)});
    auto store = makeStore(project({bare}));
    ClipConnectionsModel none(*store);
    none.apply();
    EXPECT_EQ(none.status(), QStringLiteral("The timeline has no connected clips; no connection changed."));

    Timeline withOne = bare;
    withOne.connectedClips = {connected(QStringLiteral("c"), 30, 20, QStringLiteral("a"))};
    store->replaceTimeline(withOne);
    ClipConnectionsModel listed(*store);
    store->replaceTimeline(bare);
    const qsizetype steps = store->undoStack().size();
    listed.updateOffset(QStringLiteral("c"), 5);
    listed.apply();
    EXPECT_EQ(listed.status(),
              QStringLiteral("The listed clips are no longer on the timeline; no connection changed."));
    EXPECT_EQ(store->undoStack().size(), steps);
}

} // namespace
} // namespace oryn::test
