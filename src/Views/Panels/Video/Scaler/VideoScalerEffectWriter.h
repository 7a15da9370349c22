#pragma once

namespace oryn {

struct PanelApplyContext;
struct ScalerConfig;

/// What the panel's typed callback hands to its row in ORYNVideoScalerPanel.effectrows.cpp.
namespace VideoScalerEffectWriter {

/// The video scaler's "Apply Scaling": the whole configuration, whatever the mode.
void write(const PanelApplyContext& context, const ScalerConfig& config);

} // namespace VideoScalerEffectWriter

} // namespace oryn
