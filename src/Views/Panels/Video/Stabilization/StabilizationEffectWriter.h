#pragma once

namespace oryn {

struct PanelApplyContext;
struct StabilizationSettings;

/// What the panel's typed callback hands to its row in ORYNStabilizationPanel.effectrows.cpp.
namespace StabilizationEffectWriter {

/// Every change of the stabilisation panel's settings; a drag folds into one undo
/// step and the panel stays open.
void write(const PanelApplyContext& context, const StabilizationSettings& settings);

} // namespace StabilizationEffectWriter

} // namespace oryn
