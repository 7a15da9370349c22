#pragma once

#include "Core/Models/Audio/APSLoudnessTarget.h"

#include <QString>

namespace oryn {

/// The master: every bus ends here. `volume` is the monitoring fader (heard in
/// playback only); the loudness target and the ceiling decide normalisation.
struct MasterBus {
    QString id = QStringLiteral("master");
    double volume = 1.0;
    APSLoudnessTarget loudnessTarget = APSLoudnessTarget::streaming;
    bool limiterEnabled = true;
    double limiterCeiling = -1.0; ///< dBFS

    bool operator==(const MasterBus&) const = default;
};

} // namespace oryn
