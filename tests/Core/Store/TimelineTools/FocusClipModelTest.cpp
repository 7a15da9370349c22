#include "Core/Store/TimelineTools/FocusClipModel.h"
#include "Core/Store/StoreFixtures.h"

#include <gtest/gtest.h>

namespace oryn::test {
namespace {

class FocusClipModelTest : public StoreTest {
protected:
    void SetUp() override
    {
        StoreTest::SetUp();
        Timeline t =
            timeline(QStringLiteral("T"), {clip(QStringLiteral("a"), 0, 60), clip(QStringLiteral("b"), 60, 60)},
                     {connected(QStringLiteral("t"), 72, 30, QStringLiteral("b"))});
        t.frameRate = 29.97;
        store = makeStore(project({t}));
        model = std::make_unique<FocusClipModel>(*store);
    }
    std::unique_ptr<EditorStore> store;
    std::unique_ptr<FocusClipModel> model;
};

TEST_F(FocusClipModelTest, FollowsTheSelectionAndKeepsFocusMarks)
{
    store->setSelectedClipIDs({QStringLiteral("t"), QStringLiteral("a")});
    ASSERT_EQ(model->clips().size(), 2);
    EXPECT_EQ(model->clips()[1].id, QStringLiteral("t"));
    EXPECT_EQ(model->clips()[1].connectionOffset, 12);
    EXPECT_EQ(FocusClipModel::offsetLabel(12), QStringLiteral("offset +12"));
    EXPECT_EQ(FocusClipModel::offsetLabel(-5), QStringLiteral("offset -5"));
    EXPECT_TRUE(FocusClipModel::offsetLabel(0).isEmpty());
    model->toggleFocus(QStringLiteral("a"));
    EXPECT_EQ(model->status(), QStringLiteral("Focusing: a"));
    EXPECT_EQ(model->focusedCount(), 1);
    store->setSelectedClipIDs({QStringLiteral("b")});
    store->setSelectedClipIDs({QStringLiteral("a")});
    EXPECT_TRUE(model->clips()[0].isFocused) << "the mark outlives a change of selection";
    FocusClipModel other(*store);
    EXPECT_TRUE(other.clips()[0].isFocused) << "and the panel";
    model->toggleFocus(QStringLiteral("a"));
    EXPECT_EQ(model->status(), QStringLiteral("Unfocused: a"));
    model->toggleFocus(QStringLiteral("nobody"));
    EXPECT_EQ(model->status(), QStringLiteral("Unfocused: a"));
}

TEST_F(FocusClipModelTest, PromoteAndDemoteMoveTheClipOrSayWhereItIs)
{
    store->setSelectedClipIDs({QStringLiteral("a"), QStringLiteral("t")});
    model->promoteToStoryline(QStringLiteral("a"));
    EXPECT_EQ(model->status(), QStringLiteral("\u201Ca\u201D is already in the primary storyline."));
    model->demoteFromStoryline(QStringLiteral("t"));
    EXPECT_EQ(model->status(), QStringLiteral("\u201Ct\u201D is already a connected clip."));
    EXPECT_TRUE(store->undoStack().isEmpty());

    model->promoteToStoryline(QStringLiteral("t"));
    EXPECT_EQ(model->status(), QStringLiteral("Promoted t to primary storyline"));
    EXPECT_EQ(store->undoStack().last()->name(), QStringLiteral("Promote to Storyline"));
    EXPECT_EQ(store->currentTimeline()->primaryStoryline.size(), 3);
    model->demoteFromStoryline(QStringLiteral("a"));
    EXPECT_EQ(model->status(), QStringLiteral("Demoted a to connected clip"));
    EXPECT_EQ(store->undoStack().last()->name(), QStringLiteral("Demote to Connected Clip"));
    EXPECT_EQ(store->undoStack().size(), 2);
}

TEST_F(FocusClipModelTest, TimecodesUseTheTimelinesRate)
{
    struct Case {
        qint64 frames;
        const char* text;
    };
    for (const Case& c : {Case{0, "00:00:00:00"},
                          {29, "00:00:00:29"},
                          {30, "00:00:01:00"},
                          {1799, "00:00:59:29"},
                          {1800, "00:01:00:00"},
                          {107892, "00:59:56:12"},
                          {108000, "01:00:00:00"}})
        EXPECT_EQ(model->framesToTC(c.frames), QString::fromLatin1(c.text)) << c.frames;
    Timeline t = *store->currentTimeline();
    t.frameRate = 25;
    store->replaceTimeline(t);
    EXPECT_EQ(model->framesToTC(90), QStringLiteral("00:00:03:15"));
}

} // namespace
} // namespace oryn::test
