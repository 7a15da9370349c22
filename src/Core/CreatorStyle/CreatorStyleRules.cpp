#include "Core/CreatorStyle/CreatorStyleRules.h"

#include <algorithm>
#include <cmath>

namespace oryn {

double CreatorStyleRules::duckingMusicVolume(double musicPresence)
{
    if (musicPresence > 0.6)
        return 0.35;
    if (musicPresence > 0.3)
        return 0.25;
    return 0.15;
}

std::optional<double> CreatorStyleRules::loudnessTargetVolume(double loudnessTargetDB)
{
    if (std::isnan(loudnessTargetDB))
        return std::nullopt;
    // Infinite targets land on the bounds: pow gives +inf or 0.
    return std::clamp(std::pow(10.0, (loudnessTargetDB + 18.0) / 20.0), 0.5, 1.0);
}

QString CreatorStyleRules::toneWord(double colorWarmth)
{
    if (colorWarmth < -0.3)
        return QStringLiteral("Cool");
    if (colorWarmth > 0.3)
        return QStringLiteral("Warm");
    return QStringLiteral("Neutral");
}

std::optional<QString> CreatorStyleRules::transitionStyle(const QString& preferredTransition)
{
    if (preferredTransition == u"crossfade")
        return QStringLiteral("crossfade");
    // The ids the picture path draws: a style of another name would play as a cut.
    if (preferredTransition == u"flash")
        return QStringLiteral("flash");
    if (preferredTransition == u"dip")
        return QStringLiteral("dip_black");
    return std::nullopt;
}

} // namespace oryn
