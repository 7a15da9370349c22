#include "AI/Controls/AIQualityScoreCard.h"

#include "AI/Provider/AILearningEvent.h"
#include "Core/Style/ZODColor.h"

#include <algorithm>
#include <cmath>

namespace oryn {

using namespace Qt::StringLiterals;

bool AIQualityScoreCard::isLearningSession(const AILearningEvent& event)
{
    const auto found = event.compactSignal.constFind(u"source"_s);
    if (found == event.compactSignal.cend())
        return false;
    const QString* text = found->asString();
    return text && *text == QLatin1String("learn_from_timeline");
}

AIQualityScoreCard AIQualityScoreCard::from(const QList<AILearningEvent>& events)
{
    using T = AILearningEventType;
    AIQualityScoreCard q;
    const qsizetype split = std::max<qsizetype>(events.size() - 50, 0);
    qsizetype recentAccepted = 0, recentDecided = 0, olderAccepted = 0, olderDecided = 0;
    for (qsizetype i = 0; i < events.size(); ++i) {
        const AILearningEvent& event = events.at(i);
        const bool accepted = event.eventType == T::draftAccepted;
        const bool decided = accepted || event.eventType == T::draftRejected;
        (i < split ? olderAccepted : recentAccepted) += accepted ? 1 : 0;
        (i < split ? olderDecided : recentDecided) += decided ? 1 : 0;
        q.exportCount += event.eventType == T::exportCompleted ? 1 : 0;
        q.sessionCount += isLearningSession(event) ? 1 : 0;
    }
    q.acceptRate = recentDecided > 0 ? static_cast<double>(recentAccepted) / static_cast<double>(recentDecided) : 0.0;
    q.olderRate =
        olderDecided > 0 ? static_cast<double>(olderAccepted) / static_cast<double>(olderDecided) : q.acceptRate;
    q.score = std::clamp<qint64>(static_cast<qint64>(std::trunc(q.acceptRate * 40 + 60)), 0, 100);
    q.trend = q.acceptRate - q.olderRate;
    if (q.trend > 0.05) {
        q.arrow = u"\u2191"_s;
        q.arrowColor = ZODColor::accent();
    } else if (q.trend < -0.05) {
        q.arrow = u"\u2193"_s;
        q.arrowColor = ZODColor::destructive();
    } else {
        q.arrow = u"\u2192"_s;
        q.arrowColor = ZODColor::textSecondary();
    }
    if (q.score >= 85) {
        q.scoreColor = ZODColor::accent();
        q.advice = u"Strong workflow \u2014 keep using AI for repetitive edits."_s;
    } else if (q.score >= 70) {
        q.scoreColor = ZODColor::warning();
        q.advice = u"Good acceptance. Try learning from more timelines to tune thresholds."_s;
    } else {
        q.scoreColor = ZODColor::destructive();
        q.advice = u"Low acceptance \u2014 check creator style match and adjust Advanced sliders."_s;
    }
    return q;
}

} // namespace oryn
