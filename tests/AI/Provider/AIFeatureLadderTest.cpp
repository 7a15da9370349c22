#include "AI/Provider/AIFeatureLadder.h"
#include "AI/Provider/AIEditPlanner.h"
#include "AI/Provider/AIEditPlanningRequest.h"
#include "AI/Provider/AIPlanBuilder.h"
#include "Core/Models/Effects/EffectTypeName.h"

#include <gtest/gtest.h>

namespace oryn {
namespace {

const QString kLadderWarning =
    QStringLiteral("The feature suggestions became non-destructive edits for you to review.");
const QString kNoSelectionWarning =
    QStringLiteral("No selected clips were provided, so clip-level operations were limited.");

AIEditPlan plan(const QString& prompt, QList<QString> selected = {}, std::optional<qint64> firstBeat = std::nullopt)
{
    AIEditPlanningRequest request;
    request.prompt = prompt;
    request.selectedClipIDs = std::move(selected);
    if (firstBeat) {
        PerceptionGraph graph;
        graph.beats = {{QStringLiteral("b"), *firstBeat, QStringLiteral("cut"), 1}};
        // High scores and no shots: no graph rule adds anything of its own.
        graph.quality = {1, 1, 1, 1, {}};
        request.perceptionGraph = graph;
    }
    return AIEditPlanner::planLocally(request);
}

QList<AIEditOperation::Kind> kinds(const AIEditPlan& p)
{
    QList<AIEditOperation::Kind> result;
    for (const auto& op : p.operations)
        result.append(op.kind());
    return result;
}

TEST(AIFeatureLadder, WholeCatalogueWithoutClipsLaysMarkersTitleAndCheck)
{
    const AIEditPlan p = plan(QStringLiteral("phase4"));
    ASSERT_EQ(p.operations.size(), 22);
    const QStringList& keys = AIFeatureLadder::featureKeys();
    ASSERT_EQ(keys.size(), 20);
    for (int k = 0; k < 20; ++k) {
        const auto* marker = p.operations.at(k).as<AddMarkerOperation>();
        ASSERT_TRUE(marker) << k;
        EXPECT_EQ(marker->frame, 12 * k);
        EXPECT_EQ(marker->name, QStringLiteral("AI Feature"));
        EXPECT_EQ(marker->note, keys.at(k));
    }
    const auto* title = p.operations.at(20).as<AddTitleOperation>();
    ASSERT_TRUE(title);
    EXPECT_EQ(
        *title,
        (AddTitleOperation{title->id, QStringLiteral("AI Suggested Title"), 0, 90, QStringLiteral("phase4_dynamic")}));
    const auto* check = p.operations.at(21).as<ExportCheckOperation>();
    ASSERT_TRUE(check);
    EXPECT_EQ(check->targetPreset, QStringLiteral("ORYN Social Master"));
    EXPECT_EQ(check->requiredFixes,
              (QList<QString>{QStringLiteral("Review social cutdown variants"),
                              QStringLiteral("Confirm voiceover timing alignment"),
                              QStringLiteral("Validate continuity warnings")}));
    EXPECT_EQ(p.warnings, (QList<QString>{kLadderWarning, kNoSelectionWarning}));
}

TEST(AIFeatureLadder, WholeCatalogueWithTwoClipsAnchorsAtTheFirstBeat)
{
    const AIEditPlan p = plan(QStringLiteral("run all features"), {QStringLiteral("a"), QStringLiteral("b")}, 30);
    using K = AIEditOperation::Kind;
    QList<K> expected(20, K::addMarker);
    for (int clip = 0; clip < 2; ++clip)
        expected << K::applyEffect << K::audioClean << K::reframe << K::addCaption;
    expected << K::applyEffect << K::applyEffect << K::colorMatch << K::addTransition << K::addTitle << K::exportCheck;
    ASSERT_EQ(kinds(p), expected);

    EXPECT_EQ(p.operations.at(0).as<AddMarkerOperation>()->frame, 30);
    EXPECT_EQ(p.operations.at(19).as<AddMarkerOperation>()->frame, 258);
    const auto* stack = p.operations.at(20).as<ApplyEffectOperation>();
    EXPECT_EQ(stack->clipID, QStringLiteral("a"));
    EXPECT_EQ(stack->effectType, EffectTypeName::aiPhase4FeatureStack);
    EXPECT_EQ(stack->parameters.value(QStringLiteral("feature_count")), CodableValue(20.0));
    EXPECT_EQ(stack->parameters.value(QStringLiteral("ladder_enabled")), CodableValue(true));
    EXPECT_EQ(stack->parameters.value(QStringLiteral("feature_keys")).asArray()->size(), 20);
    const auto* clean = p.operations.at(21).as<AudioCleanOperation>();
    EXPECT_EQ(clean->denoiseAmount, 0.42);
    EXPECT_EQ(clean->loudnessTargetLUFS, -16.0);
    EXPECT_EQ(p.operations.at(22).as<ReframeOperation>()->targetAspectRatio, QStringLiteral("9:16"));
    const auto* caption = p.operations.at(23).as<AddCaptionOperation>();
    EXPECT_EQ(caption->text, QStringLiteral("Caption"));
    EXPECT_EQ(caption->startFrame, 50);
    EXPECT_EQ(caption->durationFrames, 90);
    const auto* assist = p.operations.at(28).as<ApplyEffectOperation>();
    EXPECT_EQ(assist->effectType, EffectTypeName::aiPhase4ColorAssist);
    EXPECT_EQ(assist->parameters.value(QStringLiteral("match_strength")), CodableValue(0.62));
    const auto* transition = p.operations.at(31).as<AddTransitionOperation>();
    EXPECT_EQ(*transition,
              (AddTransitionOperation{transition->id, QStringLiteral("a"), QStringLiteral("b"),
                                      QStringLiteral("crossfade"), 12}));
    EXPECT_EQ(p.operations.at(32).as<AddTitleOperation>()->startFrame, 30);
    EXPECT_EQ(p.warnings, QList<QString>{kLadderWarning});
}

TEST(AIFeatureLadder, TargetedFeaturesNarrowTheSet)
{
    struct Case {
        const char* name;
        QString prompt;
        int clips;
        QList<AIEditOperation::Kind> kinds;
        QList<QString> warnings;
    };
    using K = AIEditOperation::Kind;
    const Case cases[] = {
        // "suggestions" also asks for the next-step marker.
        {"plain words name a key, one clip: no transition",
         QStringLiteral("phase4 beat synced cut suggestions"),
         1,
         {K::addMarker, K::applyEffect, K::addMarker},
         {kLadderWarning, QStringLiteral("Features asked for: Beat synced cut suggestions")}},
        // The keys hold "audio", so the keyword rule cleans each clip first and the
        // ladder adds no second pass.
        {"both audio keys: one clean-up per clip",
         QStringLiteral("feature ladder audio_cleanup_chain_recommendations loudness_normalization_recommendations"),
         2,
         {K::audioClean, K::audioClean, K::addMarker, K::addMarker, K::applyEffect, K::applyEffect},
         {kLadderWarning,
          QStringLiteral("Features asked for: Audio cleanup chain recommendations, "
                         "Loudness normalization recommendations")}},
        {"misspelled key: whole catalogue, no targeted warning",
         QStringLiteral("phase4 beat_sync_cut"),
         0,
         QList<K>(20, K::addMarker) << K::addTitle << K::exportCheck,
         {kLadderWarning, kNoSelectionWarning}},
    };
    for (const Case& c : cases) {
        QList<QString> selected;
        for (int i = 0; i < c.clips; ++i)
            selected.append(QStringLiteral("c%1").arg(i));
        const AIEditPlan p = plan(c.prompt, selected);
        EXPECT_EQ(kinds(p), c.kinds) << c.name;
        EXPECT_EQ(p.warnings, c.warnings) << c.name;
    }
    const AIEditPlan one = plan(QStringLiteral("phase4 beat synced cut suggestions"), {QStringLiteral("x")});
    const auto* stack = one.operations.at(1).as<ApplyEffectOperation>();
    EXPECT_EQ(stack->parameters.value(QStringLiteral("feature_count")), CodableValue(1.0));
    EXPECT_EQ(stack->parameters.value(QStringLiteral("feature_keys")),
              CodableValue(CodableValue::Array{CodableValue(QStringLiteral("beat_synced_cut_suggestions"))}));
}

TEST(AIFeatureLadder, BothAudioKeysGiveOneCleanupPerClipOnTheirOwn)
{
    AIPlanBuilder builder;
    AIFeatureLadder::apply(
        QStringLiteral("phase4 audio_cleanup_chain_recommendations loudness_normalization_recommendations"),
        {QStringLiteral("a"), QStringLiteral("b")}, std::nullopt, builder);
    using K = AIEditOperation::Kind;
    QList<K> got;
    for (const auto& op : builder.operations())
        got.append(op.kind());
    EXPECT_EQ(got,
              (QList<K>{K::addMarker, K::addMarker, K::applyEffect, K::audioClean, K::applyEffect, K::audioClean}));
    EXPECT_EQ(builder.operations().at(3).as<AudioCleanOperation>()->clipID, QStringLiteral("a"));
    EXPECT_EQ(builder.operations().at(5).as<AudioCleanOperation>()->clipID, QStringLiteral("b"));
}

} // namespace
} // namespace oryn
