#pragma once

#include "Core/Models/Audio/APSLoudnessTarget.h"

#include <QString>

#include <optional>

namespace oryn {

/// The master: every bus ends here. `volume` is the monitoring fader (heard in
/// playback only); the loudness target and the ceiling decide normalisation.
struct MasterBus {
    QString id = QStringLiteral("master");
    double volume = 1.0;
    APSLoudnessTarget loudnessTarget = APSLoudnessTarget::streaming;
    bool limiterEnabled = true;
    double limiterCeiling = -1.0; ///< dBFS
    /// The peak limiter's whole settings (mode, look-ahead, release, oversampling,
    /// linking) as the limiter panel wrote them, JSON text; none: a true-peak
    /// limiter at the ceiling.
    std::optional<QString> limiterSettings;

    bool operator==(const MasterBus&) const = default;
};

} // namespace oryn
