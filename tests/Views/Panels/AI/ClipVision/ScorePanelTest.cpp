/*
 * Grades clips from a perception graph placed in the editor store and checks what the score panel
 * shows for it. A press on a score button reads the graph of that moment and puts a result into
 * the panel's store, and syncNow then brings the labels, cards and history chips up to date.
 * Without a graph the press leaves only a status text.
 */
#include "Views/Panels/AI/Score/ORYNAIScorePanel.h"

#include "Core/Store/AnalysisResults.h"
#include "Views/Panels/AI/ClipVision/ClipVisionPanelTest.h"

#include <QPushButton>

namespace oryn::test {
namespace {

// Builds a graph with a single shot over frames 0 to 90 and one value for all four quality scores.
// A call with 0.5 or 0.95 therefore moves the whole summary at once, enough to land on different
// grades.
PerceptionGraph graphOf(double summary, LuminanceBand band, double motion)
{
    PerceptionGraph g;
    g.quality.pacingScore = summary;
    g.quality.audioScore = summary;
    g.quality.colorScore = summary;
    g.quality.framingScore = summary;
    PerceptionShot shot;
    shot.startFrame = 0;
    shot.endFrame = 90;
    shot.luminanceBand = band;
    shot.motionLevel = motion;
    g.shots = {shot};
    return g;
}

class AIScorePanel : public ClipVisionPanelTest { };

TEST_F(AIScorePanel, WithoutAnAnalysisItGradesNothingAndSaysWhy)
{
    auto store = storeWithClip(std::nullopt);
    ORYNAIScorePanel panel(*store);
    panel.syncNow();
    render(&panel, QStringLiteral("ai-score-empty"));
    child<QPushButton>(&panel, "scoreClipButton")->click();
    panel.syncNow();
    EXPECT_TRUE(panel.scoreStore().results().isEmpty());
    EXPECT_EQ(child<QLabel>(&panel, "statusText")->text(),
              QStringLiteral("Run Analyze first to enable perception-based scoring."));
    EXPECT_TRUE(child(&panel, "statusText")->isVisibleTo(&panel));
    EXPECT_EQ(panel.findChildren<QWidget*>(QStringLiteral("overallCard")).size(), 0);
    render(&panel, QStringLiteral("ai-score-no-graph"));
}

TEST_F(AIScorePanel, ShowsTheNewestResultWithItsHistory)
{
    auto store = storeWithClip(std::nullopt);
    store->analysis().setPerceptionGraph(graphOf(0.5, LuminanceBand::mid, 0.2));
    ORYNAIScorePanel panel(*store);
    child<QPushButton>(&panel, "scoreClipButton")->click();
    panel.syncNow();
    ASSERT_EQ(panel.scoreStore().results().size(), 1);
    EXPECT_EQ(panel.scoreStore().results()[0].clipName, QStringLiteral("Interview"));
    EXPECT_EQ(child<QLabel>(&panel, "ringGrade")->text(), QStringLiteral("D"));
    EXPECT_EQ(child<QLabel>(&panel, "overallLine")->text(), QStringLiteral("Overall Score: 62.5 / 100"));
    EXPECT_TRUE(child(&panel, "recommendations")->isVisibleTo(&panel));
    // One result is no history yet, so the row stays hidden until a second one exists.
    EXPECT_FALSE(child(&panel, "historyRow")->isVisibleTo(&panel));

    // Replacing the graph must not regrade the first result. Its chip still leads back to the D
    // below, although the store now holds the better graph.
    store->analysis().setPerceptionGraph(graphOf(0.95, LuminanceBand::mid, 0.0));
    child<QPushButton>(&panel, "scoreAllButton")->click();
    panel.syncNow();
    ASSERT_EQ(panel.scoreStore().results().size(), 2);
    EXPECT_TRUE(child(&panel, "historyRow")->isVisibleTo(&panel));
    const auto chips = panel.findChildren<QPushButton*>(QStringLiteral("historyChip"));
    ASSERT_EQ(chips.size(), 2);
    // The newest result comes first and is chosen by itself, so chip 1 is the older one.
    EXPECT_TRUE(chips[0]->property("chosen").toBool());
    EXPECT_EQ(child<QLabel>(&panel, "ringGrade")->text(), QStringLiteral("A"));
    render(&panel, QStringLiteral("ai-score-history"));
    chips[1]->click();
    panel.syncNow();
    EXPECT_EQ(child<QLabel>(&panel, "ringGrade")->text(), QStringLiteral("D"));
    render(&panel, QStringLiteral("ai-score-older"));
}

TEST_F(AIScorePanel, ScoreAllNeedsClips)
{
    auto store = makeStore(std::nullopt);
    // A store made from nothing has no clips, which turns off scoring them all. The single clip
    // button stays on even then.
    ORYNAIScorePanel panel(*store);
    panel.syncNow();
    EXPECT_FALSE(child<QPushButton>(&panel, "scoreAllButton")->isEnabled());
    EXPECT_TRUE(child<QPushButton>(&panel, "scoreClipButton")->isEnabled());
}

} // namespace
} // namespace oryn::test
