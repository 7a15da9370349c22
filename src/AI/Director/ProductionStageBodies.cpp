/*
 * Supplies the table that maps stage ids to the asynchronous bodies a production run executes.
 * Stages of one intent are written as planners: a planner looks at the context and the timeline
 * and returns what to send and how to word the answer, and `single` turns it into a body that runs
 * the intent and compares the timeline before and after. Ingest, silence clean-up and captions
 * have hand-written bodies, because they wait for a perception graph or a transcript first. They
 * share results through the store's analysis, so a graph or word list is stored there only while
 * the timeline still equals the one it was made from.
 */
#include "AI/Director/ProductionStageBodies.h"

#include "AI/Agent/AITimelineAgent.h"
#include "AI/Agent/AgentGraphSource.h"
#include "AI/Director/ProductionLabels.h"
#include "AI/Director/StageIntentSequence.h"
#include "Core/Engine/Analysis/TranscriptEngine.h"
#include "Core/Store/AnalysisResults.h"
#include "Core/Store/EditorStore.h"
#include "Platform/Foundation/EnumTraits.h"
#include "Platform/Foundation/FutureSource.h"
#include "Platform/Foundation/FutureThen.h"
#include "Platform/Foundation/MainThreadContext.h"

#include <QHash>

#include <cmath>
#include <optional>

