/*
 * Runs one AI feature at a time against the editor's state and turns what the engines hold into
 * short lists and numbers for display. A run enters through runFeature(), which marks the store
 * busy, checks the inputs and then finishes at once, hands a copy of an engine to a worker, or
 * follows an engine through its signal. Each path has to end in finish(), directly or through
 * complete(), because the busy flag set by begin() refuses further runs until then. The summary
 * methods keep no cache, so changed() is the cue to call them again.
 */
#include "AI/Director/NovelFeaturesStore.h"

#include "AI/Director/AIDirectorSession.h"
#include "AI/Director/AudienceGhostCursorEngine.h"
#include "AI/Director/CollaborativeAIDirectionEngine.h"
#include "AI/Director/CreatorFingerprintProtection.h"
#include "AI/Director/EditLikeThisVideoEngine.h"
#include "AI/Director/EmotionalArcComposer.h"
#include "AI/Director/EnergyBudgetSystem.h"
#include "AI/Director/LocalizationVariant.h"
#include "AI/Director/MultiLanguageLocalizationEngine.h"
#include "AI/Director/NarrativeGap.h"
#include "AI/Director/NarrativeIntelligenceEngine.h"
#include "AI/Director/NarrativeSegment.h"
#include "AI/Director/PredictiveRetentionOptimizer.h"
#include "AI/Director/StyleTransferRequest.h"
#include "AI/Director/TimelineDiff.h"
#include "AI/Director/VersionArchaeologyEngine.h"
#include "Core/Models/AI/PerceptionGraph.h"
#include "Core/Models/Project/Project.h"
#include "Core/Store/AnalysisResults.h"
#include "Core/Store/EditorStore.h"
#include "Platform/Foundation/CountText.h"
#include "Platform/Foundation/JobSlot.h"

#include <QCoreApplication>
#include <QUuid>

#include <algorithm>
#include <cmath>

