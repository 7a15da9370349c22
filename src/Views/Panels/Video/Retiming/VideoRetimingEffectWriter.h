#pragma once

namespace oryn {

struct ClipRetimingSettings;
struct PanelApplyContext;

/// What the panel's typed callback hands to its row in ORYNVideoRetimingPanel.effectrows.cpp.
namespace VideoRetimingEffectWriter {

/// Every change of the retiming panel's record; the panel stays open and a drag
/// folds into one undo step.
void write(const PanelApplyContext& context, const ClipRetimingSettings& settings);

} // namespace VideoRetimingEffectWriter

} // namespace oryn
