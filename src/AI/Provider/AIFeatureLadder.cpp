#include "AI/Provider/AIFeatureLadder.h"

#include "AI/Provider/AIPlanBuilder.h"
#include "Core/Models/AI/PerceptionGraph.h"
#include "Core/Models/Effects/EffectTypeName.h"

namespace oryn::AIFeatureLadder {

namespace {

/// A feature's key as a person reads it: "beat_synced_cut_suggestions" is
/// "Beat synced cut suggestions".
QString featureName(const QString& key)
{
    QString words = QString(key).replace(u'_', u' ').trimmed();
    if (!words.isEmpty())
        words[0] = words[0].toUpper();
    return words;
}

constexpr qint64 kMarkerSpacing = 12;
constexpr qint64 kCaptionOffset = 20;
constexpr qint64 kCaptionAndTitleLength = 90;
constexpr qint64 kTransitionLength = 12;
constexpr double kDenoiseAmount = 0.42;
constexpr double kLoudnessTarget = -16.0;

bool targets(const QString& lowerPrompt, const QString& key)
{
    QString spaced = key;
    spaced.replace(QLatin1Char('_'), QLatin1Char(' '));
    return lowerPrompt.contains(key) || lowerPrompt.contains(spaced);
}

} // namespace

const QStringList& featureKeys()
{
    static const QStringList keys{
        QStringLiteral("smart_shot_scene_segmentation"),
        QStringLiteral("speech_to_edit_transcript_linking"),
        QStringLiteral("silence_filler_detection"),
        QStringLiteral("beat_synced_cut_suggestions"),
        QStringLiteral("subject_aware_reframing_suggestions"),
        QStringLiteral("auto_broll_insertion_suggestions"),
        QStringLiteral("caption_styling_placement_optimization"),
        QStringLiteral("auto_title_card_suggestions"),
        QStringLiteral("audio_cleanup_chain_recommendations"),
        QStringLiteral("loudness_normalization_recommendations"),
        QStringLiteral("cross_shot_color_match_suggestions"),
        QStringLiteral("auto_white_balance_suggestions"),
        QStringLiteral("duplicate_clip_detection"),
        QStringLiteral("low_quality_clip_warnings"),
        QStringLiteral("continuity_issue_detection"),
        QStringLiteral("export_readiness_deep_checks"),
        QStringLiteral("social_cutdown_planner"),
        QStringLiteral("voiceover_timing_alignment"),
        QStringLiteral("learning_events_real_corrections_exports"),
        QStringLiteral("ai_quality_score_rationale_dashboard"),
    };
    return keys;
}

bool isRequested(const QString& lowerPrompt)
{
    return lowerPrompt.contains(QLatin1String("phase4")) || lowerPrompt.contains(QLatin1String("all features"))
        || lowerPrompt.contains(QLatin1String("feature ladder"));
}

void apply(const QString& lowerPrompt, const QList<QString>& selected, const std::optional<PerceptionGraph>& graph,
           AIPlanBuilder& plan)
{
    QStringList targeted;
    for (const QString& key : featureKeys())
        if (targets(lowerPrompt, key))
            targeted.append(key);
    const QStringList& set = targeted.isEmpty() ? featureKeys() : targeted;
    auto has = [&set](const char* key) { return set.contains(QLatin1String(key)); };

    const qint64 anchor = graph && !graph->beats.isEmpty() ? graph->beats.first().frame : 0;

    for (qsizetype k = 0; k < set.size(); ++k)
        plan.addMarker(anchor + kMarkerSpacing * k, QStringLiteral("AI Feature"), set.at(k));

    CodableValue::Array keyValues;
    for (const QString& key : set)
        keyValues.append(CodableValue(key));
    for (const QString& clip : selected) {
        plan.addEffect(clip, EffectTypeName::aiPhase4FeatureStack,
                       {{QStringLiteral("feature_count"), CodableValue(static_cast<double>(set.size()))},
                        {QStringLiteral("ladder_enabled"), CodableValue(true)},
                        {QStringLiteral("feature_keys"), CodableValue(keyValues)}});
        if (has("audio_cleanup_chain_recommendations") || has("loudness_normalization_recommendations"))
            plan.addAudioClean(clip, kDenoiseAmount, kLoudnessTarget);
        if (has("subject_aware_reframing_suggestions") || has("social_cutdown_planner"))
            plan.addReframe(clip, QStringLiteral("9:16"));
        if (has("caption_styling_placement_optimization") || has("speech_to_edit_transcript_linking"))
            plan.addCaption(QStringLiteral("Caption"), anchor + kCaptionOffset, kCaptionAndTitleLength);
    }

    if (!selected.isEmpty()) {
        if (has("cross_shot_color_match_suggestions") || has("auto_white_balance_suggestions"))
            for (const QString& clip : selected)
                plan.addEffect(clip, EffectTypeName::aiPhase4ColorAssist,
                               {{QStringLiteral("white_balance_bias"), CodableValue(0.18)},
                                {QStringLiteral("match_strength"), CodableValue(0.62)}});
        if (selected.size() >= 2 && has("cross_shot_color_match_suggestions"))
            plan.addColorMatch(selected.first(), selected.sliced(1));
        if (selected.size() >= 2 && has("beat_synced_cut_suggestions"))
            plan.addTransition(selected.at(0), selected.at(1), QStringLiteral("crossfade"), kTransitionLength);
    }

    if (has("auto_title_card_suggestions"))
        plan.addTitle(QStringLiteral("AI Suggested Title"), anchor, kCaptionAndTitleLength,
                      QStringLiteral("phase4_dynamic"));
    if (has("export_readiness_deep_checks") || has("ai_quality_score_rationale_dashboard"))
        plan.addExportCheck(QStringLiteral("ORYN Social Master"),
                            {QStringLiteral("Review social cutdown variants"),
                             QStringLiteral("Confirm voiceover timing alignment"),
                             QStringLiteral("Validate continuity warnings")});

    plan.warn(QStringLiteral("The feature suggestions became non-destructive edits for you to review."));
    if (!targeted.isEmpty()) {
        QStringList names;
        for (const QString& key : targeted)
            names.append(featureName(key));
        plan.warn(QStringLiteral("Features asked for: ") + names.join(QStringLiteral(", ")));
    }
}

} // namespace oryn::AIFeatureLadder
