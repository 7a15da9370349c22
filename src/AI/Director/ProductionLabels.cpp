/*
 * Maps production enums to fixed display text; platform and mode carry their own wording, while
 * style hands over to productionStyleLabel.
 */
#include "AI/Director/ProductionLabels.h"

namespace oryn::ProductionLabels {

QString style(ProductionStyle style)
{
    return productionStyleLabel(style);
}

QString platform(TargetPlatform platform)
{
    // Without a default case, a compiler with switch warnings on can point out an enumerator added
    // later with no label here.
    switch (platform) {
    case TargetPlatform::youtube: return QStringLiteral("YouTube");
    case TargetPlatform::reels: return QStringLiteral("Instagram Reels");
    case TargetPlatform::shorts: return QStringLiteral("YouTube Shorts");
    case TargetPlatform::tiktok: return QStringLiteral("TikTok");
    case TargetPlatform::linkedin: return QStringLiteral("LinkedIn");
    case TargetPlatform::x: return QStringLiteral("X / Twitter");
    case TargetPlatform::custom: return QStringLiteral("Custom");
    }
    // Reached only by a value outside the enumerators above, such as a bad cast; the label is then
    // empty.
    return {};
}

QString mode(InterventionMode mode)
{
    switch (mode) {
    case InterventionMode::fullAuto: return QStringLiteral("Full Auto");
    case InterventionMode::stageByStage: return QStringLiteral("Stage by Stage");
    case InterventionMode::selective: return QStringLiteral("Selective");
    }
    return {};
}

} // namespace oryn::ProductionLabels
