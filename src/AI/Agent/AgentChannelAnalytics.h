/*
 * Sets out the channel analyses as an abstract class, so code that writes reports depends on these
 * calls and not on the learner itself. A host either takes the standard implementation from of()
 * or derives its own, then shares it through a std::shared_ptr. Calls about a cut take its
 * perception graph and frame rate, often with an optional channel style; the two planning calls at
 * the end work from the style and niche instead. Every analysis is const and returns its result by
 * value.
 */
#pragma once

#include "AI/Learning/ChapterSuggestion.h"
#include "AI/Learning/ContentStructure.h"
#include "AI/Learning/EngagementPrediction.h"
#include "AI/Learning/ThumbnailAnalysis.h"
#include "AI/Learning/TitleAnalysis.h"
#include "AI/Learning/TrendAlignment.h"
#include "AI/Learning/UploadStrategy.h"
#include "Core/CreatorStyle/ChannelNiche.h"
#include "Core/CreatorStyle/ChannelStyleProfile.h"

#include <QList>

#include <memory>
#include <optional>

namespace oryn {

// Forward declarations are enough because these types appear here only behind pointers and
// references. Code that reads a graph's members must include its definition itself.
class YouTubeChannelLearner;
struct PerceptionGraph;

/// The channel learner's analyses that the agent's reports ask for, behind calls
/// a host (or a test) can replace. Called from the agent's analysis threads, so
/// an implementation must be safe on any thread.
class AgentChannelAnalytics {
public:
    // Virtual, so deleting an implementation through this base class also runs the derived
    // destructor.
    virtual ~AgentChannelAnalytics();

    // Shots in the graph are placed by frame number, so `fps` is what turns their positions into
    // time. `style` can be empty, and an implementation has to answer in that case too.
    virtual EngagementPrediction predictEngagement(const PerceptionGraph& graph, double fps,
                                                   const std::optional<ChannelStyleProfile>& style) const = 0;
    virtual QList<ABTestSuggestion> suggestABTests(const PerceptionGraph& graph, double fps,
                                                   const std::optional<ChannelStyleProfile>& style) const = 0;
    virtual ContentStructure analyzeContentStructure(const PerceptionGraph& graph, double fps) const = 0;
    virtual QList<ShortSegment> suggestShortSegments(const PerceptionGraph& graph, double fps,
                                                     const QList<qint64>& durations) const = 0;
    // The minimum is in seconds while the graph counts in frames; `fps` links the two.
    virtual QList<ChapterSuggestion> suggestChapters(const PerceptionGraph& graph, double fps,
                                                     double minChapterSeconds) const = 0;
    // `topN` is signed and no lower bound is set here, so an implementation has to cope with zero
    // or less.
    virtual QList<ThumbnailCandidate> suggestThumbnailFrames(const PerceptionGraph& graph, double fps,
                                                             qint64 topN) const = 0;
    virtual AudienceInsight modelAudiencePersonas(const PerceptionGraph& graph, double fps,
                                                  const std::optional<ChannelStyleProfile>& style) const = 0;
    virtual TrendAlignment analyzeTrendAlignment(const PerceptionGraph& graph, double fps,
                                                 const std::optional<ChannelStyleProfile>& style) const = 0;
    // `style` and `competitors` vary separately: the channel's own profile can be absent while
    // rivals are given, and the list can be empty.
    virtual CompetitorBenchmark benchmarkAgainstCompetitors(const PerceptionGraph& graph, double fps,
                                                            const std::optional<ChannelStyleProfile>& style,
                                                            const QList<ChannelStyleProfile>& competitors) const = 0;
    virtual ThumbnailAnalysis analyzeThumbnails(const PerceptionGraph& graph, double fps,
                                                const std::optional<ChannelStyleProfile>& style) const = 0;
    virtual TitleAnalysis analyzeTitleOptions(const QString& currentTitle, const PerceptionGraph& graph, double fps,
                                              const std::optional<ChannelStyleProfile>& style) const = 0;
    virtual UploadStrategy optimizeUploadTiming(const std::optional<ChannelStyleProfile>& style,
                                                ChannelNiche niche) const = 0;
    virtual RevenueEstimate estimateRevenue(const std::optional<ChannelStyleProfile>& style, ChannelNiche niche,
                                            double avgViews, qint64 videosPerMonth) const = 0;

    /// The calls answered by `learner` (the process's shared learner when null),
    /// which must outlive what it is given to. Call it on the GUI thread.
    static std::shared_ptr<AgentChannelAnalytics> of(const YouTubeChannelLearner* learner = nullptr);
};

} // namespace oryn