namespace oryn::ProductionStageBodies {

namespace {

using StageIntentSequence::intent;

/// What a stage of one intent sends and how it reads the answer. Without an
/// intent the stage ends at once with `immediate` or fails with `refusal`.
struct SingleIntentStage {
    // Fractions reported on the way to the intent. They go into the sequence step when there is an
    // intent; otherwise `single` reports them itself.
    QList<double> progressBefore;
    std::optional<AIEditIntent> intent;
    // Called only after the intent succeeded, so it need not look at `success`. It may stay empty
    // when the stage has no intent.
    std::function<StageRunResult(const AIEditResult& result, const Timeline& before, const Timeline& after)> result;
    // Checked before `immediate`, so a stage that sets both fails.
    std::optional<StageRunError> refusal;
    // When this is empty too, and there is neither an intent nor a refusal, the stage succeeds
    // with a default result.
    std::optional<StageRunResult> immediate;
};

using SinglePlanner = std::function<SingleIntentStage(const StageRunContext& context, const Timeline& timeline)>;

// Wraps an outcome that is already known, so that branches with nothing to wait for return the
// same type as the asynchronous ones.
QFuture<StageOutcome> ready(StageOutcome outcome)
{
    return QtFuture::makeReadyFuture(std::move(outcome));
}

// Gives an empty timeline when the store is gone or has none open, so planners and result readers
// can treat both cases as a storyline without clips.
Timeline currentOf(const StageRunContext& context)
{
    if (context.store)
        if (std::optional<Timeline> timeline = context.store->currentTimeline())
            return std::move(*timeline);
    return {};
}

// The planner is called when the body runs, not when the table is built, so it sees the edits that
// earlier stages made.
StageBody single(SinglePlanner planner)
{
    return [planner](const StageRunContext& context) -> QFuture<StageOutcome> {
        // Copied before anything is sent. The continuation captures this copy, and result readers
        // measure changes against it after the store's timeline has been edited.
        const Timeline before = currentOf(context);
        SingleIntentStage stage = planner(context, before);
        // No intent means no call to the sequence. A refusal returns before 1.0 is reported, so a
        // refused stage stops at its last planned fraction.
        if (!stage.intent) {
            for (const double fraction : std::as_const(stage.progressBefore))
                context.progress(fraction);
            if (stage.refusal)
                return ready(std::unexpected(*stage.refusal));
            context.progress(1.0);
            return ready(stage.immediate.value_or(StageRunResult{}));
        }
        QList<StageIntentStep> steps{{*stage.intent, 1, stage.progressBefore, {}}};
        return FutureThen::onLater(
            StageIntentSequence::run(context, std::move(steps)), mainThreadContext(),
            [context, before, read = stage.result](const StageIntentSequence::Outcomes& outcomes) -> StageOutcome {
                // An error of the sequence itself is passed on unchanged; an intent that ran but
                // did not succeed is turned into intentFailed with the agent's message further
                // down.
                if (!outcomes)
                    return std::unexpected(outcomes.error());
                // Exactly one step was queued, so its outcome is the first entry. constFirst()
                // must not be called on an empty list.
                const AIEditResult& result = outcomes->constFirst().result;
                context.progress(1.0);
                if (!result.success)
                    return std::unexpected(StageRunError::intentFailed(result.message));
                // The timeline is read again here, after the edit, to serve as `after`. If the
                // store went away meanwhile, the reader gets an empty timeline.
                return read(result, before, currentOf(context));
            });
    };
}

QString count(qsizetype n)
{
    return QString::number(n);
}

/// Storyline clips of `after` that are new or sit elsewhere or show another range than in `before`.
int movedClips(const Timeline& before, const Timeline& after)
{
    // Clips are matched by id, not by position, so a clip that only changed its index in the list
    // is not counted. Clips that were removed are not counted either: if A (frames 0 to 100) is
    // deleted and B slides from 100 to 0, the result is 1, for B.
    QHash<QString, qsizetype> at;
    for (qsizetype i = 0; i < before.primaryStoryline.size(); ++i)
        at.insert(before.primaryStoryline.at(i).id, i);
    int moved = 0;
    for (qsizetype i = 0; i < after.primaryStoryline.size(); ++i) {
        const Clip& clip = after.primaryStoryline.at(i);
        const auto found = at.constFind(clip.id);
        // An id that `before` does not have is a new clip. It must be handled here, since `found`
        // cannot be dereferenced at the end.
        if (found == at.cend()) {
            ++moved;
            continue;
        }
        const Clip& old = before.primaryStoryline.at(*found);
        if (old.timelineStartFrame != clip.timelineStartFrame || old.durationFrames != clip.durationFrames
            || old.sourceInFrame != clip.sourceInFrame || old.sourceOutFrame != clip.sourceOutFrame)
            ++moved;
    }
    return moved;
}

int markersAdded(const Timeline& before, const Timeline& after)
{
    // This is a net difference: three markers added and one removed count as 2. A drop in the
    // number gives 0, so a summary never shows a negative count.
    return int(std::max<qsizetype>(0, after.markers.size() - before.markers.size()));
}

// Ids in the order the storyline holds them; the intents that take this list receive the current
// sequence.
QList<QString> storylineIds(const Timeline& timeline)
{
    QList<QString> ids;
    ids.reserve(timeline.primaryStoryline.size());
    for (qsizetype i = 0; i < timeline.primaryStoryline.size(); ++i)
        ids.append(timeline.primaryStoryline.at(i).id);
    return ids;
}

/// The timeline's rate, 1 when it is below 1 or not a number.
double rateOf(const Timeline& timeline)
{
    // The comparison is false for NaN as well, so that case also falls back to 1. The result is
    // therefore safe to divide by, as musicSelection does.
    return timeline.frameRate >= 1 ? timeline.frameRate : 1.0;
}

/// `seconds` at `rate`, the fraction dropped, kept within what a timeline can hold.
qint64 framesFor(double rate, double seconds)
{
    constexpr double kMaxFrames = 1e12;
    // Truncation keeps the count from exceeding the requested time: 60 s at 29.97 gives 1798.2, so
    // 1798 frames.
    const double frames = std::trunc(rate * seconds);
    // Written as a negated comparison so that NaN is caught along with zero and negative values;
    // `frames <= 0` would let NaN through to the cast.
    if (!(frames > 0))
        return 0;
    // The cap is applied while the value is still a double, because converting a double outside
    // the range of qint64 is undefined behaviour.
    return qint64(std::min(frames, kMaxFrames));
}

struct DeliveryFacts {
    // Empty when the platform sets no limit; pacingRefinement then leaves the timeline alone
    // unless the plan has its own target.
    std::optional<int> durationLimitSeconds;
    QList<QString> cutdownPlatforms;
    QString aspect;
};

// What the pacing, cutdown and export stages need to know about a platform. For reels, shorts and
// tiktok the cutdown list leaves out the platform itself, since the main edit is already made for
// it; the other platforms get all three.
DeliveryFacts deliveryFacts(TargetPlatform platform)
{
    const QString shorts = QStringLiteral("shorts"), reels = QStringLiteral("reels"), tiktok = QStringLiteral("tiktok");
    switch (platform) {
    case TargetPlatform::youtube: return {std::nullopt, {shorts, reels, tiktok}, QStringLiteral("16:9")};
    case TargetPlatform::reels: return {90, {shorts, tiktok}, QStringLiteral("9:16")};
    case TargetPlatform::shorts: return {60, {reels, tiktok}, QStringLiteral("9:16")};
    case TargetPlatform::tiktok: return {180, {shorts, reels}, QStringLiteral("9:16")};
    case TargetPlatform::linkedin: return {600, {shorts, reels, tiktok}, QStringLiteral("1:1")};
    case TargetPlatform::x: return {140, {shorts, reels, tiktok}, QStringLiteral("16:9")};
    case TargetPlatform::custom: return {std::nullopt, {shorts, reels, tiktok}, QStringLiteral("16:9")};
    }
    // Reached only by a value outside the enumerators. It yields no limit, no cutdowns and an
    // empty aspect.
    return {};
}

// The mood word is sent in the music intent and also appears in the stage's summary, so changing
// one of these strings changes both.
QString musicMood(ProductionStyle style)
{
    switch (style) {
    case ProductionStyle::viralShort: return QStringLiteral("upbeat");
    case ProductionStyle::educational: return QStringLiteral("neutral");
    case ProductionStyle::cinematic: return QStringLiteral("ambient");
    case ProductionStyle::podcast: return QStringLiteral("minimal");
    case ProductionStyle::documentary: return QStringLiteral("atmospheric");
    case ProductionStyle::custom: return QStringLiteral("neutral");
    }
    return QStringLiteral("neutral");
}

StageBody ingestAnalysis(GraphBuilder graphs)
{
    return [graphs](const StageRunContext& context) -> QFuture<StageOutcome> {
        context.progress(0.1);
        // Fails before the builder is called, because both the timeline and the store are
        // dereferenced below.
        if (!context.store || !context.store->currentTimeline())
            return ready(std::unexpected(StageRunError::perceptionBuildFailed()));
        // A copy, kept by the continuation and by the commit hook, so that both can tell which
        // document the graph describes even after the store has moved on.
        const Timeline timeline = *context.store->currentTimeline();
        return FutureThen::on(graphs(timeline, *context.store, context.cancel), mainThreadContext(),
                              [context, timeline](const QFuture<PerceptionGraph>& built) -> StageOutcome {
                                  // Must come before result(), since a cancelled future may hold
                                  // no graph to return.
                                  if (built.isCanceled())
                                      return std::unexpected(StageRunError::perceptionBuildFailed());
                                  const PerceptionGraph graph = built.result();
                                  // The graph may arrive after the run was cancelled. Cancellation
                                  // is tested again here so that a late graph is not handed to the
                                  // commit hook.
                                  if (context.isCancelled())
                                      return std::unexpected(StageRunError::cancelled());
                                  if (!context.store)
                                      return std::unexpected(StageRunError::transactionRolledBack(
                                          QStringLiteral("the timeline was closed")));
                                  context.progress(0.9);
                                  // Published once the stage's step is recorded, stamped with the count
                                  // that step reached, so the later stages read this graph as current.
                                  *context.afterCommit = [store = context.store, timeline, graph] {
                                      // The hook runs later than this continuation, so the store
                                      // and the timeline are checked once more. If the timeline
                                      // was edited in between, the graph is dropped, because
                                      // stamping it with the newer count would make
                                      // analysisIsCurrent accept shots of an older document.
                                      if (store && store->currentTimeline() == timeline)
                                          store->analysis().setPerceptionGraph(graph, store->mutationCount());
                                  };
                                  // Reports 0 changes, because analysis leaves the timeline as it
                                  // is; the shot and beat totals appear only in the summary.
                                  return StageRunResult{QStringLiteral("Analyzed ") + count(graph.shots.size())
                                                            + QStringLiteral(" shots, ") + count(graph.beats.size())
                                                            + QStringLiteral(" beats detected"),
                                                        0,
                                                        {}};
                              });
    };
}

// The summary is the agent's own message, and the change count is the number of clips it names as
// affected.
SingleIntentStage storyStructure(const StageRunContext&, const Timeline&)
{
    return {{0.2},
            intent(QStringLiteral("Analyze content structure"), AIEditKinds::AnalyzeContentStructure{}),
            [](const AIEditResult& r, const Timeline&, const Timeline&) {
                return StageRunResult{r.message, int(r.affectedClipIDs.size()), {}};
            },
            {},
            {}};
}

SingleIntentStage roughCut(const StageRunContext&, const Timeline& timeline)
{
    // An empty storyline refuses the stage instead of sending an empty draft, so the run records a
    // failure with its reason.
    if (timeline.primaryStoryline.size() == 0)
        return {{0.1}, std::nullopt, {}, StageRunError::noClipsOnTimeline(), {}};
    QList<Clip> clips;
    clips.reserve(timeline.primaryStoryline.size());
    for (qsizetype i = 0; i < timeline.primaryStoryline.size(); ++i)
        clips.append(timeline.primaryStoryline.at(i));
    return {
        {0.1, 0.4},
        intent(QStringLiteral("Generate rough cut"), AIEditKinds::ApplyDraftTimeline{clips}),
        [](const AIEditResult&, const Timeline& before, const Timeline& after) {
            // Counted by comparing timelines rather than from the agent's list, so clips that the
            // draft left in place with the same range do not count as arranged.
            const int moved = movedClips(before, after);
            return StageRunResult{
                QStringLiteral("Rough cut applied: ") + count(moved) + QStringLiteral(" clips arranged"), moved, {}};
        },
        {},
        {}};
}

SingleIntentStage silenceCleanup(const StageRunContext& context, const Timeline&)
{
    const std::optional<RemoteStyleDNA>& dna = context.plan.remoteStyleDNA;
    // The shortest pause to remove, in frames, so its length in time depends on the rate: 30
    // frames last 1 s at 30 fps and half a second at 60. Without a style DNA it is 30. A silence
    // ratio of 0.25 gives 45, which keeps more pauses; a ratio of exactly 0.1 is not above the
    // threshold and gives 20.
    const qint64 minFrames = !dna ? 30 : dna->silenceRatio > 0.1 ? 45 : 20;
    return {{0.1, 0.3},
            intent(QStringLiteral("Remove silent pauses"), AIEditKinds::RemoveSilentPauses{minFrames}),
            [](const AIEditResult& r, const Timeline&, const Timeline&) {
                const int n = int(r.affectedClipIDs.size());
                return StageRunResult{QStringLiteral("Removed ") + count(n) + QStringLiteral(" silent gaps"), n, {}};
            },
            {},
            {}};
}

/// Whether the store's perception graph describes the document as it is now.
bool analysisIsCurrent(const EditorStore& store)
{
    // The stamp is the mutation count for which the graph was stored. A stamp of 12 is current
    // while the count is 12 and stale once it reaches 13. A graph without a stamp is treated as
    // stale.
    const std::optional<qint64> stamp = store.analysis().perceptionGraphMutationCount();
    return store.analysis().perceptionGraph() && stamp && *stamp >= store.mutationCount();
}

/// Silence clean-up reads the shots of the timeline it cuts: when an earlier stage
/// of the run changed the timeline since the last analysis, it analyses again
/// first (a graph that cannot be had leaves the clean-up to say so).
StageBody silenceCleanupOnCurrentShots(GraphBuilder graphs)
{
    // Built once and captured by value, so each path below ends in the same clean-up body, which
    // plans from the store's timeline at the moment it is called.
    const StageBody cleanup = single(silenceCleanup);
    return [graphs, cleanup](const StageRunContext& context) -> QFuture<StageOutcome> {
        // With no store or timeline there is nothing to analyse, so the clean-up is left to
        // produce the outcome. With a current graph the second analysis is skipped.
        if (!context.store || !context.store->currentTimeline() || analysisIsCurrent(*context.store))
            return cleanup(context);
        const Timeline timeline = *context.store->currentTimeline();
        QFuture<QFuture<StageOutcome>> next = FutureThen::on(
            graphs(timeline, *context.store, context.cancel), mainThreadContext(),
            [context, timeline, cleanup](const QFuture<PerceptionGraph>& built) -> QFuture<StageOutcome> {
                // Cancellation and a closed store are checked before the clean-up is started,
                // because from there on the stage edits the document.
                if (context.isCancelled())
                    return ready(std::unexpected(StageRunError::cancelled()));
                if (!context.store)
                    return ready(std::unexpected(
                        StageRunError::transactionRolledBack(QStringLiteral("the timeline was closed"))));
                // The checks on the future keep result() from being called when no graph was
                // delivered. The timeline comparison keeps a graph of an older document from being
                // stamped with the present count. When a check fails, the store's graph stays as
                // it was and the clean-up still runs.
                if (built.isFinished() && !built.isCanceled() && built.resultCount() > 0
                    && context.store->currentTimeline() == timeline)
                    context.store->analysis().setPerceptionGraph(built.result(), context.store->mutationCount());
                return cleanup(context);
            });
        // The continuation returns a future of its own, so the two levels are joined into the
        // single future that a body must return.
        return FutureThen::flatten(next, mainThreadContext());
    };
}

// Sends the clip ids in their present order. The change count comes from comparing timelines, so
// it is 0 when the agent leaves each clip where it was.
SingleIntentStage hookOptimization(const StageRunContext&, const Timeline& timeline)
{
    return {{0.2, 0.5},
            intent(QStringLiteral("Optimize hook sequence"), AIEditKinds::Resequence{storylineIds(timeline)}),
            [](const AIEditResult& r, const Timeline& before, const Timeline& after) {
                const int moved = movedClips(before, after);
                return StageRunResult{QStringLiteral("Hook optimized: ") + r.message, moved, {}};
            },
            {},
            {}};
}

SingleIntentStage brollInsertion(const StageRunContext& context, const Timeline& timeline)
{
    // The keys of all the store's media assets are offered, next to the storyline ids. Without a
    // store the asset list is empty, and the intent is still sent.
    const QList<QString> assets = context.store ? context.store->mediaAssetDict().keys() : QList<QString>{};
    return {{0.1, 0.4},
            intent(QStringLiteral("Insert B-roll"), AIEditKinds::InsertBRoll{assets, storylineIds(timeline)}),
            [](const AIEditResult& r, const Timeline&, const Timeline&) {
                const int n = int(r.affectedClipIDs.size());
                return StageRunResult{QStringLiteral("Inserted ") + count(n) + QStringLiteral(" B-roll clips"), n, {}};
            },
            {},
            {}};
}

// Words in the store's analysis win over the transcript saved with the timeline, which is used
// only when the analysis has none. An empty list means that neither source has words.
QList<TranscriptWord> knownWords(const StageRunContext& context, const Timeline& timeline)
{
    QList<TranscriptWord> words;
    if (context.store)
        words = context.store->analysis().transcriptWords();
    if (words.isEmpty() && timeline.transcript)
        words = *timeline.transcript;
    return words;
}

SingleIntentStage captionGeneration(const StageRunContext& context, const Timeline& timeline)
{
    const QList<TranscriptWord> words = knownWords(context, timeline);
    // No speech is a valid outcome, so this uses `immediate` rather than `refusal`: the stage
    // succeeds with 0 changes and sends no intent.
    if (words.isEmpty())
        return {{0.2},
                std::nullopt,
                {},
                {},
                StageRunResult{QStringLiteral("Generated 0 caption clips: no speech was heard"), 0, {}}};
    return {
        {0.2},
        intent(QStringLiteral("Generate captions"), AIEditKinds::GenerateCaptions{words}),
        [](const AIEditResult& r, const Timeline&, const Timeline&) {
            const int n = int(r.affectedClipIDs.size());
            return StageRunResult{QStringLiteral("Generated ") + count(n) + QStringLiteral(" caption clips"), n, {}};
        },
        {},
        {}};
}

/// What the recogniser heard in the storyline's clips, or why it heard nothing.
using Heard = std::expected<QList<TranscriptWord>, QString>;

// Wraps the signal-driven engine in a future. The engine lives in a shared holder that the
// callback also captures, so it stays alive after this function returns and until `finish` lets it
// go.
QFuture<Heard> transcribe(const Timeline& timeline, const QList<MediaAsset>& assets)
{
    auto source = std::make_shared<FutureSource<Heard>>();
    auto engine = std::make_shared<std::unique_ptr<TranscriptEngine>>(std::make_unique<TranscriptEngine>());
    TranscriptEngine* running = engine->get();
    const auto finish = [source, engine] {
        TranscriptEngine* done = engine->get();
        // `changed` can fire several times. Calls during the run return here, and so do calls
        // after settling, when the holder is already empty; that way the source is settled only
        // once.
        if (!done || done->isTranscribing())
            return;
        // An error takes precedence over words, so a run that reports one settles as failed even
        // if it had heard something.
        if (done->errorMessage())
            source->settle(std::unexpected(*done->errorMessage()));
        else
            source->settle(done->words());
        // Let the engine go on a later turn: this runs inside its own notice.
        engine->release()->deleteLater();
    };
    // The engine is also the context object of the connection, so destroying it disconnects the
    // callback and frees the captured source and holder.
    QObject::connect(running, &TranscriptEngine::changed, running, finish);
    running->transcribe(timeline.primaryStoryline, assets, timeline.frameRate);
    // A run that could not start has said so already, inside the call.
    if (*engine && !(*engine)->isTranscribing())
        finish();
    return source->future();
}

/// Caption generation listens first when nothing of the timeline was transcribed:
/// the words are kept in the store's analysis, so the captions and later commands
/// read the same transcript.
StageBody captionGenerationWithTranscript()
{
    const StageBody captions = single(captionGeneration);
    return [captions](const StageRunContext& context) -> QFuture<StageOutcome> {
        if (!context.store || !context.store->currentTimeline())
            return captions(context);
        const Timeline timeline = *context.store->currentTimeline();
        // An existing transcript is reused, so the recogniser runs only when neither the analysis
        // nor the timeline has words.
        if (!knownWords(context, timeline).isEmpty())
            return captions(context);
        context.progress(0.1);
        QFuture<QFuture<StageOutcome>> next =
            FutureThen::on(transcribe(timeline, context.store->mediaAssetDict().values()), mainThreadContext(),
                           [context, timeline, captions](const Heard& heard) -> QFuture<StageOutcome> {
                               if (context.isCancelled())
                                   return ready(std::unexpected(StageRunError::cancelled()));
                               if (!context.store)
                                   return ready(std::unexpected(StageRunError::transactionRolledBack(
                                       QStringLiteral("the timeline was closed"))));
                               // A recogniser error fails the stage with its text. Hearing nothing
                               // without an error is different: the list is empty, and the caption
                               // body then reports 0 clips as a success.
                               if (!heard)
                                   return ready(std::unexpected(StageRunError::noTranscript(heard.error())));
                               // Must happen before captions() is called, because that body looks
                               // the words up again through knownWords and is not handed `heard`.
                               // If the timeline changed while listening, the words are not
                               // stored.
                               if (context.store->currentTimeline() == timeline)
                                   context.store->analysis().setTranscriptWords(*heard);
                               return captions(context);
                           });
        return FutureThen::flatten(next, mainThreadContext());
    };
}

SingleIntentStage musicSelection(const StageRunContext& context, const Timeline& timeline)
{
    const QString mood = musicMood(context.plan.style);
    const std::optional<EnergyBudget>& budget = context.plan.energyBudget;
    // Uses the first segment of the energy budget only. A missing budget, an empty one or a
    // non-finite intensity falls back to 0.6, so NaN does not reach the intent.
    const double energy =
        budget && !budget->segments.isEmpty() && std::isfinite(budget->segments.first().targetIntensity)
        ? budget->segments.first().targetIntensity
        : 0.6;
    qint64 end = 0;
    for (qsizetype i = 0; i < timeline.primaryStoryline.size(); ++i) {
        const Clip& clip = timeline.primaryStoryline.at(i);
        // Takes the furthest clip end instead of summing durations, so gaps count and list order
        // does not matter. Clips at 0 for 300 frames and at 300 for 150 end at 450, which is 15 s
        // at 30 fps. An empty storyline gives 0.
        end = std::max(end, clip.timelineStartFrame + clip.durationFrames);
    }
    const double seconds = double(end) / rateOf(timeline);
    return {{0.2},
            intent(QStringLiteral("Add music track"), AIEditKinds::AddMusicTrack{mood, energy, seconds}),
            [mood, seconds](const AIEditResult&, const Timeline&, const Timeline&) {
                // The summary drops the fraction, so 15.9 s reads as "15s", while the intent
                // received the full value. The change count is fixed at 1 for the one track.
                return StageRunResult{QStringLiteral("Added ") + mood + QStringLiteral(" music track (")
                                          + QString::number(qint64(seconds)) + QStringLiteral("s)"),
                                      1,
                                      {}};
            },
            {},
            {}};
}

SingleIntentStage pacingRefinement(const StageRunContext& context, const Timeline& timeline)
{
    const double rate = rateOf(timeline);
    // A target in the plan comes before the platform's limit, even when it is longer. A target of
    // 90 s at 30 fps is sent as 2700 frames.
    if (const std::optional<qint64> target = context.plan.targetDurationSeconds) {
        const QString seconds = QString::number(*target);
        return {{0.2},
                intent(QStringLiteral("Trim to target duration"),
                       AIEditKinds::TrimToTargetDuration{framesFor(rate, double(*target))}),
                [seconds](const AIEditResult& r, const Timeline&, const Timeline&) {
                    const int n = int(r.affectedClipIDs.size());
                    return StageRunResult{QStringLiteral("Pacing refined: trimmed to ") + seconds
                                              + QStringLiteral("s, ") + count(n) + QStringLiteral(" clips adjusted"),
                                          n,
                                          {}};
                },
                {},
                {}};
    }
    const DeliveryFacts facts = deliveryFacts(context.plan.targetPlatform);
    // youtube and custom have no limit in deliveryFacts, so without a target these plans end here
    // as a success with 0 changes.
    if (!facts.durationLimitSeconds)
        return {{0.2},
                std::nullopt,
                {},
                {},
                StageRunResult{QStringLiteral("No target duration \u2014 pacing unchanged"), 0, {}}};
    // Copied out along with the name because the result reader runs later and captures both by
    // value. For shorts the limit is 60, so 1800 frames at 30 fps.
    const int limit = *facts.durationLimitSeconds;
    const QString name = ProductionLabels::platform(context.plan.targetPlatform);
    return {{0.2},
            intent(QStringLiteral("Trim to platform limit"), AIEditKinds::TrimToTargetDuration{framesFor(rate, limit)}),
            [name, limit](const AIEditResult& r, const Timeline&, const Timeline&) {
                return StageRunResult{QStringLiteral("Trimmed to ") + name + QStringLiteral(" max (")
                                          + QString::number(limit) + QStringLiteral("s)"),
                                      int(r.affectedClipIDs.size()),
                                      {}};
            },
            {},
            {}};
}

SingleIntentStage thumbnailExtraction(const StageRunContext&, const Timeline&)
{
    return {{0.2},
            intent(QStringLiteral("Extract thumbnails"), AIEditKinds::ExtractThumbnails{5}),
            [](const AIEditResult&, const Timeline& before, const Timeline& after) {
                // Candidates are counted as the net gain in timeline markers, not from the agent's
                // clip list.
                const int n = markersAdded(before, after);
                return StageRunResult{
                    QStringLiteral("Extracted ") + count(n) + QStringLiteral(" thumbnail candidates"), n, {}};
            },
            {},
            {}};
}

SingleIntentStage chapterMarkers(const StageRunContext&, const Timeline&)
{
    return {{0.2},
            intent(QStringLiteral("Auto chapters"), AIEditKinds::AutoChapters{}),
            [](const AIEditResult& r, const Timeline& before, const Timeline& after) {
                // Takes the larger of the two counts: 3 more markers on the timeline and 5 ids
                // named by the agent are reported as 5.
                const int n = std::max(markersAdded(before, after), int(r.affectedClipIDs.size()));
                return StageRunResult{QStringLiteral("Added ") + count(n) + QStringLiteral(" chapter markers"), n, {}};
            },
            {},
            {}};
}

SingleIntentStage engagementReview(const StageRunContext&, const Timeline&)
{
    return {{0.3},
            intent(QStringLiteral("Predict engagement"), AIEditKinds::PredictEngagement{}),
            [](const AIEditResult& r, const Timeline&, const Timeline&) {
                // The change count is 0 whatever the agent names, since the stage only reports a
                // prediction.
                return StageRunResult{QStringLiteral("Engagement review: ") + r.message, 0, {}};
            },
            {},
            {}};
}

SingleIntentStage socialCutdowns(const StageRunContext& context, const Timeline&)
{
    // The same list goes into the intent and the summary, so the summary names the platforms that
    // were requested; the change count comes from the clips the agent names.
    const QList<QString> platforms = deliveryFacts(context.plan.targetPlatform).cutdownPlatforms;
    return {{0.2},
            intent(QStringLiteral("Social cutdowns"), AIEditKinds::SocialCutdown{platforms}),
            [platforms](const AIEditResult& r, const Timeline&, const Timeline&) {
                return StageRunResult{QStringLiteral("Generated cutdowns for ") + platforms.join(QStringLiteral(", ")),
                                      int(r.affectedClipIDs.size()),
                                      {}};
            },
            {},
            {}};
}

SingleIntentStage exportReadiness(const StageRunContext& context, const Timeline&)
{
    const TargetPlatform platform = context.plan.targetPlatform;
    const QString name = ProductionLabels::platform(platform);
    // The aspect appears only in the summary. The intent carries just the platform's raw value.
    const QString aspect = deliveryFacts(platform).aspect;
    return {{0.3},
            intent(QStringLiteral("Optimize for ") + name, AIEditKinds::OptimizeForPlatform{rawValue(platform)}),
            [name, aspect](const AIEditResult& r, const Timeline&, const Timeline&) {
                return StageRunResult{QStringLiteral("Export ready for ") + name + QStringLiteral(" (") + aspect
                                          + QStringLiteral(")"),
                                      int(r.affectedClipIDs.size()),
                                      {}};
            },
            {},
            {}};
}

} // namespace

ProductionStageRunner::StageBodies all(GraphBuilder graphs)
{
    // An empty std::function would throw when called, so the default is put in before the builder
    // is copied into the two bodies that use it.
    if (!graphs)
        graphs = [](const Timeline& timeline, const EditorStore& store, std::shared_ptr<std::atomic<bool>> cancel) {
            return AITimelineAgent::shared().graphSource().graph(timeline, store, std::move(cancel));
        };
    // The keys are the catalogue ids by which the runner finds a body, so renaming one here
    // without the catalogue leaves that stage without its body. The order of the entries follows
    // the stages but the lookup is by key.
    return {
        {QStringLiteral("ingestAnalysis"), ingestAnalysis(graphs)},
        {QStringLiteral("storyStructure"), single(storyStructure)},
        {QStringLiteral("roughCut"), single(roughCut)},
        {QStringLiteral("silenceCleanup"), silenceCleanupOnCurrentShots(graphs)},
        {QStringLiteral("hookOptimization"), single(hookOptimization)},
        {QStringLiteral("brollInsertion"), single(brollInsertion)},
        {QStringLiteral("transitionDesign"), transitionDesign()},
        {QStringLiteral("colorGrade"), colorGrade()},
        {QStringLiteral("audioMix"), audioMix()},
        {QStringLiteral("captionGeneration"), captionGenerationWithTranscript()},
        {QStringLiteral("titleGraphics"), titleGraphics()},
        {QStringLiteral("musicSelection"), single(musicSelection)},
        {QStringLiteral("pacingRefinement"), single(pacingRefinement)},
        {QStringLiteral("thumbnailExtraction"), single(thumbnailExtraction)},
        {QStringLiteral("chapterMarkers"), single(chapterMarkers)},
        {QStringLiteral("engagementReview"), single(engagementReview)},
        {QStringLiteral("socialCutdowns"), single(socialCutdowns)},
        {QStringLiteral("exportReadiness"), single(exportReadiness)},
    };
}

} // namespace oryn::ProductionStageBodies
