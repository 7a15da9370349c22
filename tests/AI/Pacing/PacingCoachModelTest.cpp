#include "AI/Pacing/PacingMetrics.h"
#include "AI/Pacing/PacingTightening.h"
#include "Core/Learning/LearningThresholds.h"
#include "Core/Store/StoreFixtures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace oryn {
namespace {

using test::clip;

QList<Clip> lengths(std::initializer_list<qint64> frames)
{
    QList<Clip> clips;
    qint64 start = 0;
    int i = 0;
    for (const qint64 f : frames) {
        clips.append(clip(QStringLiteral("c%1").arg(i++), start, f));
        start += f;
    }
    return clips;
}

TEST(PacingCoachMetrics, ScoresLabelsAndVariation)
{
    struct Case {
        std::initializer_list<qint64> frames;
        double fps;
        qint64 cvPercent;
        double score;
        const char* label;
    };
    const Case cases[] = {
        {{30, 30, 30}, 30, 0, 1.0, "Consistent"},
        // 1 s, 1 s, 10 s: population deviation √18 ≈ 4.24 over a mean of 4.
        {{30, 30, 300}, 30, 106, 1.0 - (std::sqrt(18.0) / 4.0 - 0.3) / 1.2, "Erratic"},
        // A cv of 0.66 scores exactly 0.7; of 1.02, exactly 0.4.
        {{34, 100}, 1, 49, 1.0 - (33.0 / 67.0 - 0.3) / 1.2, "Consistent"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const PacingMetrics m = PacingMetrics::of(lengths(c.frames), c.fps);
        EXPECT_EQ(m.cvPercent, c.cvPercent);
        EXPECT_NEAR(m.score, c.score, 1e-9);
        EXPECT_EQ(m.label, QString::fromUtf8(c.label));
    }
    const PacingMetrics none = PacingMetrics::of({}, 30);
    EXPECT_EQ(none.label, QStringLiteral("—"));
    EXPECT_EQ(none.score, 1.0);
    EXPECT_EQ(none.cvPercent, 0);

    // The boundaries belong to the better word.
    EXPECT_EQ(PacingMetrics::labelFor(0.7), QStringLiteral("Consistent"));
    EXPECT_EQ(PacingMetrics::labelFor(0.4), QStringLiteral("Variable"));
    EXPECT_EQ(PacingMetrics::labelFor(0.3999), QStringLiteral("Erratic"));

    EXPECT_EQ(PacingMetrics::variationColor(29), PacingMetrics::variationColor(0));
    EXPECT_NE(PacingMetrics::variationColor(30), PacingMetrics::variationColor(29));
    EXPECT_NE(PacingMetrics::variationColor(70), PacingMetrics::variationColor(69));

    // A rate that is not a number counts as one frame a second, never as a NaN score.
    const PacingMetrics odd = PacingMetrics::of(lengths({10, 20, 40}), std::numeric_limits<double>::quiet_NaN());
    EXPECT_TRUE(std::isfinite(odd.score));
}

TEST(PacingCoachMetrics, TheStyleTargetNeedsALabelAndThresholds)
{
    LearningThresholds t;
    t.pacingTargetMultiplier = 1.15;
    EXPECT_NEAR(*PacingMetrics::styleTargetScore(QStringLiteral("Vlogger"), t), 0.5, 1e-12);
    EXPECT_FALSE(PacingMetrics::styleTargetScore(QStringLiteral("Vlogger"), std::nullopt));
    EXPECT_FALSE(PacingMetrics::styleTargetScore(QString(), t));
    t.pacingTargetMultiplier = 0.2;
    EXPECT_EQ(*PacingMetrics::styleTargetScore(QStringLiteral("Slow"), t), 0.0);
    t.pacingTargetMultiplier = 3;
    EXPECT_EQ(*PacingMetrics::styleTargetScore(QStringLiteral("Fast"), t), 1.0);
}

class PacingTighteningTest : public test::StoreTest { };

// The two longest clips lose a tenth, rippling, as one step; the third is untouched.
TEST_F(PacingTighteningTest, TheTwoLongestLoseATenthAsOneStep)
{
    auto store = makeStore(test::project({test::timeline(QStringLiteral("T"), lengths({100, 300, 200}))}));
    const PacingTightening::TightenedClips done = PacingTightening::tighten(*store);
    EXPECT_EQ(done.candidates, (QList<QString>{QStringLiteral("c1"), QStringLiteral("c2")}));
    EXPECT_EQ(done.trimmed, done.candidates);
    EXPECT_EQ(test::spansOf(store->currentTimeline()->primaryStoryline),
              (QList<std::pair<qint64, qint64>>{{0, 100}, {100, 270}, {370, 180}}));
    ASSERT_EQ(store->undoStack().size(), 1);
    EXPECT_EQ(store->undoStack().last()->name(), QStringLiteral("Tighten Pacing"));
    EXPECT_FALSE(store->undoStack().last()->isAIGenerated());
    store->undo();
    EXPECT_EQ(test::spansOf(store->currentTimeline()->primaryStoryline),
              (QList<std::pair<qint64, qint64>>{{0, 100}, {100, 300}, {400, 200}}));
}

// Equal lengths go in storyline order; a clip at the half-second floor is never
// lengthened; with nothing to shorten no step is recorded.
TEST_F(PacingTighteningTest, TiesGoInOrderAndShortClipsAreNeverLengthened)
{
    auto store = makeStore(test::project({test::timeline(QStringLiteral("T"), lengths({200, 10, 200}))}));
    EXPECT_EQ(PacingTightening::tighten(*store).trimmed, (QList<QString>{QStringLiteral("c0"), QStringLiteral("c2")}));

    auto tiny = makeStore(test::project({test::timeline(QStringLiteral("T"), lengths({15, 12, 10}))}));
    const PacingTightening::TightenedClips none = PacingTightening::tighten(*tiny);
    EXPECT_EQ(none.candidates.size(), 2);
    EXPECT_TRUE(none.trimmed.isEmpty());
    EXPECT_TRUE(tiny->undoStack().isEmpty());
    EXPECT_EQ(test::spansOf(tiny->currentTimeline()->primaryStoryline),
              (QList<std::pair<qint64, qint64>>{{0, 15}, {15, 12}, {27, 10}}));

    auto empty = makeStore(std::nullopt);
    EXPECT_TRUE(PacingTightening::tighten(*empty).candidates.isEmpty());
}

} // namespace
} // namespace oryn
