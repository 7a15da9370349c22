#pragma once

#include "Core/Engine/Timeline/ClipQualityReport.h"
#include "Core/Engine/Timeline/RoughCutVariant.h"
#include "Core/Engine/Timeline/SilenceRegion.h"
#include "Core/Models/AI/AIEditPlan.h"
#include "Core/Models/AI/AIEditResult.h"
#include "Core/Models/AI/PerceptionGraph.h"
#include "Core/Models/Captions/TranscriptWord.h"
#include "Core/Models/Media/MediaAsset.h"
#include "Core/Models/Timeline/Timeline.h"

#include <QFuture>
#include <QList>
#include <QMap>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace oryn {

class JobContext;
template <class T>
class JobSlot;

/// What analysis found about one editor window's project: the perception graph,
/// the AI draft and last result, rough-cut variants, transcript, silences, clip
/// quality reports and the background status line. None of it is part of the
/// document or its undo history (beat frames are: they live in the EditorStore).
///
/// Confined to the main thread. Each kind of result has its own notice, emitted
/// once when the value differs and never for a repeat, so a panel that shows
/// silences does not wake for a transcript or a status tick.
class AnalysisResults : public QObject {
    Q_OBJECT

public:
    /// Makes a graph; `job` carries the cancel request and takes the progress, and
    /// lives until the returned future has finished.
    using PerceptionBuilder = std::function<QFuture<PerceptionGraph>(
        const QString& projectID, const QString& timelineID, const Timeline& timeline,
        const QMap<QString, MediaAsset>& assets, const QList<TranscriptWord>& transcriptWords, JobContext& job)>;

    explicit AnalysisResults(QObject* parent = nullptr);
    ~AnalysisResults() override;

    const std::optional<PerceptionGraph>& perceptionGraph() const { return m_perceptionGraph; }
    /// `builtAtMutation`: the store's mutation count of the timeline the graph describes.
    void setPerceptionGraph(std::optional<PerceptionGraph> graph, std::optional<qint64> builtAtMutation = std::nullopt);
    /// The editor store's mutation count when the published graph's timeline was
    /// read; an edit since then (a higher count) makes the graph stale.
    std::optional<qint64> perceptionGraphMutationCount() const { return m_perceptionMutationCount; }
    /// True while the newest analyzeProject() run works.
    bool isAnalyzing() const { return m_isAnalyzing; }
    /// How far that run is, 0…1.
    double analysisProgress() const { return m_analysisProgress; }
    const std::optional<AIEditPlan>& pendingAIDraft() const { return m_pendingAIDraft; }
    void setPendingAIDraft(std::optional<AIEditPlan> plan);
    const std::optional<AIEditResult>& lastAIResult() const { return m_lastAIResult; }
    void setLastAIResult(std::optional<AIEditResult> result);
    const QList<RoughCutVariant>& roughCutVariants() const { return m_roughCutVariants; }
    void setRoughCutVariants(QList<RoughCutVariant> variants);
    const QList<TranscriptWord>& transcriptWords() const { return m_transcriptWords; }
    void setTranscriptWords(QList<TranscriptWord> words);
    const QList<SilenceRegion>& silenceRegions() const { return m_silenceRegions; }
    void setSilenceRegions(QList<SilenceRegion> regions);
    const QMap<QString, ClipQualityReport>& clipQualityReports() const { return m_clipQualityReports; }
    void setClipQualityReports(QMap<QString, ClipQualityReport> reports);
    const std::optional<QString>& backgroundTaskStatus() const { return m_backgroundTaskStatus; }
    void setBackgroundTaskStatus(std::optional<QString> status);

    /// Where analyzeProject() gets its graph; the perception subsystem installs it.
    void setPerceptionBuilder(PerceptionBuilder builder);
    /// Builds `timeline`'s perception graph as a job and publishes it here, with
    /// `mutationCount` (the store's count the timeline was read at). A newer run
    /// replaces a running one, whose graph is then dropped. Returns whether a run
    /// started (not without a builder).
    bool analyzeProject(const QString& projectID, const Timeline& timeline, const QMap<QString, MediaAsset>& assets,
                        const QList<TranscriptWord>& transcriptWords, qint64 mutationCount = 0);
    /// Stops the running analysis; its graph is never published.
    void cancelAnalysis();

Q_SIGNALS:
    /// The perception graph or isAnalyzing changed.
    void perceptionChanged();
    void analysisProgressChanged();
    void pendingAIDraftChanged();
    void lastAIResultChanged();
    void roughCutVariantsChanged();
    void transcriptWordsChanged();
    void silenceRegionsChanged();
    void clipQualityReportsChanged();
    void backgroundTaskStatusChanged();

private:
    using Notice = void (AnalysisResults::*)();
    template <class T>
    void publish(T& field, T value, Notice notice)
    {
        if (field == value)
            return;
        field = std::move(value);
        Q_EMIT(this->*notice)();
    }

    void endAnalysis();

    PerceptionBuilder m_perceptionBuilder;
    std::optional<PerceptionGraph> m_perceptionGraph;
    std::optional<qint64> m_perceptionMutationCount;
    bool m_isAnalyzing = false;
    double m_analysisProgress = 0;
    std::unique_ptr<JobSlot<std::optional<PerceptionGraph>>> m_analysisJob;
    std::optional<AIEditPlan> m_pendingAIDraft;
    std::optional<AIEditResult> m_lastAIResult;
    QList<RoughCutVariant> m_roughCutVariants;
    QList<TranscriptWord> m_transcriptWords;
    QList<SilenceRegion> m_silenceRegions;
    QMap<QString, ClipQualityReport> m_clipQualityReports;
    std::optional<QString> m_backgroundTaskStatus;
};

} // namespace oryn
