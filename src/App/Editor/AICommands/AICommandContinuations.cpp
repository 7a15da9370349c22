/*
 * Starts the slow half of a typed command and deals with its result when it comes back. A method
 * that shows its work opens a run of the session's analysis strip and keeps that run's number. The
 * callback then ends the strip by that number, stores what was found and shows a toast. The same
 * numbers tell the strip's listener which job a Stop was meant for. Callbacks can arrive after the
 * window has moved on, so they check that the object still exists or that their request is still
 * the current one.
 */
#include "App/Editor/AICommands/AICommandContinuations.h"

#include "AI/Agent/AITimelineAgent.h"
#include "App/Editor/AICommands/AICommandGrammarSupport.h"
#include "App/Editor/AICommands/AICommandRouter.h"
#include "App/Editor/BackgroundProgress.h"
#include "App/Editor/EditorSession.h"
#include "Core/Engine/Analysis/ColorMatchEngine.h"
#include "Core/Engine/Analysis/RoughCutEngine.h"
#include "Core/Engine/Timeline/RoughCutVariant.h"
#include "Core/Models/AI/AIEditIntent.h"
#include "Core/Models/AI/AIEditResult.h"
#include "Core/Models/AI/PerceptionGraph.h"
#include "Core/Models/Media/MediaAsset.h"
#include "Core/Models/Timeline/Timeline.h"
#include "Core/Store/AnalysisResults.h"
#include "Core/Store/Captions/TranscriptStore.h"
#include "Core/Store/EditorStore.h"
#include "Platform/Foundation/FutureThen.h"
#include "Platform/Foundation/JobSlot.h"

#include <QPointer>

#include <cmath>

