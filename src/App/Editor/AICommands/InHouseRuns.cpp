/*
 * Carries a command from the GUI thread to a worker and back. start() copies all that the run
 * needs from the store, so the job works on those copies alone: it builds the perception graph,
 * then a plan or a draft from it. finish() receives the outcome, updates the store and the
 * progress strip, and applies or announces the result according to the run's kind. An outcome
 * without a graph stands for a run that could not be analysed, and the counters raised in start()
 * are lowered in finish() on that path too.
 */
#include "App/Editor/AICommands/InHouseRuns.h"

#include "AI/Provider/AIEditPlanner.h"
#include "AI/Provider/AIQualityEvaluator.h"
#include "AI/Provider/InHouseLocalAIProvider.h"
#include "AI/Provider/PerceptionGraphBuilder.h"
#include "App/Editor/AICommands/InHousePlanApplication.h"
#include "App/Editor/AICommands/InHouseWorkflowRouter.h"
#include "App/Editor/BackgroundProgress.h"
#include "App/Editor/EditorSession.h"
#include "Core/Engine/Analysis/ShotAtFrame.h"
#include "Core/Engine/Assistive/InHousePlanEdits.h"
#include "Core/Engine/Audio/ClipAudioAnalyzer.h"
#include "Core/Models/AI/AIEditResult.h"
#include "Core/Models/Effects/EffectTypeName.h"
#include "Core/Store/EditorStore.h"
#include "Platform/Foundation/CountText.h"
#include "Platform/Foundation/IsoDate.h"
#include "Platform/Foundation/JobSlot.h"
#include "Platform/Foundation/Uuid.h"
#include "Platform/Media/AudioPcmReader.h"

#include <QDateTime>
#include <QHash>

#include <algorithm>
#include <cmath>
#include <vector>

