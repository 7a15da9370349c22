/*
 * Checks the strip that judges how evenly a timeline's clips are paced. Each test builds a store
 * from a list of clip lengths, constructs the coach on that store and the shared learning store,
 * then calls syncNow before reading any labels. The last test also clicks the tighten button and
 * follows the edit into the timeline, the undo stack and the refreshed labels.
 */
#include "Core/Learning/LearningModuleStore.h"
#include "Core/Learning/LearningThresholds.h"
#include "Core/Store/AnalysisResults.h"
#include "Core/Store/StoreFixtures.h"
#include "Theme/OrynIcons.h"
#include "Views/GalleryRender.h"
#include "Views/Panels/AI/PacingCoach/ORYNPacingCoach.h"

#include <QLabel>
#include <QPushButton>

#include <gtest/gtest.h>

namespace oryn {
namespace {

// Lays clips end to end: each start is the sum of the frames before it, so {30, 60} gives spans
// starting at 0 and 30. With gapInMiddle the second entry becomes a gap that still takes up its
// frames.
QList<Clip> lengths(std::initializer_list<qint64> frames, bool gapInMiddle = false)
{
    QList<Clip> clips;
    qint64 start = 0;
    int i = 0;
    for (const qint64 f : frames) {
        const bool gap = gapInMiddle && i == 1;
        clips.append(test::clip(QStringLiteral("c%1").arg(i++), start, f, gap ? NLEClipType::gap : NLEClipType::video));
        start += f;
    }
    return clips;
}

class PacingCoachPanel : public test::StoreTest {
protected:
    void SetUp() override
    {
        test::StoreTest::SetUp();
        OrynSymbols::installTheme();
        learning = std::make_unique<LearningModuleStore>(m_defaults.get());
    }
    std::unique_ptr<EditorStore> storeWith(QList<Clip> clips)
    {
        return makeStore(test::project({test::timeline(QStringLiteral("T"), std::move(clips))}));
    }
    std::unique_ptr<LearningModuleStore> learning;
};

TEST_F(PacingCoachPanel, FewerThanThreeClipsShowNothing)
{
    // Both lists hold two video clips. The second has three entries, but its middle one is a gap,
    // so this also pins that gaps do not count towards the three.
    for (const QList<Clip>& clips : {lengths({30, 60}), lengths({30, 10, 60}, true)}) {
        auto store = storeWith(clips);
        ORYNPacingCoach coach(*store, *learning);
        coach.syncNow();
        // isVisibleTo tells whether the strip would show if the coach were shown, so the check
        // does not need the coach on screen.
        EXPECT_FALSE(coach.strip()->isVisibleTo(&coach));
    }
}

// Three even clips read consistent, with no tighten button and no silences.
TEST_F(PacingCoachPanel, EvenClipsReadConsistent)
{
    auto store = storeWith(lengths({90, 90, 90}));
    ORYNPacingCoach coach(*store, *learning);
    coach.resize(400, 60);
    coach.syncNow();
    ASSERT_TRUE(coach.strip()->isVisibleTo(&coach));
    EXPECT_EQ(coach.scoreLabel()->text(), QStringLiteral("Consistent"));
    EXPECT_EQ(coach.countLabel()->text(), QStringLiteral("3 clips"));
    EXPECT_EQ(coach.variationLabel()->text(), QStringLiteral("±0%"));
    // 90 frames reading as 3.0 s means the timeline runs at 30 frames per second.
    EXPECT_EQ(coach.averageLabel()->text(), QStringLiteral("avg 3.0s"));
    EXPECT_FALSE(coach.tightenButton()->isVisibleTo(&coach));
    EXPECT_FALSE(coach.silenceGroup()->isVisibleTo(&coach));
    EXPECT_FALSE(coach.styleGroup()->isVisibleTo(&coach));
    EXPECT_EQ(coach.scoreBar()->toolTip(), QStringLiteral("Pacing score"));
    test::renderToGallery(&coach, QStringLiteral("pacing-coach-steady"));
}

// 1 s, 1 s and 10 s are erratic: the button tightens the two longest clips in one
// step, the strip follows, and the silences and the creator style are shown.
TEST_F(PacingCoachPanel, ErraticClipsOfferOneTightenStep)
{
    auto store = storeWith(lengths({30, 30, 300}));
    store->analysis().setSilenceRegions({SilenceRegion{QStringLiteral("s1"), 0, 10, -50}});
    LearningThresholds style;
    style.pacingTargetMultiplier = 1.15;
    learning->setThresholdOverride(style);
    learning->setThresholdOverrideLabel(QStringLiteral("Fast Vlogger"));
    ORYNPacingCoach coach(*store, *learning);
    coach.resize(640, 60);
    coach.syncNow();
    EXPECT_EQ(coach.scoreLabel()->text(), QStringLiteral("Erratic"));
    // The mean is 120 frames and the deviations are -90, -90 and 180. The population standard
    // deviation is about 127.3, and 127.3 / 120 gives 106%. Dividing by n - 1 would give 130%.
    EXPECT_EQ(coach.variationLabel()->text(), QStringLiteral("±106%"));
    EXPECT_EQ(coach.silenceLabel()->text(), QStringLiteral("1 silence"));
    EXPECT_TRUE(coach.styleGroup()->isVisibleTo(&coach));
    EXPECT_EQ(coach.scoreBar()->toolTip(), QStringLiteral("Purple tick = Fast Vlogger pacing target"));
    ASSERT_TRUE(coach.tightenButton()->isVisibleTo(&coach));
    test::renderToGallery(&coach, QStringLiteral("pacing-coach-erratic"));

    coach.tightenButton()->click();
    // Spans are start and length. Two clips lose a tenth, 300 to 270 and 30 to 27; of the two
    // equal 30-frame clips the earlier one is cut. Later clips move left to close the space.
    EXPECT_EQ(test::spansOf(store->currentTimeline()->primaryStoryline),
              (QList<std::pair<qint64, qint64>>{{0, 27}, {27, 30}, {57, 270}}));
    ASSERT_EQ(store->undoStack().size(), 1);
    EXPECT_EQ(store->undoStack().last()->name(), QStringLiteral("Tighten Pacing"));

    store->analysis().setSilenceRegions(
        {SilenceRegion{QStringLiteral("s1"), 0, 10, -50}, SilenceRegion{QStringLiteral("s2"), 20, 30, -50}});
    coach.syncNow();
    EXPECT_EQ(coach.silenceLabel()->text(), QStringLiteral("2 silences"));
    // The new lengths add up to 327 frames, so the mean is 109 frames, or 3.63 s.
    EXPECT_EQ(coach.averageLabel()->text(), QStringLiteral("avg 3.6s"));
}

} // namespace
} // namespace oryn
