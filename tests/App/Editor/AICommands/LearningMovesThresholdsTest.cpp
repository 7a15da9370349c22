// What the user's AI decisions teach: accepted AI edits logged with consent move
// the learning thresholds one step for their kind, a rejected draft moves them
// away from each kind it held, nothing moves without consent, and the vision
// trainer learns a preference that runs against its defaults.

#include "AI/Agent/AgentFixtures.h"

#include "AI/Controls/AIDraftReviewModel.h"
#include "AI/Provider/LocalAIPipeline.h"
#include "AI/Provider/LocalVisionTrainer.h"
#include "App/Editor/AICommands/LearningFeedback.h"
#include "Core/Models/AI/AIEditPlan.h"
#include "Core/Models/LocalVision/LocalVisionLearningDataset.h"
#include "Creator/UserStyleProfiler.h"
#include "Platform/Foundation/Json.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <random>

namespace oryn {
namespace {

using namespace oryn::test;
using namespace Qt::StringLiterals;

class LearningMovesThresholds : public AgentTest {
protected:
    /// Two 300-frame clips, an agent whose accepted edits teach a profiler of this
    /// test, and the thresholds in force before anything was learned.
    void openLearning()
    {
        open({timeline(u"T"_s, {clip(u"A"_s, 0, 300), clip(u"B"_s, 300, 300)})});
        profiler = std::make_unique<UserStyleProfiler>(m_defaults.get(), learning.get(), styles.get());
        LearningFeedback::attach(*agent, *profiler, *learning);
        before = learning->resolveThresholds();
    }

    /// A trim one frame shorter than the last, so each one changes the timeline.
    AIEditResult trimOnce() { return run(AIEditKinds::TrimToTargetDuration{--target}); }

