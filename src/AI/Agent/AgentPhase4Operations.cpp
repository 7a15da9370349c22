/*
 * Turns a feature id into an operation and prepares it as a function to be applied to the store. A
 * single feature goes from its id to its intent and operation, then through one switch that either
 * wraps a plain function, builds an edit for another prepare method or starts an analysis. Running
 * all features uses a shared state object: each step prepares one feature, applies it through the
 * request's applyStep on a later turn and then starts the next. The function handed back at the
 * end of such a run only reports the total, because the edits have been made by then.
 */
#include "AI/Agent/AITimelineAgent.h"
#include "AI/Agent/AgentAudioCleanup.h"
#include "AI/Agent/AgentClipHealth.h"
#include "AI/Agent/AgentCreatorOperations.h"
#include "AI/Agent/AgentEditOperations.h"
#include "AI/Agent/AgentMarkerClips.h"
#include "AI/Agent/AgentQualityRationale.h"
#include "AI/Agent/AgentRecommendations.h"
#include "AI/Agent/AgentResults.h"
#include "AI/Agent/AgentStructureMarkers.h"
#include "AI/Agent/AgentTimelineQuery.h"
#include "AI/Agent/Phase4Features.h"
#include "Core/Models/Publish/SocialPlatformInfo.h"
#include "Core/Models/Timeline/ClipKind.h"
#include "Core/Store/AnalysisResults.h"
#include "Core/Store/EditorStore.h"
#include "Platform/Foundation/CountText.h"
#include "Platform/Foundation/FutureSource.h"
#include "Platform/Foundation/FutureThen.h"
#include "Platform/Foundation/Job.h"
#include "Platform/Foundation/MainThreadDelivery.h"

#include <QDateTime>

#include <algorithm>
#include <utility>

// The feature commands: "phase4 " and a feature id, each running one operation
// under the feature's own intent, and the run of all of them.

