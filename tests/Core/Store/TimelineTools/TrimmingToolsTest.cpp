#include "Core/Store/StoreFixtures.h"
#include "Core/Store/TimelineTools/TrimmingToolsModel.h"

#include <gtest/gtest.h>

namespace oryn::test {
namespace {

// Three storyline clips of 60 frames at 30 fps with 40 frames of media to spare
// on each side.
class TrimmingTools : public StoreTest {
protected:
    void SetUp() override
    {
        StoreTest::SetUp();
        QList<Clip> clips;
        for (int i = 0; i < 3; ++i) {
            Clip c = clip(QStringLiteral("c%1").arg(i), 60 * i, 60);
            c.name = QStringLiteral("Shot %1").arg(i + 1);
            c.assetId = QStringLiteral("asset");
            c.sourceInFrame = 40;
            c.sourceOutFrame = 100;
            clips.append(c);
        }
        Project p = project({timeline(QStringLiteral("T"), clips)});
        MediaAsset asset;
        asset.id = QStringLiteral("asset");
        asset.durationFrames = 400;
        asset.frameRate = 30;
        p.mediaAssets = {asset};
        store = makeStore(p);
        model = std::make_unique<TrimmingToolsModel>(*store);
        model->setActiveTool(TrimTool::ripple);
    }
    const Clip& at(int index) const
    {
        current = *store->currentTimeline();
        return current.primaryStoryline.at(index);
    }
    QString lastStep() const { return store->undoStack().isEmpty() ? QString() : store->undoStack().last()->name(); }

    std::unique_ptr<EditorStore> store;
    std::unique_ptr<TrimmingToolsModel> model;
    mutable Timeline current;
};

TEST_F(TrimmingTools, WithoutASelectionNothingIsTrimmed)
{
    EXPECT_TRUE(model->selectedClipName().isEmpty());
    EXPECT_EQ(model->durTC(), QStringLiteral("00:00:00"));
    model->trimIn(5);
    EXPECT_EQ(model->status(), QStringLiteral("Select a clip first."));
    model->cutAtPlayhead();
    model->applyExtend();
    EXPECT_TRUE(store->undoStack().isEmpty());
}

TEST_F(TrimmingTools, TimecodesReadAtTheTimelinesRate)
{
    struct Case {
        double rate;
        qint64 frame;
        const char* text;
    };
    const Case cases[] = {{30, 29, "00:00:00"},      {30, 30, "00:00:01"},        {29.97, 1799, "00:00:59"},
                          {29.97, 1800, "00:01:00"}, {29.97, 107892, "00:59:56"}, {29.97, 108000, "01:00:00"},
                          {25, 90000, "01:00:00"},   {25, 9000000, "100:00:00"},  {0, 30, "00:00:01"}};
    for (const Case& c : cases) {
        Timeline t = *store->currentTimeline();
        t.frameRate = c.rate;
        store->replaceTimeline(t);
        EXPECT_EQ(model->frameTC(c.frame), QString::fromLatin1(c.text)) << c.rate << " " << c.frame;
    }
}

TEST_F(TrimmingTools, EachToolNudgesTheSelectedClipAsOneStep)
{
    store->setSelectedClipIDs({QStringLiteral("c1")});
    EXPECT_EQ(model->selectedClipName(), QStringLiteral("Shot 2"));
    EXPECT_EQ(model->clipInFrame(), 60);
    EXPECT_EQ(model->clipOutFrame(), 120);

    model->trimOut(10); // ripple: the clip grows, the next follows
    EXPECT_EQ(model->clipOutFrame(), 130);
    EXPECT_EQ(at(2).timelineStartFrame, 130);
    EXPECT_EQ(model->status(), QStringLiteral("Out: 00:00:04 (+10 fr)"));
    EXPECT_EQ(model->trimAmount(), 10);
    const qsizetype steps = store->undoStack().size();

    model->setActiveTool(TrimTool::roll);
    model->trimIn(-5); // the edit with the first clip moves; nothing after moves
    EXPECT_EQ(at(0).durationFrames, 55);
    EXPECT_EQ(at(1).timelineStartFrame, 55);
    EXPECT_EQ(at(2).timelineStartFrame, 130);
    EXPECT_EQ(model->status(), QStringLiteral("In: 00:00:01 (-5 fr)"));

    model->setActiveTool(TrimTool::slip);
    const qint64 sourceIn = at(1).sourceInFrame;
    model->trimIn(5);
    EXPECT_EQ(at(1).sourceInFrame, sourceIn + 5);
    EXPECT_EQ(at(1).timelineStartFrame, 55) << "slip keeps the clip where it is";

    model->setActiveTool(TrimTool::slide);
    model->trimOut(5);
    EXPECT_EQ(at(1).timelineStartFrame, 60);
    EXPECT_EQ(at(0).durationFrames, 60) << "the neighbour before fills the slide";
    EXPECT_EQ(store->undoStack().size(), steps + 3);

    store->undo();
    EXPECT_EQ(at(1).timelineStartFrame, 55);
}

TEST_F(TrimmingTools, ExtendAndCutUseThePlayhead)
{
    store->setSelectedClipIDs({QStringLiteral("c0")});
    model->setActiveTool(TrimTool::razor);
    store->seek(200);
    model->cutAtPlayhead();
    EXPECT_EQ(model->status(), QStringLiteral("The playhead is not inside \u201CShot 1\u201D."));
    store->seek(30);
    model->cutAtPlayhead();
    EXPECT_EQ(model->status(), QStringLiteral("Cut at: 00:00:01"));
    EXPECT_EQ(store->currentTimeline()->primaryStoryline.size(), 4);

    model->setActiveTool(TrimTool::extend);
    store->setSelectedClipIDs({QStringLiteral("c2")});
    store->seek(200);
    model->applyExtend();
    EXPECT_EQ(model->clipOutFrame(), 200);
    EXPECT_EQ(model->status(), QStringLiteral("Extended to: 00:00:06"));
    model->applyExtend();
    EXPECT_EQ(model->status(), QStringLiteral("Edit point already at playhead."));

    // A playhead at or before the in point leaves one frame.
    store->seek(0);
    model->applyExtend();
    EXPECT_EQ(model->clipOutFrame(), model->clipInFrame() + 1);
}

TEST_F(TrimmingTools, ToolAndOptionsOutliveThePanel)
{
    model->setActiveTool(TrimTool::slide);
    model->setSnapEnabled(false);
    model.reset();
    TrimmingToolsModel again(*store);
    EXPECT_EQ(again.activeTool(), TrimTool::slide);
    EXPECT_FALSE(again.snapEnabled());
    EXPECT_TRUE(again.linkedEnabled());
    again.setSnapEnabled(true);
}

} // namespace
} // namespace oryn::test