namespace oryn {

namespace {

// Stands in for the project id in both the planning request and the graph build, so the two agree
// when no project is open.
const QString kNoProject = QStringLiteral("active-project");

/// A quick fix cleans the sound of each target clip whose own stretch of its file
/// measures as noisy or humming, by the amount its analysis recommends, unless the
/// plan cleans it already; clean sound is left alone. Runs on the job's thread.
void addMeasuredNoiseFixes(AIEditPlan& plan, const Timeline& timeline, const QList<QString>& targets,
                           const QMap<QString, MediaAsset>& assets, const JobContext& job)
{
    constexpr double kLoudnessTarget = -16.0;
    for (const QString& id : targets) {
        // Checked before each clip and again for each chunk read, since decoding is the slow part.
        // Fixes already added stay in the plan.
        if (job.isCancelled())
            return;
        // Looks through the plan as it grows, so a noise clean appended earlier in this loop
        // counts too.
        const bool cleaned = std::any_of(plan.operations.cbegin(), plan.operations.cend(), [&](const auto& o) {
            const auto* clean = o.template as<AudioCleanOperation>();
            return clean && clean->clipID == id;
        });
        const Clip* clip = nullptr;
        // The storyline is searched before the connected clips and the first match is kept.
        // Connected clips can therefore get a sound fix, while the colour fixes below look at the
        // storyline only.
        for (const ClipList* list : {&timeline.primaryStoryline, &timeline.connectedClips})
            for (const Clip& c : *list)
                if (!clip && c.id == id)
                    clip = &c;
        if (cleaned || !clip || !clip->assetId)
            continue;
        // A clip whose asset is not in the project's list, or has no file path, is passed over
        // without failing the run.
        const auto asset = assets.constFind(*clip->assetId);
        if (asset == assets.cend() || asset->filePath.isEmpty())
            continue;
        // The clip's own stretch of its file (its first 20 s at most), not the
        // file's beginning: another clip of the same file may be the noisy one.
        auto reader = AudioPcmReader::open(asset->filePath);
        if (!reader || (*reader)->sampleRate() <= 0)
            continue;
        const int rate = (*reader)->sampleRate();
        // A frame rate that is zero, negative or not finite falls back to 30, which keeps the
        // divisions below valid.
        const double fps = std::isfinite(timeline.frameRate) && timeline.frameRate > 0 ? timeline.frameRate : 30.0;
        // The read limit is a sample count, so dividing by the rate turns it into seconds. At 30
        // fps a 90-frame clip asks for 3 seconds, and a source-in of frame 60 makes the read begin
        // at 2 seconds.
        const double seconds =
            std::min(double(clip->durationFrames) / fps, double(ClipAudioAnalyzer::kReadLimit) / rate);
        std::vector<qint16> samples;
        (void)(*reader)->readMonoS16Range(rate, double(clip->sourceInFrame) / fps, seconds,
                                          [&](std::span<const qint16> chunk) {
                                              samples.insert(samples.end(), chunk.begin(), chunk.end());
                                              return !job.isCancelled();
                                          });
        const ClipAudioAnalysis sound = ClipAudioAnalyzer::measure(samples, rate, 1);
        // Noise is tested first, so a clip with both noise and hum gets the noise clean only. The
        // recommendation is a percentage and the operation takes a fraction: 40 becomes 0.4.
        if (sound.recNoiseRemoval > 0) {
            plan.operations.append(
                AudioCleanOperation{newUuidString(), id, sound.recNoiseRemoval / 100.0, kLoudnessTarget});
        } else if (sound.recHumRemoval > 0) {
            // Hum or rumble, which noise removal does not touch: the enhancer's hum cuts.
            ApplyEffectOperation hum;
            hum.id = newUuidString();
            hum.clipID = id;
            hum.effectType = EffectTypeName::aiAudioEnhance;
            // Passed on as measured, without the division by 100 that the noise amount gets.
            hum.parameters.insert(QStringLiteral("hum_removal"), CodableValue(sound.recHumRemoval));
            plan.operations.append(hum);
        }
    }
}

/// A quick fix mends a picture's exposure, not its difference from another
/// clip's content: colour matches are dropped, and the colour enhance goes to the
/// target clips with a dark or low-mid shot, and only to them.
void keepMeasuredColourFixes(AIEditPlan& plan, const Timeline& timeline, const QList<QString>& targets,
                             const PerceptionGraph& graph)
{
    // Must run before the loop below, which adds enhances of this same type; run afterwards, it
    // would delete them as well. The planner's own enhances go even for target clips and return
    // only where a dark shot is found.
    plan.operations.removeIf([](const auto& o) {
        if (o.template as<ColorMatchOperation>())
            return true;
        const auto* effect = o.template as<ApplyEffectOperation>();
        return effect && effect->effectType == EffectTypeName::aiColorEnhance;
    });
    // Each target's clip (the first with its id) and its shots, looked up once per run.
    QHash<QString, const Clip*> clipOf;
    // The map holds pointers into the timeline's clip list, which stays unchanged while this
    // function runs.
    clipOf.reserve(timeline.primaryStoryline.size());
    for (const Clip& c : timeline.primaryStoryline)
        if (!clipOf.contains(c.id))
            clipOf.insert(c.id, &c);
    const ShotsOverlapping shots(graph.shots);
    for (const QString& id : targets) {
        // An id that is not on the storyline, such as a connected clip's, yields a null pointer
        // and is skipped.
        const Clip* clip = clipOf.value(id);
        if (!clip)
            continue;
        // The end is the frame after the clip's last one: a clip at frame 100 lasting 50 frames
        // covers 100 up to 150.
        const qint64 start = clip->timelineStartFrame, end = start + clip->durationFrames;
        const QList<const PerceptionShot*> under = shots.all(start, end);
        // One dark or low-mid shot under the clip is enough. A clip with no shots under it counts
        // as not dark and gets no enhance.
        const bool dark = std::any_of(under.cbegin(), under.cend(), [](const PerceptionShot* shot) {
            return shot->luminanceBand == LuminanceBand::dark || shot->luminanceBand == LuminanceBand::lowmid;
        });
        if (!dark)
            continue;
        ApplyEffectOperation enhance;
        enhance.id = newUuidString();
        enhance.clipID = id;
        enhance.effectType = EffectTypeName::aiColorEnhance;
        // The same mild amounts go to every dark clip, however dark it measured.
        enhance.parameters = {{QStringLiteral("exposure"), CodableValue(0.08)},
                              {QStringLiteral("contrast"), CodableValue(12.0)},
                              {QStringLiteral("shadows"), CodableValue(10.0)}};
        plan.operations.append(enhance);
    }
}

/// A quick fix's plan says what its measurements found: a fix they added is no
/// "No measured problem to fix.", and a plan with nothing to fix says only that.
void sayWhatWasFound(AIEditPlan& plan)
{
    // Compared as a whole string, so it has to match the planner's warning exactly. With
    // operations in the plan, the other warnings stay; with none, this text replaces them all.
    const QString none = QStringLiteral("No measured problem to fix.");
    if (!plan.operations.isEmpty())
        plan.warnings.removeAll(none);
    else
        plan.warnings = {none};
}

// The fields point at string literals, so a copy stays valid for as long as the program runs.
struct RunText {
    const char* name;
    const char* noTimeline;
    const char* strip; ///< empty: the run shows no progress strip
};

RunText textOf(InHouseRuns::Kind kind)
{
    switch (kind) {
    case InHouseRuns::Kind::readiness:
        return {"AI Readiness Check", "No active timeline to check.", "Checking timeline readiness..."};
    case InHouseRuns::Kind::quickFix: return {"AI Quick Fix", "No active timeline to fix.", "Planning safe fixes..."};
    case InHouseRuns::Kind::nextStep: return {"AI Next Step", "No active timeline.", ""};
    case InHouseRuns::Kind::draft:
        return {"AI Draft", "No active timeline to draft from.", "Generating local AI draft..."};
    }
    // Reached only by a value outside the enum; the cases above cover each kind.
    return {"AI", "", ""};
}

AIEditResult toastOf(bool success, const QString& name, const QString& message, QList<QString> affected = {})
{
    AIEditResult result;
    result.success = success;
    result.appliedCommandName = name;
    result.affectedClipIDs = std::move(affected);
    result.message = message;
    return result;
}

} // namespace

/// What a run worked out on its worker.
struct InHouseRuns::Outcome {
    // Empty when the job was cancelled or the build gave no result; finish() tests this before it
    // reads the rest.
    std::optional<PerceptionGraph> graph;
    AIEditPlan plan;
    // Set by draft runs only. For them the plan above stays empty, and the draft carries its own.
    std::optional<AIDraftVersion> draft;
    AIFullStudioDraftRequest draftRequest;
};

// The router is the QObject parent, so it owns this object and deletes it. The builder, planner
// and draft provider set here are defaults that the setters can replace.
InHouseRuns::InHouseRuns(InHouseWorkflowRouter& router)
    : QObject(&router)
    , m_router(router)
    , m_builder(&PerceptionGraphBuilder::buildForJob)
    , m_planner(&AIEditPlanner::planLocally)
    , m_draftProvider([](const AIFullStudioDraftRequest& request) -> std::optional<AIDraftVersion> {
        return InHouseLocalAIProvider{}.makeDraft(request, QDateTime::currentDateTimeUtc());
    })
    , m_jobs(std::make_unique<JobSlot<std::shared_ptr<const Outcome>>>(router.session().jobs()))
{
}

// Defined here, where JobSlot is a complete type; the header only declares it, and the unique_ptr
// needs the full type to delete it.
InHouseRuns::~InHouseRuns() = default;

// Creates the object on first use and finds it among the router's direct children after that, so
// the counters and the proposed draft outlive a single command.
InHouseRuns& InHouseRuns::of(InHouseWorkflowRouter& router)
{
    if (auto* runs = router.findChild<InHouseRuns*>(QString(), Qt::FindDirectChildrenOnly))
        return *runs;
    return *new InHouseRuns(router);
}

AIEditPlanningRequest InHouseRuns::planningRequest(const QString& query, const Timeline& timeline,
                                                   const PerceptionGraph& graph) const
{
    const EditorStore& store = m_router.store();
    AIEditPlanningRequest request;
    request.projectID = store.project() ? store.project()->id : kNoProject;
    request.timelineID = timeline.id;
    request.prompt = query;
    const QSet<QString>& selected = store.selectedClipIDs();
    if (!selected.isEmpty()) {
        // In timeline order, so the same selection always plans alike.
        for (const ClipList* list : {&timeline.primaryStoryline, &timeline.connectedClips})
            for (const Clip& clip : *list)
                if (selected.contains(clip.id) && !request.selectedClipIDs.contains(clip.id))
                    request.selectedClipIDs.append(clip.id);
        // Selected ids found in neither clip list are kept and go last. They are sorted because a
        // QSet has no stable order.
        QList<QString> rest;
        for (const QString& id : selected)
            if (!request.selectedClipIDs.contains(id))
                rest.append(id);
        std::sort(rest.begin(), rest.end());
        request.selectedClipIDs += rest;
    } else {
        // With two storyline clips both are taken; an empty storyline leaves the list empty.
        for (qsizetype i = 0; i < std::min<qsizetype>(3, timeline.primaryStoryline.size()); ++i)
            request.selectedClipIDs.append(timeline.primaryStoryline.at(i).id);
    }
    request.perceptionGraph = graph;
    request.mode = AIModePreference::suggestive;
    return request;
}

void InHouseRuns::start(Kind kind, const QString& query)
{
    EditorStore& store = m_router.store();
    const RunText text = textOf(kind);
    const std::optional<Timeline> current = store.currentTimeline();
    if (!current) {
        m_router.showToast(toastOf(false, QString::fromUtf8(text.name), QString::fromUtf8(text.noTimeline)));
        return;
    }
    const Timeline analysed = *current;
    // Counted only once a timeline is known to exist, because the early return above never reaches
    // finish(), which counts down again.
    ++m_running;
    // Next step has an empty strip text, so it neither shows the strip nor counts towards it.
    if (*text.strip) {
        ++m_stripRuns;
        m_router.session().progress().startAnalysis(QString::fromUtf8(text.strip));
    }
    // The first build is number 1. The job carries its number to finish(), which compares it with
    // the latest one.
    const quint64 build = ++m_builds;
    store.analysis().setBackgroundTaskStatus(QStringLiteral("Analyzing ")
                                             + CountText::of(analysed.primaryStoryline.size(), u"clip")
                                             + QStringLiteral(" — detecting shots, audio, color…"));
    const QString projectID = store.project() ? store.project()->id : kNoProject;
    QMap<QString, MediaAsset> assets;
    if (store.project())
        for (const MediaAsset& asset : store.project()->mediaAssets)
            assets.insert(asset.id, asset);
    const QList<TranscriptWord> words = store.analysis().transcriptWords();
    // The request's own fields are read now; the graph joins it on the worker.
    const AIEditPlanningRequest base = planningRequest(query, analysed, PerceptionGraph{});
    AIFullStudioDraftRequest draft;
    draft.projectID = projectID;
    draft.timelineID = analysed.id;
    // Asks for 88% of the current length, with the fraction cut off: 101 frames give 88.88, so 88.
    draft.requestedDurationFrames = qint64(double(analysed.durationFrames) * 0.88);
    const qint64 width = store.project() ? store.project()->width : 1920;
    const qint64 height = store.project() ? store.project()->height : 1080;
    // The pixel size is written as it is, not reduced: 1920 by 1080 gives "1920:1080".
    draft.targetAspectRatio = QString::number(width) + QLatin1Char(':') + QString::number(height);
    // Read together with the timeline copy, so the count published with the graph belongs to the
    // timeline it was built from, not to edits made while the job ran.
    const qint64 builtAt = store.mutationCount();
    // The functions are captured by value, so a setter called during a run affects later runs
    // only. The worker's lambda does not capture this object; only the completion handler does.
    m_jobs->add(
        [builder = m_builder, planner = m_planner, provider = m_draftProvider, kind, projectID, analysed, assets, words,
         base, draft](JobContext& job) -> std::shared_ptr<const Outcome> {
            auto outcome = std::make_shared<Outcome>();
            QFuture<PerceptionGraph> built = builder(projectID, analysed.id, analysed, assets, words, job);
            built.waitForFinished(); // off the GUI thread: the job's worker waits for the graph's passes
            // Checked before result(), which needs a result to be there. The outcome returned here
            // has no graph, and finish() reports that as a failed analysis.
            if (job.isCancelled() || built.isCanceled() || built.resultCount() == 0)
                return outcome;
            outcome->graph = built.result();
            AIEditPlanningRequest request = base;
            request.perceptionGraph = outcome->graph;
            outcome->draftRequest = draft;
            outcome->draftRequest.planningRequest = request;
            if (kind != Kind::draft) {
                outcome->plan = planner(request);
                if (kind == Kind::quickFix) {
                    // The order matters: both steps change the operations, and the warnings are
                    // settled last from what is left in the plan.
                    keepMeasuredColourFixes(outcome->plan, analysed, request.selectedClipIDs, *outcome->graph);
                    addMeasuredNoiseFixes(outcome->plan, analysed, request.selectedClipIDs, assets, job);
                    sayWhatWasFound(outcome->plan);
                }
                return outcome;
            }
            outcome->draft = provider(outcome->draftRequest);
            // Without a draft from the provider, the planner's plan for the same request is
            // wrapped as one, so a draft run that has a graph always ends with a draft.
            if (!outcome->draft) {
                AIDraftVersion local;
                local.id = newUuidString();
                local.projectID = projectID;
                local.sourceTimelineID = analysed.id;
                local.title = QStringLiteral("Local AI Draft");
                local.summary = QStringLiteral("Prepared local draft from active timeline.");
                local.plan = planner(request);
                local.createdAtISO8601 = IsoDate::toString(QDateTime::currentDateTimeUtc());
                local.provider = ORYNAIProviderKind::inHouseLocal;
                local.qualityScore = AIQualityEvaluator::evaluate(planner(request), outcome->graph);
                local.state = AIDraftVersionState::proposed;
                outcome->draft = local;
            }
            return outcome;
        },
        [this, kind, analysed, build, builtAt](const std::shared_ptr<const Outcome>& outcome) {
            finish(kind, analysed, build, builtAt, *outcome);
        });
}

void InHouseRuns::finish(Kind kind, const Timeline& analysed, quint64 build, qint64 builtAt, const Outcome& outcome)
{
    EditorStore& store = m_router.store();
    const RunText text = textOf(kind);
    const QString name = QString::fromUtf8(text.name);
    // Only the newest build speaks for the store: an older one never replaces its graph.
    if (build == m_builds) {
        // A newest build that failed leaves the store's earlier graph in place but still clears
        // the status text.
        if (outcome.graph)
            store.analysis().setPerceptionGraph(outcome.graph, builtAt);
        store.analysis().setBackgroundTaskStatus(std::nullopt);
    }
    // Lowered before the toast and the signal, so a slot on runEnded() that reads runningCount()
    // no longer counts this run.
    --m_running;
    BackgroundProgress& strip = m_router.session().progress();
    // The order of the tests matters: the strip counter drops only for runs that raised it. With
    // two such runs, the first to end takes it from 2 to 1 and leaves the strip up; the second
    // reaches 0 and ends it.
    if (*text.strip && --m_stripRuns == 0 && strip.analysisRunning())
        strip.endAnalysis();
    if (!outcome.graph) {
        m_router.showToast(
            toastOf(false, name, QStringLiteral("The timeline could not be analysed; nothing was changed.")));
        // This path returns early, so it has to send the signal itself for listeners waiting on
        // the run.
        Q_EMIT runEnded(kind);
        return;
    }
    switch (kind) {
    case Kind::readiness: {
        QStringList fixes;
        // A readiness run never edits the timeline; it only gathers the required fixes from the
        // plan's export checks and joins them into one message.
        for (const AIEditOperation& operation : outcome.plan.operations)
            if (const auto* check = operation.as<ExportCheckOperation>())
                for (const QString& fix : check->requiredFixes)
                    fixes.append(fix);
        m_router.showToast(toastOf(true, name,
                                   fixes.isEmpty() ? QStringLiteral("ORYN readiness check did not find blockers.")
                                                   : fixes.join(QLatin1Char(' '))));
        break;
    }
    case Kind::quickFix:
    // The build number is not consulted here, so an older run still applies its plan after a newer
    // one has started.
    case Kind::nextStep: m_router.showToast(InHousePlanApplication::applyToStore(store, outcome.plan, analysed)); break;
    case Kind::draft: {
        // Built from the timeline as it was when the run started, so edits made since then are not
        // in the proposed clips.
        const QList<Clip> clips = InHousePlanEdits::makeDraftClips(analysed);
        QList<QString> ids;
        for (const Clip& clip : clips)
            ids.append(clip.id);
        // Stored before the toast, so the draft is already in place when the message tells the
        // user to apply it.
        setProposedDraft(outcome.draft, clips);
        m_router.showToast(toastOf(
            true, name,
            QStringLiteral("Prepared %1 clip local draft. Use Apply AI Draft to commit it.").arg(clips.size()), ids));
        break;
    }
    }
    Q_EMIT runEnded(kind);
}

void InHouseRuns::setProposedDraft(std::optional<AIDraftVersion> draft, QList<Clip> clips)
{
    // Both parts must be equal for the call to be ignored; a change in the clips alone still
    // replaces the pair and notifies.
    if (m_proposedDraft == draft && m_proposedDraftClips == clips)
        return;
    m_proposedDraft = std::move(draft);
    m_proposedDraftClips = std::move(clips);
    // Sent after both members are set, so a slot reads a draft and clips that belong together.
    Q_EMIT proposedDraftChanged();
}

} // namespace oryn
