#include "AI/Controls/LearningAnalyticsModel.h"

#include "AI/Controls/TimelineMeasures.h"
#include "Core/Style/ZODColor.h"

#include <algorithm>
#include <cmath>

namespace oryn {

using namespace Qt::StringLiterals;

namespace {

double clamp01(double x)
{
    return std::isnan(x) || x < 0 ? 0.0 : std::min(x, 1.0);
}

double alignment(double pacingTarget, const ChannelStyleProfile& p, const StyleDNAMetrics& m)
{
    const double loudness = clamp01((-8 - p.loudnessTargetDB) / 18);
    const double warmth = clamp01((p.colorWarmth + 1) * 0.5);
    const double score = 1
        - (std::fabs(pacingTarget - m.pacing) + std::fabs(loudness - m.loudness) + std::fabs(warmth - m.colorWarmth))
            / 3;
    return std::isnan(score) ? 0.0 : std::max(0.0, score);
}

RecentLearningRow recentRow(const AILearningEvent& event)
{
    using T = AILearningEventType;
    RecentLearningRow row;
    row.id = event.id;
    row.date = event.createdAtISO8601.left(10);
    switch (event.eventType) {
    case T::draftAccepted:
        row.symbol = u"hand.thumbsup"_s, row.color = ZODColor::green(), row.label = u"Draft accepted"_s;
        break;
    case T::draftRejected:
        row.symbol = u"hand.thumbsdown"_s, row.color = ZODColor::destructive(), row.label = u"Draft rejected"_s;
        break;
    case T::editCorrected:
        row.symbol = u"pencil.line"_s, row.color = ZODColor::warning(), row.label = u"Edit corrected"_s;
        break;
    case T::exportCompleted:
        row.symbol = u"arrow.up.circle"_s, row.color = ZODColor::accent(), row.label = u"Exported"_s;
        break;
    case T::qualityRated: row.symbol = u"star"_s, row.color = ZODColor::aiGold(), row.label = u"Quality rated"_s; break;
    }
    return row;
}

} // namespace

double LearningAnalyticsModel::alignmentScore(const ChannelStyleProfile& profile, const StyleDNAMetrics& metrics)
{
    return alignment(clamp01((profile.pacingMultiplier - 0.7) / 0.9), profile, metrics);
}

double LearningAnalyticsModel::referenceScore(const ChannelStyleProfile& profile, const StyleDNAMetrics& metrics)
{
    const double pacing = std::min(1.0, (profile.pacingMultiplier - 0.7) / 0.9);
    return alignment(std::isnan(pacing) ? 0.0 : pacing, profile, metrics);
}

QList<StyleMatchSnapshot> LearningAnalyticsModel::lastSnapshots(const QList<StyleMatchSnapshot>& history,
                                                                qsizetype count)
{
    return history.size() <= count ? history : history.mid(history.size() - count);
}

LearningAnalyticsModel LearningAnalyticsModel::from(const LearningAnalyticsInputs& in)
{
    using T = AILearningEventType;
    LearningAnalyticsModel m;
    m.eventCount = in.events.size();
    for (const AILearningEvent& event : in.events) {
        m.accepted += event.eventType == T::draftAccepted ? 1 : 0;
        m.rejected += event.eventType == T::draftRejected ? 1 : 0;
        m.exports += event.eventType == T::exportCompleted ? 1 : 0;
    }
    m.decided = m.accepted + m.rejected;
    m.acceptanceRate = m.decided >= 1 ? static_cast<double>(m.accepted) / static_cast<double>(m.decided) : 0.0;
    m.pills = {
        {u"Events"_s, QString::number(m.eventCount), ZODColor::textSecondary()},
        {u"Accepted"_s, QString::number(m.accepted), ZODColor::withOpacity(ZODColor::accent(), 0.85)},
        {u"Rejected"_s, QString::number(m.rejected), ZODColor::withOpacity(ZODColor::destructive(), 0.85)},
        {u"Exports"_s, QString::number(m.exports), ZODColor::withOpacity(ZODColor::aiGold(), 0.85)},
    };
    for (qsizetype i = in.events.size() - 1; i >= 0 && m.recent.size() < 5; --i)
        m.recent.append(recentRow(in.events.at(i)));

    for (const auto& result : in.moduleRanking) {
        if (m.modules.size() == 4)
            break;
        m.modules.append({result.id, result.module.icon, result.module.displayName, result.matchScore,
                          result.module.key == in.activeModuleKey, percentText(result.matchScore)});
    }

    for (const ChannelStyleProfile& profile : in.curated)
        m.ranked.append({profile, alignmentScore(profile, in.metrics)});
    std::stable_sort(m.ranked.begin(), m.ranked.end(),
                     [](const RankedCreatorProfile& a, const RankedCreatorProfile& b) { return a.score > b.score; });
    double bestReference = 0;
    for (const ChannelStyleProfile& profile : in.curated) {
        const double score = referenceScore(profile, in.metrics);
        if (!m.referenceProfile || score > bestReference) {
            m.referenceProfile = profile;
            bestReference = score;
        }
    }

    m.history12 = lastSnapshots(in.history, 12);
    m.history14 = lastSnapshots(in.history, 14);
    m.history30 = lastSnapshots(in.history, 30);

    const bool hasClips = in.clips.size() > 0;
    m.showAcceptance = m.decided >= 1;
    m.showOverrideRow = !in.overrideLabel.isEmpty();
    m.showDrift = in.thresholdOverride.has_value();
    m.showHistory = m.history12.size() >= 2;
    m.showAlignment = !in.curated.isEmpty() && hasClips;
    m.showCoaching = m.showAlignment && m.ranked.first().score < 0.85;
    m.showTimelineCards = hasClips;
    m.showQuality = m.eventCount >= 3;
    m.showWeekly = m.history14.size() >= 2;
    m.showEvolution = m.history30.size() >= 2;
    m.showConsentHint = in.consent != AILearningConsentState::agreed;
    return m;
}

} // namespace oryn