    std::unique_ptr<UserStyleProfiler> profiler;
    LearningThresholds before;
    qint64 target = 600;
};

TEST_F(LearningMovesThresholds, AnAcceptedEditMovesItsKindsThresholdsOnlyWithConsent)
{
    enum class Edit { trim, unchangedTrim, transition };
    struct Row {
        const char* name;
        AILearningConsentState consent;
        Edit edit;
        bool moves;
        qsizetype logged;
    } rows[] = {
        {"agreed trim", AILearningConsentState::agreed, Edit::trim, true, 1},
        {"not asked", AILearningConsentState::notAsked, Edit::trim, false, 0},
        {"declined", AILearningConsentState::declined, Edit::trim, false, 0},
        {"revoked", AILearningConsentState::revoked, Edit::trim, false, 0},
        // No step, no event, nothing learned.
        {"trim that changes nothing", AILearningConsentState::agreed, Edit::unchangedTrim, false, 0},
        // Logged, but transitions are no kind the thresholds follow.
        {"transition", AILearningConsentState::agreed, Edit::transition, false, 1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        learning->clearThresholdOverride();
        log->purge(nullptr, {});
        consent = row.consent;
        openLearning();
        const AIEditResult result = row.edit == Edit::trim ? trimOnce()
            : row.edit == Edit::unchangedTrim              ? run(AIEditKinds::TrimToTargetDuration{100'000})
                                              : run(AIEditKinds::SetTransition{u"A"_s, u"crossfade"_s, 10});
        ASSERT_TRUE(result.success) << result.message.toStdString();
        EXPECT_EQ(log->recent(10).size(), row.logged);

        const LearningThresholds after = learning->resolveThresholds();
        if (!row.moves) {
            EXPECT_EQ(after, before);
            EXPECT_FALSE(learning->thresholdOverride().has_value());
            continue;
        }
        // An accepted pacing edit: the multiplier up 0.1 × 0.04, the cut rate up
        // 3 × 0.04 × the multiplier in force; nothing else.
        EXPECT_DOUBLE_EQ(after.pacingTargetMultiplier, before.pacingTargetMultiplier + 0.004);
        EXPECT_DOUBLE_EQ(after.cutsPerMinute, before.cutsPerMinute + 0.12 * before.pacingTargetMultiplier);
        LearningThresholds rest = after;
        rest.pacingTargetMultiplier = before.pacingTargetMultiplier;
        rest.cutsPerMinute = before.cutsPerMinute;
        EXPECT_EQ(rest, before);
        EXPECT_EQ(learning->thresholdOverrideLabel(), u"Learning\u2026"_s);
        EXPECT_EQ(profiler->acceptedCount(), 1);
    }
}

TEST_F(LearningMovesThresholds, TwelveAcceptedEditsMoveThePacingAndTheMovedValuesAreStored)
{
    consent = AILearningConsentState::agreed;
    openLearning();
    double pacing = before.pacingTargetMultiplier;
    double cuts = before.cutsPerMinute;
    for (int i = 1; i <= 12; ++i) {
        SCOPED_TRACE(i);
        ASSERT_TRUE(trimOnce().success);
        const LearningThresholds now = learning->resolveThresholds();
        if (i <= 9) {
            // Learning: each accept is one step from what the last one left.
            cuts += 0.12 * pacing;
            pacing += 0.004;
            EXPECT_NEAR(now.pacingTargetMultiplier, pacing, 1e-12);
            EXPECT_NEAR(now.cutsPerMinute, cuts, 1e-9);
        }
        if (i == 9) {
            // What was learned survives a restart.
            LearningModuleStore restarted(m_defaults.get());
            ASSERT_TRUE(restarted.thresholdOverride().has_value());
            EXPECT_NEAR(restarted.thresholdOverride()->pacingTargetMultiplier, pacing, 1e-12);
        }
    }
    EXPECT_EQ(log->recent(20).size(), 12);
    EXPECT_EQ(profiler->acceptedCount(), 12);
    ASSERT_TRUE(profiler->isReady());
    // From the tenth accept the override is the average of what was in force at
    // each accept: still ahead of where it started, never back at it.
    const LearningThresholds after = learning->resolveThresholds();
    EXPECT_EQ(learning->thresholdOverrideLabel(), u"Your Style"_s);
    std::printf("pacing multiplier after 12 accepted trims: %.4f (was %.4f); cuts per minute %.2f (was %.2f)\n",
                after.pacingTargetMultiplier, before.pacingTargetMultiplier, after.cutsPerMinute, before.cutsPerMinute);
    EXPECT_GT(after.pacingTargetMultiplier, before.pacingTargetMultiplier + 0.01);
    EXPECT_GT(after.cutsPerMinute, before.cutsPerMinute + 0.3);
}

TEST_F(LearningMovesThresholds, ARejectedDraftMovesAwayFromEachKindItHeld)
{
    openLearning();
    setThresholds([](LearningThresholds& t) {
        t.colorWarmthBias = 0.2;
        t.loudnessTargetDB = -14;
    });
    const LearningThresholds reported = learning->resolveThresholds();
    AIEditPlan plan;
    plan.operations = {
        TrimOperation{u"1"_s, u"A"_s, 0, 48},           BladeOperation{u"2"_s, u"A"_s, 120},
        ColorMatchOperation{u"3"_s, u"A"_s, {u"B"_s}},  AudioCleanOperation{u"4"_s, u"B"_s, 0.35, std::nullopt},
        AddCaptionOperation{u"5"_s, u"Hello"_s, 0, 60},
    };
    AIDraftReviewModel review(plan.operations);
    review.toggleSkip(u"3"_s); // a skipped operation is turned down with the rest
    const QStringList tags = review.rejectedTags();
    EXPECT_EQ(tags, (QStringList{u"trim"_s, u"blade"_s, u"colorMatch"_s, u"audioClean"_s, u"addCaption"_s}));

    profiler->recordReject(reported, tags);
    EXPECT_EQ(profiler->rejectedCount(), 1);
    EXPECT_EQ(profiler->acceptedCount(), 0);
    const LearningThresholds after = learning->resolveThresholds();
    // Steps of 0.03 against each known kind: trim and blade are pacing (twice),
    // colour match, audio cleanup; a caption is no kind the thresholds follow.
    const double step = -0.03;
    EXPECT_NEAR(after.pacingTargetMultiplier, reported.pacingTargetMultiplier + 2 * 0.1 * step, 1e-12);
    EXPECT_NEAR(after.cutsPerMinute, reported.cutsPerMinute + 2 * 3 * step * reported.pacingTargetMultiplier, 1e-9);
    EXPECT_NEAR(after.colorWarmthBias, 0.2 + 0.15 * step, 1e-12);
    EXPECT_NEAR(after.saturationBoostMax, reported.saturationBoostMax + 2 * step, 1e-12);
    EXPECT_NEAR(after.loudnessTargetDB, -14 + (-14.0 / -18.0) * step, 1e-12);
    EXPECT_NEAR(after.audioDenoiseFloorDB, reported.audioDenoiseFloorDB + 2 * step, 1e-12);
    EXPECT_EQ(after.hookDurationSecs, reported.hookDurationSecs);
    EXPECT_EQ(after.silenceDBThreshold, reported.silenceDBThreshold);
    EXPECT_EQ(learning->thresholdOverrideLabel(), u"Learning\u2026"_s);
}

// ---- the vision trainer ---------------------------------------------------------

/// Projects of five clips of equal length with independent random signals; the
/// preferred clip is the calmest (least shot change and activity), which is what
/// the default weights rank lowest.
LocalVisionTrainingDataset calmPreferred(int count, unsigned seed)
{
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    LocalVisionTrainingDataset dataset;
    dataset.schemaVersion = u"vision-training-v1"_s;
    for (int p = 0; p < count; ++p) {
        LocalVisionTrainingSample sample;
        double calmest = 3;
        QString preferred;
        for (int i = 0; i < 5; ++i) {
            LocalAnalysisMediaItem item;
            item.id = QUuid(QStringLiteral("{00000000-0000-0000-0000-%1}").arg(p * 5 + i, 12, 10, QLatin1Char('0')));
            item.fileName = u"p%1-c%2.mov"_s.arg(p).arg(i);
            item.fileURL = u"file:///media/"_s + item.fileName;
            item.durationSeconds = 5;
            item.visualSignals.shotChangeScore = unit(random);
            item.visualSignals.activityScore = unit(random);
            item.visualSignals.confidenceScore = unit(random);
            item.audioEnergyProfile.lowEnergyRatio = unit(random);
            const double motion = item.visualSignals.shotChangeScore + item.visualSignals.activityScore;
            if (motion < calmest) {
                calmest = motion;
                preferred = item.fileURL;
            }
            sample.analysis.mediaItems.append(item);
        }
        sample.preferredMediaFileURLs = {preferred};
        sample.topK = 1;
        dataset.samples.append(sample);
    }
    return dataset;
}

/// How often the model ranks the preferred clip first.
double topOneAccuracy(const LocalVisionTrainingDataset& dataset, const LocalVisionModelConfig& model)
{
    int hits = 0;
    for (const auto& sample : dataset.samples) {
        const auto ranking = LocalAIPipeline::rankMediaForDraft(sample.analysis, model);
        hits += !ranking.isEmpty() && ranking.first().mediaFileURL == sample.preferredMediaFileURLs.first();
    }
    return double(hits) / double(dataset.samples.size());
}

TEST_F(LearningMovesThresholds, HeldOutAccuracyRisesAboveChanceForAPreferenceAgainstTheDefaults)
{
    const auto bytes = encodeJson(toJson(calmPreferred(60, 2026)), JsonStyle::compact());
    ASSERT_TRUE(bytes.has_value());
    const auto records = LocalVisionTrainer::trainingRecordsFrom(*bytes, u"calm.json"_s, {});
    ASSERT_TRUE(records.has_value());
    ASSERT_EQ(records->size(), 60);
    LocalVisionTrainingControl control;
    control.parallelRuns = 1;
    control.now = QDateTime(QDate(2026, 12, 1), QTime(9, 0), Qt::UTC);
    const auto result = LocalVisionTrainer::train(*records, 0.35, 0.65, control);
    ASSERT_TRUE(result.has_value());
    EXPECT_EQ(result->evaluatedModelCount, LocalVisionTrainer::kEvaluatedModelCount);

    const LocalVisionTrainingDataset heldOut = calmPreferred(300, 7);
    const double chance = 1.0 / 5.0;
    const double defaults = topOneAccuracy(heldOut, LocalVisionModelConfig::defaults());
    const double trained = topOneAccuracy(heldOut, result->bestModel);
    std::printf("held-out top-1 accuracy, calm clips preferred: chance %.2f, defaults %.2f, trained %.2f\n", chance,
                defaults, trained);
    EXPECT_LT(defaults, chance);
    EXPECT_GT(trained, 2 * chance);
    // It learned to count motion against a clip.
    EXPECT_LT(result->bestModel.visualWeightShotChange, 0);
    EXPECT_LT(result->bestModel.visualWeightActivity, 0);
}

} // namespace
} // namespace oryn
