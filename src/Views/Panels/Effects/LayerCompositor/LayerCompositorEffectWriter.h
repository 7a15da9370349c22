#pragma once

#include <QString>

namespace oryn {

struct PanelApplyContext;

/// The layer compositor's blend mode; it changes the clip's transform as well as
/// its effects, so it fits no row.
namespace LayerCompositorEffectWriter {

/// The compositor's blend mode for the clip of that id: the clip's transform takes
/// the mode and opacity, and a "blendMode" entry records them, as one step
/// "Blend Mode: " + mode. A gone clip is refused.
void write(const PanelApplyContext& context, const QString& clipID, const QString& mode, double opacity);

} // namespace LayerCompositorEffectWriter

} // namespace oryn