namespace oryn {

using namespace AICommandGrammarSupport;

// The router is the QObject parent, so this object goes with it, and the colour engine in turn is
// a child of this object. That makes the plain reference and the raw engine pointer valid for the
// object's whole life.
AICommandContinuations::AICommandContinuations(AICommandRouter& router)
    : QObject(&router)
    , m_router(router)
    , m_colorMatch(new ColorMatchEngine(this))
    , m_variants(std::make_unique<JobSlot<QList<RoughCutVariant>>>(router.session().jobs()))
{
    // The strip's Stop ends what it shows.
    connect(&router.session().progress(), &BackgroundProgress::analysisChanged, this, [this] {
        const BackgroundProgress& progress = m_router.session().progress();
        // The signal also comes while a run is still going; only its end can call for a cancel.
        if (progress.analysisRunning())
            return;
        // Work is cancelled only if the run that ended is the one it was shown under. Another
        // command's run ending in the same strip must not stop it.
        if (m_variants->isRunning() && progress.endedAnalysisRun() == m_variantsStrip)
            m_variants->cancel();
        if (m_transcript && m_transcript->isTranscribing() && progress.endedAnalysisRun() == m_transcriptStrip)
            m_transcript->cancel();
    });
}

AICommandContinuations::~AICommandContinuations() = default;

TranscriptStore* AICommandContinuations::transcript() const
{
    // Null until transcribe() has picked a transcript, and null again if that transcript is
    // deleted.
    return m_transcript.data();
}

void AICommandContinuations::runAgentIntent(const AIEditIntent& intent, const QString& stripLabel)
{
    AITimelineAgent& agent = m_router.resolveAgent();
    // Zero stands for "no strip was opened", so the callback knows it has none to end.
    quint64 strip = 0;
    if (!stripLabel.isEmpty()) {
        m_router.session().progress().startAnalysis(stripLabel);
        strip = m_router.session().progress().analysisRun();
    }
    QPointer<AICommandContinuations> self(this);
    FutureThen::onLater(agent.applyIntent(intent), this, [self, strip](const AIEditResult& result) {
        if (!self)
            return;
        // The captured number names this command's own run, even if another has started in the
        // meantime.
        if (strip)
            self->m_router.session().progress().endAnalysis(strip);
        self->m_router.showAIToast(result);
    });
}

void AICommandContinuations::sampleColor(const QString& clipID)
{
    // The new source is set and the ready flag cleared before anything can fail, so a refused or
    // failed sample never leaves the previous clip's sample marked as ready.
    m_colorMatchSource = clipID;
    m_sampledForInspector = false;
    Q_EMIT colorMatchSampleChanged();
    const QString title = QStringLiteral("Sample Color");
    EditorStore& store = m_router.session().store();
    const std::optional<Timeline> timeline = store.currentTimeline();
    const Clip* clip = timeline ? findClip(*timeline, clipID) : nullptr;
    std::optional<MediaAsset> asset;
    if (clip && clip->assetId && store.project())
        for (const MediaAsset& a : store.project()->mediaAssets)
            if (a.id == *clip->assetId)
                asset = a;
    if (!asset) {
        toast(m_router, false, title, {}, QStringLiteral("Clip has no media asset to sample."));
        return;
    }
    // An asset is found only through a clip of the timeline, so `timeline` and `clip` are both set
    // from here on. A rate that is zero, negative or not finite would spoil the division below, so
    // 30 takes its place.
    const double fps = std::isfinite(timeline->frameRate) && timeline->frameRate > 0 ? timeline->frameRate : 30.0;
    // The middle in seconds of the source: in-point 60 and length 120 at 30 fps give (60 + 60) /
    // 30 = 4.0. A negative length counts as zero and samples the in-point.
    const double middle = (double(clip->sourceInFrame) + double(std::max<qint64>(0, clip->durationFrames)) / 2.0) / fps;
    QPointer<AICommandContinuations> self(this);
    m_colorMatch->sampleHistogram(*asset, middle, [self, clipID, title](const std::optional<ColorHistogram>& found) {
        // If another clip was sampled meanwhile, this result is out of date and is dropped without
        // a toast.
        if (!self || self->m_colorMatchSource != clipID)
            return;
        self->m_sampledForInspector = found.has_value();
        Q_EMIT self->colorMatchSampleChanged();
        if (found) {
            toast(self->m_router, true, title, {clipID},
                  QStringLiteral("Color sampled \u2014 click Match All Clips to apply."));
            return;
        }
        toast(self->m_router, false, title, {},
              self->m_colorMatch->errorMessage().value_or(QStringLiteral("Could not sample color from clip.")));
    });
}

void AICommandContinuations::generateRoughCutVariants()
{
    EditorStore& store = m_router.session().store();
    const std::optional<Timeline> timeline = store.currentTimeline();
    if (!timeline)
        return;
    m_router.session().progress().startAnalysis(QStringLiteral("Generating rough-cut variants\u2026"));
    m_variantsStrip = m_router.session().progress().analysisRun();
    // The job takes copies of the clips, graph and rate, so the worker never reads the store while
    // the main thread edits it.
    m_variants->start(
        [clips = timeline->primaryStoryline, graph = store.analysis().perceptionGraph(),
         fps = timeline->frameRate](JobContext&) {
            return RoughCutEngine::generateVariants(RoughCutStrategy::highlight,
                                                    QList<Clip>(clips.cbegin(), clips.cend()), graph, fps, 3);
        },
        [this](QList<RoughCutVariant> variants) {
            // A variant that keeps no clip is no cut.
            variants.removeIf([](const RoughCutVariant& v) { return v.selectedClipIDs.isEmpty(); });
            EditorSession& session = m_router.session();
            session.progress().endAnalysis(m_variantsStrip);
            // Stored before the check for an empty list, so a run that found nothing also replaces
            // the earlier variants.
            session.store().analysis().setRoughCutVariants(variants);
            const QString title = QStringLiteral("Generate Variants");
            if (variants.isEmpty()) {
                toast(m_router, false, title, {}, QStringLiteral("No clips to generate variants from."));
                return;
            }
            // The toast points at the clips of the first variant, the one variantsMessage() calls
            // best.
            toast(m_router, true, title, variants.first().selectedClipIDs, variantsMessage(variants));
            session.updateWindowState([](EditorWindowState& w) {
                w.showInspector = true;
                w.inspectorTab = ORYNInspectorTab::ai;
            });
        });
}

bool AICommandContinuations::isGeneratingVariants() const
{
    return m_variants->isRunning();
}

void AICommandContinuations::transcribe()
{
    EditorSession& session = m_router.session();
    EditorStore& store = session.store();
    const std::optional<Timeline> timeline = store.currentTimeline();
    if (!timeline || !store.analysis().transcriptWords().isEmpty())
        return;
    // A run already under way goes on, and no second strip is opened for it.
    if (m_transcript && m_transcript->isTranscribing())
        return;
    // The window's one transcript: the transcript panel shows this same run.
    TranscriptStore* transcript = &TranscriptStore::of(store);
    // Connecting only when the transcript differs from the last one keeps repeated commands from
    // stacking up handlers.
    if (m_transcript != transcript) {
        m_transcript = transcript;
        connect(transcript, &TranscriptStore::changed, this, [this, transcript] {
            BackgroundProgress& strip = m_router.session().progress();
            // The strip may by now show another command's run; the transcript must neither move
            // that run's progress nor end it.
            if (m_transcript != transcript || strip.analysisRun() != m_transcriptStrip)
                return;
            if (transcript->isTranscribing())
                strip.setAnalysisProgress(transcript->progress());
            else
                strip.endAnalysis(m_transcriptStrip);
        });
    }
    QList<Clip> clips(timeline->primaryStoryline.cbegin(), timeline->primaryStoryline.cend());
    for (const Clip& c : timeline->connectedClips)
        clips.append(c);
    session.progress().startAnalysis(QStringLiteral("Transcribing\u2026"));
    // Kept before transcribe() is called, so a change signalled during that call already finds its
    // run number.
    m_transcriptStrip = session.progress().analysisRun();
    transcript->transcribe(clips, store.project() ? store.project()->mediaAssets : QList<MediaAsset>{},
                           timeline->frameRate);
    // If the call returns with nothing running, the strip is ended here, as no later change may
    // come to do it.
    if (!transcript->isTranscribing())
        session.progress().endAnalysis(m_transcriptStrip);
}

double AICommandContinuations::compositionScore(const std::optional<PerceptionGraph>& graph)
{
    if (!graph || graph->shots.isEmpty())
        return 0.5;
    // A density that is not finite adds 0 but still counts as a shot. Densities 0.1 and 0.2 have a
    // mean of 0.15 and score 0.75; a mean of 0.25 would give 1.05 and is held at 1.
    double sum = 0;
    for (const auto& shot : graph->shots)
        sum += std::isfinite(shot.subjectDensity) ? shot.subjectDensity : 0.0;
    const double mean = sum / double(graph->shots.size());
    return std::clamp(mean * 3.0 + 0.3, 0.0, 1.0);
}

QString AICommandContinuations::variantsMessage(const QList<RoughCutVariant>& variants)
{
    if (variants.isEmpty())
        return {};
    // The first variant is taken as the best; scores are not compared here. The percentage is cut,
    // not rounded: 0.876 shows as 87%.
    const RoughCutVariant& first = variants.first();
    const double score = std::isfinite(first.qualityScore) ? std::clamp(first.qualityScore, 0.0, 1.0) : 0.0;
    return QStringLiteral("%1 variants ready \u2014 best: %2 (%3% score). See AI inspector.")
        .arg(variants.size())
        .arg(first.name)
        .arg(qint64(score * 100));
}

} // namespace oryn
