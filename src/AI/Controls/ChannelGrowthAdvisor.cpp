#include "AI/Controls/ChannelGrowthAdvisor.h"

#include "AI/Controls/LearningAnalyticsModel.h"
#include "AI/Controls/TimelineMeasures.h"
#include "Core/Models/Timeline/ClipKind.h"
#include "Core/Style/ZODColor.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace oryn {

using namespace Qt::StringLiterals;

QColor ChannelGrowthTip::priorityColor(int priority)
{
    return priority == 1 ? ZODColor::destructive() : priority == 2 ? ZODColor::warning() : ZODColor::accent();
}

namespace {

/// The curated channel whose style the edit is closest to, and how close.
std::pair<std::optional<qsizetype>, double> closestProfile(const QList<ChannelStyleProfile>& curated,
                                                           const StyleDNAMetrics& metrics)
{
    std::optional<qsizetype> closest;
    double score = 0;
    for (qsizetype i = 0; i < curated.size(); ++i) {
        const double s = LearningAnalyticsModel::alignmentScore(curated.at(i), metrics);
        if (!closest || s > score) {
            closest = i;
            score = s;
        }
    }
    return {closest, score};
}

double hookCutsPerMinute(const TimelineMeasures& m, double hookSec)
{
    if (!(m.length > 0))
        return 0;
    const auto early =
        std::count_if(m.video.cbegin(), m.video.cend(), [&](const Clip* clip) { return m.midpoint(*clip) < hookSec; });
    return static_cast<double>(early) / std::max(hookSec, 1.0) * 60;
}

/// The share of B-roll among the pictures of the rising section, after the hook.
double risingBrollShare(const TimelineMeasures& m, double hookSec)
{
    const double durationSec = m.length;
    qsizetype rising = 0;
    qsizetype broll = 0;
    for (const Clip* clip : m.video) {
        const double mid = m.midpoint(*clip);
        if (hookSec <= mid && mid < durationSec * 0.65) {
            ++rising;
            const auto& role = clip->details().semanticRole;
            broll += (role && *role == QLatin1String("broll")) || clip->layerIndex == 1 ? 1 : 0;
        }
    }
    return rising > 0 ? static_cast<double>(broll) / static_cast<double>(rising) : 0.0;
}

std::optional<ChannelGrowthTip> acceptanceTip(const QList<AILearningEvent>& events)
{
    qsizetype accepted = 0;
    qsizetype rejected = 0;
    for (const AILearningEvent& event : events) {
        accepted += event.eventType == AILearningEventType::draftAccepted ? 1 : 0;
        rejected += event.eventType == AILearningEventType::draftRejected ? 1 : 0;
    }
    const qsizetype total = accepted + rejected;
    if (total <= 4)
        return std::nullopt;
    const double acceptRate = static_cast<double>(accepted) / static_cast<double>(total);
    if (!(acceptRate < 0.6))
        return std::nullopt;
    return ChannelGrowthTip{u"ai"_s, u"sparkles"_s, u"Tune AI Thresholds"_s,
                            u"Only %1% of AI suggestions accepted \u2014 open Advanced mode and adjust silence/pacing "
                            u"sliders to better match your style."_s.arg(wholeText(acceptRate * 100)),
                            2};
}

} // namespace

QList<ChannelGrowthTip> ChannelGrowthAdvisor::buildTips(const ClipList& clips, double fps,
                                                        const StyleDNAMetrics& metrics,
                                                        const QList<AILearningEvent>& events,
                                                        const QList<ChannelStyleProfile>& curated)
{
    const auto m = TimelineMeasures::of(clips, std::isnan(fps) ? 1.0 : fps);
    if (!m)
        return {};
    const double durationSec = m->length;
    const double hookSec = durationSec * 0.15;
    const double cutRateFloor = durationSec > 0 ? static_cast<double>(m->video.size()) / durationSec * 60 * 0.75 : 0.0;

    const auto [closest, score] = closestProfile(curated, metrics);
    QString shortName;
    if (closest) {
        shortName = curated.at(*closest).channelName;
        shortName.remove(u" Style"_s, Qt::CaseSensitive);
    }

    QList<ChannelGrowthTip> tips;
    if (closest && score < 0.75) {
        const ChannelStyleProfile& p = curated.at(*closest);
        tips.append({u"style"_s, u"person.wave.2"_s, u"Study "_s + shortName,
                     u"Your edit DNA is %1% aligned. Target their %2 CPM and %3 LUFS benchmark."_s.arg(
                         wholeText(score * 100), QString::asprintf("%.0f", 60 / std::max(p.avgCutLengthSecs, 0.1)),
                         wholeText(p.loudnessTargetDB)),
                     score < 0.5 ? 1 : 2});
    }

    const double hookCPM = hookCutsPerMinute(*m, hookSec);
    if (cutRateFloor > hookCPM)
        tips.append({u"hook"_s, u"bolt.fill"_s, u"Speed Up Your Hook"_s,
                     u"First %1s at %2 CPM is too slow \u2014 YouTube analytics show >40% drop-off if hook rate is "
                     u"below average."_s.arg(wholeText(hookSec), wholeText(hookCPM)),
                     1});

    const double brollShare = risingBrollShare(*m, hookSec);
    const double brollTarget = closest ? std::min(curated.at(*closest).bRollFrequency / 60, 0.65) : 0.5;
    if (brollShare < brollTarget - 0.12)
        tips.append({u"broll"_s, u"photo.on.rectangle.angled"_s, u"Add Mid-Video B-Roll"_s,
                     u"Rising section has %1% B-roll \u2014 target \u2265%2% to sustain mid-video retention."_s.arg(
                         wholeText(brollShare * 100), wholeText(brollTarget * 100)),
                     2});

    const bool outro = std::any_of(clips.begin(), clips.end(), [&](const Clip& clip) {
        return ClipKind::isTitle(clip.type)
            && static_cast<double>(clip.timelineStartFrame) / m->fpsSafe >= durationSec * 0.85;
    });
    if (!outro && durationSec > 30)
        tips.append({u"cta"_s, u"hand.tap.fill"_s, u"Add a CTA Title Card"_s,
                     u"No title card in the last %1s \u2014 creators with outro CTAs see 2\u20134\u00D7 more subscribe "
                     u"conversions."_s.arg(wholeText(hookSec)),
                     1});

    if (std::optional<ChannelGrowthTip> tip = acceptanceTip(events))
        tips.append(*std::move(tip));

    if (closest) {
        const double target = curated.at(*closest).loudnessTargetDB;
        const double mix = -(metrics.loudness * 18 + 8);
        const double gap = std::fabs(mix - target);
        if (gap > 3.5)
            tips.append({u"lufs"_s, u"speaker.wave.3.fill"_s,
                         u"Fix Loudness (%1 \u2192 %2 LUFS)"_s.arg(wholeText(mix), wholeText(target)),
                         u"Your mix is %1 dB %2 than the %3 benchmark. Viewers notice volume mismatches."_s.arg(
                             QString::asprintf("%.1f", gap), mix < target ? u"quieter"_s : u"louder"_s, shortName),
                         2});
    }
    std::stable_sort(tips.begin(), tips.end(),
                     [](const ChannelGrowthTip& a, const ChannelGrowthTip& b) { return a.priority < b.priority; });
    return tips;
}

} // namespace oryn
