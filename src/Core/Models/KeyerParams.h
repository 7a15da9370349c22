#pragma once

#include "Core/Models/Effect.h"

namespace oryn {

/// The inspector keyer's settings: a chroma key (by hue) or a luma key (by
/// brightness), with the matte controls both share.
struct KeyerParams {
    enum class Mode { chroma, luma };
    Mode mode = Mode::chroma;
    double keyHue = 120;
    double hueRange = 40;
    double satThreshold = 0.2;
    double softness = 0.1;
    double spillSuppression = 0.5;
    double lumaMidpoint = 0.5;
    double lumaRange = 0.2;
    bool invertMatte = false;
    bool showMatte = false;

    bool operator==(const KeyerParams&) const = default;

    /// A "luma_key" effect in the luma mode, else "chroma_key", with a new id and
    /// the nine values as double parameters under their field names (flags 1 or 0).
    Effect toEffect() const;
};

} // namespace oryn
