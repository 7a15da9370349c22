#pragma once

#include "Actions/Apply/PanelApplyContext.h"

namespace oryn {

struct AudioSettings;
struct CurveAdjustment;
struct HSLCurveAdjustment;

/// The inspector's property edits of the inspector clip that the video tab does
/// not commit itself: colour curves, hue/saturation curves, speed, audio settings,
/// equaliser and audio enhancement. Each report is one undo step named by its
/// command; nothing is said. No timeline or inspector clip: nothing happens; a
/// clip that left the timeline is refused aloud; a value that is not a finite
/// number changes nothing.
struct InspectorPropertyHandlers {
    /// "Color Curves".
    static void curves(const PanelApplyContext& context, const CurveAdjustment& adjustment);
    /// "Hue/Sat Curves".
    static void hslCurves(const PanelApplyContext& context, const HSLCurveAdjustment& adjustment);
    /// "Normal Speed", or the percentage ("150%", with " ⟵" when reversed). A
    /// factor that is not positive changes nothing.
    static void speed(const PanelApplyContext& context, double rate, bool reversed);
    /// The clip's audio settings replaced whole: "Audio".
    static void audio(const PanelApplyContext& context, const AudioSettings& settings);
    /// "Equalizer".
    static void equalizer(const PanelApplyContext& context, double low, double lowMid, double mid, double highMid,
                          double high);
    /// "ai_audio_enhance" (id "audio_enhance_" + the clip) with the three values,
    /// other keys kept: "Audio Enhance".
    static void audioEnhance(const PanelApplyContext& context, double noise, double hum, bool loudness);
};

} // namespace oryn
