// The store's timelines share clips with their undo snapshots and with copies
// handed out to callers. These tests make sure no write reaches through the
// sharing: undo, redo and every copy keep exactly the value they had.

#include "StoreFixtures.h"
#include "StoreNotices.h"

using namespace oryn;
using namespace oryn::test;

namespace {

class SharingTest : public StoreTest {
protected:
    void SetUp() override
    {
        StoreTest::SetUp();
        QList<Clip> storyline;
        for (int i = 0; i < 40; ++i)
            storyline.append(clip(QStringLiteral("C%1").arg(i), i * 10, 10));
        store = makeStore(project({timeline(QStringLiteral("T1"), storyline,
                                            {connected(QStringLiteral("K"), 55, 4, QStringLiteral("C5"))})}));
        store->setEditMode(TimelineEditMode::position);
    }

    std::unique_ptr<EditorStore> store;
};

} // namespace

TEST_F(SharingTest, AnEditAfterUndoLeavesTheUndoneStateAndOutsideCopiesAsTheyWere)
{
    const Timeline original = *store->currentTimeline();
    // A deep copy: plain values that share nothing with the store.
    const QList<Clip> deepStoryline = original.primaryStoryline;

    store->disableClip(QStringLiteral("C5"), true);
    const Timeline disabled = *store->currentTimeline();
    store->undo();
    ASSERT_EQ(*store->currentTimeline(), original);

    // Another edit of the same clip, then writes into a copy a caller holds.
    store->splitClip(QStringLiteral("C5"), 53);
    const Timeline split = *store->currentTimeline();
    Timeline callerCopy = split;
    callerCopy.primaryStoryline[5].name = QStringLiteral("renamed by a caller");
    callerCopy.connectedClips[0].timelineStartFrame = 999;

    EXPECT_EQ(*store->currentTimeline(), split);
    EXPECT_EQ(split.primaryStoryline.size(), 41);
    EXPECT_EQ(original.primaryStoryline, deepStoryline);
    EXPECT_FALSE(disabled.primaryStoryline.at(5).name == QStringLiteral("renamed by a caller"));
    EXPECT_TRUE(disabled.primaryStoryline.at(5).disabled);
    EXPECT_FALSE(store->canRedo());

    store->undo();
    EXPECT_EQ(*store->currentTimeline(), original);
    EXPECT_EQ(store->currentTimeline()->primaryStoryline, deepStoryline);
    store->redo();
    EXPECT_EQ(*store->currentTimeline(), split);
}

TEST_F(SharingTest, AnEditInTheMiddleOfALongStorylineNamesOnlyTheClipsItChanged)
{
    StoreNotices notices(*store);
    store->disableClip(QStringLiteral("C20"), true);
    EXPECT_EQ(notices.lastClipIDs, QSet<QString>{QStringLiteral("C20")});

    store->splitClip(QStringLiteral("C5"), 53);
    const Timeline split = *store->currentTimeline();
    const QString right = split.primaryStoryline.at(6).id;
    // The left half keeps the id; the right half is new, and the child past the
    // cut now hangs on it.
    EXPECT_EQ(notices.lastClipIDs, (QSet<QString>{QStringLiteral("C5"), right, QStringLiteral("K")}));
    EXPECT_EQ(split.connectedClips.at(0).parentClipId, right);

    store->undo();
    EXPECT_EQ(notices.lastClipIDs, (QSet<QString>{QStringLiteral("C5"), right, QStringLiteral("K")}));
}
