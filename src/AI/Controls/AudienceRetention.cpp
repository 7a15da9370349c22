#include "AI/Controls/AudienceRetention.h"

#include "AI/Controls/TimelineMeasures.h"
#include "Core/Models/Timeline/ClipKind.h"
#include "Core/Models/Timeline/ClipList.h"
#include "Core/Style/ZODColor.h"

#include <algorithm>

namespace oryn {

using namespace Qt::StringLiterals;
using Risk = RetentionZone::RiskLevel;

QList<RetentionZone> AudienceRetention::buildZones(const ClipList& clips, double fps)
{
    const auto m = TimelineMeasures::of(clips, fps);
    if (!m || m->video.isEmpty() || !(m->length > 5))
        return {};
    const double T = m->length;
    const double O = m->overallCPM();

    const double hookCPM = m->windowCPM(0, 0.15);
    const Risk hookRisk = hookCPM < 0.65 * O ? Risk::high : hookCPM < O ? Risk::medium : Risk::low;

    const double risingCPM = m->windowCPM(0.15, 0.65);
    const bool hasBroll = std::any_of(m->video.cbegin(), m->video.cend(), [&](const Clip* clip) {
        const double mid = m->midpoint(*clip);
        const auto& role = clip->details().semanticRole;
        return 0.15 * T <= mid && mid < 0.65 * T
            && ((role && *role == QLatin1String("broll")) || clip->layerIndex == 1);
    });
    const Risk risingRisk = !hasBroll && risingCPM < 0.75 * O ? Risk::high
        : risingCPM < 0.9 * O                                 ? Risk::medium
                                                              : Risk::low;

    // The window's length as the card has always computed it: the difference of
    // the two fractions, not the rounded 0.2.
    const double peakCPM = static_cast<double>(m->countIn(0.65, 0.85)) / ((0.85 - 0.65) * T) * 60.0;
    const Risk peakRisk = peakCPM < O ? Risk::high : peakCPM < 1.15 * O ? Risk::medium : Risk::low;

    const bool titleFound = std::any_of(clips.begin(), clips.end(), [&](const Clip& clip) {
        return ClipKind::isTitle(clip.type) && static_cast<double>(clip.timelineStartFrame) / m->fpsSafe >= 0.85 * T;
    });

    return {
        {u"hook"_s, u"Hook"_s, 0, 0.15, hookRisk,
         u"Hook at %1 CPM \u2014 slow openers lose 30-40% of viewers. Add faster cuts in the first %2s."_s.arg(
             wholeText(hookCPM), wholeText(0.15 * T))},
        {u"rising"_s, u"Rising"_s, 0.15, 0.65, risingRisk,
         u"Rising section lacks B-roll cutaways \u2014 mid-video abandonment peaks without visual variety."_s},
        {u"peak"_s, u"Peak"_s, 0.65, 0.85, peakRisk,
         u"Peak energy at %1 CPM \u2014 should exceed %2 CPM to keep viewers engaged through the climax."_s.arg(
             wholeText(peakCPM), wholeText(1.2 * O))},
        {u"cta"_s, u"CTA"_s, 0.85, 1.0, titleFound ? Risk::low : Risk::high,
         u"No title card in the final 15% \u2014 CTA with a title overlay significantly increases like/subscribe "
         u"rate."_s},
    };
}

qsizetype AudienceRetention::worstZone(const QList<RetentionZone>& zones)
{
    qsizetype worst = 0;
    for (qsizetype i = 1; i < zones.size(); ++i)
        if (zones.at(i).risk > zones.at(worst).risk)
            worst = i;
    return worst;
}

QColor AudienceRetention::riskColor(Risk risk)
{
    switch (risk) {
    case Risk::low: return ZODColor::accent();
    case Risk::medium: return ZODColor::warning();
    case Risk::high: return ZODColor::destructive();
    }
    return ZODColor::accent();
}

double AudienceRetention::segmentWidth(const RetentionZone& zone, double width)
{
    return std::max(width * (zone.endFrac - zone.startFrac), 4.0);
}

} // namespace oryn
