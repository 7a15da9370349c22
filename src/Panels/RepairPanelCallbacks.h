#pragma once

#include "Panels/PanelApplyContext.h"

#include <QList>

namespace oryn {

struct BreathDetectionResult;
struct NoiseReductionSettings;

/// The apply work of the audio repair panels; each is one named undo step on the
/// window's selected clip.
struct RepairPanelCallbacks {
    /// "noise_reduction" with the record's eleven fields (whole parameters
    /// replaced) as "Noise Reduction"; then the message and closing. Without a
    /// timeline or a selected clip nothing happens.
    static void applyNoiseReduction(const PanelApplyContext& context, const NoiseReductionSettings& settings);

    /// "audio_debreath" ("breathCount", "threshold" = the attenuation, "windowMs")
    /// as "Audio De-Breath", also when no clip matched; then "N breath(s)
    /// suppressed." and, unless `roomToneFill`, closing.
    static void applyDeBreath(const PanelApplyContext& context, const QList<BreathDetectionResult>& breaths,
                              double attenuationDB, int fadeFrames, bool roomToneFill);
};

} // namespace oryn
