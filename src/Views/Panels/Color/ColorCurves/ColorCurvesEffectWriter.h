#pragma once

namespace oryn {

struct CurveAdjustment;
struct PanelApplyContext;

/// What the panel's typed callback hands to its row in ORYNColorCurvesPanel.effectrows.cpp.
namespace ColorCurvesEffectWriter {

/// The curves panel's "Apply Curves": one list of {x, y} per channel present.
void write(const PanelApplyContext& context, const CurveAdjustment& curves);

} // namespace ColorCurvesEffectWriter

} // namespace oryn
