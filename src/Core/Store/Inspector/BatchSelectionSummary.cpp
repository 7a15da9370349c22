/*
 * Reduces a multi-clip selection to the figures and shared values the batch inspector shows. The
 * caller picks the clips with selectedClips and hands them to make, which computes totals, role
 * rows, quality tiers and one BatchValue per editable attribute. The remaining functions only
 * format numbers as text and keep no state.
 */
#include "Core/Store/Inspector/BatchSelectionSummary.h"

#include "Platform/Foundation/CountText.h"

#include <QSet>

#include <algorithm>
#include <cmath>

namespace oryn {

const QStringList& BatchSelectionSummary::builtInRoles()
{
    static const QStringList roles{QStringLiteral("dialogue"), QStringLiteral("broll"), QStringLiteral("music"),
                                   QStringLiteral("sfx"), QStringLiteral("title")};
    return roles;
}

QList<Clip> BatchSelectionSummary::selectedClips(const Timeline& timeline, const QSet<QString>& ids)
{
    QList<Clip> result;
    // Walking the lists rather than the ids gives a stable order, since a QSet has none; ids that
    // match no clip are ignored.
    for (const auto* list : {&timeline.primaryStoryline, &timeline.connectedClips})
        for (const Clip& clip : *list)
            if (ids.contains(clip.id))
                result.append(clip);
    return result;
}

double BatchSelectionSummary::qualityScore(const ClipQualityReport& report)
{
    return report.score();
}

BatchSelectionSummary BatchSelectionSummary::make(const QList<Clip>& clips, double frameRate,
                                                  const QMap<QString, ClipQualityReport>& reports,
                                                  const QStringList& customRoles)
{
    BatchSelectionSummary s;
    s.clips = clips;
    s.count = clips.size();
    // The floor of 1 keeps the division below defined for a zero, negative or NaN rate. At 30, 300
    // frames make 10 seconds.
    const double rate = std::isfinite(frameRate) ? std::max(frameRate, 1.0) : 1.0;
    qint64 frames = 0;
    QSet<qint64> lanes;
    for (const Clip& clip : clips) {
        frames += clip.durationFrames;
        // A set, so clips sharing a layer count as one lane.
        lanes.insert(clip.layerIndex);
    }
    s.totalSeconds = static_cast<double>(frames) / rate;
    s.averageSeconds = s.totalSeconds / static_cast<double>(std::max<qint64>(s.count, 1));
    s.lanes = lanes.size();

    QStringList candidates = builtInRoles();
    candidates += customRoles;
    // Rows follow the candidate order, and a role that is neither built in nor custom gets no row,
    // so the rows can add up to less than the clip count.
    for (const QString& role : candidates) {
        const qint64 n =
            std::count_if(clips.begin(), clips.end(), [&](const Clip& c) { return c.details().semanticRole == role; });
        if (n > 0)
            s.roleBreakdown.append({role, n});
    }
    const qint64 unassigned = std::count_if(clips.begin(), clips.end(), [](const Clip& c) {
        return !c.details().semanticRole || c.details().semanticRole->isEmpty();
    });
    if (unassigned > 0)
        s.roleBreakdown.append({QStringLiteral("unassigned"), unassigned});

    if (!reports.isEmpty())
        for (const Clip& clip : clips) {
            const auto it = reports.constFind(clip.id);
            if (it == reports.constEnd())
                continue;
            const double score = qualityScore(*it);
            // Both bounds are inclusive: 0.65 is good, 0.35 is fair. A NaN score fails both tests
            // and counts as poor.
            if (score >= 0.65)
                ++s.qualityTiers.good;
            else if (score >= 0.35)
                ++s.qualityTiers.fair;
            else
                ++s.qualityTiers.poor;
        }

    // The optional is nested: when no clip has a rating, common is set and holds an empty rating,
    // whereas differing ratings leave common itself empty.
    s.rating = BatchValue<std::optional<qint64>>::of<Clip>(clips, [](const Clip& c) { return c.details().rating; });
    s.colorLabel =
        BatchValue<std::optional<QString>>::of<Clip>(clips, [](const Clip& c) { return c.details().colorLabel; });
    // An empty role and no role are the same thing to the user: unassigned.
    s.role = BatchValue<std::optional<QString>>::of<Clip>(clips, [](const Clip& c) {
        return c.details().semanticRole && !c.details().semanticRole->isEmpty() ? c.details().semanticRole
                                                                                : std::nullopt;
    });
    s.volume = BatchValue<double>::of<Clip>(clips, [](const Clip& c) { return c.details().audio.volume; });
    // A missing speed means normal speed, so it agrees with a stored 1.0.
    s.speed = BatchValue<double>::of<Clip>(clips, [](const Clip& c) { return c.details().speed.value_or(1.0); });
    s.disabled = BatchValue<bool>::of<Clip>(clips, [](const Clip& c) { return c.disabled; });
    return s;
}

QString BatchSelectionSummary::durationText(double seconds)
{
    const double safe = std::isfinite(seconds) ? std::max(seconds, 0.0) : 0.0;
    const qint64 minutes = static_cast<qint64>(safe / 60.0);
    // The field width of 5 includes the point and decimals, which pads 5.5 to "05.50". Minutes do
    // not roll into hours: 3725 seconds read "62:05.00".
    return QString::asprintf("%lld:%05.2f", minutes, std::fmod(safe, 60.0));
}

QString BatchSelectionSummary::gradeValueText(double value)
{
    const qint64 whole = static_cast<qint64>(std::trunc(value));
    // Only the plus is added by hand, as QString::number writes the minus: 12.9 gives "+12", -7.9
    // gives "-7".
    return (value >= 0 ? QStringLiteral("+") : QString()) + QString::number(whole);
}

QString BatchSelectionSummary::rateAllTooltip(int stars)
{
    return QStringLiteral("Rate all ") + CountText::of(stars, u"star");
}

} // namespace oryn
