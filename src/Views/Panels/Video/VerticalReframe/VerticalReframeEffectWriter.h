#pragma once

namespace oryn {

struct PanelApplyContext;
struct ReframeSettings;

/// What the panel's typed callback hands to its row in ORYNVerticalReframePanel.effectrows.cpp.
namespace VerticalReframeEffectWriter {

/// Every change of the vertical reframe panel's settings; a drag folds into one
/// undo step and the panel stays open.
void write(const PanelApplyContext& context, const ReframeSettings& settings);

} // namespace VerticalReframeEffectWriter

} // namespace oryn
