#pragma once

#include "Core/Engine/ClipQualityReport.h"
#include "Core/Engine/RoughCutVariant.h"
#include "Core/Engine/SilenceRegion.h"
#include "Core/Models/AIEditPlan.h"
#include "Core/Models/AIEditResult.h"
#include "Core/Models/MediaAsset.h"
#include "Core/Models/PerceptionGraph.h"
#include "Core/Models/Timeline.h"
#include "Core/Models/TranscriptWord.h"

#include <QFuture>
#include <QList>
#include <QMap>
#include <QObject>
#include <QString>

#include <functional>
#include <optional>

namespace oryn {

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
    using PerceptionBuilder = std::function<QFuture<PerceptionGraph>(
        const QString& projectID, const QString& timelineID, const Timeline& timeline,
        const QMap<QString, MediaAsset>& assets, const QList<TranscriptWord>& transcriptWords)>;

    explicit AnalysisResults(QObject* parent = nullptr);
    ~AnalysisResults() override;

    const std::optional<PerceptionGraph>& perceptionGraph() const { return m_perceptionGraph; }
    void setPerceptionGraph(std::optional<PerceptionGraph> graph);
    /// True while analyzeProject() waits for its graph.
    bool isAnalyzing() const { return m_isAnalyzing; }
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
    /// Builds `timeline`'s perception graph off the main thread and publishes it
    /// here. Returns at once without a builder.
    void analyzeProject(const QString& projectID, const Timeline& timeline, const QMap<QString, MediaAsset>& assets,
                        const QList<TranscriptWord>& transcriptWords);

Q_SIGNALS:
    /// The perception graph or isAnalyzing changed.
    void perceptionChanged();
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

    PerceptionBuilder m_perceptionBuilder;
    std::optional<PerceptionGraph> m_perceptionGraph;
    bool m_isAnalyzing = false;
    std::optional<AIEditPlan> m_pendingAIDraft;
    std::optional<AIEditResult> m_lastAIResult;
    QList<RoughCutVariant> m_roughCutVariants;
    QList<TranscriptWord> m_transcriptWords;
    QList<SilenceRegion> m_silenceRegions;
    QMap<QString, ClipQualityReport> m_clipQualityReports;
    std::optional<QString> m_backgroundTaskStatus;
};

} // namespace oryn
