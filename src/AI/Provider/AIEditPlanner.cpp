#include "AI/Provider/AIEditPlanner.h"

#include "AI/Provider/AIEditPlanningRequest.h"
#include "AI/Provider/AIFeatureLadder.h"
#include "AI/Provider/AIPlanBuilder.h"
#include "Core/Models/Effects/EffectTypeName.h"
#include "Platform/Foundation/CountText.h"
#include "Platform/Foundation/Uuid.h"

#include <cmath>
#include <initializer_list>

namespace oryn::AIEditPlanner {

namespace {

constexpr double kGraphAudioThreshold = 0.5;
constexpr double kGraphFramingThreshold = 0.4;
constexpr double kGraphColorThreshold = 0.5;
constexpr double kReadinessThreshold = 0.55;
constexpr double kLoudnessTarget = -16.0;
constexpr double kKeywordDenoise = 0.55;
constexpr qsizetype kWordsPerCaption = 8;
constexpr qint64 kCaptionPassFrames = 90;

bool containsAny(const QString& text, std::initializer_list<const char*> needles)
{
    for (const char* needle : needles)
        if (text.contains(QLatin1String(needle)))
            return true;
    return false;
}

/// A score as a whole percentage, truncated toward zero.
QString percent(double score)
{
    const double scaled = std::trunc(score * 100.0);
    return std::isfinite(scaled) ? QString::number(static_cast<qint64>(scaled)) : QStringLiteral("0");
}

void graphRules(const PerceptionGraph& graph, const QString& lower, const QList<QString>& selected, AIPlanBuilder& plan)
{
    const PerceptionQualitySummary& q = graph.quality;
    const QString count = CountText::of(selected.size(), u"selected clip");

    if (q.audioScore < kGraphAudioThreshold) {
        if (!selected.isEmpty()) {
            for (const QString& clip : selected)
                plan.addAudioClean(clip, 1.0 - q.audioScore, kLoudnessTarget);
            plan.warn(QStringLiteral("Audio quality score ") + percent(q.audioScore)
                      + QStringLiteral("% — noise reduction applied to ") + count + QStringLiteral("."));
        } else {
            plan.warn(QStringLiteral("Audio quality score ") + percent(q.audioScore)
                      + QStringLiteral("% — select clips and re-plan to apply noise reduction."));
        }
    }

    // The framing score is the share of clips with someone in them: with nobody
    // found at all there is no subject to frame, and a reframe would invent one.
    if (q.framingScore < kGraphFramingThreshold && !selected.isEmpty() && !graph.subjects.isEmpty()) {
        for (const QString& clip : selected)
            plan.addReframe(clip, QStringLiteral("16:9"));
        plan.warn(QStringLiteral("Framing score ") + percent(q.framingScore)
                  + QStringLiteral("% — subject reframe suggested."));
    }

    if (q.colorScore < kGraphColorThreshold) {
        if (selected.size() >= 2) {
            plan.addColorMatch(selected.first(), selected.sliced(1));
            plan.warn(QStringLiteral("Color consistency ") + percent(q.colorScore)
                      + QStringLiteral("% — color match from first selected clip to ")
                      + QString::number(selected.size() - 1) + QStringLiteral(" others."));
        } else if (selected.isEmpty()) {
            plan.warn(QStringLiteral("Color consistency ") + percent(q.colorScore)
                      + QStringLiteral("% — select clips and re-plan to apply color match."));
        }
    }

    if (!graph.transcriptWords.isEmpty() && lower.contains(QLatin1String("caption"))) {
        const auto& words = graph.transcriptWords;
        for (qsizetype start = 0; start < words.size(); start += kWordsPerCaption) {
            const qsizetype end = std::min(start + kWordsPerCaption, words.size());
            QStringList texts;
            for (qsizetype i = start; i < end; ++i)
                texts.append(words.at(i).word);
            const qint64 first = words.at(start).startFrame;
            plan.addCaption(texts.join(QLatin1Char(' ')), first, words.at(end - 1).endFrame - first);
        }
    }
}

void readinessRule(const std::optional<PerceptionGraph>& graph, AIPlanBuilder& plan)
{
    QList<QString> fixes;
    if (!graph || graph->transcriptWords.isEmpty())
        fixes.append(QStringLiteral("Generate or refresh captions before final export."));
    if (!graph || graph->quality.audioScore < kReadinessThreshold)
        fixes.append(QStringLiteral("Review dialogue cleanup and loudness normalization."));
    if (!graph || graph->quality.colorScore < kReadinessThreshold)
        fixes.append(QStringLiteral("Apply a color consistency pass."));
    if (fixes.isEmpty())
        fixes.append(QStringLiteral("No critical blockers detected by local readiness checks."));
    plan.addExportCheck(QStringLiteral("ORYN Master"), std::move(fixes));
}

void keywordRules(const QString& lower, const QList<QString>& selected, const PerceptionQualitySummary* measured,
                  AIPlanBuilder& plan)
{
    if (selected.isEmpty())
        return;
    // A fix ("fix pacing color and audio safely") over a measured timeline names
    // where to look, not a fault: its sound is cleaned by the graph's rule and the
    // clips' own measures, and its colours get the boost only where they measured
    // poor; never a fixed noise removal or colour boost on clips that need neither.
    const bool fixing = measured && lower.contains(QLatin1String("fix"));
    if (!fixing && containsAny(lower, {"fix", "clean", "audio"}))
        for (const QString& clip : selected)
            plan.addAudioClean(clip, kKeywordDenoise, kLoudnessTarget);
    const bool colourAsked = containsAny(lower, {"fix", "color", "look"});
    if (fixing ? colourAsked && measured->colorScore < kGraphColorThreshold : colourAsked)
        for (const QString& clip : selected)
            plan.addEffect(clip, EffectTypeName::aiColorEnhance,
                           {{QStringLiteral("exposure"), CodableValue(0.08)},
                            {QStringLiteral("contrast"), CodableValue(12.0)},
                            {QStringLiteral("shadows"), CodableValue(10.0)}});
    if (containsAny(lower, {"restore", "tape", "tracking", "stabiliz"})) {
        static constexpr EffectType kRestoration[] = {
            EffectTypeName::aiTrackingRepair, EffectTypeName::aiStabilize,        EffectTypeName::aiDeblur,
            EffectTypeName::aiDenoise,        EffectTypeName::aiFlickerNormalize, EffectTypeName::aiDropoutConceal,
            EffectTypeName::aiLineCleanup,    EffectTypeName::aiLumaRecover,      EffectTypeName::aiChromaRecover,
        };
        for (const QString& clip : selected)
            for (const EffectType effect : kRestoration)
                plan.addEffect(clip, effect, {{QStringLiteral("intensity"), CodableValue(0.65)}});
        plan.warn(QStringLiteral("Tape restoration stack planned as non-destructive effect operations."));
    }
}

} // namespace

AIEditPlan planLocally(const AIEditPlanningRequest& request)
{
    const QString trimmed = request.prompt.trimmed();
    const QString lower = trimmed.toLower();
    const QList<QString>& selected = request.selectedClipIDs;
    const std::optional<PerceptionGraph>& graph = request.perceptionGraph;
    AIPlanBuilder plan;

    if (graph && !graph->shots.isEmpty())
        graphRules(*graph, lower, selected, plan);

    if (containsAny(lower, {"check", "readiness", "export"}))
        readinessRule(graph, plan);

    const bool measured = graph && !graph->shots.isEmpty();
    keywordRules(lower, selected, measured ? &graph->quality : nullptr, plan);

    if (AIFeatureLadder::isRequested(lower))
        AIFeatureLadder::apply(lower, selected, graph, plan);

    if (containsAny(lower, {"next", "suggest"})) {
        const qint64 frame = graph && !graph->beats.isEmpty() ? graph->beats.first().frame : 0;
        plan.addMarker(frame, QStringLiteral("AI Next Step"),
                       QStringLiteral("Review pacing, captions, audio, and color before export."));
    }

    if (containsAny(lower, {"caption", "subtitle"})) {
        plan.addCaption(QStringLiteral("Caption pass needed"), 0, kCaptionPassFrames);
    } else if (plan.operations().isEmpty() && measured && lower.contains(QLatin1String("fix"))) {
        // Nothing measured needs fixing: a fix that finds nothing changes nothing.
        plan.warn(QStringLiteral("No measured problem to fix."));
    } else if (plan.operations().isEmpty()) {
        plan.addMarker(0, QStringLiteral("AI Review"),
                       trimmed.isEmpty() ? QStringLiteral("Review this timeline with ORYN AI.") : trimmed);
        plan.warn(QStringLiteral("Local planner produced a review marker because the request did not map to a "
                                 "specific edit operation."));
    }

    if (selected.isEmpty())
        plan.warn(QStringLiteral("No selected clips were provided, so clip-level operations were limited."));

    AIEditPlan result;
    result.id = newUuidString();
    result.title = trimmed.isEmpty() ? QStringLiteral("AI Edit Plan") : trimmed;
    result.operations = plan.takeOperations();
    result.summary = QStringLiteral("Prepared ") + CountText::of(result.operations.size(), u"editable local operation")
        + QStringLiteral(" from the in-house planner.");
    result.warnings = plan.takeWarnings();
    result.provider = ORYNAIProviderKind::inHouseLocal;
    return result;
}

} // namespace oryn::AIEditPlanner
