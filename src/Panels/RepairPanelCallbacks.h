#pragma once

#include "Panels/PanelApplyContext.h"

#include <QList>

namespace oryn {

struct BreathDetectionResult;
struct NoiseReductionSettings;
struct StemSepAudioStem;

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

    /// Each stem's file joins the project as an audio asset, then one step "Export
    /// Stems" adds a connected audio clip per stem playing it: named "<stem> Stem",
    /// the stem's name as its role, from the playhead for the selected clip's
    /// length (the timeline's when none), in lanes -2, -3, …; a muted stem's clip
    /// is disabled and its gain is the clip's volume. Then the count message. A stem
    /// whose file is not there refuses the set, naming it; nothing is placed.
    static void exportStems(const PanelApplyContext& context, const QList<StemSepAudioStem>& stems);
};

} // namespace oryn
