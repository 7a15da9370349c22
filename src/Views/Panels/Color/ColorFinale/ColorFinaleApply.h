#pragma once

#include "Actions/Apply/PanelApplyContext.h"

#include <QString>

#include <optional>

namespace oryn {

class ColorFinaleModel;

/// The colour finale's Apply: the model's global values added to the grade of
/// the selected clip, or of every picture clip of the timeline with "Apply to All
/// Clips", as one undo step "Color Finale". The reason when nothing was applied.
namespace ColorFinaleApply {

std::optional<QString> apply(const PanelApplyContext& context, const ColorFinaleModel& model);

} // namespace ColorFinaleApply

} // namespace oryn
