/*
 * Checks the view model that compares the current cut's style metrics with the target set by the
 * learning store. The static helpers turn scores, gaps and values into texts, colours and bar
 * lengths, while drawing() gathers the whole comparison and keeps it until the editor or learning
 * store changes. Several tests pass no editor, which makes the current side an empty cut and
 * leaves the learning store as the one thing that varies.
 */
#include "Creator/StyleDNAViewModel.h"
#include "Core/Learning/LearningModuleStore.h"
#include "Core/Store/EditorStore.h"
#include "Core/Store/StoreFixtures.h"
#include "Core/Style/ZODColor.h"
#include "support/TempDefaults.h"

#include <gtest/gtest.h>

#include <cmath>

namespace oryn {
namespace {

using M = StyleDNAViewModel;

TEST(StyleDNAView, ScoreColoursAndTexts)
{
    // The colour limits are inclusive, at 0.8 and 0.6, and the percentage is cut off, not rounded:
    // 0.7999 is yellow and reads 79%, so the text never shows 80% beside the lower colour. NaN is
    // treated as the lowest score.
    struct Case {
        double score;
        QColor color;
        const char* text;
    };
    for (const Case& c :
         {Case{0.8, ZODColor::green(), "80% match"}, Case{0.7999, ZODColor::yellow(), "79% match"},
          Case{0.6, ZODColor::yellow(), "60% match"}, Case{0.5999, ZODColor::aiPurple(), "59% match"},
          Case{0.999, ZODColor::green(), "99% match"}, Case{std::nan(""), ZODColor::aiPurple(), "0% match"}}) {
        EXPECT_EQ(M::scoreColor(c.score), c.color) << c.score;
        EXPECT_EQ(M::scoreText(c.score), QLatin1String(c.text)) << c.score;
    }
}

TEST(StyleDNAView, GapLabelsAndColours)
{
    // A gap is current minus target, and a small one in either direction counts as done: 0.5 -
    // 0.451 = 0.049. The label drops fractions, and 0.5 - 0.7 in doubles falls just short of -0.2,
    // hence -19% where rounding would give -20%.
    struct Case {
        double current;
        double target;
        const char* label;
        QColor color;
    };
    for (const Case& c : {Case{0.52, 0.5, "Done", ZODColor::green()}, Case{0.25, 0.5, "-25%", ZODColor::aiPurple()},
                          Case{0.62, 0.5, "+12%", ZODColor::yellow()}, Case{0.5, 0.7, "-19%", ZODColor::yellow()},
                          Case{0.5, 0.451, "Done", ZODColor::green()}}) {
        EXPECT_EQ(M::gapLabel(c.current - c.target), QLatin1String(c.label)) << c.current << " " << c.target;
        EXPECT_EQ(M::gapColor(c.current - c.target), c.color) << c.current << " " << c.target;
    }
}

TEST(StyleDNAView, BarsAndRadarStayInsideTheirTracks)
{
    // Both helpers hold the value to 0..1 and take NaN as 0. The bar also has a minimum length of
    // 2, so 0.001 of a 100 track is drawn as 2, not 0.1; the radar has no such minimum and keeps
    // 0.001.
    struct Case {
        double value;
        double bar;
        double radar;
    };
    for (const Case& c : {Case{0.5, 50, 0.5}, Case{-0.3, 2, 0}, Case{0.001, 2, 0.001}, Case{1, 100, 1},
                          Case{1.7, 100, 1}, Case{std::nan(""), 2, 0}}) {
        EXPECT_DOUBLE_EQ(M::barWidth(c.value, 100), c.bar) << c.value;
        EXPECT_DOUBLE_EQ(M::radarValue(c.value), c.radar) << c.value;
    }
}

TEST(StyleDNAView, WithoutATimelineTheEmptyCutIsCompared)
{
    test::TempDefaults defaults;
    LearningModuleStore learning(defaults.defaults.get());
    M model(nullptr, learning);
    const StyleDNADrawing& d = model.drawing();
    EXPECT_EQ(d.current, StyleDNAMetrics::from(ClipList(), 30));
    EXPECT_EQ(d.target, StyleDNAMetrics::from(learning.resolveThresholds()));
    EXPECT_EQ(d.targetLabel, learning.activeModule().displayName);
    EXPECT_DOUBLE_EQ(d.score, styleDNAMatchScore(d.current, d.target));
}

TEST(StyleDNAView, OverrideLabelAndTarget)
{
    test::TempDefaults defaults;
    LearningModuleStore learning(defaults.defaults.get());
    M model(nullptr, learning);
    LearningThresholds fast = learning.resolveThresholds();
    fast.cutsPerMinute = 90;
    learning.setThresholdOverride(fast);
    learning.setThresholdOverrideLabel(QStringLiteral("Fast Comedy Vlog"));
    // Dropping the four characters of the prefix leaves the bare name, so the label is expected
    // without "vs.".
    EXPECT_EQ(model.drawing().targetLabel, QStringLiteral("vs. Fast Comedy Vlog").mid(4));
    EXPECT_EQ(model.drawing().target, StyleDNAMetrics::from(fast));
    // Clearing the label does not clear the override: the name falls back to the active module
    // while the target still comes from the fast thresholds.
    learning.setThresholdOverrideLabel(QString());
    EXPECT_EQ(model.drawing().targetLabel, learning.activeModule().displayName);
    EXPECT_EQ(model.drawing().target, StyleDNAMetrics::from(fast));
}

TEST(StyleDNAView, WorksTheDrawingOutOnlyAfterAStoreChanged)
{
    test::TempDefaults defaults;
    LearningModuleStore learning(defaults.defaults.get());
    EditorStore editor(test::project({test::timeline(QStringLiteral("T"), {test::clip(QStringLiteral("A"), 0, 60)})}),
                       defaults.defaults.get());
    M model(&editor, learning);
    (void)model.drawing();
    (void)model.drawing();
    // The second call found nothing changed and reused the first result. Code that alters the
    // drawing's inputs has to go through a store change to be noticed.
    EXPECT_EQ(model.computeCount(), 1);
    const StyleDNAMetrics before = model.drawing().current;
    editor.setProject(test::project({test::timeline(
        QStringLiteral("T"), {test::clip(QStringLiteral("A"), 0, 30), test::clip(QStringLiteral("B"), 30, 30)})}));
    (void)model.drawing();
    EXPECT_EQ(model.computeCount(), 2);
    EXPECT_NE(model.drawing().current, before);
    // Two changes before the next read cost one computation, since a change marks the drawing as
    // stale and the work waits for drawing().
    learning.setThresholdOverrideLabel(QStringLiteral("x"));
    learning.setThresholdOverrideLabel(QStringLiteral("y"));
    (void)model.drawing();
    EXPECT_EQ(model.computeCount(), 3);
}

TEST(StyleDNAView, SwitchMakesTheSuggestedModuleActive)
{
    test::TempDefaults defaults;
    LearningModuleStore learning(defaults.defaults.get());
    M model(nullptr, learning);
    // With no editor the model's current metrics are these same ones, so this ranking is the one
    // its suggestion should follow.
    const StyleDNAMetrics empty = StyleDNAMetrics::from(ClipList(), 30);
    const auto ranked = learning.rankModules(empty.pacing, empty.loudness, empty.bRoll, empty.colorWarmth);
    ASSERT_GE(ranked.size(), 2);
    ASSERT_GT(ranked.constFirst().matchScore, 0.7) << "the catalogue has no module close to an empty cut";
    // Starting from the worst match ensures that a better module exists to be suggested; with the
    // best one already active there would be no suggestion.
    learning.setActive(ranked.last().module.key);
    ASSERT_TRUE(model.drawing().suggestion.has_value());
    EXPECT_EQ(model.drawing().suggestion->key, ranked.constFirst().module.key);
    const auto override = learning.thresholdOverride();
    model.switchToSuggestion();
    EXPECT_EQ(learning.activeModuleKey(), ranked.constFirst().module.key);
    EXPECT_FALSE(model.drawing().suggestion.has_value());
    // Switching changes the active module alone, so a threshold override set earlier would stay in
    // force.
    EXPECT_EQ(learning.thresholdOverride(), override);
}

} // namespace
} // namespace oryn
