#pragma once

#include "AI/Agent/AgentChannelAnalytics.h"
#include "Core/Models/AI/PerceptionGraph.h"

#include <QMutex>
#include <QMutexLocker>

namespace oryn::test {

/// Answers what a test sets and records what it was asked.
class FakeChannelAnalytics final : public AgentChannelAnalytics {
public:
    EngagementPrediction engagement;
    QList<ABTestSuggestion> tests;
    ContentStructure structure;
    QList<ShortSegment> segments;

    EngagementPrediction predictEngagement(const PerceptionGraph& graph, double fps,
                                           const std::optional<ChannelStyleProfile>&) const override
    {
        asked(graph, fps);
        return engagement;
    }
    QList<ABTestSuggestion> suggestABTests(const PerceptionGraph& graph, double fps,
                                           const std::optional<ChannelStyleProfile>&) const override
    {
        asked(graph, fps);
        return tests;
    }
    ContentStructure analyzeContentStructure(const PerceptionGraph& graph, double fps) const override
    {
        asked(graph, fps);
        return structure;
    }
    QList<ShortSegment> suggestShortSegments(const PerceptionGraph& graph, double fps,
                                             const QList<qint64>& asked) const override
    {
        this->asked(graph, fps);
        const QMutexLocker locker(&lock);
        durations = asked;
        return segments;
    }

    QList<ChapterSuggestion> suggestChapters(const PerceptionGraph& graph, double fps, double minimum) const override
    {
        asked(graph, fps);
        const QMutexLocker locker(&lock);
        minimumChapter = minimum;
        return chapters;
    }
    QList<ThumbnailCandidate> suggestThumbnailFrames(const PerceptionGraph& graph, double fps,
                                                     qint64 topN) const override
    {
        asked(graph, fps);
        const QMutexLocker locker(&lock);
        askedTopN = topN;
        return thumbnails;
    }

    AudienceInsight modelAudiencePersonas(const PerceptionGraph& graph, double fps,
                                          const std::optional<ChannelStyleProfile>& style) const override
    {
        asked(graph, fps, style);
        return audience;
    }
    TrendAlignment analyzeTrendAlignment(const PerceptionGraph& graph, double fps,
                                         const std::optional<ChannelStyleProfile>& style) const override
    {
        asked(graph, fps, style);
        return trend;
    }
    CompetitorBenchmark benchmarkAgainstCompetitors(const PerceptionGraph& graph, double fps,
                                                    const std::optional<ChannelStyleProfile>& style,
                                                    const QList<ChannelStyleProfile>& competitors) const override
    {
        asked(graph, fps, style);
        const QMutexLocker locker(&lock);
        for (const ChannelStyleProfile& p : competitors)
            competitorIDs.append(p.id);
        return benchmark;
    }
    ThumbnailAnalysis analyzeThumbnails(const PerceptionGraph& graph, double fps,
                                        const std::optional<ChannelStyleProfile>& style) const override
    {
        asked(graph, fps, style);
        return thumbnailAnalysis;
    }
    TitleAnalysis analyzeTitleOptions(const QString& currentTitle, const PerceptionGraph& graph, double fps,
                                      const std::optional<ChannelStyleProfile>& style) const override
    {
        asked(graph, fps, style);
        const QMutexLocker locker(&lock);
        askedTitle = currentTitle;
        return titles;
    }
    UploadStrategy optimizeUploadTiming(const std::optional<ChannelStyleProfile>& style,
                                        ChannelNiche niche) const override
    {
        const QMutexLocker locker(&lock);
        styles.append(style ? style->id : QStringLiteral("none"));
        niches.append(niche);
        return upload;
    }
    RevenueEstimate estimateRevenue(const std::optional<ChannelStyleProfile>& style, ChannelNiche niche, double,
                                    qint64) const override
    {
        const QMutexLocker locker(&lock);
        styles.append(style ? style->id : QStringLiteral("none"));
        niches.append(niche);
        return revenue;
    }

    AudienceInsight audience;
    TrendAlignment trend;
    CompetitorBenchmark benchmark;
    ThumbnailAnalysis thumbnailAnalysis;
    TitleAnalysis titles;
    UploadStrategy upload;
    RevenueEstimate revenue;
    mutable QList<QString> competitorIDs;
    mutable QString askedTitle;
    mutable QList<QString> styles;
    mutable QList<ChannelNiche> niches;
    QList<ChapterSuggestion> chapters;
    QList<ThumbnailCandidate> thumbnails;
    mutable double minimumChapter = 0;
    mutable qint64 askedTopN = -1;
    mutable QMutex lock;
    mutable QList<double> rates;
    mutable QList<QString> graphs;
    mutable QList<qint64> durations;

private:
    void asked(const PerceptionGraph& graph, double fps, const std::optional<ChannelStyleProfile>& style) const
    {
        asked(graph, fps);
        const QMutexLocker locker(&lock);
        styles.append(style ? style->id : QStringLiteral("none"));
    }
    void asked(const PerceptionGraph& graph, double fps) const
    {
        const QMutexLocker locker(&lock);
        rates.append(fps);
        graphs.append(graph.generatedAtISO8601);
    }
};

} // namespace oryn::test
