/*
 * Builds the clean-up edit in two stages: one measures, the other writes to the store. `prepare`
 * takes the plan, builds one solo mix request per planned clip with its new denoise in place, and
 * hands them to the sound measurement. When the loudness values arrive it returns a function that
 * runs `apply` on the timeline as it is at that moment. Plan entries, solo requests and
 * measurements are matched by index, so their order must stay the same from start to end. Early
 * refusals come back as futures that are already finished, without any measuring.
 */
#include "AI/Agent/AgentAudioCleanup.h"

#include "AI/Agent/AgentEffects.h"
#include "AI/Agent/AgentRecommendations.h"
#include "AI/Agent/AgentResults.h"
#include "AI/Agent/AgentSoundMeasure.h"
#include "Core/Learning/LearningModuleStore.h"
#include "Core/Models/Effects/EffectTypeName.h"
#include "Core/Models/Timeline/ClipIdTable.h"
#include "Core/Store/EditorStore.h"
#include "Platform/Foundation/FutureThen.h"
#include "Platform/Foundation/Uuid.h"

#include <QSet>

#include <algorithm>

namespace oryn::AgentAudioCleanup {
namespace {

/// The strength of the chain's denoise: the typed "denoise" command's own.
constexpr double kAggressiveness = 0.6;
// Serves both as the limit given to the gain calculation and as the `truePeakLimit` written in the
// record, so the two always agree.
constexpr double kTruePeakDB = -1.0;

// Keeps stack order, because `sameChain` pairs the effects by position. Effects without this
// source tag are ignored, so a clip's other effects never make its chain look different.
QList<Effect> ownEffects(const Clip& clip, const QString& source)
{
    QList<Effect> own;
    const CodableValue tag(source);
    for (const Effect& e : clip.details().effects)
        if (e.parameters.value(AgentEffects::sourceParameter()) == tag)
            own.append(e);
    return own;
}

// Where a clip lies, found once by its id as `AgentTimelineQuery::findClip` finds it
// (the first of an id, the storyline's before the connected ones): a plan of
// thousands of clips would otherwise look for each along the whole timeline. The
// table views the timeline's ids, so it lives no longer than the timeline.
struct Placed {
    const Clip* clip = nullptr;
    bool onStoryline = false;
};

ClipIdTable<Placed> clipsById(const Timeline& timeline)
{
    ClipIdTable<Placed> clips(timeline.primaryStoryline.size() + timeline.connectedClips.size());
    // The storyline goes first because the first entry of an id wins; swapping the order would
    // give an id found in both lists the connected clip and the wrong `onStoryline`.
    for (const bool onStoryline : {true, false})
        for (const Clip& c : onStoryline ? timeline.primaryStoryline : timeline.connectedClips)
            clips.insert(c.id, {&c, onStoryline});
    return clips;
}

// The sizes are compared first because this form of `std::equal` reads as many elements from `b`
// as `a` has, and would run past the end of a shorter `b`. A clip with the denoise alone therefore
// differs from a chain of denoise and gain.
bool sameChain(const QList<Effect>& a, const QList<Effect>& b)
{
    return a.size() == b.size() && std::equal(a.cbegin(), a.cend(), b.cbegin(), &AgentEffects::sameSettings);
}

// Stores the gain that was worked out together with the loudness it came from, so the record holds
// a fixed gain and needs no new measurement to be read.
Effect normaliseRecord(const LoudnessMeasurement& heard, double target)
{
    const AgentSoundMeasure::Gain gain = AgentSoundMeasure::toward(heard, target, kTruePeakDB);
    return AgentEffects::record(EffectTypeName::audioNormalize,
                                {{QStringLiteral("targetLUFS"), CodableValue(target)},
                                 {QStringLiteral("truePeakLimit"), CodableValue(kTruePeakDB)},
                                 {QStringLiteral("algorithm"), CodableValue(QStringLiteral("ITU-R_BS.1770-4"))},
                                 {QStringLiteral("measuredLUFS"), CodableValue(heard.integratedLUFS)},
                                 {QStringLiteral("gainDB"), CodableValue(gain.gainDB)}});
}

AIEditResult apply(EditorStore& store, const Timeline& timeline, const QString& name,
                   const AgentRecommendations::CleanupPlan& plan,
                   const QList<std::optional<LoudnessMeasurement>>& measured, const Effect& denoise, double target)
{
    const QString source = AgentRecommendations::audioCleanupSource();
    QList<std::pair<QString, QList<Effect>>> chains;
    QList<QString> cleaned;
    QSet<QString> skipped(plan.skipped.cbegin(), plan.skipped.cend());
    qsizetype silent = plan.silent, clean = plan.clean;
    const ClipIdTable<Placed> clips = clipsById(timeline);
    for (qsizetype i = 0; i < plan.cleaned.size(); ++i) {
        const AgentRecommendations::CleanupPlan::Entry& entry = plan.cleaned.at(i);
        const Placed* placed = clips.find(entry.clipID);
        const Clip* now = placed ? placed->clip : nullptr;
        // Needs one measurement per plan entry, which `prepare` checks before it hands out this
        // function. A clip that has left the timeline since the plan was made is counted with the
        // silent ones.
        if (!now || !AgentSoundMeasure::isHeard(measured.at(i))) {
            ++silent;
            skipped.insert(entry.clipID);
            continue;
        }
        QList<Effect> chain{denoise};
        // All clips share the one `denoise` value, so each copy needs an id of its own.
        chain.first().id = newUuidString();
        // The gain stands after the denoise because the loudness was measured with that denoise
        // applied; it corrects the level that is left once the noise is lowered.
        if (entry.normalise)
            chain.append(AgentEffects::fromSource(normaliseRecord(*measured.at(i), target), source));
        if (sameChain(ownEffects(*now, source), chain)) {
            ++clean;
            skipped.insert(entry.clipID);
            continue;
        }
        chains.append({now->id, chain});
        cleaned.append(now->id);
    }
    // The set has no order, so the storyline is walked again to list the skipped ids in timeline
    // order. Ids that are not on the storyline are left out of this list, though they still count
    // in `silent` and `clean`.
    QList<QString> skippedInOrder;
    for (const Clip& clip : timeline.primaryStoryline)
        if (skipped.contains(clip.id))
            skippedInOrder.append(clip.id);
    const QString message = AgentRecommendations::cleanupMessage(cleaned.size(), silent, clean);
    if (chains.isEmpty())
        return AgentResults::failure(message, name, skippedInOrder);
    // Reached only with at least one chain to write, so an edit that changes nothing opens no
    // transaction.
    store.beginTransaction();
    AgentEffects::replaceFromSource(store, timeline, chains, source, QStringLiteral("Add Effect"), true);
    store.commitTransaction(name, true);
    return AgentResults::success(name, message, cleaned, skippedInOrder);
}

} // namespace

QFuture<AgentApply> prepare(const AgentRequest& request)
{
    const QString name = request.intent.humanReadableName;
    if (!request.store || !request.jobs)
        return AgentResults::ready(AgentResults::failure(QStringLiteral("No active timeline."), name));
    const AgentRecommendations::CleanupPlan plan =
        AgentRecommendations::audioCleanupPlan(*request.store, request.timeline);
    if (plan.cleaned.isEmpty())
        return AgentResults::ready(AgentResults::failure(
            AgentRecommendations::cleanupMessage(0, plan.silent, plan.clean), name, plan.skipped));
    const std::optional<AudioMixdownRequest> base = AgentSoundMeasure::baseRequest(request);
    if (!base)
        return AgentResults::ready(AgentResults::failure(QStringLiteral("No active timeline."), name));
    // The thresholds are read once, here, and the values travel with the returned function. The
    // denoise that is applied is thus the one that was measured, even if the learned values change
    // meanwhile.
    const LearningThresholds thresholds = LearningModuleStore::shared().resolveThresholds();
    const QString source = AgentRecommendations::audioCleanupSource();
    const Effect denoise =
        AgentEffects::fromSource(AgentEffects::denoiseRecord(kAggressiveness, thresholds.audioDenoiseFloorDB), source);
    const CodableValue tag(source);
    const ClipIdTable<Placed> clips = clipsById(request.timeline);
    QList<AudioMixdownRequest> solos;
    solos.reserve(plan.cleaned.size());
    for (const AgentRecommendations::CleanupPlan::Entry& entry : plan.cleaned) {
        // The plan comes from this timeline, so every clip is there.
        const Placed& placed = *clips.find(entry.clipID);
        Clip clip = *placed.clip;
        QList<Effect>& stack = clip.editDetails().effects;
        // An earlier chain from this source is taken out before the new denoise goes in. Otherwise
        // the clip would be measured with two denoises, or with an old gain that `apply` is about
        // to replace.
        stack.removeIf([&](const Effect& e) { return e.parameters.value(AgentEffects::sourceParameter()) == tag; });
        stack.append(denoise);
        solos.append(AgentSoundMeasure::soloRequest(*base, clip, placed.onStoryline));
    }
    const double target = thresholds.loudnessTargetDB;
    // The lambdas capture by value because they run after `prepare` has returned.
    return FutureThen::after(
        AgentSoundMeasure::measure(request, std::move(solos)),
        [name, plan, denoise, target](const QList<std::optional<LoudnessMeasurement>>& measured) -> AgentApply {
            // Fewer results than planned clips means the run was cut short. With 5 clips and 3
            // results nothing is applied, not even to the 3, and `apply` can rely on an index for
            // each entry.
            if (measured.size() < plan.cleaned.size())
                return [name](EditorStore&, const Timeline&) {
                    return AgentResults::failure(QStringLiteral("The sound measurement was cancelled."), name);
                };
            return [name, plan, denoise, target, measured](EditorStore& store, const Timeline& timeline) {
                return apply(store, timeline, name, plan, measured, denoise, target);
            };
        });
}

} // namespace oryn::AgentAudioCleanup
