#pragma once

#include "Core/Engine/Picture/EffectNode.h"
#include "Core/Models/Effects/EffectTypeName.h"

#include <QImage>

namespace oryn {

/// The "colorMatch" effect a fingerprint group's match records: it moves the
/// clip's own measured colour means (hue, saturation, lightness, measured once
/// per clip on its decoded pictures) to the group's targets ("targetHue",
/// "targetSaturation", "targetLuminance"): lightness shifts by the difference,
/// saturation scales by the ratio, hue turns the shorter way around the circle.
namespace FingerprintMatchNode {

inline constexpr EffectType kType = EffectTypeName::fingerprintMatch;

EffectNode node();

/// The means the node measures on a clip's pictures: hue (degrees), saturation
/// and lightness (0…1).
struct Means {
    double hue = 0;
    double saturation = 0;
    double luminance = 0;
};
Means meansOf(const QList<QImage>& pictures);

/// The correction on one picture, from `source` means toward the targets.
QImage apply(const QImage& picture, const Means& source, const Means& target);

} // namespace FingerprintMatchNode

} // namespace oryn
