#pragma once

#include "Core/Models/Effects/Effect.h"

#include <QList>

#include <optional>

namespace oryn {

/// The inspector keyer's settings: a chroma key (by hue) or a luma key (by
/// brightness), with the matte controls both share.
struct KeyerParams {
    enum class Mode { chroma, luma };
    Mode mode = Mode::chroma;
    // The keyer node's defaults (KeyerNodes), which a test holds these to: the
    // values a missing parameter reads as, and the inspector section's first values.
    double keyHue = 120;
    double hueRange = 30;
    double satThreshold = 0.3;
    double softness = 0.1;
    double spillSuppression = 0.5;
    double lumaMidpoint = 0.5;
    double lumaRange = 0.3;
    bool invertMatte = false;
    bool showMatte = false;

    bool operator==(const KeyerParams&) const = default;

    /// A "luma_key" effect in the luma mode, else "chroma_key", with a new id and
    /// the nine values as double parameters under their field names (flags 1 or 0).
    Effect toEffect() const;

    /// The keyer a clip's effects hold: the first enabled "chroma_key" or
    /// "luma_key" effect, its numbers read as stored (doubles as they are, whole
    /// numbers converted, anything else its default: hue 120, range 30, saturation
    /// 0.3, softness 0.1, spill 0.5, luma midpoint 0.5, luma range 0.3), its flags on
    /// when their number is not 0. None when the keyer is off.
    static std::optional<KeyerParams> fromEffects(const QList<Effect>& effects);
};

} // namespace oryn
