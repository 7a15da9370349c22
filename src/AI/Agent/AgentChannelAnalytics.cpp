/*
 * Answers the agent's questions about a channel and a cut by passing each one, with its arguments
 * unchanged, to a YouTubeChannelLearner. The adapter class is private to this source file, so
 * callers reach it through the shared pointer that of() returns. It stores a reference to the
 * learner and no results, so asking the same question twice makes the learner work twice. Which
 * learner answers is settled once, when of() runs, and holds for the adapter's whole life.
 */
#include "AI/Agent/AgentChannelAnalytics.h"

#include "AI/Learning/YouTubeChannelLearner.h"

namespace oryn {
namespace {

// Adds no lock and no mutable state, so calls from several analysis threads meet only in the
// learner. The learner is held as const, which limits this class to its const methods; a forwarded
// method that is not const would fail to compile here.
class LearnerAnalytics final : public AgentChannelAnalytics {
public:
    // `learner` must not be null, because it is dereferenced at once; of() puts the shared learner
    // in place of null before it gets here.
    explicit LearnerAnalytics(const YouTubeChannelLearner* learner)
        : m_learner(*learner)
    {
    }

    // An empty `style` is passed on as it is, so what to predict without a channel profile is
    // decided in the learner.
    EngagementPrediction predictEngagement(const PerceptionGraph& graph, double fps,
                                           const std::optional<ChannelStyleProfile>& style) const override
    {
        return learner().predictEngagement(graph, fps, style);
    }
    QList<ABTestSuggestion> suggestABTests(const PerceptionGraph& graph, double fps,
                                           const std::optional<ChannelStyleProfile>& style) const override
    {
        return learner().suggestABTests(graph, fps, style);
    }
    ContentStructure analyzeContentStructure(const PerceptionGraph& graph, double fps) const override
    {
        return learner().analyzeContentStructure(graph, fps);
    }
    QList<ShortSegment> suggestShortSegments(const PerceptionGraph& graph, double fps,
                                             const QList<qint64>& durations) const override
    {
        return learner().suggestShortSegments(graph, fps, durations);
    }
    QList<ChapterSuggestion> suggestChapters(const PerceptionGraph& graph, double fps,
                                             double minChapterSeconds) const override
    {
        return learner().suggestChapters(graph, fps, minChapterSeconds);
    }
    QList<ThumbnailCandidate> suggestThumbnailFrames(const PerceptionGraph& graph, double fps,
                                                     qint64 topN) const override
    {
        return learner().suggestThumbnailFrames(graph, fps, topN);
    }

    AudienceInsight modelAudiencePersonas(const PerceptionGraph& graph, double fps,
                                          const std::optional<ChannelStyleProfile>& style) const override
    {
        return learner().modelAudiencePersonas(graph, fps, style);
    }
    TrendAlignment analyzeTrendAlignment(const PerceptionGraph& graph, double fps,
                                         const std::optional<ChannelStyleProfile>& style) const override
    {
        return learner().analyzeTrendAlignment(graph, fps, style);
    }
    CompetitorBenchmark benchmarkAgainstCompetitors(const PerceptionGraph& graph, double fps,
                                                    const std::optional<ChannelStyleProfile>& style,
                                                    const QList<ChannelStyleProfile>& competitors) const override
    {
        return learner().benchmarkAgainstCompetitors(graph, fps, style, competitors);
    }
    ThumbnailAnalysis analyzeThumbnails(const PerceptionGraph& graph, double fps,
                                        const std::optional<ChannelStyleProfile>& style) const override
    {
        return learner().analyzeThumbnails(graph, fps, style);
    }
    TitleAnalysis analyzeTitleOptions(const QString& currentTitle, const PerceptionGraph& graph, double fps,
                                      const std::optional<ChannelStyleProfile>& style) const override
    {
        return learner().analyzeTitleOptions(currentTitle, graph, fps, style);
    }
    // Needs no graph or frame rate, so it can be asked before any cut has been analysed; the same
    // goes for estimateRevenue.
    UploadStrategy optimizeUploadTiming(const std::optional<ChannelStyleProfile>& style,
                                        ChannelNiche niche) const override
    {
        return learner().optimizeUploadTiming(style, niche);
    }
    RevenueEstimate estimateRevenue(const std::optional<ChannelStyleProfile>& style, ChannelNiche niche,
                                    double avgViews, qint64 videosPerMonth) const override
    {
        return learner().estimateRevenue(style, niche, avgViews, videosPerMonth);
    }

private:
    const YouTubeChannelLearner& learner() const { return m_learner; }

    // A borrowed reference: the shared pointer from of() keeps the adapter alive but not the
    // learner behind it.
    const YouTubeChannelLearner& m_learner;
};

} // namespace

AgentChannelAnalytics::~AgentChannelAnalytics() = default;

// Makes a new adapter on each call. Two calls with null give two separate objects that forward to
// the same shared learner.
std::shared_ptr<AgentChannelAnalytics> AgentChannelAnalytics::of(const YouTubeChannelLearner* learner)
{
    // The shared learner is made here, on the calling thread, never on an analysis thread.
    return std::make_shared<LearnerAnalytics>(learner ? learner : &YouTubeChannelLearner::shared());
}

} // namespace oryn
