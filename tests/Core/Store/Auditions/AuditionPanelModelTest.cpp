/*
 * Drives the audition panel's model against an editor store and a clock that moves only when a
 * test advances it. create() works from the store's selected clip, the take methods move the
 * active index within the shown group, and finalize() writes the chosen asset to the clip and
 * removes the group. When finalize or undo changes the number of groups, the first one is shown.
 * Results are read both from the model and from the store's undo stack and timeline.
 */
#include "Core/Store/Auditions/AuditionPanelModel.h"

#include "Core/Engine/Timeline/TimelineAccess.h"
#include "Core/Store/StoreFixtures.h"
#include "Platform/Foundation/FakeScheduler.h"

namespace oryn::test {
namespace {

using namespace Qt::StringLiterals;

// Three clips of 60 frames lie end to end. Only a and b are given an asset here; bare goes
// without, which is what yields a group with no takes.
class AuditionPanel : public StoreTest {
protected:
    void SetUp() override
    {
        StoreTest::SetUp();
        Clip a = clip(u"a"_s, 0, 60);
        a.assetId = u"ASSET-AAAAAAAAAAAA-1"_s;
        Clip b = clip(u"b"_s, 60, 60);
        b.assetId = u"ASSET-B"_s;
        Clip bare = clip(u"bare"_s, 120, 60);
        store = makeStore(project({timeline(u"T"_s, {a, b, bare})}));
    }
    std::unique_ptr<EditorStore> store;
    FakeScheduler clock;
};

TEST_F(AuditionPanel, FollowsTheTableOfTheGroupsAndTakes)
{
    AuditionPanelModel model(*store, clock);
    EXPECT_EQ(AuditionPanelModel::groupCountText(model.groups().size()), u"0 groups"_s);
    EXPECT_FALSE(model.canCreate());
    model.create(); // nothing selected: nothing happens
    EXPECT_TRUE(model.groups().isEmpty());

    store->setSelectedClipIDs({u"a"_s});
    model.create();
    ASSERT_EQ(model.groups().size(), 1);
    auto group = model.activeGroup();
    ASSERT_TRUE(group);
    EXPECT_EQ(group->name, u"a"_s);
    EXPECT_EQ(AuditionPanelModel::takeCountText(group->alternateAssetIDs.size()), u"1 take"_s);
    // The label cuts a long asset id to 12 characters, so ASSET-AAAAAAAAAAAA-1 becomes
    // ASSET-AAAAAA. Take numbers are one-based: index 0 reads Take 1.
    EXPECT_EQ(AuditionPanelModel::takeLabel(*group), u"Take 1 · ASSET-AAAAAA"_s);
    const qsizetype steps = store->undoStack().size();
    model.create(); // the clip already heads a group: shown, nothing added
    EXPECT_EQ(model.groups().size(), 1);
    EXPECT_EQ(store->undoStack().size(), steps);

    // Three takes: stepping wraps both ways; one take does not step.
    const QString id = store->createAuditionGroup(u"b"_s, {u"T2"_s, u"T3"_s});
    // The clip's own asset is take 0, with T2 and T3 after it, so stepping back from 0 lands on 2
    // and stepping on returns to 0.
    model.selectGroup(id);
    model.previousTake();
    EXPECT_EQ(model.activeGroup()->activeIndex, 2);
    model.nextTake();
    EXPECT_EQ(model.activeGroup()->activeIndex, 0);
    model.pickTake(1);
    EXPECT_EQ(AuditionPanelModel::takeLabel(*model.activeGroup()), u"Take 2 · T2"_s);
    model.pickTake(9);
    EXPECT_EQ(model.activeGroup()->activeIndex, 2) << "clamped to the last take";

    // An active index beyond the takes, here 5 with three ids, gives a dash.
    AuditionGroup outside;
    outside.alternateAssetIDs = {u"x"_s, u"y"_s, u"z"_s};
    outside.activeIndex = 5;
    EXPECT_EQ(AuditionPanelModel::takeLabel(outside), u"—"_s);

    store->setSelectedClipIDs({u"bare"_s});
    model.create();
    EXPECT_EQ(AuditionPanelModel::takeCountText(model.activeGroup()->alternateAssetIDs.size()), u"0 takes"_s);
    EXPECT_EQ(AuditionPanelModel::takeLabel(*model.activeGroup()), u"—"_s);
    EXPECT_EQ(AuditionPanelModel::groupCountText(model.groups().size()), u"3 groups"_s);
}

TEST_F(AuditionPanel, FinalizeShowsDoneUntilTheSchedulerResetsIt)
{
    store->setSelectedClipIDs({u"a"_s});
    AuditionPanelModel model(*store, clock);
    model.create();
    const QString second = store->createAuditionGroup(u"b"_s, {u"T2"_s});
    model.selectGroup(second);
    model.nextTake();
    model.finalize();
    EXPECT_TRUE(model.finalizeConfirmed());
    ASSERT_EQ(model.groups().size(), 1);
    EXPECT_EQ(model.activeGroup()->clipID, u"a"_s) << "the first remaining group is shown";
    EXPECT_EQ(findClip(*store->currentTimeline(), u"b"_s)->assetId, u"T2"_s);
    // One millisecond short of kDoneMs the confirmation still stands; the next one completes the
    // delay and clears it.
    clock.advance(AuditionPanelModel::kDoneMs - 1);
    EXPECT_TRUE(model.finalizeConfirmed());
    clock.advance(1);
    EXPECT_FALSE(model.finalizeConfirmed());

    model.finalize();
    EXPECT_TRUE(model.groups().isEmpty());
    EXPECT_FALSE(model.activeGroup());
    {
        // A reset that fires after the panel is gone does nothing.
        AuditionPanelModel gone(*store, clock);
        store->setSelectedClipIDs({u"b"_s});
        gone.create();
        gone.finalize();
    }
    // No expectation follows: the check is that time can pass the reset's due moment although its
    // model is destroyed.
    clock.advance(AuditionPanelModel::kDoneMs);
}

TEST_F(AuditionPanel, UndoThatChangesTheCountShowsTheFirstGroup)
{
    store->setSelectedClipIDs({u"a"_s});
    AuditionPanelModel model(*store, clock);
    model.create();
    store->setSelectedClipIDs({u"b"_s});
    model.create();
    EXPECT_EQ(model.activeGroup()->clipID, u"b"_s);
    // Only the second create is undone, so the count drops from 2 to 1 and the group that was
    // shown no longer exists.
    store->undo();
    ASSERT_EQ(model.groups().size(), 1);
    EXPECT_EQ(model.activeGroup()->clipID, u"a"_s);
}

} // namespace
} // namespace oryn::test
