#pragma once

#include <QString>

namespace oryn {

/// The planned mix of a dubbed voice-over in one language.
struct AudioMixAdjustment {
    /// The language id.
    QString voiceoverLanguage;
    /// Seconds the dubbed voice-over is expected to run longer (negative: shorter).
    double voiceoverDurationDelta = 0;
    double musicDuckLevel = 0;
    bool ambientPreserve = false;
    /// 1.0 = unchanged.
    double speechRateAdjustment = 1;
    bool operator==(const AudioMixAdjustment&) const = default;
};

} // namespace oryn