namespace oryn {
namespace {

using AgentResults::failure;
using AgentResults::ready;
using AgentResults::success;

/// An operation with nothing to analyse that works on the store and its timeline.
using SyncOperation = AIEditResult (*)(EditorStore&, const Timeline&, const AIEditIntent&);

// Nothing is computed here: the operation runs when the returned function is called, on the store
// and timeline passed at that moment. The intent is captured by value because the request it came
// from may be gone by then.
QFuture<AgentApply> synchronous(SyncOperation operation, const AIEditIntent& intent)
{
    return ready(AgentApply([operation, intent](EditorStore& store, const Timeline& timeline) {
        return operation(store, timeline, intent);
    }));
}

/// The graph's words that lie where a timeline can hold them (a graph read from
/// elsewhere may hold any frames), in graph order.
QList<TranscriptWord> graphWords(const AgentRequest& request)
{
    // Without a store or a graph the list is empty, which the caption operation answers with its
    // failure about missing transcript words.
    if (!request.store)
        return {};
    const auto& graph = request.store->analysis().perceptionGraph();
    if (!graph)
        return {};
    QList<TranscriptWord> words;
    words.reserve(graph->transcriptWords.size());
    // A word that starts and ends on the same frame is kept; one that runs from 50 back to 40 is
    // dropped.
    for (const TranscriptWord& word : graph->transcriptWords)
        if (AgentMarkerClips::isPlaceable(word.startFrame) && AgentMarkerClips::isPlaceable(word.endFrame)
            && word.startFrame <= word.endFrame)
            words.append(word);
    return words;
}

// Ids in storyline order, connected clips left out. The order matters to colour matching, which
// takes the first id as its source.
QList<QString> storylineClipsWithMedia(const Timeline& timeline)
{
    QList<QString> ids;
    for (const Clip& clip : timeline.primaryStoryline)
        if (clip.assetId)
            ids.append(clip.id);
    return ids;
}

// Shared by the two places where beat sync gives up, before any detection and after one that found
// nothing, so both give the same answer.
QString noMusic()
{
    return QStringLiteral("No audio/music clip found. Add a music track and try again.");
}

// Holds its own copy of the beats, since the detection result or graph they came from need not
// last until the edit is applied. The number in the message is that of the beats, not of the cuts
// moved.
AgentApply beatSyncWith(const QList<qint64>& beats, const QString& name)
{
    return [beats, name](EditorStore& store, const Timeline&) {
        AITimelineAgent::applyBeatSyncOn(store, beats);
        return success(name,
                       QStringLiteral("Synced cuts to ") + CountText::of(beats.size(), u"beat")
                           + QStringLiteral(" via spectral onset detection."));
    };
}

/// The graph's beats, or the beats found in the first audio clip's media.
QFuture<AgentApply> beatSync(const AgentRequest& request)
{
    const QString name = request.intent.humanReadableName;
    if (!request.store)
        return ready(failure(QStringLiteral("No active timeline.")));
    // Beats already in the graph are preferred, and detection is started only when there are none.
    QList<qint64> beats;
    if (const auto& graph = request.store->analysis().perceptionGraph()) {
        beats.reserve(graph->beats.size());
        for (const PerceptionBeat& beat : graph->beats)
            beats.append(beat.frame);
    }
    if (!beats.isEmpty())
        return ready(beatSyncWith(beats, name));
    QString music;
    // Takes the first audio clip in the order allClips gives and looks no further.
    for (const Clip& clip : AgentTimelineQuery::allClips(request.timeline)) {
        if (ClipKind::isAudio(clip.type)) {
            music = clip.id;
            break;
        }
    }
    // Detection needs both a clip and a job runner. Lacking either is answered as a success that
    // carries the hint, not as a failure.
    if (music.isEmpty() || !request.jobs)
        return ready(success(name, noMusic()));
    return FutureThen::after(AITimelineAgent::detectBeatsOn(*request.store, *request.jobs, music),
                             [name](const QList<qint64>& found) -> AgentApply {
                                 // Finding no beats still yields a callable function, one that
                                 // changes nothing and returns the hint. An empty function would
                                 // instead be treated by a run of all features as a step that
                                 // failed.
                                 if (found.isEmpty())
                                     return [name](EditorStore&, const Timeline&) { return success(name, noMusic()); };
                                 return beatSyncWith(found, name);
                             });
}

// Only reports the consent state; neither the store nor the timeline is touched.
QFuture<AgentApply> learningEventsStatus(const AgentRequest& request)
{
    const QString name = request.intent.humanReadableName;
    const auto consent = request.consent;
    return ready(AgentApply([name, consent](EditorStore&, const Timeline&) {
        // Read when the result is applied rather than when it is prepared, so a change of consent
        // in between is reflected. The request's own callback wins; the stored state is loaded
        // only if there is no callback.
        const AILearningConsentState state = consent ? consent() : AILearningConsentStore::load();
        return success(name,
                       state == AILearningConsentState::agreed
                           ? QStringLiteral("Learning events active. Corrections and exports captured for "
                                            "consented model improvements.")
                           : QStringLiteral("Learning events: consent not granted. No usage data is collected."));
    }));
}

// Builds the report from the graph as it stands when applied. The intent and the callback are
// copied out of the request for that later call.
QFuture<AgentApply> qualityRationale(const AgentRequest& request)
{
    const AIEditIntent intent = request.intent;
    const auto keep = request.keepQualityReport;
    return ready(AgentApply([intent, keep](EditorStore& store, const Timeline&) {
        const auto made = AgentQualityRationale::report(store, QDateTime::currentDateTime());
        // The callback gets a report only if one was made, so a missing graph does not replace an
        // earlier report with nothing. The answer below handles both cases.
        if (made && keep)
            keep(*made);
        return AgentQualityRationale::result(made, intent);
    }));
}

// Fixes the threshold at 0.4, which gives the function the three-parameter shape that
// `synchronous` takes.
AIEditResult lowQualityAtForty(EditorStore& store, const Timeline& timeline, const AIEditIntent& intent)
{
    return AgentClipHealth::lowQualityClips(store, timeline, intent, 0.4);
}

// Drops the store, which the recommendation does not take, so that the function fits
// `SyncOperation`.
AIEditResult musicStyle(EditorStore&, const Timeline& timeline, const AIEditIntent& intent)
{
    return AgentCreatorOperations::musicStyleRecommendation(timeline, intent);
}

/// One run of every feature: where it has got to and what the features affected.
struct Phase4Run {
    AgentRequest request;
    // Owned by the run, so the operations object stays alive between steps even if its other
    // owners let go of it.
    std::shared_ptr<AgentEditOperations> operations;
    // Settled by the step that ends the run: with an empty function when it is stopped, or with
    // the summary when the list is done.
    FutureSource<AgentApply> done;
    // Moved on before the feature starts, so a feature that fails is not tried again.
    size_t next = 0;
    // A sum over features, not a count of distinct clips: a clip changed by two features adds 2.
    qint64 affected = 0;
};

// Does one step and arranges the next. Each next call comes from a delivery on the event loop, so
// the steps do not nest on the stack, and the shared pointer captured there keeps the run alive in
// between.
void runNext(const std::shared_ptr<Phase4Run>& run)
{
    const AgentRequest& base = run->request;
    // Tested at the start of every step. Stopping here leaves in place what earlier features have
    // applied; nothing is rolled back.
    if (!base.store || (base.job && base.job->isCancelled())) {
        run->done.settle({});
        return;
    }
    const auto& features = Phase4Features::runList();
    if (run->next >= features.size()) {
        // The 23 is fixed text, here and in the name below, and does not follow the size of the
        // list; adding or removing a feature means changing both.
        const QString message = QStringLiteral("Ran all 23 AI features. ") + CountText::of(run->affected, u"clip")
            + QStringLiteral(" affected.");
        const AIEditResult summary = success(QStringLiteral("Run All 23 AI Features"), message);
        run->done.settle(AgentApply([summary](EditorStore&, const Timeline&) { return summary; }));
        return;
    }
    const Phase4Feature& feature = features[run->next++];
    const AIEditIntent intent = Phase4Features::intentFor(QLatin1String(feature.id));
    const AgentRequest request = AgentEditOperations::requestFor(intent, base);
    // A feature whose analysis was stopped counts as failed; the run goes on.
    QFuture<AgentApply> part =
        FutureThen::after(run->operations->preparePhase4Operation(feature.operation, request),
                          [](QFuture<AgentApply> done) { return done.isCanceled() ? AgentApply{} : done.result(); });
    // Each feature applies on a later turn of the event loop, so the run never holds the window.
    MainThreadDelivery::later(std::move(part), [run, intent](const AgentApply& apply) {
        // An empty function, or a request without applyStep, adds nothing to the total, and the
        // run still moves on.
        if (apply && run->request.applyStep) {
            const AIEditResult result = run->request.applyStep(intent, apply);
            run->affected += result.affectedClipIDs.size();
        }
        // Called after the apply, so the next feature is prepared only once this one's edits are
        // in.
        runNext(run);
    });
}

} // namespace

QFuture<AgentApply> AgentEditOperations::preparePhase4(const QString& featureID, const AgentRequest& request)
{
    if (Phase4Features::isRunAll(featureID))
        return prepareAllPhase4(request);
    // Made before the operation is looked up, because the failure for an unknown id is reported
    // under its name.
    const AIEditIntent intent = Phase4Features::intentFor(featureID);
    const auto operation = Phase4Features::operationOf(featureID);
    if (!operation)
        return ready(failure(QStringLiteral("Unknown AI feature: ") + featureID + u'.', intent.humanReadableName));
    // The request is rebuilt around the feature's intent, so the operation names its result after
    // the feature and not after the command that was typed.
    return appliedAs(intent, preparePhase4Operation(*operation, requestFor(intent, request)));
}

// The single place where an operation is tied to its code, used both for one feature and for the
// run of all. It expects `request` to carry the feature's own intent already.
QFuture<AgentApply> AgentEditOperations::preparePhase4Operation(Phase4Operation operation, const AgentRequest& request)
{
    const AIEditIntent& intent = request.intent;
    using enum Phase4Operation;
    // There is no default branch, so a compiler can warn when a new enumerator has no case.
    switch (operation) {
    case removeFillers: return prepare(AIEditKinds::RemoveFillersFromTranscript{graphWords(request)}, request);
    // The `oryn::` is needed: `using enum` brings in an enumerator of the same name, which hides
    // the function. The same holds for qualityRationale and musicStyle below.
    case beatSync: return oryn::beatSync(request);
    case brollSuggestions: return prepareBRollSuggestions(request);
    case captions: return prepare(AIEditKinds::GenerateCaptions{graphWords(request)}, request);
    case colorMatch: {
        const QList<QString> withMedia = storylineClipsWithMedia(request.timeline);
        // Must come before first(), which needs a non-empty list.
        if (withMedia.isEmpty())
            return ready(failure(QStringLiteral("No source clip with media found."), intent.humanReadableName));
        QList<QString> targets;
        // With clips a, b and c, a is the source and b and c are the targets. A lone clip leaves
        // the target list empty, and that case is left to the colour match operation.
        for (const QString& id : withMedia)
            if (id != withMedia.first())
                targets.append(id);
        return prepare(AIEditKinds::ColorMatch{withMedia.first(), targets}, request);
    }
    case subjectReframe:
        return prepare(AIEditKinds::SmartReframe{storylineClipsWithMedia(request.timeline), ReframeSubjectType::face},
                       request);
    case sceneSegmentation: return synchronous(&AgentStructureMarkers::sceneSegmentation, intent);
    case transcriptLinking: return synchronous(&AgentStructureMarkers::transcriptLinking, intent);
    case voiceoverTiming: return synchronous(&AgentStructureMarkers::voiceoverWindows, intent);
    case titleCards: return synchronous(&AgentStructureMarkers::titleCards, intent);
    case duplicateClips: return synchronous(&AgentClipHealth::duplicateClips, intent);
    case lowQualityClips: return synchronous(&lowQualityAtForty, intent);
    case continuity: return synchronous(&AgentClipHealth::continuity, intent);
    case exportReadiness: return synchronous(&AgentClipHealth::exportReadiness, intent);
    case whiteBalance: return synchronous(&AgentRecommendations::whiteBalance, intent);
    case audioCleanup: return AgentAudioCleanup::prepare(request);
    case loudness: return synchronous(&AgentRecommendations::loudness, intent);
    case socialCutdown: return prepareSocialCutdown(SocialPlatform::tiktok, request);
    case learningEvents: return learningEventsStatus(request);
    case qualityRationale: return oryn::qualityRationale(request);
    case highlights: return synchronous(&AgentCreatorOperations::highlightDetection, intent);
    case musicStyle: return synchronous(&oryn::musicStyle, intent);
    case strengthenHook: return synchronous(&AgentCreatorOperations::strengthenHook, intent);
    }
    // Reached only by a value that matches no enumerator, such as one cast from a number.
    return ready(failure(QStringLiteral("Unknown AI feature."), intent.humanReadableName));
}

QFuture<AgentApply> AgentEditOperations::prepareAllPhase4(const AgentRequest& request)
{
    auto run = std::make_shared<Phase4Run>();
    run->request = request;
    // The run outlives this call, so it needs shared ownership. If no shared pointer owns this
    // object, lock() gives null and the run is refused below.
    run->operations = std::dynamic_pointer_cast<AgentEditOperations>(weak_from_this().lock());
    if (!run->operations)
        return ready(failure(QStringLiteral("The AI features can run only through the timeline agent.")));
    QFuture<AgentApply> done = run->done.future();
    // The first step can settle the run before it returns, for example when the store is null or
    // the job is already cancelled, so the future may be finished when the caller gets it.
    runNext(run);
    return done;
}

// Builds a trim to the platform's length, has it prepared like any other edit, and then renames
// the result and extends its message.
QFuture<AgentApply> AgentEditOperations::prepareSocialCutdown(SocialPlatform platform, const AgentRequest& request)
{
    // Platforms other than these two get 60 seconds.
    const qint64 seconds = platform == SocialPlatform::instagram ? 30 : platform == SocialPlatform::linkedin ? 90 : 60;
    const double rate = AgentTimelineQuery::fps(request.timeline);
    // The fraction is dropped: 60 seconds at 30 frames per second are 1800 frames, at 29.97 they
    // are 1798.
    const qint64 target = std::max(qint64(rate * double(seconds)), qint64(rate));
    const QString platformName = SocialPlatformInfo::displayName(platform);
    AIEditIntent trim;
    trim.humanReadableName = QStringLiteral("Social Cutdown: ") + platformName;
    trim.naturalLanguageQuery = QStringLiteral("trim to ") + QString::number(seconds) + QStringLiteral(" seconds");
    trim.editType.payload = AIEditKinds::TrimToTargetDuration{target};
    trim.respectProtectedRegions = true;
    const QString name =
        trim.humanReadableName + QStringLiteral(" (") + QString::number(seconds) + QStringLiteral("s)");
    const QString suffix = QStringLiteral(" Platform: ") + platformName + QStringLiteral(" target ")
        + QString::number(seconds) + QStringLiteral("s.");
    return FutureThen::after(prepareFresh(trim, request), [name, suffix](const AgentApply& apply) {
        // An empty function has to stay empty. Wrapped in the function below it would look
        // callable, and calling it would then fail.
        if (!apply)
            return AgentApply{};
        return AgentApply([apply, name, suffix](EditorStore& store, const Timeline& timeline) {
            // The trim runs first, and its affected clips and outcome are kept. The suffix is
            // added whether the trim succeeded or not.
            AIEditResult result = apply(store, timeline);
            result.appliedCommandName = name;
            result.message += suffix;
            return result;
        });
    });
}

} // namespace oryn
