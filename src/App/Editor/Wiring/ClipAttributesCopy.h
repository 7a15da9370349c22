#pragma once

#include "Core/Models/AudioSettings.h"
#include "Core/Models/Effect.h"

#include <QList>

#include <optional>

namespace oryn {

/// What "Copy Attributes" takes from a clip and the paste actions put on others:
/// its effects, its audio settings as a whole, and its playback speed if it has one.
struct ClipAttributesCopy {
    QList<Effect> effects;
    AudioSettings audio;
    std::optional<double> speed;

    bool operator==(const ClipAttributesCopy&) const = default;
};

} // namespace oryn
