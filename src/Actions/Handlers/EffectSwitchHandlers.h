#pragma once

#include "Actions/Apply/PanelApplyContext.h"

#include <QString>

#include <optional>

namespace oryn {

struct KeyerParams;

/// The inspector controls that keep at most one effect of their kind on the
/// inspector clip: each report removes every effect of the kind and, unless the
/// setting means off, appends the new one at the end of the stack, as one undo
/// step. Nothing happens without a timeline or an inspector clip; a clip that left
/// the timeline is refused aloud. Values that are not finite numbers change nothing.
struct EffectSwitchHandlers {
    /// "chroma_key" and "luma_key" replaced by the settings' effect; none removes
    /// both. "Keyer"; the changes of one held control (a slider's drag) are one step.
    static void keyer(const PanelApplyContext& context, const std::optional<KeyerParams>& params);
    /// "Enable Broadcast Safe" / "Disable Broadcast Safe", then "Broadcast Safe
    /// enabled." / "Broadcast Safe disabled.".
    static void broadcastSafe(const PanelApplyContext& context, bool on);
    /// "Spatial Conform: " + the mode in title case; "fit" removes the effect.
    static void spatialConform(const PanelApplyContext& context, const QString& mode);
    /// The Ken Burns move ("Ken Burns"); no start scale removes it.
    static void kenBurns(const PanelApplyContext& context, std::optional<double> startScale, double endScale,
                         double startX, double startY, double endX, double endY);
};

} // namespace oryn
