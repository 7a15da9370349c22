#include "AI/Agent/AgentChannelAnalytics.h"
#include "AI/Agent/AgentChecks.h"
#include "AI/Agent/AgentEditOperations.h"
#include "AI/Agent/AgentGraphSource.h"
#include "AI/Agent/AgentResults.h"
#include "AI/Agent/AgentTimelineQuery.h"
#include "Core/CreatorStyle/LocalCreatorStyleLibrary.h"
#include "Core/Store/EditorStore.h"
#include "Platform/Foundation/Job.h"

#include <cmath>

// The reports that ask the channel learner for advice about the cut: engagement,
// A/B tests, content structure and Shorts candidates. Each takes the timeline's
// perception graph (reused while it is current, built off the GUI thread
// otherwise), asks the learner on the analysis thread and answers with a message;
// none changes the document.

namespace oryn {
namespace {

using AgentChecks::truncated;
using AgentResults::success;

/// The most names a report lists; past them it says how many it left out.
constexpr qsizetype kMaxListed = 50;

QString whole(double value)
{
    return QString::number(truncated(value));
}

/// "%.1f" / "%.0f" of a finite value; a value that is not a number reads 0.
QString fixed(double value, int decimals)
{
    return QString::asprintf(decimals == 0 ? "%.0f" : "%.1f", std::isfinite(value) ? value : 0.0);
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

QFuture<AgentApply> report(const AgentRequest& request, Report make)
{
    if (!request.store || !request.graphs || !request.analytics)
        return AgentResults::ready(AgentResults::failure(QStringLiteral("No active timeline.")));
    const double fps = AgentTimelineQuery::fps(request.timeline);
    const std::shared_ptr<const AgentChannelAnalytics> analytics = request.analytics;
    return request.graphs->graph(request.timeline, *request.store, request.job ? request.job->cancelFlag() : nullptr)
        .then([analytics, fps, make = std::move(make)](const PerceptionGraph& graph) {
            const AIEditResult result = make(graph, fps, *analytics);
            return AgentApply([result](EditorStore&, const Timeline&) { return result; });
        });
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
                + QString::number(prediction.suggestions.size()) + QStringLiteral(" suggestions generated."));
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
        return success(
            QStringLiteral("Content Structure Analysis"),
            QStringLiteral("Identified ") + QString::number(structure.segments.size()) + QStringLiteral(" segments: ")
                + listed(labels, structure.segments.size(), QStringLiteral(", ")) + QStringLiteral(". Recommended: ")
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

} // namespace oryn
