#include "AI/Agent/AgentChannelAnalytics.h"
#include "AI/Agent/AgentChecks.h"
#include "AI/Agent/AgentEditOperations.h"
#include "AI/Agent/AgentGraphSource.h"
#include "AI/Agent/AgentResults.h"
#include "AI/Agent/AgentTimelineQuery.h"
#include "Core/CreatorStyle/LocalCreatorStyleLibrary.h"
#include "Core/Engine/Timeline/TimelineSnapshotCommand.h"
#include "Core/Learning/LearningModuleStore.h"
#include "Core/Models/Timecode.h"
#include "Core/Store/EditorStore.h"
#include "Platform/Foundation/CountText.h"
#include "Platform/Foundation/Job.h"
#include "Platform/Foundation/Uuid.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

// What the channel learner says about the cut: engagement, A/B tests, content
// structure, Shorts candidates, audience, trends, competitors, titles, upload
// timing and revenue as messages, and chapter, thumbnail and Shorts markers. The
// ones that read the cut take the timeline's perception graph (reused while it
// is current, built off the GUI thread otherwise) and ask the learner on the
// analysis thread; only the markers change the document, each run one undo step.

namespace oryn {
namespace {

using AgentChecks::fixed;
using AgentChecks::truncated;
using AgentResults::failure;
using AgentResults::success;

/// The most names a report lists; past them it says how many it left out.
constexpr qsizetype kMaxListed = 50;
/// The most thumbnail frames one request may ask for.
constexpr qint64 kMaxThumbnails = 1000;

QString whole(double value)
{
    return QString::number(truncated(value));
}

/// The first names joined, and how many of `total` were left out.
QString listed(const QList<QString>& names, qsizetype total, const QString& separator)
{
    QString text = names.join(separator);
    if (total > names.size())
        text += separator + QStringLiteral("and ") + QString::number(total - names.size()) + QStringLiteral(" more");
    return text;
}

/// The first kMaxListed names `name` gives of `items`.
template <class T, class F>
QList<QString> firstNames(const QList<T>& items, F name)
{
    QList<QString> names;
    for (qsizetype k = 0; k < std::min(items.size(), kMaxListed); ++k)
        names.append(name(items.at(k)));
    return names;
}

/// What a report computes from the graph, the frame rate and the analytics.
using Report = std::function<AIEditResult(const PerceptionGraph&, double, const AgentChannelAnalytics&)>;

/// What an operation makes of the graph: its apply part.
using Analysed = std::function<AgentApply(const PerceptionGraph&, const AgentChannelAnalytics&)>;

/// The timeline's graph (with its transcript when `words`), then `make` on the
/// analysis thread.
QFuture<AgentApply> analysed(const AgentRequest& request, bool words, Analysed make)
{
    if (!request.analytics)
        return AgentResults::ready(AgentResults::failure(QStringLiteral("No active timeline.")));
    const std::shared_ptr<const AgentChannelAnalytics> analytics = request.analytics;
    return AgentResults::afterGraph(request, words, [analytics, make = std::move(make)](const PerceptionGraph& graph) {
        return make(graph, *analytics);
    });
}

QFuture<AgentApply> report(const AgentRequest& request, Report make)
{
    const double fps = AgentTimelineQuery::fps(request.timeline);
    return analysed(
        request, true,
        [fps, make = std::move(make)](const PerceptionGraph& graph, const AgentChannelAnalytics& analytics) {
            const AIEditResult result = make(graph, fps, analytics);
            return AgentApply([result](EditorStore&, const Timeline&) { return result; });
        });
}

/// The timeline's rate, at least 24.
double fps24(const Timeline& timeline)
{
    return std::max(AgentTimelineQuery::fps(timeline), 24.0);
}

Marker publishingMarker(qint64 frame, const QString& name, const QString& colour, MarkerKind kind)
{
    Marker marker;
    marker.id = newUuidString();
    marker.frame = frame;
    marker.name = name;
    marker.color = colour;
    marker.kind = kind;
    return marker;
}

/// Adds `markers` to the store's timeline as it is now, in one snapshot "Add
/// Marker" (each after the markers at its frame, as one marker added at a time
/// would land); dropped when the store has no timeline or there is none to add.
void addThroughSnapshot(EditorStore& store, const QList<Marker>& markers)
{
    const auto current = store.currentTimeline();
    if (!current || markers.isEmpty())
        return;
    Timeline after = *current;
    after.markers.append(markers);
    std::stable_sort(after.markers.begin(), after.markers.end(),
                     [](const Marker& a, const Marker& b) { return a.frame < b.frame; });
    store.execute(
        std::make_shared<const TimelineSnapshotCommand>(QStringLiteral("Add Marker"), *current, after, false));
}

std::optional<ChannelStyleProfile> activeStyle()
{
    return LocalCreatorStyleLibrary::shared().activeProfile();
}

} // namespace

QFuture<AgentApply> AgentEditOperations::prepare(const AIEditKinds::PredictEngagement&, const AgentRequest& request)
{
    const auto style = activeStyle();
    return report(request, [style](const PerceptionGraph& graph, double fps, const AgentChannelAnalytics& learner) {
        const EngagementPrediction prediction = learner.predictEngagement(graph, fps, style);
        const double hook = prediction.hookStrength.score;
        const QString word = hook > 0.7 ? QStringLiteral("strong")
            : hook > 0.4                ? QStringLiteral("moderate")
                                        : QStringLiteral("weak");
        return success(
            QStringLiteral("Engagement Prediction"),
            QStringLiteral("Engagement score: ") + whole(prediction.overallScore * 100) + QStringLiteral("/100. Hook: ")
                + word + QStringLiteral(". CTR est: ") + fixed(prediction.estimatedCTR * 100, 1)
                + QStringLiteral("%. AVD est: ") + fixed(prediction.estimatedAVD * 100, 0) + QStringLiteral("%. ")
                + CountText::of(prediction.suggestions.size(), u"suggestion") + QStringLiteral(" generated."));
    });
}

QFuture<AgentApply> AgentEditOperations::prepare(const AIEditKinds::SuggestABTests&, const AgentRequest& request)
{
    const auto style = activeStyle();
    return report(request, [style](const PerceptionGraph& graph, double fps, const AgentChannelAnalytics& learner) {
        const QList<ABTestSuggestion> tests = learner.suggestABTests(graph, fps, style);
        const QList<QString> titles = firstNames(tests, [](const ABTestSuggestion& test) { return test.title; });
        return success(QStringLiteral("A/B Test Suggestions"),
                       QString::number(tests.size()) + QStringLiteral(" A/B tests suggested: ")
                           + listed(titles, tests.size(), QStringLiteral(", ")));
    });
}

QFuture<AgentApply> AgentEditOperations::prepare(const AIEditKinds::AnalyzeContentStructure&,
                                                 const AgentRequest& request)
{
    return report(request, [](const PerceptionGraph& graph, double fps, const AgentChannelAnalytics& learner) {
        const ContentStructure structure = learner.analyzeContentStructure(graph, fps);
        const QList<QString> labels = firstNames(structure.segments, [](const ContentSegment& segment) -> QString {
            return rawValue(segment.type) + QStringLiteral(" (") + whole(segment.startSec) + QStringLiteral("s-")
                + whole(segment.endSec) + QStringLiteral("s)");
        });
        const QList<QString> order =
            firstNames(structure.recommendedStructure, [](const QString& step) { return step; });
        return success(QStringLiteral("Content Structure Analysis"),
                       QStringLiteral("Identified ") + CountText::of(structure.segments.size(), u"segment")
                           + QStringLiteral(": ") + listed(labels, structure.segments.size(), QStringLiteral(", "))
                           + QStringLiteral(". Recommended: ")
                           + listed(order, structure.recommendedStructure.size(), QStringLiteral(" → ")));
    });
}

QFuture<AgentApply> AgentEditOperations::prepare(const AIEditKinds::SocialCutdown& edit, const AgentRequest& request)
{
    const QList<QString> platforms = edit.platforms;
    return report(request, [platforms](const PerceptionGraph& graph, double fps, const AgentChannelAnalytics& learner) {
        const QList<ShortSegment> segments = learner.suggestShortSegments(graph, fps, {15, 30, 60});
        const QString best = segments.isEmpty()
            ? QStringLiteral("none")
            : QString::number(segments.first().durationSecs) + QStringLiteral("s — ") + segments.first().hook;
        return success(QStringLiteral("Social Cutdown"),
                       QStringLiteral("Generated cutdown suggestions for ")
                           + listed(firstNames(platforms, [](const QString& p) { return p; }), platforms.size(),
                                    QStringLiteral(", "))
                           + QStringLiteral(". Best segment: ") + best + QStringLiteral(". ")
                           + QString::number(segments.size()) + QStringLiteral(" total candidates."));
    });
}

QFuture<AgentApply> AgentEditOperations::prepare(const AIEditKinds::AutoChapters&, const AgentRequest& request)
{
    const QString name = request.intent.humanReadableName;
    const double rate = fps24(request.timeline);
    return analysed(request, false, [name, rate](const PerceptionGraph& graph, const AgentChannelAnalytics& learner) {
        const QList<ChapterSuggestion> chapters = learner.suggestChapters(graph, rate, 30);
        if (chapters.isEmpty())
            return AgentApply([](EditorStore&, const Timeline&) {
                return failure(QStringLiteral("Could not detect clear chapter boundaries in this timeline."));
            });
        return AgentApply([name, chapters](EditorStore& store, const Timeline&) {
            QList<Marker> markers;
            markers.reserve(chapters.size());
            for (const ChapterSuggestion& chapter : chapters)
                markers.append(publishingMarker(chapter.frame, chapter.suggestedTitle, QStringLiteral("#d6c071"),
                                                MarkerKind::chapter));
            store.beginTransaction();
            addThroughSnapshot(store, markers);
            store.commitTransaction(name, true);
            const QList<QString> titles =
                firstNames(chapters, [](const ChapterSuggestion& chapter) { return chapter.suggestedTitle; });
            return success(name,
                           QStringLiteral("Added ") + QString::number(chapters.size())
                               + QStringLiteral(" chapter markers: ")
                               + listed(titles, chapters.size(), QStringLiteral(", ")));
        });
    });
}

QFuture<AgentApply> AgentEditOperations::prepare(const AIEditKinds::ExtractThumbnails& edit,
                                                 const AgentRequest& request)
{
    if (const auto refusal =
            AgentChecks::count(edit.topN, 0, kMaxThumbnails, QStringLiteral("The number of thumbnails")))
        return AgentResults::ready(failure(*refusal, request.intent.humanReadableName));
    const QString name = request.intent.humanReadableName;
    const double rate = fps24(request.timeline);
    const double learnerRate = AgentTimelineQuery::fps(request.timeline);
    const qint64 topN = edit.topN;
    return analysed(request, false, [=](const PerceptionGraph& graph, const AgentChannelAnalytics& learner) {
        const QList<ThumbnailCandidate> candidates = learner.suggestThumbnailFrames(graph, learnerRate, topN);
        if (candidates.isEmpty())
            return AgentApply([](EditorStore&, const Timeline&) {
                return failure(QStringLiteral("No suitable thumbnail frames found."));
            });
        return AgentApply([name, rate, candidates](EditorStore& store, const Timeline&) {
            QList<Marker> markers;
            markers.reserve(candidates.size());
            for (const ThumbnailCandidate& candidate : candidates)
                markers.append(publishingMarker(candidate.frame, QStringLiteral("Thumbnail: ") + candidate.reason,
                                                QStringLiteral("#6ba0e0"), MarkerKind::standard));
            store.beginTransaction();
            addThroughSnapshot(store, markers);
            store.commitTransaction(name, true);
            const QList<QString> labels = firstNames(candidates, [rate](const ThumbnailCandidate& c) -> QString {
                return Timecode::readout(c.frame, rate, u"m:ss");
            });
            return success(name,
                           QStringLiteral("Found ") + CountText::of(candidates.size(), u"best thumbnail frame")
                               + QStringLiteral(" at ") + listed(labels, candidates.size(), QStringLiteral(", "))
                               + QStringLiteral(". Markers placed."));
        });
    });
}

QFuture<AgentApply> AgentEditOperations::prepare(const AIEditKinds::FindShortsSegments&, const AgentRequest& request)
{
    const QString name = request.intent.humanReadableName;
    const double rate = fps24(request.timeline);
    return analysed(request, false, [name, rate](const PerceptionGraph& graph, const AgentChannelAnalytics& learner) {
        const QList<ShortSegment> segments = learner.suggestShortSegments(graph, rate, {15, 30, 60});
        if (segments.isEmpty())
            return AgentApply([](EditorStore&, const Timeline&) {
                return failure(QStringLiteral("Could not identify engaging Short segments in this timeline."));
            });
        return AgentApply([name, segments](EditorStore& store, const Timeline&) {
            QList<Marker> markers;
            markers.reserve(segments.size());
            for (const ShortSegment& segment : segments)
                markers.append(
                    publishingMarker(segment.startFrame,
                                     QString::number(segment.durationSecs) + QStringLiteral("s Short: ") + segment.hook,
                                     QStringLiteral("#6ba0e0"), MarkerKind::standard));
            store.beginTransaction();
            addThroughSnapshot(store, markers);
            store.commitTransaction(name, true);
            return success(name,
                           QStringLiteral("Found ") + CountText::of(segments.size(), u"Shorts segment")
                               + QStringLiteral(". Best: ") + QString::number(segments.first().durationSecs)
                               + QStringLiteral("s — ") + segments.first().hook + QStringLiteral(". Markers placed."));
        });
    });
}

namespace {

/// The style whose id the learning thresholds were last tuned to, if any.
std::optional<ChannelStyleProfile> tunedStyle()
{
    const QString label = LearningModuleStore::shared().thresholdOverrideLabel();
    for (const ChannelStyleProfile& profile : LocalCreatorStyleLibrary::shared().profiles())
        if (profile.id == label)
            return profile;
    return std::nullopt;
}

ChannelNiche nicheOf(const std::optional<ChannelStyleProfile>& style)
{
    return style ? style->niche : ChannelNiche::general;
}

QString pct(double value)
{
    return whole(value * 100);
}

/// The first `count` entries, fewer when there are fewer.
template <class T>
QList<T> firstOf(const QList<T>& items, qsizetype count)
{
    return items.first(std::min(items.size(), count));
}

AgentApply answer(const AIEditResult& result)
{
    return AgentApply([result](EditorStore&, const Timeline&) { return result; });
}

} // namespace

QFuture<AgentApply> AgentEditOperations::prepare(const AIEditKinds::ModelAudience&, const AgentRequest& request)
{
    const auto style = tunedStyle();
    return report(request, [style](const PerceptionGraph& graph, double fps, const AgentChannelAnalytics& learner) {
        const AudienceInsight insight = learner.modelAudiencePersonas(graph, fps, style);
        const QList<QString> personas = firstNames(insight.personas, [](const AudiencePersona& p) -> QString {
            return p.name + QStringLiteral(" (") + pct(p.percentage) + QStringLiteral("%)");
        });
        return success(QStringLiteral("Audience Personas"),
                       QStringLiteral("Audience: ") + listed(personas, insight.personas.size(), QStringLiteral(", "))
                           + QStringLiteral(". Dominant: ") + insight.dominantPersona
                           + QStringLiteral(". Optimal length: ") + whole(insight.optimalLengthSecs / 60)
                           + QStringLiteral("m. ") + insight.contentStrategy);
    });
}

QFuture<AgentApply> AgentEditOperations::prepare(const AIEditKinds::CheckTrendAlignment&, const AgentRequest& request)
{
    const auto style = tunedStyle();
    return report(request, [style](const PerceptionGraph& graph, double fps, const AgentChannelAnalytics& learner) {
        const TrendAlignment trend = learner.analyzeTrendAlignment(graph, fps, style);
        const bool any = !trend.trendingFormats.isEmpty();
        const QString bestName = any ? trend.trendingFormats.first().name : QStringLiteral("Unknown");
        const double bestMatch = any ? trend.trendingFormats.first().matchLevel : 0;
        return success(QStringLiteral("Trend Alignment"),
                       QStringLiteral("Trend score: ") + pct(trend.overallScore) + QStringLiteral("%. Best match: ")
                           + bestName + QStringLiteral(" (") + pct(bestMatch) + QStringLiteral("%). ")
                           + firstOf(trend.suggestions, 2).join(QStringLiteral("; ")));
    });
}

QFuture<AgentApply> AgentEditOperations::prepare(const AIEditKinds::BenchmarkCompetitors& edit,
                                                 const AgentRequest& request)
{
    const auto style = tunedStyle();
    const LocalCreatorStyleLibrary& library = LocalCreatorStyleLibrary::shared();
    QList<ChannelStyleProfile> competitors;
    if (edit.competitorIDs.isEmpty()) {
        competitors = firstOf(library.curatedProfiles(), 5);
    } else {
        for (const QString& id : edit.competitorIDs.first(std::min<qsizetype>(edit.competitorIDs.size(), 1000))) {
            const auto& profiles = library.profiles();
            const auto found = std::find_if(profiles.cbegin(), profiles.cend(),
                                            [&](const ChannelStyleProfile& p) { return p.id == id; });
            if (found != profiles.cend())
                competitors.append(*found);
        }
    }
    return report(
        request, [style, competitors](const PerceptionGraph& graph, double fps, const AgentChannelAnalytics& learner) {
            const CompetitorBenchmark benchmark = learner.benchmarkAgainstCompetitors(graph, fps, style, competitors);
            QList<QString> gaps;
            for (const CompetitiveGap& gap : firstOf(benchmark.gaps, 3))
                gaps.append(gap.metric + QStringLiteral(": ") + (gap.gap > 0 ? QStringLiteral("+") : QString())
                            + fixed(gap.gap, 1));
            return success(QStringLiteral("Competitor Benchmark"),
                           QStringLiteral("Competitiveness: ") + pct(benchmark.competitivenessScore)
                               + QStringLiteral("%. Strength: ") + benchmark.strongestMetric
                               + QStringLiteral(". Weakness: ") + benchmark.weakestMetric + QStringLiteral(". Gaps: ")
                               + gaps.join(QStringLiteral(", ")));
        });
}

QFuture<AgentApply> AgentEditOperations::prepare(const AIEditKinds::ScoreThumbnails&, const AgentRequest& request)
{
    const auto style = tunedStyle();
    const double fps = AgentTimelineQuery::fps(request.timeline);
    return analysed(request, true, [style, fps](const PerceptionGraph& graph, const AgentChannelAnalytics& learner) {
        const ThumbnailAnalysis analysis = learner.analyzeThumbnails(graph, fps, style);
        QList<QString> lines;
        const QList<ThumbnailScore> top = firstOf(analysis.candidates, 5);
        for (qsizetype i = 0; i < top.size(); ++i)
            lines.append(QStringLiteral("#") + QString::number(i + 1) + QStringLiteral(" at ")
                         + fixed(top.at(i).frameTimestamp, 1) + QStringLiteral("s — score ")
                         + pct(top.at(i).overallScore) + QStringLiteral("% (") + rawValue(top.at(i).category)
                         + QStringLiteral(")"));
        const QString tips = analysis.bestCandidate
            ? firstOf(analysis.bestCandidate->suggestions, 2).join(QStringLiteral(". "))
            : QString();
        const QString message = QStringLiteral("Top thumbnails: ") + lines.join(QStringLiteral("; "))
            + QStringLiteral(". Niche tip: ") + analysis.nicheRecommendation + QStringLiteral(". ") + tips;
        std::optional<Marker> marker;
        if (const auto& best = analysis.bestCandidate) {
            const double frame = fps * best->frameTimestamp;
            marker = Marker{};
            marker->id = newUuidString();
            marker->frame = std::isfinite(frame) ? std::max<qint64>(truncated(frame), 0) : 0;
            marker->name = QStringLiteral("Best Thumbnail (") + pct(best->overallScore) + QStringLiteral("%)");
            marker->color = QStringLiteral("#b07ad8");
            marker->note = QStringLiteral("AI-suggested thumbnail frame");
            marker->kind = MarkerKind::standard;
        }
        return AgentApply([message, marker](EditorStore& store, const Timeline&) {
            store.beginTransaction();
            if (marker)
                store.addMarker(*marker);
            store.commitTransaction(QStringLiteral("Thumbnail Score"), true);
            return success(QStringLiteral("Thumbnail Score"), message);
        });
    });
}

QFuture<AgentApply> AgentEditOperations::prepare(const AIEditKinds::TitleABTest& edit, const AgentRequest& request)
{
    const auto style = tunedStyle();
    const QString current = edit.currentTitle.left(10'000);
    return report(request,
                  [style, current](const PerceptionGraph& graph, double fps, const AgentChannelAnalytics& learner) {
                      const TitleAnalysis analysis = learner.analyzeTitleOptions(current, graph, fps, style);
                      QList<QString> lines;
                      for (const TitleVariant& variant : firstOf(analysis.variants, 4))
                          lines.append(QStringLiteral("\"") + variant.text.left(50) + QStringLiteral("\" — ")
                                       + pct(variant.predictedCTR) + QStringLiteral("% CTR [")
                                       + variant.emotionalTrigger + QStringLiteral("]"));
                      return success(QStringLiteral("Title A/B Test"),
                                     QStringLiteral("Current title score: ") + pct(analysis.currentTitleScore)
                                         + QStringLiteral("%. Variants: ") + lines.join(QStringLiteral(" | "))
                                         + QStringLiteral(". Insight: ") + analysis.nicheInsight);
                  });
}

QFuture<AgentApply> AgentEditOperations::prepare(const AIEditKinds::UploadTiming&, const AgentRequest& request)
{
    if (!request.analytics)
        return AgentResults::ready(failure(QStringLiteral("No active timeline.")));
    const auto style = tunedStyle();
    const UploadStrategy strategy = request.analytics->optimizeUploadTiming(style, nicheOf(style));
    QList<QString> windows;
    for (const UploadWindow& window : firstOf(strategy.bestWindows, 3))
        windows.append(window.dayOfWeek + QStringLiteral(" ") + window.localHour + QStringLiteral(" (")
                       + pct(window.score) + QStringLiteral("%)"));
    return AgentResults::ready(
        answer(success(QStringLiteral("Upload Timing"),
                       QStringLiteral("Best upload windows: ") + windows.join(QStringLiteral(", "))
                           + QStringLiteral(". ") + strategy.nichePattern + QStringLiteral(" Frequency: ")
                           + strategy.frequencyRecommendation + QStringLiteral(". ") + strategy.seasonalNote)));
}

QFuture<AgentApply> AgentEditOperations::prepare(const AIEditKinds::EstimateRevenue& edit, const AgentRequest& request)
{
    if (!request.analytics)
        return AgentResults::ready(failure(QStringLiteral("No active timeline.")));
    const QString name = QStringLiteral("Revenue Estimate");
    if (const auto refusal = AgentChecks::number(edit.avgViews, 0, 1e12, QStringLiteral("Average views")))
        return AgentResults::ready(failure(*refusal, name));
    if (const auto refusal = AgentChecks::count(edit.videosPerMonth, 0, 1000, QStringLiteral("Videos per month")))
        return AgentResults::ready(failure(*refusal, name));
    const auto style = tunedStyle();
    const RevenueEstimate estimate =
        request.analytics->estimateRevenue(style, nicheOf(style), edit.avgViews, edit.videosPerMonth);
    return AgentResults::ready(answer(success(
        name,
        QStringLiteral("Est. CPM: $") + fixed(estimate.estimatedCPM, 2) + QStringLiteral(" (range $")
            + fixed(estimate.nicheCPMRange.low, 0) + QStringLiteral("-$") + fixed(estimate.nicheCPMRange.high, 0)
            + QStringLiteral("). Monthly revenue: ~$") + fixed(estimate.projectedMonthlyRevenue, 0)
            + QStringLiteral(". Per video: ~$") + fixed(estimate.revenuePerVideo, 0)
            + QStringLiteral(". Sponsorship potential: ~$") + fixed(estimate.sponsorshipEstimate, 0)
            + QStringLiteral("/video. ") + firstOf(estimate.optimizationTips, 2).join(QStringLiteral(". ")))));
}

} // namespace oryn
