#include "AI/Agent/AgentRecommendations.h"

#include "AI/Agent/AgentChecks.h"
#include "AI/Agent/AgentEffects.h"
#include "AI/Agent/AgentResults.h"
#include "Core/Learning/LearningModuleStore.h"
#include "Core/Models/Effects/EffectTypeName.h"
#include "Core/Store/AnalysisResults.h"
#include "Core/Store/EditorStore.h"
#include "Platform/Foundation/CountText.h"
#include "Platform/Foundation/Uuid.h"

#include <QHash>

#include <algorithm>
#include <cmath>
#include <utility>

namespace oryn::AgentRecommendations {
namespace {

/// What the three features read once at the start of a run.
class ClipMeasures {
public:
    explicit ClipMeasures(const EditorStore& store)
    {
        if (const auto& graph = store.analysis().perceptionGraph()) {
            m_shots.reserve(graph->shots.size());
            for (const PerceptionShot& shot : graph->shots)
                if (!m_shots.contains(shot.startFrame))
                    m_shots.insert(shot.startFrame, shot);
        }
        if (const auto& project = store.project())
            for (const MediaAsset& asset : project->mediaAssets)
                if (asset.hasAudio && !m_hasAudio.contains(asset.id))
                    m_hasAudio.insert(asset.id, *asset.hasAudio);
    }

