#pragma once

#include "Core/Engine/Timeline/ClipQualityReport.h"
#include "Core/Models/AI/PerceptionGraph.h"
#include "Core/Models/Timeline/Clip.h"
#include "Core/Models/Timeline/Timeline.h"
#include "Core/Store/Organization/CompareClip.h"

#include <QFuture>
#include <QImage>
#include <QObject>
#include <QSet>
#include <QString>

#include <functional>
#include <optional>
#include <utility>

namespace oryn {

class EditorStore;
class ShotsOverlapping;

/// The comparative analysis panel's store: two selected storyline clips, A and B,
/// measured on six metrics and a winner when their means lie more than 3 points
/// apart.
///
/// Per clip, with d its length and m the mean length of the storyline's clips:
/// pacing 100 × (1 − min(|d − m| / m, 1)); exposure 100 for a normal quality
/// report, else 45; colour balance 100 × (1 − |warmth|) of the first shot that
/// overlaps it; audio levels 100 − 5 × |RMS − loudness target| within 0…100 (0
/// without sound); stability and sharpness 100 × its report. A clip without a
/// report is measured during the run (the reports join the editor's); what
/// cannot be measured stays NaN and takes no part in the winner's mean.
///
/// "Use Winner" selects the winning clip and, when both clips are takes of one
/// audition, makes it the audition's pick in one undo step. Main thread; the
/// measuring runs on the media pool and a run ends even when the store is gone.
class ComparativeAnalysisStore : public QObject {
    Q_OBJECT

public:
    using ReportAnalyzer =
        std::function<QFuture<std::optional<ClipQualityReport>>(const QString& clipID, const QString& path)>;
    /// The picture `seconds` into the file at `path`, small; null when unreadable.
    using ThumbnailReader = std::function<QFuture<QImage>(const QString& path, double seconds)>;

    /// Empty functions: the learning modules' loudness target, the local analyzer
    /// and a decoder on the media pool.
    explicit ComparativeAnalysisStore(EditorStore& store, std::function<double()> loudnessTarget = {},
                                      ReportAnalyzer analyzer = {}, ThumbnailReader thumbnails = {},
                                      QObject* parent = nullptr);
    ~ComparativeAnalysisStore() override;

    const std::optional<CompareClip>& clipA() const { return m_clipA; }
    const std::optional<CompareClip>& clipB() const { return m_clipB; }
    bool isAnalyzing() const { return m_isAnalyzing; }
    bool analyzed() const { return m_analyzed; }
    /// The winner's name; none before a result or within 3 points.
    std::optional<QString> winner() const;
    /// Whether the editor has two storyline clips selected, so "Analyze" can run.
    bool canAnalyze() const;

    /// Takes the two selected storyline clips as A and B and measures them; false
    /// (nothing changes) without two such clips or while a run is going on.
    bool analyze();
    /// Exchanges A and B with their scores; the winner stays.
    void swap();
    /// Selects the winning clip (and makes it the active audition take when both are
    /// takes of one audition); false without a winner or once it has left the timeline.
    bool useWinner();

    /// The two non-gap storyline clips whose ids are selected, in storyline order;
    /// none unless exactly two are.
    static std::optional<std::pair<Clip, Clip>> selectedPair(const Timeline& timeline, const QSet<QString>& selected);
    /// The six scores of `clip`.
    static QMap<CompareMetric, double> score(const Clip& clip, double meanLength,
                                             const std::optional<PerceptionGraph>& graph,
                                             const std::optional<ClipQualityReport>& report, double loudnessTarget);
    /// The same, reading the graph's shots through a lookup made once for both clips.
    static QMap<CompareMetric, double> score(const Clip& clip, double meanLength, const ShotsOverlapping& shots,
                                             const std::optional<ClipQualityReport>& report, double loudnessTarget);
    /// The mean of the scores both entries have; NaN when they share none.
    static std::pair<double, double> means(const CompareClip& a, const CompareClip& b);
    /// 0 for A, 1 for B, none within 3 points (or without a shared score).
    static std::optional<int> winnerIndex(const CompareClip& a, const CompareClip& b);

Q_SIGNALS:
    void changed();

private:
    void finishRun(quint64 run);

    EditorStore& m_store;
    std::function<double()> m_loudnessTarget;
    ReportAnalyzer m_analyzer;
    ThumbnailReader m_thumbnails;
    std::optional<CompareClip> m_clipA;
    std::optional<CompareClip> m_clipB;
    std::optional<int> m_winner;
    bool m_isAnalyzing = false;
    bool m_analyzed = false;
    quint64 m_run = 0;
    int m_pending = 0;
    Clip m_runA;
    Clip m_runB;
    QMap<QString, ClipQualityReport> m_measured;
};

} // namespace oryn
