/*
 * Turns each gap between measured style metrics and a profile's targets that exceeds a tolerance
 * into a coaching step. Both sides are brought to a common unit, then the gap becomes a closeness
 * between 1 and 0 that goes to the tip lookup. Steps are gathered in a fixed order and sorted by
 * priority last.
 */
#include "Creator/CreatorCoachingPlanModel.h"

#include "Core/CreatorStyle/ChannelStyleProfile.h"
#include "Core/CreatorStyle/StyleDNAMetrics.h"
#include "Creator/CreatorCoachingEngine.h"

#include <algorithm>
#include <cmath>

namespace oryn {

using namespace Qt::StringLiterals;

namespace {

QString whole(double value)
{
    if (!std::isfinite(value))
        return u"0"_s;
    // Truncates, so 29.9 reads 29; the zero test folds the negative zero that -0.4 gives into
    // plain 0.
    const double t = std::trunc(value);
    return QString::number(t == 0 ? 0.0 : t, 'f', 0);
}

} // namespace

CreatorCoachingPlanModel CreatorCoachingPlanModel::build(const ChannelStyleProfile& profile,
                                                         const StyleDNAMetrics& metrics)
{
    CreatorCoachingPlanModel plan;
    QString name = profile.channelName;
    name.remove(u" Style"_s, Qt::CaseSensitive);
    plan.header = u"COACHING: "_s + name.toUpper();

    // The composed sentence is used only when the lookup returns nothing. A loudness gap of 2.05
    // passes its gate below yet scores 1 - 2.05/14 = 0.854, which counts as on target there, so
    // that step gets the composed text.
    auto add = [&](const char* metric, double closeness, QString icon, QString composed, int priority) {
        const QStringList tips = CreatorCoachingEngine::tips(profile.id, QString::fromLatin1(metric), closeness);
        plan.steps.append({std::move(icon), tips.isEmpty() ? std::move(composed) : tips.first(), priority});
    };

    // An average cut of 3 s gives a target of 20 cuts per minute. A pacing metric of 0.25 gives
    // 30, a gap of 10 against a tolerance of 3, hence closeness 0.5 and the advice to cut longer.
    const double target = profile.avgCutLengthSecs > 0 ? 60 / profile.avgCutLengthSecs : 30;
    const double edit = metrics.pacing * 120;
    if (std::fabs(target - edit) > 0.15 * target) {
        const double r = target >= 1 ? std::fabs(target - edit) / target : std::fabs(target - edit);
        add("pacing", 1 - std::min(r, 1.0), target > edit ? u"scissors"_s : u"arrow.left.and.right"_s,
            u"Pacing: %1 \u2192 %2 CPM \u2014 trim clips %3 to match the edit rhythm."_s.arg(
                whole(edit), whole(target), target > edit ? u"shorter"_s : u"longer"_s),
            1);
    }

    // A loudness metric of 0.5 maps to -17; against a target of -14, d is 3 and the advice is
    // louder.
    const double level = -(metrics.loudness * 18 + 8);
    const double d = profile.loudnessTargetDB - level;
    if (std::fabs(d) > 2)
        add("audio", 1 - std::min(std::fabs(d) / 14, 1.0), u"speaker.wave.2"_s,
            u"Loudness: %1 \u2192 %2 LUFS \u2014 make the mix %3 via audio normalization."_s.arg(
                whole(level), whole(profile.loudnessTargetDB), d > 0 ? u"louder"_s : u"quieter"_s),
            1);

    const double t = std::min(profile.bRollFrequency / 30, 0.8);
    const double o = metrics.bRoll;
    if (std::fabs(t - o) > 0.12)
        add("broll", 1 - std::min(2 * std::fabs(t - o), 1.0), u"photo.on.rectangle.angled"_s,
            u"B-Roll: %1% \u2192 %2% coverage \u2014 %3 to match the visual style."_s.arg(
                whole(o * 100), whole(t * 100), t > o ? u"Add more B-roll"_s : u"Reduce B-roll density"_s),
            2);

    const double warmth = std::clamp((profile.colorWarmth + 1) * 0.5, 0.0, 1.0);
    const double dw = warmth - metrics.colorWarmth;
    if (std::fabs(dw) > 0.18)
        add("color", 1 - std::min(std::fabs(dw) / 0.6, 1.0), u"thermometer.medium"_s,
            u"Color: shift grade %1 \u2014 target warmth is %2."_s.arg(
                dw > 0 ? u"warmer"_s : u"cooler"_s, profile.colorWarmth > 0 ? u"warm"_s : u"cool/neutral"_s),
            2);

    const double h = metrics.hookStrength;
    if (h < 0.45)
        add("hook", h, u"bolt.fill"_s,
            u"Hook: place your most engaging content in the first %1s to front-load attention."_s.arg(
                profile.pacingMultiplier > 1.1 ? 15 : 25),
            3);

    // Stability keeps pacing ahead of loudness and B-roll ahead of colour on equal priority. With
    // all five steps present the hook comes last, outside the four that shownSteps() returns.
    std::stable_sort(plan.steps.begin(), plan.steps.end(),
                     [](const CreatorCoachStep& a, const CreatorCoachStep& b) { return a.priority < b.priority; });
    return plan;
}

} // namespace oryn