namespace oryn {

using namespace Qt::StringLiterals;
namespace Catalogue = NovelFeatureCatalogue;

namespace {

// These texts hold non-ASCII dashes, so they are decoded with QString::fromUtf8 where they are
// shown.
constexpr auto kNoEditorText = "Open a project first — no editor session.";
constexpr auto kNoGraphText = "Run Analyze Project first — no perception graph.";
constexpr auto kNoTimelineText = "Open a timeline first — no current timeline.";
constexpr auto kNoURLText = "Paste a YouTube URL first";
constexpr auto kEditLikeFailedText = "Edit Like This Video failed.";
constexpr auto kBrandGuardText =
    "Brand Guard has no analysis to run here — it checks the timeline against a channel style.";

// Limits a value to 0-1: 1.3 becomes 1 and -0.2 becomes 0. The finite test comes first because
// std::clamp would pass NaN through; it also turns both infinities into 0, so +infinity does not
// read as 1.
double unit(double value)
{
    return std::isfinite(value) ? std::clamp(value, 0.0, 1.0) : 0.0;
}

// Tells runFeature() whether to demand an editor with a published graph before it picks an engine.
// The switch has no default, so a compiler that checks enum switches can point out a new feature
// that was not sorted here; the final return covers values outside the enum.
bool needsGraph(NovelFeatureID feature)
{
    using F = NovelFeatureID;
    switch (feature) {
    case F::emotionalArc:
    case F::ghostCursor:
    case F::retentionOptimizer:
    case F::narrativeIntel:
    case F::energyBudget:
    case F::localization: return true;
    case F::editLikeThis:
    case F::creatorFingerprint:
    case F::versionArchaeology:
    case F::collaborativeAI: return false;
    }
    return false;
}

} // namespace

NovelFeatureEngines NovelFeatureEngines::sharedInstances()
{
    // The initialisers follow the field order of NovelFeatureEngines. Each field has its own
    // pointer type, so two swapped entries would not compile.
    return {&EmotionalArcComposer::shared(),        &AudienceGhostCursorEngine::shared(),
            &EditLikeThisVideoEngine::shared(),     &PredictiveRetentionOptimizer::shared(),
            &NarrativeIntelligenceEngine::shared(), &CreatorFingerprintProtection::shared(),
            &EnergyBudgetSystem::shared(),          &MultiLanguageLocalizationEngine::shared(),
            &VersionArchaeologyEngine::shared(),    &CollaborativeAIDirectionEngine::shared()};
}

// The store keeps the engine pointers without owning them, and its methods dereference them
// without a null test, so an engine must be set and outlive the store's use of it.
NovelFeaturesStore::NovelFeaturesStore(NovelFeatureEngines engines, QObject* parent, JobRegistry* jobs)
    : QObject(parent)
    , m_engines(engines)
    , m_analysis(std::make_unique<JobSlot<NovelFeatureAnalysisRun>>(jobs ? *jobs : JobRegistry::shared()))
{
}

// Defaulted here and not in the header, where JobSlot is only declared: the unique_ptr needs the
// complete type to delete it.
NovelFeaturesStore::~NovelFeaturesStore() = default;

// The application object owns the store and deletes it with its other children. The QPointer then
// turns null, so a later call builds a new store instead of returning a dangling one.
NovelFeaturesStore& NovelFeaturesStore::shared()
{
    static QPointer<NovelFeaturesStore> instance;
    if (!instance)
        instance = new NovelFeaturesStore(NovelFeatureEngines::sharedInstances(), QCoreApplication::instance());
    return *instance;
}

void NovelFeaturesStore::setSelectedFeature(std::optional<NovelFeatureID> feature)
{
    // An unchanged value emits nothing, so a view that writes back what it was just told does not
    // set off another round of changed().
    if (m_selectedFeature == feature)
        return;
    m_selectedFeature = feature;
    Q_EMIT changed();
}

void NovelFeaturesStore::setEditLikeURL(const QString& url)
{
    if (m_editLikeURL == url)
        return;
    m_editLikeURL = url;
    Q_EMIT changed();
}

// Sets the busy flag before changed() goes out, so a slot that calls runFeature() in response is
// refused. The feature is recorded even if its inputs then prove to be missing.
void NovelFeaturesStore::begin(NovelFeatureID feature)
{
    m_isProcessing = true;
    m_statusMessage = u"Running "_s + Catalogue::title(feature) + u"..."_s;
    m_statusTone = StatusTone::neutral;
    m_lastRunFeature = feature;
    Q_EMIT changed();
}

// Ends a run. All three fields are set before the signal, so a listener sees a consistent state
// and may start the next run from its slot.
void NovelFeaturesStore::finish(const QString& status, StatusTone tone)
{
    m_isProcessing = false;
    m_statusMessage = status;
    m_statusTone = tone;
    Q_EMIT changed();
}

void NovelFeaturesStore::complete(NovelFeatureID feature)
{
    finish(Catalogue::title(feature) + u" complete"_s, StatusTone::success);
}

void NovelFeaturesStore::runFeature(NovelFeatureID feature, EditorStore* editor)
{
    using F = NovelFeatureID;
    // finish() is not used for this refusal: it would clear the busy flag and let another run
    // start beside the current one.
    if (m_isProcessing) {
        // The running feature keeps its busy state; only the line says why nothing started.
        m_statusMessage = u"%1 is still running — wait for it to finish."_s.arg(
            m_lastRunFeature ? Catalogue::title(*m_lastRunFeature) : u"A feature"_s);
        m_statusTone = StatusTone::failure;
        Q_EMIT changed();
        return;
    }
    // From here on each way out must reach finish(), or the store would stay busy and refuse later
    // runs.
    begin(feature);

    const auto failWith = [this](const char* text) { finish(QString::fromUtf8(text), StatusTone::failure); };
    // Without an editor or an open project the features still get a usable id, and without a
    // timeline a rate of 30 frames per second.
    const QString projectID = editor && editor->project() ? editor->project()->id : u"default"_s;
    const std::optional<Timeline> timeline = editor ? editor->currentTimeline() : std::nullopt;
    const double fps = timeline ? timeline->frameRate : 30.0;
    const PerceptionGraph* graph = nullptr;
    if (needsGraph(feature)) {
        if (!editor)
            return failWith(kNoEditorText);
        const std::optional<PerceptionGraph>& published = editor->analysis().perceptionGraph();
        if (!published)
            return failWith(kNoGraphText);
        // Points into the editor's own results, so it is used just long enough to take the copy
        // below.
        graph = &*published;
    }
    // The analyses read copies: the graph and the timeline as they are now.
    const PerceptionGraph g = graph ? *graph : PerceptionGraph{};
    switch (feature) {
    case F::emotionalArc:
        // This lambda returns nothing, so the run counts as complete once it returns; the ones
        // that return lastError() can end as failures.
        return analyseOnWorker(feature, *m_engines.emotionalArc,
                               [g, fps](EmotionalArcComposer& e) { e.analyzeAgainstTarget(g, fps); });
    case F::ghostCursor:
        return analyseOnWorker(feature, *m_engines.ghostCursor, [g, fps](AudienceGhostCursorEngine& e) {
            e.computeGhostCursors(g, fps, std::nullopt);
            return e.lastError();
        });
    case F::retentionOptimizer:
        return analyseOnWorker(feature, *m_engines.retention, [g, fps](PredictiveRetentionOptimizer& e) {
            e.analyzeAndProposeFixes(g, fps, std::nullopt);
        });
    case F::narrativeIntel:
        return analyseOnWorker(feature, *m_engines.narrative, [g, fps](NarrativeIntelligenceEngine& e) {
            e.analyzeNarrative(g, fps, std::nullopt);
            return e.lastError();
        });
    case F::energyBudget:
        return analyseOnWorker(feature, *m_engines.energyBudget, [g, fps, timeline](EnergyBudgetSystem& e) {
            // The pointer leads to the timeline captured inside the lambda, which lives as long as
            // the job's function does, not to the editor's timeline.
            e.analyzeCompliance(g, fps, timeline ? &*timeline : nullptr);
            return e.lastError();
        });
    case F::localization:
        return analyseOnWorker(feature, *m_engines.localization, [g, fps](MultiLanguageLocalizationEngine& e) {
            e.generateVariants(g, fps, MultiLanguageLocalizationEngine::english(), {u"youtube"_s});
            return e.lastError();
        });
    // Ends the run with a neutral note and calls no engine.
    case F::creatorFingerprint: return finish(QString::fromUtf8(kBrandGuardText), StatusTone::neutral);
    case F::versionArchaeology: {
        if (!editor)
            return failWith(kNoEditorText);
        if (!timeline)
            return failWith(kNoTimelineText);
        // Numbered from the snapshots already held: with two present, the new one is "Snapshot 3".
        const QString label = u"Snapshot %1"_s.arg(m_engines.versionArch->snapshots().size() + 1);
        m_engines.versionArch->captureSnapshot(*timeline, label, std::nullopt);
        return complete(feature);
    }
    case F::collaborativeAI: {
        // Without braces a UUID starts with a group of eight hex digits, so the id reads like
        // "plan_3F2A91BC".
        const QString planID = u"plan_"_s + QUuid::createUuid().toString(QUuid::WithoutBraces).left(8).toUpper();
        const QList<std::pair<QString, QString>> stages{
            {u"s1"_s, u"Assembly"_s}, {u"s2"_s, u"Color"_s}, {u"s3"_s, u"Audio"_s}, {u"s4"_s, u"Export"_s}};
        (void)m_engines.collaborative->createSession(projectID, planID, stages, u"Director"_s);
        return complete(feature);
    }
    case F::editLikeThis:
        if (m_editLikeURL.isEmpty())
            return failWith(kNoURLText);
        return runEditLikeThis(projectID);
    }
}

// The caller's thread makes the copy and later adopts its result; the worker touches nothing but
// the copy. The last reference may be dropped on either thread, and deleteLater() passes the
// deletion to the thread the copy belongs to.
template <class Engine, class Analyse>
void NovelFeaturesStore::analyseOnWorker(NovelFeatureID feature, Engine& engine, Analyse analyse)
{
    // The copy carries the engine's settings and earlier results, so an analysis
    // that refuses the graph keeps them, as the engine itself would. It is the
    // worker's alone until it comes back; it is deleted on the GUI thread.
    std::shared_ptr<Engine> copy(new Engine, [](Engine* e) { e->deleteLater(); });
    // Done before start(), so the live engine is read on the calling thread and not while the
    // worker runs.
    copy->adoptStateOf(engine);
    // Turns null if the engine is deleted during the analysis; the run still ends then, with no
    // engine to update.
    QPointer<Engine> target(&engine);
    m_analysis->start(
        [copy, analyse](JobContext&) {
            // The result holds a reference to the copy, which keeps it alive until the completion
            // handler has read it.
            NovelFeatureAnalysisRun run{copy, {}};
            // An engine that reports an error of its own says so instead of completion.
            if constexpr (std::is_void_v<std::invoke_result_t<Analyse, Engine&>>)
                analyse(*copy);
            else
                run.error = analyse(*copy);
            return run;
        },
        [this, feature, target](const NovelFeatureAnalysisRun& run) {
            // The state is adopted before the run ends, because changed() makes views read the
            // engine again. This also happens after an error, so the engine shows the state the
            // copy ended with. The cast fits since both lambdas come from the same template
            // instance and the pointer was stored from an Engine.
            if (target)
                target->adoptStateOf(*static_cast<const Engine*>(run.engine.get()));
            if (run.error.isEmpty())
                return complete(feature);
            finish(run.error, StatusTone::failure);
        });
}

void NovelFeaturesStore::runEditLikeThis(const QString& projectID)
{
    EditLikeThisVideoEngine& engine = *m_engines.editLikeThis;
    // Drops the watch first, so a later run of the engine started elsewhere cannot end a run of
    // this store. A missing request counts as success; only a request marked failed ends in the
    // failure tone.
    const auto conclude = [this, &engine] {
        QObject::disconnect(m_editLikeWatch);
        const auto& request = engine.activeRequest();
        if (request && request->status == StyleTransferStatus::failed) {
            const QString message = engine.progressMessage();
            return finish(message.isEmpty() ? QString::fromUtf8(kEditLikeFailedText) : message, StatusTone::failure);
        }
        complete(NovelFeatureID::editLikeThis);
    };
    // Removes a watch left from an earlier run, so one signal cannot conclude twice.
    QObject::disconnect(m_editLikeWatch);
    // Connected before the engine starts, because it may finish inside the call below. The signal
    // also fires when processing begins, hence the test.
    m_editLikeWatch = connect(&engine, &EditLikeThisVideoEngine::isProcessingChanged, this, [conclude, &engine] {
        if (!engine.isProcessing())
            conclude();
    });
    engine.editLikeThisVideo(m_editLikeURL, projectID);
    // Covers an engine that returned without ever becoming busy and so sent no signal. If the
    // watch already concluded during the call, m_isProcessing is false and the run is not ended a
    // second time.
    if (!engine.isProcessing() && m_isProcessing)
        conclude();
}

double NovelFeaturesStore::emotionalAlignmentScore() const
{
    const auto& deviations = m_engines.emotionalArc->deviations();
    if (deviations.isEmpty())
        return 1.0;
    double total = 0;
    for (const auto& d : deviations)
        total += std::isfinite(d.severity) ? d.severity : 0.0;
    // Severities of 0.1 and 0.3 have a mean of 0.2 and score 0.6; a mean of 0.5 or more scores 0.
    // A non-finite severity adds nothing but still counts in the divisor.
    return unit(1.0 - 2.0 * (total / double(deviations.size())));
}

double NovelFeaturesStore::overallRetention() const
{
    const auto& curve = m_engines.ghostCursor->retentionCurve();
    if (curve.isEmpty())
        return 1.0;
    double total = 0;
    // Each point is limited before the mean, so one wild value cannot outweigh the others: 1.0,
    // 0.5 and NaN give 1.5 / 3 = 0.5.
    for (const auto& point : curve)
        total += unit(point.retainedPct);
    return unit(total / double(curve.size()));
}

QString NovelFeaturesStore::versionDiffSummary() const
{
    const auto& diff = m_engines.versionArch->activeDiff();
    if (!diff)
        return {};
    // Counts all three kinds of change, so the number can exceed the lines versionClipChanges()
    // lists.
    const qsizetype count = diff->clipChanges.size() + diff->effectChanges.size() + diff->structuralChanges.size();
    return u"%1 -> %2: %3"_s.arg(diff->fromVersion.label, diff->toVersion.label, CountText::of(count, u"change"));
}

QList<NovelFeaturesStore::VersionChangeLine> NovelFeaturesStore::versionClipChanges() const
{
    QList<VersionChangeLine> lines;
    const auto& diff = m_engines.versionArch->activeDiff();
    if (!diff)
        return lines;
    const qsizetype n = std::min(diff->clipChanges.size(), kMaxClipChangeLines);
    for (qsizetype i = 0; i < n; ++i) {
        const ClipChange& change = diff->clipChanges[i];
        QString word = rawValue(change.changeType);
        // An empty word has no first character to index. The rest of the word keeps its case,
        // unlike in functionName().
        if (!word.isEmpty())
            word[0] = word[0].toUpper();
        lines.append({word, change.details()});
    }
    return lines;
}

QList<NovelFeaturesStore::EventLine> NovelFeaturesStore::collaborativeEvents() const
{
    QList<EventLine> lines;
    const auto& events = m_engines.collaborative->events();
    // With 12 events the loop starts at index 7 and yields the last five. With three, the signed
    // difference is -2 and is raised to 0.
    for (qsizetype i = std::max<qsizetype>(0, events.size() - kMaxEventLines); i < events.size(); ++i)
        lines.append({events[i].timestamp, events[i].description});
    return lines;
}

QStringList NovelFeaturesStore::emotionalSuggestions() const
{
    QStringList lines;
    for (const auto& suggestion : m_engines.emotionalArc->suggestions()) {
        if (lines.size() == kMaxSummaryLines)
            break;
        lines.append(suggestion.description);
    }
    return lines;
}

std::optional<double> NovelFeaturesStore::attentionFor(const QString& personaID) const
{
    const auto& ghosts = m_engines.ghostCursor->currentFrameGhosts();
    // The map is keyed by whole personas and the caller has just an id, so the entries are
    // searched one by one. A non-finite reading counts as no reading, not as zero attention.
    for (auto it = ghosts.cbegin(); it != ghosts.cend(); ++it) {
        if (it.key().id == personaID)
            return std::isfinite(it.value()) ? std::optional(unit(it.value())) : std::nullopt;
    }
    return std::nullopt;
}

std::optional<qint64> NovelFeaturesStore::predictedDropFrame(const QString& personaID) const
{
    for (const auto& drop : m_engines.ghostCursor->dropOffPredictions()) {
        if (drop.persona.id == personaID)
            return drop.predictedDropFrame;
    }
    return std::nullopt;
}

QString NovelFeaturesStore::functionName(const QString& caseName)
{
    return caseName.left(1).toUpper() + caseName.mid(1).toLower();
}

QString NovelFeaturesStore::wholePercent(double fraction)
{
    if (!std::isfinite(fraction))
        return u"—"_s;
    // Truncation keeps "100%" for a full value: 0.999 reads "99%". In binary 0.29 * 100 falls just
    // below 29, which is why it reads "28%". The fraction is not limited, so 1.5 reads "150%".
    return QString::number(qint64(std::trunc(fraction * 100.0))) + u'%';
}

QList<NovelFeaturesStore::NarrativeLine> NovelFeaturesStore::narrativeClassifications() const
{
    QList<NarrativeLine> lines;
    for (const NarrativeSegment& segment : m_engines.narrative->segments()) {
        if (lines.size() == kMaxSummaryLines)
            break;
        // The range is in frame numbers, such as "120-240", not in seconds.
        lines.append({u"%1-%2"_s.arg(segment.startFrame).arg(segment.endFrame),
                      functionName(rawValue(segment.function)), segment.confidence});
    }
    return lines;
}

QStringList NovelFeaturesStore::narrativeGaps() const
{
    QStringList lines;
    for (const NarrativeGap& gap : m_engines.narrative->gaps()) {
        if (lines.size() == kMaxSummaryLines)
            break;
        lines.append(functionName(rawValue(gap.missingFunction)));
    }
    return lines;
}

QList<NovelFeaturesStore::VariantLine> NovelFeaturesStore::locVariants() const
{
    QList<VariantLine> lines;
    for (const LocalizationVariant& variant : m_engines.localization->variants()) {
        if (lines.size() == kMaxSummaryLines)
            break;
        lines.append(
            {variant.language.name, rawValue(variant.status), variant.status == LocalizationVariantStatus::failed});
    }
    return lines;
}

QList<NovelFeaturesStore::SnapshotLine> NovelFeaturesStore::versionSnapshots() const
{
    QList<SnapshotLine> lines;
    // Keeps the first entries in the engine's order when there are more than the limit.
    for (const TimelineSnapshot& snapshot : m_engines.versionArch->snapshots()) {
        if (lines.size() == kMaxSummaryLines)
            break;
        lines.append({snapshot.label, snapshot.clips.size(), snapshot.timestamp});
    }
    return lines;
}

QList<NovelFeaturesStore::CollaboratorLine> NovelFeaturesStore::collaborators() const
{
    QList<CollaboratorLine> lines;
    const auto& session = m_engines.collaborative->activeSession();
    if (!session)
        return lines;
    for (const Collaborator& person : session->collaborators) {
        if (lines.size() == kMaxSummaryLines)
            break;
        lines.append({person.id, person.displayName, rawValue(person.role)});
    }
    return lines;
}

QList<NovelFeaturesStore::OwnershipLine> NovelFeaturesStore::stageOwnership() const
{
    QList<OwnershipLine> lines;
    const auto& session = m_engines.collaborative->activeSession();
    if (!session)
        return lines;
    for (const StageOwnership& stage : session->stageOwnerships) {
        if (lines.size() == kMaxSummaryLines)
            break;
        // A stage nobody owns is still listed, with an empty owner, so a view can tell it from a
        // missing stage.
        lines.append({stage.stageName, stage.owner ? std::optional(stage.owner->displayName) : std::nullopt});
    }
    return lines;
}

} // namespace oryn
