/*
 * These tests cover the insight panel's model in two layers. The first group calls static
 * functions that turn numbers into words, colours, bar positions, rankings and histogram bins,
 * mostly at the exact values where the answer changes. The second group builds a model over real
 * stores and reads its drawing, a cached result that is worked out again only after a store
 * changes. It also checks that applying the learned style reaches the learning store and shows up
 * in the next drawing.
 */
#include "Creator/CreatorInsightModel.h"
#include "Core/CreatorStyle/LocalCreatorStyleLibrary.h"
#include "Core/Learning/LearningModuleStore.h"
#include "Core/Store/EditorStore.h"
#include "Core/Store/StoreFixtures.h"
#include "Core/Style/ZODColor.h"
#include "Creator/UserStyleProfiler.h"
#include "support/TempDefaults.h"

#include <gtest/gtest.h>

#include <cmath>

namespace oryn {
namespace {

using M = CreatorInsightModel;

// Sets the three numbers that the distance tests vary; the id doubles as the channel name.
ChannelStyleProfile profileWith(const QString& id, double pacing, double loudness, double warmth)
{
    ChannelStyleProfile p;
    p.id = id;
    p.channelName = id;
    p.pacingMultiplier = pacing;
    p.loudnessTargetDB = loudness;
    p.colorWarmth = warmth;
    return p;
}

TEST(CreatorInsight, ThresholdFractions)
{
    struct Case {
        double value, lo, hi, fraction;
    };
    // The fraction is the position between lo and hi, held within 0..1: (1.15 - 0.5) / 1.3 = 0.5.
    // An empty range such as 4..4 would divide by zero and must give 1, as must NaN.
    for (const Case& c : {Case{0.5, 0.5, 1.8, 0}, Case{0.2, 0.5, 1.8, 0}, Case{1.8, 0.5, 1.8, 1}, Case{3, 0.5, 1.8, 1},
                          Case{1.15, 0.5, 1.8, 0.5}, Case{4, 4, 4, 1}, Case{std::nan(""), 0, 1, 1}}) {
        EXPECT_DOUBLE_EQ(M::thresholdFraction(c.value, c.lo, c.hi), c.fraction) << c.value << " " << c.lo;
    }
}

TEST(CreatorInsight, PacingWordsAndColours)
{
    struct Case {
        double pacing;
        const char* word;
        QColor color;
    };
    // Word and colour change at different values, so they can't share one set of limits. 1.3 is
    // still Fast but already has the warning colour, and 0.9 and 0.89 are both Slow in different
    // colours.
    for (const Case& c : {Case{1.31, "Very Fast", ZODColor::warning()}, Case{1.3, "Fast", ZODColor::warning()},
                          Case{1.25, "Fast", ZODColor::aiGreen()}, Case{1.1, "Moderate", ZODColor::aiGreen()},
                          Case{0.9, "Slow", ZODColor::aiGreen()}, Case{0.89, "Slow", ZODColor::accent()}}) {
        EXPECT_EQ(M::pacingWord(c.pacing), QLatin1String(c.word)) << c.pacing;
        EXPECT_EQ(M::pacingColor(c.pacing), c.color) << c.pacing;
    }
}

TEST(CreatorInsight, WarmthWordsAgainstTints)
{
    const QColor cool = ZODColor::literal(0.35, 0.65, 0.85);
    struct Case {
        double warmth;
        const char* word;
        QColor tint;
    };
    // The tint sets in before the word does: at 0.12 the bar is already coloured while the text
    // still says Neutral, and the word needs more than 0.15.
    for (const Case& c :
         {Case{0, "Neutral", ZODColor::textSecondary()}, Case{0.1, "Neutral", ZODColor::textSecondary()},
          Case{0.12, "Neutral", ZODColor::warning()}, Case{0.15, "Neutral", ZODColor::warning()},
          Case{0.2, "Warm", ZODColor::warning()}, Case{-0.12, "Neutral", cool}, Case{-0.2, "Cool", cool}}) {
        EXPECT_EQ(M::warmthWord(c.warmth), QLatin1String(c.word)) << c.warmth;
        EXPECT_EQ(M::warmthColor(c.warmth), c.tint) << c.warmth;
    }
    struct Fill {
        double warmth, left, width;
    };
    // The bar grows from the centre of a track 100 wide, so -0.5 starts at 25 and is 25 wide. Zero
    // still gets a mark 2 wide, as it would otherwise have nothing to draw.
    for (const Fill& f : {Fill{0, 50, 2}, Fill{-1, 0, 50}, Fill{1, 50, 50}, Fill{1.5, 50, 75}, Fill{-0.5, 25, 25}}) {
        const auto [left, width] = M::warmthFill(f.warmth, 100);
        EXPECT_DOUBLE_EQ(left, f.left) << f.warmth;
        EXPECT_DOUBLE_EQ(width, f.width) << f.warmth;
    }
}

TEST(CreatorInsight, ClosestProfilesByDistance)
{
    LearningThresholds t;
    t.pacingTargetMultiplier = 1.0;
    t.loudnessTargetDB = -14;
    t.colorWarmthBias = 0;
    EXPECT_NEAR(M::profileDistance(t, profileWith(QStringLiteral("a"), 1.2, -16, 0.2)), 0.4333, 1e-4);
    // tieA and tieB lie 0.25 above and below the target, so their distances are equal and the list
    // order has to decide. The NaN pacing tests that a distance which can't be compared still
    // sorts to the end.
    const QList<ChannelStyleProfile> profiles{
        profileWith(QStringLiteral("far"), 1.8, -24, 1), profileWith(QStringLiteral("tieA"), 1.25, -14, 0),
        profileWith(QStringLiteral("same"), 1.0, -14, 0), profileWith(QStringLiteral("tieB"), 0.75, -14, 0),
        profileWith(QStringLiteral("broken"), std::nan(""), -14, 0)};
    QStringList ids;
    for (const auto& p : M::closestProfiles(t, profiles, 3))
        ids << p.id;
    EXPECT_EQ(ids, QStringList({QStringLiteral("same"), QStringLiteral("tieA"), QStringLiteral("tieB")}));
    // Asking for more than there are returns the whole list, including the profile with the NaN.
    EXPECT_EQ(M::closestProfiles(t, profiles, 10).size(), 5);
    EXPECT_EQ(M::closestProfiles(t, profiles, 10).last().id, QStringLiteral("broken"));
}

TEST(CreatorInsight, ComparisonPills)
{
    struct Case {
        double current, reference;
        const char* text;
        QColor color;
    };
    // A difference below 0.05 counts as equal; at 1.05 against 1.0 the arrow appears. It points
    // the way the current value lies from the reference.
    for (const Case& c :
         {Case{1.049, 1.0, "≈pace", ZODColor::textSecondary()}, Case{1.05, 1.0, "↑pace", ZODColor::accent()},
          Case{0.9, 1.0, "↓pace", ZODColor::accent()}, Case{-14.04, -14, "≈pace", ZODColor::textSecondary()}}) {
        const InsightLabel pill = M::comparisonPill(c.current, c.reference, QStringLiteral("pace"));
        EXPECT_EQ(pill.text, QString::fromUtf8(c.text)) << c.current;
        EXPECT_EQ(pill.color, c.color) << c.current;
    }
}

TEST(CreatorInsight, YourStyleTextsAndConfidence)
{
    EXPECT_EQ(M::yourStyleTitle(0), QStringLiteral("YOUR STYLE (0 ACCEPTS)"));
    EXPECT_EQ(M::yourStyleTitle(12), QStringLiteral("YOUR STYLE (12 ACCEPTS)"));
    struct Pace {
        double pacing;
        const char* word;
    };
    // These limits are not those of pacingWord: 1.25 is Very Fast here but Fast there, so the two
    // functions can't be merged.
    for (const Pace& c : {Pace{0.87, "Slow"}, Pace{0.88, "Moderate"}, Pace{1.05, "Fast"}, Pace{1.25, "Very Fast"}})
        EXPECT_EQ(M::yourStylePaceWord(c.pacing), QLatin1String(c.word)) << c.pacing;
    ChannelStyleProfile p = profileWith(QStringLiteral("me"), 1, -14.7, 0.3);
    p.preferredTransition = QStringLiteral("crossfade");
    // The loudness is cut toward zero, so -14.7 reads -14, and a warmth of exactly 0.3 is still
    // Neutral.
    EXPECT_EQ(M::yourStyleDetail(p), QStringLiteral("Neutral · -14 LUFS · crossfade cuts"));
    p.colorWarmth = 0.31;
    // NaN has no integer form, so the text must fall back to 0.
    p.loudnessTargetDB = std::nan("");
    EXPECT_EQ(M::yourStyleDetail(p), QStringLiteral("Warm · 0 LUFS · crossfade cuts"));
    p.confidenceScore = 0.43;
    p.analysisCount = 1;
    EXPECT_EQ(M::confidenceCaption(p), QStringLiteral("43% confident · 1 video"));
    p.analysisCount = 3;
    EXPECT_EQ(M::confidenceCaption(p), QStringLiteral("43% confident · 3 videos"));
    EXPECT_EQ(M::confidenceColor(0.75), ZODColor::aiGreen());
    EXPECT_EQ(M::confidenceColor(0.5), ZODColor::accent());
    EXPECT_EQ(M::confidenceColor(0.49), ZODColor::warning());
}

TEST(CreatorInsight, CutRateHistogramOfTheTimeline)
{
    // At 24 fps: 2 s clips cut 30 times a minute, 10 s clips 6, a quarter second 240.
    QList<Clip> clips{test::clip(QStringLiteral("a"), 0, 48),
                      test::clip(QStringLiteral("b"), 48, 48),
                      test::clip(QStringLiteral("c"), 96, 240),
                      test::clip(QStringLiteral("d"), 336, 6),
                      test::clip(QStringLiteral("g"), 342, 48, NLEClipType::gap),
                      test::clip(QStringLiteral("z"), 390, 0)};
    // Bins are ten cuts a minute wide, and the last one also takes everything above it. The two
    // clips at 30 land in bin 3, the one at 6 in bin 0 and the one at 240 in bin 11. The gap and
    // the clip of zero length are not counted; the latter has no finite rate.
    const QList<double> bins = M::cutRateHistogram(ClipList(clips), 24);
    QList<double> expected(12, 0.0);
    expected[3] = 2;
    expected[0] = 1;
    expected[11] = 1;
    EXPECT_EQ(bins, expected);
    EXPECT_EQ(M::cutRateHistogram(ClipList(), 24), QList<double>(12, 0.0));
    // With no usable frame rate only the shape is promised: still twelve bins.
    EXPECT_EQ(M::cutRateHistogram(ClipList(clips), std::nan("")).size(), 12);
}

// The stores as the model expects them, all over one temporary settings object. The member order
// is required: defaults must exist before the others take its pointer, and the profiler takes the
// addresses of learning and library. Destruction runs in reverse, so no pointer outlives its
// target.
struct InsightRig {
    test::TempDefaults defaults;
    LearningModuleStore learning{defaults.defaults.get()};
    LocalCreatorStyleLibrary library{defaults.defaults.get()};
    UserStyleProfiler profiler{defaults.defaults.get(), &learning, &library};
};

TEST(CreatorInsight, ModelReadsTheStores)
{
    InsightRig rig;
    Timeline t = test::timeline(QStringLiteral("T"), {test::clip(QStringLiteral("a"), 0, 60)});
    t.frameRate = 24;
    EditorStore editor(test::project({t}), rig.defaults.defaults.get());
    M model({&editor, &rig.learning, &rig.library, &rig.profiler});
    const CreatorInsightDrawing& d = model.drawing();
    EXPECT_EQ(d.module.key, rig.learning.activeModule().key);
    EXPECT_EQ(d.thresholds, rig.learning.resolveThresholds());
    EXPECT_EQ(d.rows.size(), 6);
    EXPECT_EQ(d.comparison.size(), 3);
    QList<double> expected(12, 0.0);
    expected[2] = 1; // 2.5 s: 24 cuts a minute
    EXPECT_EQ(d.histogram, expected);
    // The target marker uses the histogram's scale, twelve bins of ten giving 120, and stops at
    // the right edge.
    EXPECT_DOUBLE_EQ(d.targetPosition, std::min(d.thresholds.cutsPerMinute / 120, 1.0));
    EXPECT_FALSE(d.showsYourStyle);

    // The editor may be null; the histogram is then all zeros but keeps its twelve bins.
    M noTimeline({nullptr, &rig.learning, &rig.library, &rig.profiler});
    EXPECT_EQ(noTimeline.drawing().histogram, QList<double>(12, 0.0));
}

TEST(CreatorInsight, ApplyMakesYourStyleTheOverride)
{
    InsightRig rig;
    M model({nullptr, &rig.learning, &rig.library, &rig.profiler});
    model.applyYourStyle(); // nothing learned yet: nothing changes
    EXPECT_FALSE(rig.learning.thresholdOverride().has_value());
    LearningThresholds accepted = rig.learning.resolveThresholds();
    // Twelve accepts are enough to make the profiler ready; the test does not fix the smallest
    // number that would do.
    for (int i = 0; i < 12; ++i)
        rig.profiler.recordAccept(accepted, QStringLiteral("pacing"));
    ASSERT_TRUE(rig.profiler.isReady());
    // The model was built before the accepts, so this also shows that its drawing follows the
    // profiler.
    EXPECT_TRUE(model.drawing().showsYourStyle);
    EXPECT_EQ(model.drawing().acceptedCount, 12);
    model.applyYourStyle();
    // Applying again must leave the override in place, so the action sets it and does not toggle
    // it.
    model.applyYourStyle();
    EXPECT_EQ(rig.learning.thresholdOverride(), rig.profiler.profile()->asLearningThresholds());
    EXPECT_EQ(rig.learning.thresholdOverrideLabel(), QStringLiteral("Your Style"));
    EXPECT_EQ(model.drawing().overrideLabel, QStringLiteral("Your Style"));
}

TEST(CreatorInsight, WorksTheDrawingOutOnlyAfterAStoreChanged)
{
    InsightRig rig;
    M model({nullptr, &rig.learning, &rig.library, &rig.profiler});
    (void)model.drawing();
    (void)model.drawing();
    // The second read came from the cache. A change only marks the drawing as out of date, and the
    // work waits for the next read.
    EXPECT_EQ(model.computeCount(), 1);
    rig.library.addChannel(QStringLiteral("Mine"), QStringLiteral("@mine"), ChannelNiche::vlog);
    (void)model.drawing();
    EXPECT_EQ(model.computeCount(), 2);
    // The label equals the name of the channel added above, which is how the matched profile is
    // found.
    rig.learning.setThresholdOverrideLabel(QStringLiteral("Mine"));
    ASSERT_TRUE(model.drawing().matchedProfile.has_value());
    EXPECT_EQ(model.drawing().matchedProfile->channelName, QStringLiteral("Mine"));
    // Two reads followed the label change, but only the first of them did the work.
    EXPECT_EQ(model.computeCount(), 3);
}

} // namespace
} // namespace oryn
