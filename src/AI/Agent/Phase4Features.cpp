/*
 * Maps the feature ids to agent operations and builds the intent a feature runs under. One fixed
 * table drives the lookup, so an id and its operation are paired in a single place, while display
 * names are derived from the id's text without consulting that table. Nothing here runs a feature
 * or changes a timeline.
 */
#include "AI/Agent/Phase4Features.h"

#include <QStringList>

namespace oryn::Phase4Features {

const std::array<Phase4Feature, 23>& runList()
{
    using enum Phase4Operation;
    // The array size is part of the type: an extra row fails to compile, but a missing one leaves
    // a last entry with a null id and the first operation, so change the 23 here and in the
    // declaration together with the rows.
    static const std::array<Phase4Feature, 23> features{{
        {"smart_shot_scene_segmentation", sceneSegmentation},
        {"speech_to_edit_transcript_linking", transcriptLinking},
        {"silence_filler_detection", removeFillers},
        {"beat_synced_cut_suggestions", beatSync},
        {"subject_aware_reframing_suggestions", subjectReframe},
        {"auto_broll_insertion_suggestions", brollSuggestions},
        {"caption_styling_placement_optimization", captions},
        {"auto_title_card_suggestions", titleCards},
        {"audio_cleanup_chain_recommendations", audioCleanup},
        {"loudness_normalization_recommendations", loudness},
        {"cross_shot_color_match_suggestions", colorMatch},
        {"auto_white_balance_suggestions", whiteBalance},
        {"duplicate_clip_detection", duplicateClips},
        {"low_quality_clip_warnings", lowQualityClips},
        {"continuity_issue_detection", continuity},
        {"export_readiness_deep_checks", exportReadiness},
        {"social_cutdown_planner", socialCutdown},
        {"voiceover_timing_alignment", voiceoverTiming},
        {"learning_events_real_corrections_exports", learningEvents},
        {"ai_quality_score_rationale_dashboard", qualityRationale},
        {"highlight_detection", highlights},
        {"music_style_recommendation", musicStyle},
        {"strengthen_hook", strengthenHook},
    }};
    return features;
}

std::optional<Phase4Operation> operationOf(const QString& id)
{
    for (const Phase4Feature& feature : runList())
        if (id == QLatin1String(feature.id))
            return feature.operation;
    // The run-all spellings also end here, since they have no row; callers need isRunAll() to
    // recognise them.
    return std::nullopt;
}

bool isRunAll(const QString& id)
{
    return id == QLatin1String("all features") || id == QLatin1String("all_features");
}

QString intentName(const QString& id)
{
    // A word runs between blanks: its first character upper case, the rest lower
    // case; the words written as the editor writes them elsewhere ("AI", "B-Roll").
    QStringList words = QString(id).replace(u'_', u' ').split(u' ');
    for (QString& word : words) {
        // Doubled or leading underscores give empty words, which stay in the list so that the join
        // keeps their blanks.
        if (word.isEmpty())
            continue;
        const QString lower = word.toLower();
        if (lower == QLatin1String("ai"))
            word = QStringLiteral("AI");
        else if (lower == QLatin1String("broll"))
            word = QStringLiteral("B-Roll");
        else
            word = lower.left(1).toUpper() + lower.mid(1);
    }
    return words.join(u' ');
}

AIEditIntent intentFor(const QString& id)
{
    AIEditIntent intent;
    // The id goes in unchanged and unchecked, underscores included, so the text after the prefix
    // still matches operationOf() exactly: "phase4 highlight_detection", shown as "Highlight
    // Detection".
    const QString command = QStringLiteral("phase4 ") + id;
    intent.humanReadableName = intentName(id);
    intent.naturalLanguageQuery = command;
    intent.editType.payload = AIEditKinds::NaturalLanguage{command};
    intent.respectProtectedRegions = true;
    return intent;
}

} // namespace oryn::Phase4Features
