#pragma once

#include "AI/Learning/ChapterSuggestion.h"
#include "AI/Learning/ContentStructure.h"
#include "AI/Learning/EngagementPrediction.h"
#include "AI/Learning/RetentionRisk.h"
#include "AI/Learning/ThumbnailAnalysis.h"
#include "AI/Learning/TitleAnalysis.h"
#include "AI/Learning/TrendAlignment.h"
#include "AI/Learning/UploadStrategy.h"
#include "Core/CreatorStyle/ChannelNiche.h"
#include "Core/CreatorStyle/ChannelStyleProfile.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QObject>
#include <QString>

#include <functional>
#include <optional>

namespace oryn {

struct PerceptionGraph;
struct PerceptionShot;
struct PerceptionTensionCurve;

/// Advice for a video published on YouTube, worked out from a timeline's
/// perception graph and, optionally, the active creator style: thumbnail frames,
/// title variants, chapters, Shorts segments, retention risks, an engagement
/// prediction with suggestions, A/B tests, the content structure, audience
/// personas, trend alignment, a competitor benchmark, upload timing and a revenue
/// estimate.
///
/// Every analysis is a pure function of its arguments (the upload timing also
/// reads today's month from the learner's clock): const, lock-free and safe on
/// any thread. Shots and tension scores are read in a copy sorted by start frame
/// with a stable sort; result lists are sorted stably. A frame rate below 1 or
/// not a number counts as 1, and a non-finite measure of a shot or a tension
/// score counts as 0, so every result is finite.
class YouTubeChannelLearner : public QObject {
    Q_OBJECT

public:
    using Clock = std::function<QDate()>;

    /// The clock gives today's date (the system's when null).
    explicit YouTubeChannelLearner(Clock today = {}, QObject* parent = nullptr);
    ~YouTubeChannelLearner() override;

    static YouTubeChannelLearner& shared();

    bool isAnalyzing() const { return false; }
    double progress() const { return 0; }
    const std::optional<ChannelStyleProfile>& derivedProfile() const { return m_derivedProfile; }
    const std::optional<QString>& lastError() const { return m_lastError; }

    /// Per-shot picture measures by shot id, which replace the guesses for
    /// contrast and text room wherever a shot has one.
    using FrameMeasures = QHash<QString, ThumbnailFrameMeasure>;

    ThumbnailAnalysis analyzeThumbnails(const PerceptionGraph& graph, double fps,
                                        const std::optional<ChannelStyleProfile>& style,
                                        const FrameMeasures& measures = {}) const;
    QList<ThumbnailCandidate> suggestThumbnailFrames(const PerceptionGraph& graph, double fps, qint64 topN) const;
    TitleAnalysis analyzeTitleOptions(const QString& currentTitle, const PerceptionGraph& graph, double fps,
                                      const std::optional<ChannelStyleProfile>& style) const;
    QList<ChapterSuggestion> suggestChapters(const PerceptionGraph& graph, double fps, double minChapterSeconds) const;
    QList<ShortSegment> suggestShortSegments(const PerceptionGraph& graph, double fps,
                                             const QList<qint64>& durations) const;
    QList<RetentionRisk> analyzeRetentionRisks(const PerceptionGraph& graph, double fps,
                                               const std::optional<ChannelStyleProfile>& style) const;
    EngagementPrediction predictEngagement(const PerceptionGraph& graph, double fps,
                                           const std::optional<ChannelStyleProfile>& style) const;
    QList<ABTestSuggestion> suggestABTests(const PerceptionGraph& graph, double fps,
                                           const std::optional<ChannelStyleProfile>& style) const;
    ContentStructure analyzeContentStructure(const PerceptionGraph& graph, double fps) const;
    AudienceInsight modelAudiencePersonas(const PerceptionGraph& graph, double fps,
                                          const std::optional<ChannelStyleProfile>& style) const;
    TrendAlignment analyzeTrendAlignment(const PerceptionGraph& graph, double fps,
                                         const std::optional<ChannelStyleProfile>& style) const;
    CompetitorBenchmark benchmarkAgainstCompetitors(const PerceptionGraph& graph, double fps,
                                                    const std::optional<ChannelStyleProfile>& style,
                                                    const QList<ChannelStyleProfile>& competitors) const;
    UploadStrategy optimizeUploadTiming(const std::optional<ChannelStyleProfile>& style, ChannelNiche niche) const;
    /// Negative views or videos per month count as 0.
    RevenueEstimate estimateRevenue(const std::optional<ChannelStyleProfile>& style, ChannelNiche niche,
                                    double avgViews, qint64 videosPerMonth) const;

    /// The title rules behind analyzeTitleOptions.
    static double evaluateTitleScore(const QString& title);
    static QString detectEmotionalTrigger(const QString& title);
    static TitleFormat detectTitleFormat(const QString& title);
    static QList<QString> titleStrengths(const QString& title);
    static QList<QString> titleWeaknesses(const QString& title);
    /// The chapter title for the index-th chapter given the tension after it.
    static QString chapterTitle(qint64 index, double tensionAfter);
    /// How long the opening hook lasts, 5…120 s.
    static double estimateHookSecs(const QList<PerceptionShot>& shots, const PerceptionTensionCurve& curve, double fps,
                                   double pacingMult);

private:
    Clock m_today;
    std::optional<ChannelStyleProfile> m_derivedProfile;
    std::optional<QString> m_lastError;
};

} // namespace oryn
