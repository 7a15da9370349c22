#pragma once

#include "Platform/Foundation/Json.h"

namespace oryn {

struct PanelApplyContext;

/// The advanced colour panel's LUT, written with the stack its row mirrors.
namespace AdvancedColorEffectWriter {

/// A LUT added to the advanced colour stack, with the stack as it is now (the new
/// entry included) and the secondaries: the "lut_stack_entry" record and the
/// mirrored "advanced_color_grade" of the inspector clip change together, as one
/// step "Add LUT: " + name. No message; the panel stays open.
void addLUT(const PanelApplyContext& context, const Json& lut, const Json& lutStack, const Json& secondaries);

} // namespace AdvancedColorEffectWriter

} // namespace oryn
