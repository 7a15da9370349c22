#pragma once

#include <QString>

#include <optional>

namespace oryn {

/// The colour of one media asset, measured on frames spread over the whole file:
/// hue (degrees, the circular mean weighted by saturation), HSL saturation and
/// lightness means (0…1), ten times the lightness spread, red minus blue, the
/// centre of the fullest 30° hue bin, and the similarity group it is matched in.
struct ColorFingerprint {
    QString id;
    QString clipName;
    double avgHue = 0;
    double avgSaturation = 0.5;
    double avgLuminance = 0.5;
    double contrastRatio = 1.0;
    double warmthBias = 0;
    double dominantHue = 0;
    std::optional<QString> similarGroupID;
    /// False for the neutral fingerprint of an asset whose pictures could not be read.
    bool measured = true;
    bool operator==(const ColorFingerprint&) const = default;
};

} // namespace oryn
