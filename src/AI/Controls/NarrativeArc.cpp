#include "AI/Controls/NarrativeArc.h"

#include "AI/Controls/TimelineMeasures.h"
#include "Core/Models/Timeline/ClipKind.h"
#include "Core/Models/Timeline/ClipList.h"
#include "Core/Style/ZODColor.h"

#include <algorithm>

namespace oryn {

using namespace Qt::StringLiterals;

namespace {

double ratioScore(double cpm, double reference)
{
    return std::min(cpm / std::max(reference, 1.0), 1.0);
}

NarrativeArcPhase phase(const char* id, const char* label, const char* name, double score,
                        std::optional<QString> tip = std::nullopt)
{
    return {QString::fromLatin1(id), QString::fromLatin1(label),   QString::fromLatin1(name), score,
            std::move(tip),          NarrativeArc::colorFor(score)};
}

} // namespace

QColor NarrativeArc::colorFor(double score)
{
    if (score >= 0.7)
        return ZODColor::accent();
    if (score >= 0.45)
        return ZODColor::warning();
    return ZODColor::destructive();
}

QList<NarrativeArcPhase> NarrativeArc::placeholderPhases()
{
    QList<NarrativeArcPhase> phases;
    for (const auto& [label, name] : {std::pair{"H", "Hook"}, {"R", "Rising"}, {"P", "Peak"}, {"C", "CTA"}})
        phases.append({QString::fromLatin1(label), QString::fromLatin1(label), QString::fromLatin1(name), 0,
                       std::nullopt, ZODColor::borderSubtle()});
    return phases;
}

QList<NarrativeArcPhase> NarrativeArc::computePhases(const ClipList& clips, double fps, double targetCPM)
{
    const auto m = TimelineMeasures::of(clips, fps);
    if (!m || m->video.isEmpty() || !(m->length > 0))
        return placeholderPhases();
    const double T = m->length;
    const double O = m->overallCPM();

    const double hook = ratioScore(m->windowCPM(0, 0.15), 1.4 * O);
    std::optional<QString> hookTip;
    if (hook < 0.55)
        hookTip = u"Weak hook: add faster cuts or a visual surprise in the first %1s to grab attention."_s.arg(
            wholeText(0.15 * T));

    qsizetype inRising = 0;
    qsizetype brollInRising = 0;
    for (const Clip* clip : m->video) {
        const double mid = m->midpoint(*clip);
        if (0.15 * T <= mid && mid < 0.65 * T) {
            ++inRising;
            const auto& role = clip->details().semanticRole;
            brollInRising += role && *role == QLatin1String("broll") ? 1 : 0;
        }
    }
    const double ratio = inRising > 0 ? static_cast<double>(brollInRising) / static_cast<double>(inRising) : 0.0;
    const double bTarget = std::min(targetCPM / 60.0 + 0.2, 0.7);
    const double brollScore = std::min(ratio / std::max(bTarget, 0.05), 1.0);
    const double paceScore = ratioScore(m->windowCPM(0.15, 0.65), O);
    const double rising = std::min(0.5 * paceScore + 0.5 * brollScore, 1.0);
    std::optional<QString> risingTip;
    if (rising < 0.55)
        risingTip = u"Rising action thin: B-roll coverage is %1%, target \u2265 %2% to maintain energy."_s.arg(
            wholeText(ratio * 100), wholeText(bTarget * 100));

    const double peak = ratioScore(m->windowCPM(0.65, 0.85), 1.2 * O);
    std::optional<QString> peakTip;
    if (peak < 0.55)
        peakTip = u"Peak too quiet: move your highest-energy footage to the %1-%2s window."_s.arg(wholeText(0.65 * T),
                                                                                                  wholeText(0.85 * T));

    const qsizetype n = m->countIn(0.85, 1.0);
    const bool slow = m->windowCPM(0.85, 1.0) < 0.85 * O;
    const bool hasTitle = std::any_of(clips.begin(), clips.end(), [&](const Clip& clip) {
        const double mid = m->midpoint(clip);
        return ClipKind::isTitle(clip.type) && 0.85 * T <= mid && mid < T;
    });
    double resolve = 0.2;
    std::optional<QString> resolveTip;
    if (hasTitle)
        resolve = slow ? 1.0 : 0.65;
    else if (slow)
        resolve = n == 0 ? 0.55 : 0.75;
    else
        resolveTip =
            u"Missing resolution: slow down in the last %1s and add a title card CTA."_s.arg(wholeText(0.15 * T));

    return {phase("hook", "H", "Hook", hook, hookTip), phase("rising", "R", "Rising", rising, risingTip),
            phase("peak", "P", "Peak", peak, peakTip), phase("resolve", "C", "CTA", resolve, resolveTip)};
}

qsizetype NarrativeArc::weakestPhase(const QList<NarrativeArcPhase>& phases)
{
    qsizetype weakest = 0;
    for (qsizetype i = 1; i < phases.size(); ++i)
        if (phases.at(i).score < phases.at(weakest).score)
            weakest = i;
    return weakest;
}

} // namespace oryn