    /// The shot starting exactly where the clip starts (the first listed).
    const PerceptionShot* shotOf(const Clip& clip) const
    {
        const auto it = m_shots.constFind(clip.timelineStartFrame);
        return it == m_shots.cend() ? nullptr : &*it;
    }
    /// Its media has no sound, or its shot heard none.
    bool isSilent(const Clip& clip) const
    {
        if (clip.assetId && !m_hasAudio.value(*clip.assetId, true))
            return true;
        const PerceptionShot* shot = shotOf(clip);
        return shot && !shot->audioPresent;
    }

private:
    QHash<qint64, PerceptionShot> m_shots;
    QHash<QString, bool> m_hasAudio;
};

QList<const Clip*> considered(const Timeline& timeline)
{
    QList<const Clip*> clips;
    for (const Clip& clip : timeline.primaryStoryline)
        if (clip.assetId)
            clips.append(&clip);
    return clips;
}

Effect effectOf(EffectType type)
{
    Effect effect;
    effect.id = newUuidString();
    effect.type = type;
    effect.enabled = true;
    return effect;
}

/// Opens the run's transaction, applies the effects and commits it under the intent's name.
void commit(EditorStore& store, const Timeline& timeline, const AIEditIntent& intent,
            const QList<std::pair<QString, QList<Effect>>>& effects, const QString& source)
{
    store.beginTransaction();
    if (!effects.isEmpty())
        AgentEffects::replaceFromSource(store, timeline, effects, source, QStringLiteral("Add Effect"), true);
    store.commitTransaction(intent.humanReadableName, true);
}

QString count(qsizetype n)
{
    return QString::number(n);
}

} // namespace

QString whiteBalanceSource()
{
    return QStringLiteral("auto_white_balance_suggestions");
}

QString audioCleanupSource()
{
    return QStringLiteral("audio_cleanup_chain_recommendations");
}

QString loudnessSource()
{
    return QStringLiteral("loudness_normalization_recommendations");
}

AIEditResult whiteBalance(EditorStore& store, const Timeline& timeline, const AIEditIntent& intent)
{
    const ClipMeasures measures(store);
    const QList<const Clip*> clips = considered(timeline);
    QList<std::pair<QString, QList<Effect>>> effects;
    QList<QString> corrected;
    QList<QString> skipped;
    for (const Clip* clip : clips) {
        const PerceptionShot* shot = measures.shotOf(*clip);
        if (shot && std::isfinite(shot->dominantWarmth) && std::abs(shot->dominantWarmth) >= 0.18) {
            Effect effect = effectOf(EffectTypeName::whiteBalance);
            effect.parameters.insert(QStringLiteral("temperature_offset"),
                                     CodableValue(-100.0 * std::clamp(shot->dominantWarmth, -1.0, 1.0)));
            effects.append({clip->id, {effect}});
            corrected.append(clip->id);
        } else {
            skipped.append(clip->id);
        }
    }
    commit(store, timeline, intent, effects, whiteBalanceSource());
    if (corrected.isEmpty())
        return AgentResults::success(intent.humanReadableName,
                                     QStringLiteral("No white balance issues detected on ")
                                         + CountText::of(clips.size(), u"clip")
                                         + QStringLiteral(". All within \u00b118% neutral."),
                                     {}, skipped);
    return AgentResults::success(intent.humanReadableName,
                                 QStringLiteral("Corrected white balance on ")
                                     + CountText::of(corrected.size(), u"clip") + QStringLiteral("; ")
                                     + count(skipped.size()) + QStringLiteral(" already neutral."),
                                 corrected, skipped);
}

CleanupPlan audioCleanupPlan(const EditorStore& store, const Timeline& timeline)
{
    const ClipMeasures measures(store);
    const LearningThresholds thresholds = LearningModuleStore::shared().resolveThresholds();
    CleanupPlan plan;
    for (const Clip* clip : considered(timeline)) {
        if (measures.isSilent(*clip)) {
            ++plan.silent;
            plan.skipped.append(clip->id);
            continue;
        }
        const PerceptionShot* shot = measures.shotOf(*clip);
        const double level = shot ? shot->audioRMS : -30.0;
        if (level > thresholds.loudnessTargetDB + 2) {
            ++plan.clean;
            plan.skipped.append(clip->id);
            continue;
        }
        plan.cleaned.append({clip->id, level < thresholds.audioDenoiseFloorDB + 17});
    }
    return plan;
}

QString cleanupMessage(qsizetype cleaned, qsizetype silent, qsizetype clean)
{
    if (cleaned > 0)
        return QStringLiteral("Cleanup applied to ") + CountText::of(cleaned, u"clip") + QStringLiteral("; skipped ")
            + count(silent) + QStringLiteral(" silent + ") + count(clean) + QStringLiteral(" already-clean.");
    if (silent >= 1 && clean == 0)
        return QStringLiteral("All ") + CountText::of(silent, u"clip")
            + QStringLiteral(" are silent \u2014 nothing to clean.");
    if (clean >= 1 && silent == 0)
        return QStringLiteral("All ") + CountText::of(clean, u"clip")
            + QStringLiteral(" already within target loudness range.");
    return count(silent) + QStringLiteral(" silent and ") + count(clean)
        + QStringLiteral(" already clean \u2014 no cleanup needed.");
}

AIEditResult loudness(EditorStore& store, const Timeline& timeline, const AIEditIntent& intent)
{
    const ClipMeasures measures(store);
    const double target = LearningModuleStore::shared().resolveThresholds().loudnessTargetDB;
    const QList<const Clip*> clips = considered(timeline);
    QList<std::pair<QString, QList<Effect>>> effects;
    QList<QString> normalised;
    QList<QString> skipped;
    qsizetype silent = 0;
    qsizetype atTarget = 0;
    for (const Clip* clip : clips) {
        if (measures.isSilent(*clip)) {
            ++silent;
            skipped.append(clip->id);
            continue;
        }
        const PerceptionShot* shot = measures.shotOf(*clip);
        const double level = shot ? shot->audioRMS : -25.0;
        const double difference = target - level;
        // A level or target that is not a number gives no gain to apply.
        if (!std::isnan(difference) && std::abs(difference) > 3) {
            Effect effect = effectOf(EffectTypeName::audioGain);
            effect.parameters.insert(QStringLiteral("gain_db"), CodableValue(std::clamp(difference, -12.0, 12.0)));
            effects.append({clip->id, {effect}});
            normalised.append(clip->id);
        } else {
            ++atTarget;
            skipped.append(clip->id);
        }
    }
    commit(store, timeline, intent, effects, loudnessSource());
    QString message;
    if (!normalised.isEmpty())
        message = QStringLiteral("Normalized ") + CountText::of(normalised.size(), u"clip") + QStringLiteral(" to ~")
            + QString::number(AgentChecks::truncated(target)) + QStringLiteral(" dBFS; ") + count(silent + atTarget)
            + QStringLiteral(" skipped.");
    else if (silent == clips.size())
        message = QStringLiteral("All ") + CountText::of(silent, u"clip")
            + QStringLiteral(" are silent \u2014 no loudness to normalize.");
    else if (atTarget == clips.size())
        message = QStringLiteral("All ") + CountText::of(atTarget, u"clip")
            + QStringLiteral(" already within \u00b13 dB of target.");
    else
        message = count(silent) + QStringLiteral(" silent + ") + count(atTarget)
            + QStringLiteral(" at target. No normalization applied.");
    return AgentResults::success(intent.humanReadableName, message, normalised, skipped);
}

} // namespace oryn::AgentRecommendations
