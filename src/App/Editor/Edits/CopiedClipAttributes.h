#pragma once

#include "Core/Models/AudioSettings.h"
#include "Core/Models/Effect.h"

#include <QList>

#include <optional>

namespace oryn {

/// What "Copy Attributes" took from a clip, for "Paste Attributes".
struct CopiedClipAttributes {
    QList<Effect> effects;
    AudioSettings audio;
    std::optional<double> speed;

    bool operator==(const CopiedClipAttributes&) const = default;
};

} // namespace oryn
