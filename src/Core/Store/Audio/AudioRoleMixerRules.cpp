#include "Core/Store/Audio/AudioRoleMixerRules.h"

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

QList<MixerRoleEntry> presentRoles(const std::optional<Timeline>& timeline)
{
    if (!timeline)
        return knownRoles();
    QList<MixerRoleEntry> shown;
    for (const MixerRoleEntry& role : knownRoles()) {
        bool used = false;
        for (const ClipList* list : {&timeline->primaryStoryline, &timeline->connectedClips}) {
            used = used || std::any_of(list->begin(), list->end(), [&](const Clip& clip) {
                       return ClipRoleRule::hasRole(clip, role.name);
                   });
        }
        if (used)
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
    const double u = usableTravel(height);
    const double n = value >= 2.0 ? 1.0 : std::max(std::isfinite(value) ? value : 1.0, 0.0) * 0.5;
    return u - u * n + 6;
}

double dragValue(double startValue, double translationY, double height)
{
    const double v = startValue - (translationY / usableTravel(height)) * 2;
    return std::isfinite(v) ? std::clamp(v, 0.0, 2.0) : std::clamp(startValue, 0.0, 2.0);
}

} // namespace oryn::AudioRoleMixerRules
