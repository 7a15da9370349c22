/*
 * Holds the analysis results of a project and announces a value when it differs from the one held.
 * The setters go through `publish`, which compares, stores and then emits the notice given for
 * that field. `analyzeProject` runs the installed builder in a job slot and feeds its graph back
 * through `setPerceptionGraph`, while `cancelAnalysis` and the end of a run both finish in
 * `endAnalysis`.
 */
#include "Core/Store/AnalysisResults.h"

#include "Platform/Foundation/JobSlot.h"

namespace oryn {

AnalysisResults::AnalysisResults(QObject* parent)
    : QObject(parent)
    , m_analysisJob(std::make_unique<JobSlot<std::optional<PerceptionGraph>>>())
{
}

// Defined here because the header only declares `JobSlot`, and the `unique_ptr` needs the complete
// type to destroy it.
AnalysisResults::~AnalysisResults() = default;

void AnalysisResults::setPerceptionGraph(std::optional<PerceptionGraph> graph, std::optional<qint64> builtAtMutation)
{
    // The count is stored before the notice goes out, so a listener reads the count that belongs
    // to the new graph. An equal graph built at count 12 instead of 9 emits nothing, yet the count
    // becomes 12. Clearing the graph clears the count too.
    m_perceptionMutationCount = graph ? builtAtMutation : std::nullopt;
    publish(m_perceptionGraph, std::move(graph), &AnalysisResults::perceptionChanged);
}
void AnalysisResults::setPendingAIDraft(std::optional<AIEditPlan> plan)
{
    publish(m_pendingAIDraft, std::move(plan), &AnalysisResults::pendingAIDraftChanged);
}
void AnalysisResults::setLastAIResult(std::optional<AIEditResult> result)
{
    publish(m_lastAIResult, std::move(result), &AnalysisResults::lastAIResultChanged);
}
void AnalysisResults::setRoughCutVariants(QList<RoughCutVariant> variants)
{
    publish(m_roughCutVariants, std::move(variants), &AnalysisResults::roughCutVariantsChanged);
}
void AnalysisResults::setTranscriptWords(QList<TranscriptWord> words)
{
    publish(m_transcriptWords, std::move(words), &AnalysisResults::transcriptWordsChanged);
}
void AnalysisResults::setSilenceRegions(QList<SilenceRegion> regions)
{
    publish(m_silenceRegions, std::move(regions), &AnalysisResults::silenceRegionsChanged);
}
void AnalysisResults::setClipQualityReports(QMap<QString, ClipQualityReport> reports)
{
    publish(m_clipQualityReports, std::move(reports), &AnalysisResults::clipQualityReportsChanged);
}
void AnalysisResults::setBackgroundTaskStatus(std::optional<QString> status)
{
    publish(m_backgroundTaskStatus, std::move(status), &AnalysisResults::backgroundTaskStatusChanged);
}

// A run already started keeps its own copy of the builder; the new one serves the next
// `analyzeProject`.
void AnalysisResults::setPerceptionBuilder(PerceptionBuilder builder)
{
    m_perceptionBuilder = std::move(builder);
}

// The inputs are captured by value because the work goes on after this call has returned, when the
// caller's timeline and assets may have changed.
bool AnalysisResults::analyzeProject(const QString& projectID, const Timeline& timeline,
                                     const QMap<QString, MediaAsset>& assets,
                                     const QList<TranscriptWord>& transcriptWords, qint64 mutationCount)
{
    if (!m_perceptionBuilder)
        return false;
    // Starting cancels the older run: its graph, if it still comes, is dropped.
    m_analysisJob->start(
        [builder = m_perceptionBuilder, projectID, timeline, assets,
         transcriptWords](JobContext& job) -> std::optional<PerceptionGraph> {
            QFuture<PerceptionGraph> graph = builder(projectID, timeline.id, timeline, assets, transcriptWords, job);
            // A worker of the job registry waits for the build, whose passes run on
            // the media pool; this waits off the GUI thread, which never waits.
            graph.waitForFinished();
            // A future that was cancelled or finished without a result has nothing for `result()`
            // to return, so the count is checked first.
            if (job.isCancelled() || graph.isCanceled() || graph.resultCount() == 0)
                return std::nullopt;
            return graph.result();
        },
        [this, mutationCount](const std::optional<PerceptionGraph>& graph) {
            // A run without a graph leaves the previous one published. With a graph,
            // `perceptionChanged` is emitted for it while `isAnalyzing` is still true, and again
            // when `endAnalysis` clears the flag.
            if (graph)
                setPerceptionGraph(*graph, mutationCount);
            endAnalysis();
        });
    m_analysisJob->setProgressHandler([this](float fraction) {
        // The stored value was widened from a float, so comparing it with the widened fraction is
        // exact and a repeated step emits nothing.
        if (m_analysisProgress == double(fraction))
            return;
        m_analysisProgress = fraction;
        Q_EMIT analysisProgressChanged();
    });
    if (m_analysisProgress != 0) {
        m_analysisProgress = 0;
        Q_EMIT analysisProgressChanged();
    }
    // When this run replaces another the flag is already true, so no notice is sent.
    publish(m_isAnalyzing, true, &AnalysisResults::perceptionChanged);
    return true;
}

void AnalysisResults::cancelAnalysis()
{
    if (!m_isAnalyzing)
        return;
    m_analysisJob->cancel();
    // The flag is cleared here at once, without waiting for the worker to notice the cancel.
    endAnalysis();
}

void AnalysisResults::endAnalysis()
{
    publish(m_isAnalyzing, false, &AnalysisResults::perceptionChanged);
}

} // namespace oryn
