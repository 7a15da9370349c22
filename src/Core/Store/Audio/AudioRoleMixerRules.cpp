/*
 * Decides which role strips the mixer shows and converts between a level, its label and a fader
 * position. All functions are free of state apart from the constant role list. Levels run from 0
 * to 2 with 1 in the middle of the fader, and thumbCentre and dragValue share usableTravel so that
 * the thumb follows the pointer.
 */
#include "Core/Store/Audio/AudioRoleMixerRules.h"

#include "Core/Engine/Timeline/NestedTimelines.h"
#include "Core/Models/Timeline/ClipRoleRule.h"
#include "Core/Models/Timeline/Timeline.h"

#include <algorithm>
#include <cmath>

namespace oryn::AudioRoleMixerRules {

const QList<MixerRoleEntry>& knownRoles()
{
    static const QList<MixerRoleEntry> roles{
        {QStringLiteral("dialogue"), QStringLiteral("DLG"), QColor::fromHsvF(0.6f, 0.7f, 0.85f)},
        {QStringLiteral("music"), QStringLiteral("MUS"), QColor::fromHsvF(0.77f, 0.6f, 0.8f)},
        {QStringLiteral("sfx"), QStringLiteral("SFX"), QColor::fromHsvF(0.1f, 0.8f, 0.9f)},
        {QStringLiteral("broll"), QStringLiteral("BRL"), QColor::fromHsvF(0.35f, 0.6f, 0.75f)},
        {QStringLiteral("title"), QStringLiteral("TTL"), QColor::fromHsvF(0.5f, 0.5f, 0.8f)},
    };
    return roles;
}

QList<MixerRoleEntry> presentRoles(const std::optional<Timeline>& timeline, const QMap<QString, Timeline>& nested)
{
    if (!timeline)
        return knownRoles();
    // The played clips are gathered in one walk, so nested timelines are not walked again for each
    // role. A timeline whose clips match no known role gives an empty list, unlike a missing
    // timeline.
    QList<Clip> played;
    NestedTimelines::forEachPlayedClip(*timeline, nested, [&](const Clip& clip, double) { played.append(clip); });
    QList<MixerRoleEntry> shown;
    for (const MixerRoleEntry& role : knownRoles()) {
        if (std::any_of(played.cbegin(), played.cend(),
                        [&](const Clip& clip) { return ClipRoleRule::hasRole(clip, role.name); }))
            shown.append(role);
    }
    return shown;
}

double level(const QMap<QString, double>& volumes, const QString& role)
{
    const double v = volumes.value(role, 1.0);
    return std::isfinite(v) ? v : 1.0;
}

bool dimmed(const QString& role, const QSet<QString>& muted, const QSet<QString>& soloed)
{
    return muted.contains(role) || (!soloed.isEmpty() && !soloed.contains(role));
}

QString levelLabel(double level)
{
    // Written as a negation so that NaN also takes this branch. Otherwise 0.5 reads "-6", 1 reads
    // "+0" and 2 reads "+6".
    if (!(level > 0.001))
        return QStringLiteral("-\u221E");
    return QString::asprintf("%+.0f", 20 * std::log10(level));
}

double usableTravel(double height)
{
    return std::max(height - 12, 1.0);
}

double thumbCentre(double value, double height)
{
    // Y grows downwards, so a higher value gives a smaller result. At height 112 the travel is
    // 100: value 2 sits at 6, value 1 at 56 and value 0 at 106. NaN is drawn as 1.
    const double u = usableTravel(height);
    const double n = value >= 2.0 ? 1.0 : std::max(std::isfinite(value) ? value : 1.0, 0.0) * 0.5;
    return u - u * n + 6;
}

double dragValue(double startValue, double translationY, double height)
{
    // Dragging up is a negative translation and raises the value. At height 112, a start of 0.5
    // and a translation of -25 give 0.5 + 0.25 * 2 = 1. If the sum is not finite, the start value
    // is used.
    const double v = startValue - (translationY / usableTravel(height)) * 2;
    return std::isfinite(v) ? std::clamp(v, 0.0, 2.0) : std::clamp(startValue, 0.0, 2.0);
}

} // namespace oryn::AudioRoleMixerRules
