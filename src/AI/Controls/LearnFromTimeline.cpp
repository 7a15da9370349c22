#include "AI/Controls/LearnFromTimeline.h"

#include "AI/Provider/AILearningEvent.h"
#include "AI/Provider/AILearningEventLog.h"
#include "Core/CreatorStyle/ChannelStyleProfile.h"
#include "Core/CreatorStyle/LocalCreatorStyleLibrary.h"
#include "Core/CreatorStyle/StyleDNAMetrics.h"
#include "Core/Learning/LearningModuleStore.h"
#include "Core/Learning/StyleMatchHistoryStore.h"
#include "Core/Models/AI/PerceptionGraph.h"
#include "Core/Models/Timeline/Timeline.h"
#include "Core/Store/AnalysisResults.h"
#include "Core/Store/EditorStore.h"
#include "Platform/Foundation/Uuid.h"

#include <cmath>

namespace oryn {

using namespace Qt::StringLiterals;

namespace {

double clamp01(double x)
{
    return std::isnan(x) || x < 0 ? 0.0 : std::min(x, 1.0);
}

} // namespace

StyleDNAMetrics LearnFromTimeline::measuredStyle(const Timeline& timeline, const PerceptionGraph* graph)
{
    const double fps = std::isnan(timeline.frameRate) ? 1.0 : std::max(timeline.frameRate, 1.0);
    StyleDNAMetrics metrics = StyleDNAMetrics::from(timeline.primaryStoryline + timeline.connectedClips, fps);
    if (graph) {
        double sum = 0;
        int counted = 0;
        for (const PerceptionShot& shot : graph->shots) {
            if (!std::isfinite(shot.dominantWarmth))
                continue;
            sum += std::clamp(shot.dominantWarmth, -1.0, 1.0);
            ++counted;
        }
        if (counted > 0)
            metrics.colorWarmth = clamp01((sum / counted + 1.0) / 2.0);
    }
    return metrics;
}

std::optional<qsizetype> LearnFromTimeline::closestCreatorByPacing(const QList<ChannelStyleProfile>& profiles,
                                                                   double pacing)
{
    std::optional<qsizetype> best;
    double bestDistance = 0;
    for (qsizetype i = 0; i < profiles.size(); ++i) {
        const double distance = std::fabs(clamp01((profiles.at(i).pacingMultiplier - 0.7) / 0.9) - pacing);
        if (!best || distance < bestDistance) {
            best = i;
            bestDistance = distance;
        }
    }
    return best;
}

bool LearnFromTimeline::learn(const EditorStore& store, const LearnFromTimelineServices& services)
{
    const std::optional<Timeline> timeline = store.currentTimeline();
    if (!timeline)
        return false;
    const auto& graph = store.analysis().perceptionGraph();
    const StyleDNAMetrics metrics = measuredStyle(*timeline, graph ? &*graph : nullptr);

    LearningModuleStore& modules = services.modules ? *services.modules : LearningModuleStore::shared();
    const auto ranked = modules.rankModules(metrics.pacing, metrics.loudness, metrics.bRoll, metrics.colorWarmth);
    const QList<ChannelStyleProfile> curated =
        services.curatedProfiles ? *services.curatedProfiles : LocalCreatorStyleLibrary::shared().curatedProfiles();
    const std::optional<qsizetype> closest = closestCreatorByPacing(curated, metrics.pacing);

    const QDateTime now = services.now ? services.now() : QDateTime::currentDateTime();
    const QString stamp = now.toString(Qt::ISODate);

    StyleMatchSnapshot snapshot;
    snapshot.dateISO8601 = stamp;
    snapshot.moduleKey = ranked.isEmpty() ? modules.activeModuleKey() : ranked.first().module.key;
    snapshot.matchScore = ranked.isEmpty() ? 0 : ranked.first().matchScore;
    snapshot.closestCreatorId = closest ? curated.at(*closest).id : QString();
    snapshot.cutsPerMin = metrics.pacing * 120;
    snapshot.loudnessDB = -(metrics.loudness * 18 + 8);
    (services.history ? *services.history : StyleMatchHistoryStore::shared()).record(snapshot);

    AILearningEvent event;
    event.id = newUuidString();
    event.projectID = store.project() ? store.project()->id : u"unknown"_s;
    event.createdAtISO8601 = stamp;
    event.eventType = AILearningEventType::draftAccepted;
    event.compactSignal.insert(u"source"_s, CodableValue(u"learn_from_timeline"_s));
    (services.log ? *services.log : AILearningEventLog::shared()).append(event);
    return true;
}

} // namespace oryn
