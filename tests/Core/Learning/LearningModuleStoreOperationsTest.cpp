/*
 * Checks which thresholds LearningModuleStore puts in force and how it merges, saves, suggests and
 * ranks. An override wins outright; without one, the active module's thresholds are adapted by its
 * seed events. Overrides stay in memory until persistOverrideIfNeeded() is called, and the tests
 * show this by building further stores on the same defaults. Suggestions read a project's name,
 * shape and length, while ranking compares four normalised measurements with each module.
 */
#include "Core/Learning/AdaptiveLearningEngine.h"
#include "Core/Learning/LearningModuleStore.h"
#include "Core/Models/Project/Project.h"
#include "Platform/Foundation/UserDefaults.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <optional>

namespace oryn {
namespace {

// The member order matters: the defaults file lies in the temporary directory, so the directory is
// created first and destroyed last. Each start() builds a new store on the same defaults, which
// stands for a restart of the program.
class StoreOperationsTest : public ::testing::Test {
protected:
    std::unique_ptr<QTemporaryDir> dir = test::makeTempDir();
    std::unique_ptr<UserDefaults> defaults =
        std::make_unique<UserDefaults>(dir->path() + QStringLiteral("/defaults.ini"));
    std::unique_ptr<LearningModuleStore> start() { return std::make_unique<LearningModuleStore>(defaults.get()); }
};

LearningThresholds withCuts(double cuts, const char* transition)
{
    LearningThresholds t;
    t.cutsPerMinute = cuts;
    t.preferredTransition = QString::fromLatin1(transition);
    return t;
}

TEST_F(StoreOperationsTest, EffectiveThresholdsAreTheOverrideElseTheAdaptedModule)
{
    auto store = start();
    for (const LearningModule& module : store->allModules()) {
        store->setActive(module.key);
        EXPECT_EQ(store->resolveThresholds(), AdaptiveLearningEngine::adapt(module.thresholds, module.seedEvents))
            << module.key.toStdString();
    }
    const LearningThresholds wild = withCuts(500, "cut");
    store->setThresholdOverride(wild);
    // 500 cuts per minute is well over the limit of 120 that adapt() would apply.
    EXPECT_EQ(store->resolveThresholds(), wild); // an override is neither adapted nor clamped
}

TEST_F(StoreOperationsTest, EffectiveThresholdsTable)
{
    struct Limit {
        double LearningThresholds::*field;
        double low;
        double high;
    };
    // The ranges that adapted thresholds must keep. They are checked only for cases without an
    // override, since an override may lie outside them.
    const Limit limits[] = {
        {&LearningThresholds::pacingTargetMultiplier, 0.4, 2}, {&LearningThresholds::cutsPerMinute, 4, 120},
        {&LearningThresholds::hookDurationSecs, 3, 120},       {&LearningThresholds::musicPresenceTarget, 0, 1},
        {&LearningThresholds::brollCoverageRatio, 0, 0.9},     {&LearningThresholds::loudnessTargetDB, -24, -9},
        {&LearningThresholds::colorWarmthBias, -1, 1},
    };
    const LearningThresholds wild = withCuts(500, "flash");
    struct Case {
        const char* module;
        std::optional<LearningThresholds> override;
    };
    const Case cases[] = {
        {"vlog", std::nullopt}, {"sports", std::nullopt}, {"documentary", std::nullopt},
        {"vlog", wild},         {"wedding", wild},
    };
    for (const Case& c : cases) {
        auto store = start();
        store->setActive(QString::fromLatin1(c.module));
        // Passing an empty optional means no override, so the first three cases resolve through
        // the module.
        store->setThresholdOverride(c.override);
        const LearningThresholds effective = store->resolveThresholds();
        if (c.override) {
            EXPECT_EQ(effective, *c.override) << c.module; // the override as it is
            continue;
        }
        const LearningModule module = store->activeModule();
        EXPECT_EQ(effective, AdaptiveLearningEngine::adapt(module.thresholds, module.seedEvents)) << c.module;
        for (const Limit& l : limits) {
            EXPECT_GE(effective.*l.field, l.low) << c.module;
            EXPECT_LE(effective.*l.field, l.high) << c.module;
        }
    }
}

TEST_F(StoreOperationsTest, MergeBlendsByTheLimitedWeight)
{
    struct Case {
        double weight;
        double cuts;
        const char* transition;
    };
    // The weight is held to 0..1 and blends from the present value towards the new one: 30 + (60 -
    // 30) * 0.25 = 37.5, 1.7 acts as 1 and gives 60, and -1 acts as 0 and leaves 30. The
    // transition is text and cannot be blended, so one side is chosen: the old one at 0.25, the
    // new one from 0.5 up.
    const Case cases[] = {{0.25, 37.5, "cut"}, {0.5, 45, "flash"}, {1.7, 60, "flash"}, {-1, 30, "cut"}};
    for (const Case& c : cases) {
        auto store = start();
        // With no override to blend with, the incoming thresholds are taken whole, even at a
        // weight of 0.1.
        store->mergeThresholds(withCuts(30, "cut"), 0.1, QStringLiteral("first"));
        EXPECT_EQ(store->thresholdOverride(), withCuts(30, "cut"));
        store->mergeThresholds(withCuts(60, "flash"), c.weight, QStringLiteral("Creator"));
        ASSERT_TRUE(store->thresholdOverride()) << c.weight;
        EXPECT_DOUBLE_EQ(store->thresholdOverride()->cutsPerMinute, c.cuts) << c.weight;
        EXPECT_EQ(store->thresholdOverride()->preferredTransition, QString::fromLatin1(c.transition)) << c.weight;
        // The label is that of the latest merge, even when a weight of -1 left the values alone.
        EXPECT_EQ(store->thresholdOverrideLabel(), QStringLiteral("Creator")) << c.weight;
    }
    // Merging alone writes nothing. This is also why each round of the loop starts without the
    // override of the round before.
    EXPECT_FALSE(defaults->contains(QString::fromLatin1(LearningModuleStore::kOverrideDefaultsKey)));
}

TEST_F(StoreOperationsTest, PersistAndClearDecideWhatTheNextStartSees)
{
    auto store = start();
    // With no override set, persisting leaves the defaults key absent.
    store->persistOverrideIfNeeded();
    EXPECT_FALSE(defaults->contains(QString::fromLatin1(LearningModuleStore::kOverrideDefaultsKey)));
    store->mergeThresholds(withCuts(42, "flash"), 1, QStringLiteral("Learning…"));
    store->persistOverrideIfNeeded();
    auto restarted = start();
    EXPECT_EQ(restarted->thresholdOverride(), withCuts(42, "flash"));
    EXPECT_EQ(restarted->thresholdOverrideLabel(), QStringLiteral("Learning…"));

    restarted->clearThresholdOverride();
    EXPECT_FALSE(restarted->thresholdOverride());
    EXPECT_TRUE(restarted->thresholdOverrideLabel().isEmpty());
    // The stored copy is looked at only after both the clear and this call, so the test expects
    // the pair to remove it and does not say which of the two does.
    restarted->persistOverrideIfNeeded();
    auto third = start();
    EXPECT_FALSE(third->thresholdOverride());
    EXPECT_TRUE(third->thresholdOverrideLabel().isEmpty());
}

TEST_F(StoreOperationsTest, SuggestionFollowsTheNameThenTheShape)
{
    auto store = start();
    EXPECT_FALSE(store->suggestModule(nullptr));
    // Leaving out the frame count gives a project with no timeline, which is different from a
    // timeline of 0 frames. The rate is 30 unless a case sets it.
    auto project = [](const char* name, qint64 w, qint64 h, std::optional<qint64> frames, double rate = 30) {
        Project p;
        p.name = QString::fromUtf8(name);
        p.width = w;
        p.height = h;
        p.frameRate = rate;
        if (frames) {
            Timeline t;
            t.durationFrames = *frames;
            p.timelines = {t};
        }
        return p;
    };
    struct Case {
        Project project;
        std::optional<QString> key;
    };
    // The name is tried first, and by parts of words: "Trapped" contains "rap" and "Brandon"
    // contains "brand". "Game Night Vlog" gives sports, so that match comes before the vlog one.
    // Next comes shape: a portrait project is a vlog even at two hours. Only then does length
    // count: 216'000 frames at 30 per second are 7200 s and give documentary, 60 s gives sports,
    // and 90 s gives none. Zero frames or a zero rate give no usable length and so no suggestion.
    const Case cases[] = {
        {project("Our Wedding Day", 1920, 1080, {}), QStringLiteral("wedding")},
        {project("Game Night Vlog", 1920, 1080, {}), QStringLiteral("sports")},
        {project("Music-Video Shoot", 1920, 1080, {}), QStringLiteral("music_video")},
        {project("Trapped", 1920, 1080, {}), QStringLiteral("music_video")},
        {project("Brandon", 1920, 1080, {}), QStringLiteral("corporate")},
        {project("Untitled", 1080, 1920, {}), QStringLiteral("vlog")},
        {project("Untitled", 1080, 1920, 30 * 7200), QStringLiteral("vlog")},
        {project("Untitled", 1920, 1080, {}), std::nullopt},
        {project("Untitled", 1920, 1080, 216'000), QStringLiteral("documentary")},
        {project("Untitled", 1920, 1080, 30 * 60), QStringLiteral("sports")},
        {project("Untitled", 1920, 1080, 30 * 90), std::nullopt},
        {project("Untitled", 1920, 1080, 0), std::nullopt},
        {project("Untitled", 1920, 1080, 1500, 0), std::nullopt},
    };
    for (const Case& c : cases) {
        const auto module = store->suggestModule(&c.project);
        EXPECT_EQ(module ? std::optional<QString>(module->key) : std::nullopt, c.key) << c.project.name.toStdString();
    }
}

TEST_F(StoreOperationsTest, RankingScoresEveryModuleBestFirstAndCanGoNegative)
{
    auto store = start();
    const LearningModule vlog = store->allModules().first();
    const LearningThresholds t = AdaptiveLearningEngine::adapt(vlog.thresholds, vlog.seedEvents);
    // Turns the adapted thresholds into the measurements that match them exactly, by undoing the
    // scales used in scoring. A loudness of -14 becomes (-8 + 14) / 18 = 0.333, and a warmth of 0
    // becomes 0.5. With no distance left on any of the four, the score is 1.
    const auto ranked = store->rankModules(t.cutsPerMinute / 120, (-8 - t.loudnessTargetDB) / 18, t.brollCoverageRatio,
                                           (t.colorWarmthBias + 1) * 0.5);
    ASSERT_EQ(ranked.size(), store->allModules().size());
    EXPECT_EQ(ranked.first().id, vlog.key);
    EXPECT_DOUBLE_EQ(ranked.first().matchScore, 1.0);
    EXPECT_EQ(ranked.first().module, vlog);
    // Comparing neighbours is enough to prove the whole list runs from best to worst; equal scores
    // are allowed.
    for (qsizetype i = 1; i < ranked.size(); ++i)
        EXPECT_GE(ranked.at(i - 1).matchScore, ranked.at(i).matchScore);

    // Measurements of 3 lie far beyond the usual 0..1, and the score is not stopped at zero. The
    // list is sorted, so the last entry has the lowest score.
    const auto far = store->rankModules(3, 3, 3, 3);
    EXPECT_LT(far.last().matchScore, 0);
}

} // namespace
} // namespace oryn
