#pragma once

#include "Core/Models/Animation/RetimeQuality.h"

#include <QString>

namespace oryn {

/// One button of the retiming panel's preset grid.
struct RetimingPreset {
    QString id;
    QString name;
    double speedFactor = 1.0; ///< negative: backwards at its magnitude; 0 a freeze
    RetimeQuality quality = RetimeQuality::frame;

    bool operator==(const RetimingPreset&) const = default;
};

} // namespace oryn
