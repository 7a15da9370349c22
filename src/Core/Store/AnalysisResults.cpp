#include "Core/Store/AnalysisResults.h"

#include "Platform/Foundation/MainThreadContext.h"

#include <QPointer>

namespace oryn {

AnalysisResults::AnalysisResults(QObject* parent)
    : QObject(parent)
{
}

AnalysisResults::~AnalysisResults() = default;

void AnalysisResults::setPerceptionGraph(std::optional<PerceptionGraph> graph)
{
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

void AnalysisResults::setPerceptionBuilder(PerceptionBuilder builder)
{
    m_perceptionBuilder = std::move(builder);
}

void AnalysisResults::analyzeProject(const QString& projectID, const Timeline& timeline,
                                     const QMap<QString, MediaAsset>& assets,
                                     const QList<TranscriptWord>& transcriptWords)
{
    if (!m_perceptionBuilder)
        return;
    publish(m_isAnalyzing, true, &AnalysisResults::perceptionChanged);
    QFuture<PerceptionGraph> future = m_perceptionBuilder(projectID, timeline.id, timeline, assets, transcriptWords);
    // Back on the main thread, bound to the application (which outlives the
    // work); results that are gone by then drop the graph.
    QPointer<AnalysisResults> self(this);
    future.then(mainThreadContext(), [self](const PerceptionGraph& graph) {
        if (!self)
            return;
        self->publish(self->m_perceptionGraph, std::optional<PerceptionGraph>(graph),
                      &AnalysisResults::perceptionChanged);
        self->publish(self->m_isAnalyzing, false, &AnalysisResults::perceptionChanged);
    });
}

} // namespace oryn
