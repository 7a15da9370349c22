#include "Actions/Apply/PanelApplyContext.h"
#include "Actions/Handlers/StorylineRepackHandlers.h"
#include "Core/Engine/Timeline/TimelineEditMode.h"
#include "Core/Models/Workspace/GapFillToolMode.h"
#include "Core/Store/StoreFixtures.h"
#include "Core/Store/TimelineTools/GapFillerToolStore.h"
#include "Core/Store/TimelineViewState.h"

#include <gtest/gtest.h>

namespace oryn::test {
namespace {

class GapFillerTool : public StoreTest {
protected:
    std::unique_ptr<EditorStore> open(QList<Clip> clips, double rate = 30)
    {
        Timeline t = timeline(QStringLiteral("T"), std::move(clips));
        t.frameRate = rate;
        auto store = makeStore(project({t}));
        // Holes stay where edits leave them only while the storyline is not packed.
        store->viewState().setEditMode(TimelineEditMode::position);
        return store;
    }
    static QList<std::pair<qint64, qint64>> spans(const GapFillerToolStore& s)
    {
        QList<std::pair<qint64, qint64>> out;
        for (const TimelineGap& g : s.gaps())
            out.append({g.startFrame, g.durationFrames});
        return out;
    }
};

TEST_F(GapFillerTool, FindsTheHolesBetweenNeighboursInStartOrder)
{
    struct Case {
        const char* what;
        QList<Clip> clips;
        qint64 minimum;
        QList<std::pair<qint64, qint64>> gaps;
    };
    Clip filler = clip(QStringLiteral("g"), 100, 5, NLEClipType::gap);
    const Case cases[] = {
        {"empty", {}, 5, {}},
        {"one clip", {clip("a", 0, 100)}, 5, {}},
        {"abutting", {clip("a", 0, 100), clip("b", 100, 100)}, 5, {}},
        {"five frames, minimum 5", {clip("a", 0, 100), clip("b", 105, 95)}, 5, {{100, 5}}},
        {"five frames, minimum 6", {clip("a", 0, 100), clip("b", 105, 95)}, 6, {}},
        {"overlapping", {clip("a", 0, 100), clip("b", 90, 100)}, 5, {}},
        {"a gap clip fills its space", {clip("a", 0, 100), filler, clip("b", 105, 95)}, 5, {}},
        {"stored out of order", {clip("b", 150, 50), clip("a", 0, 100)}, 5, {{100, 50}}},
        {"a long clip covers the hole after a short one",
         {clip("a", 0, 100), clip("b", 10, 10), clip("c", 50, 10)},
         5,
         {}},
        {"the hole starts where the long clip ends",
         {clip("a", 0, 100), clip("b", 10, 10), clip("c", 150, 10)},
         5,
         {{100, 50}}},
    };
    for (const Case& c : cases) {
        auto store = open(c.clips);
        GapFillerToolStore gaps(*store);
        gaps.setMinimumGapFrames(c.minimum);
        EXPECT_EQ(spans(gaps), c.gaps) << c.what;
    }
}

TEST_F(GapFillerTool, RatesAndTextsFollowTheTimeline)
{
    auto store = open({clip("a", 0, 30), clip("b", 60, 30)}, 29.97);
    GapFillerToolStore gaps(*store);
    ASSERT_EQ(gaps.gaps().size(), 1);
    // Counted as the toolbar counts 29.97: 30 frames to the timecode second.
    EXPECT_EQ(gaps.gaps()[0].frameRate, 30);
    EXPECT_EQ(GapFillerToolStore::startTimecode(gaps.gaps()[0]), QStringLiteral("00:01:00"));
    EXPECT_EQ(gaps.gaps()[0].afterClipName, QStringLiteral("a"));
    TimelineGap g;
    g.startFrame = 3725;
    g.durationFrames = 12;
    g.frameRate = 25;
    EXPECT_EQ(GapFillerToolStore::startTimecode(g), QStringLiteral("02:29:00"));
    g.frameRate = 24;
    EXPECT_EQ(GapFillerToolStore::lengthText(g), QStringLiteral("0.50s"));
    auto slow = open({clip("a", 0, 30), clip("b", 60, 30)}, 0.5);
    EXPECT_EQ(GapFillerToolStore(*slow).gaps()[0].frameRate, 1);
}

TEST_F(GapFillerTool, AFilledHoleLeavesTheListSoItIsNotFilledTwice)
{
    auto store = open({clip("a", 0, 100), clip("b", 130, 50), clip("c", 200, 50), clip("d", 260, 40)});
    GapFillerToolStore gaps(*store);
    ASSERT_EQ(gaps.gaps().size(), 3);
    gaps.setWillFill(gaps.gaps()[1].id, false);
    EXPECT_EQ(gaps.totalGapFrames(), 40);
    const QList<TimelineGap> ticked = gaps.ticked();
    ASSERT_EQ(ticked.size(), 2);
    EXPECT_EQ(ticked[0].startFrame, 100);
    EXPECT_EQ(ticked[1].startFrame, 250);

    PanelApplyContext context{*store, {}, {}, {}};
    StorylineRepackHandlers::fillGaps(context, ticked, GapFillToolMode::blackSlug);
    EXPECT_EQ(spans(gaps), (QList<std::pair<qint64, qint64>>{{180, 20}})) << "rescanned after the fill";
    EXPECT_FALSE(gaps.gaps()[0].willFill) << "an unticked hole stays unticked";
    const qsizetype clips = store->currentTimeline()->primaryStoryline.size();
    StorylineRepackHandlers::fillGaps(context, ticked, GapFillToolMode::blackSlug);
    EXPECT_EQ(store->currentTimeline()->primaryStoryline.size(), clips) << "a stale list fills nothing again";

    gaps.setMinimumGapFrames(6);
    EXPECT_TRUE(gaps.gaps()[0].willFill) << "a new minimum ticks every hole again";
    StorylineRepackHandlers::rippleClose(context);
    EXPECT_TRUE(gaps.gaps().isEmpty());
}

} // namespace
} // namespace oryn::test
