#pragma once

#include "Platform/Foundation/Json.h"

namespace oryn {

struct PanelApplyContext;

/// The scene transition panel's suggestions, each on its own boundary clip, so
/// they fit no row.
namespace SceneTransitionEffectWriter {

/// Scene transition suggestions: each sets the out transition of its own boundary
/// clip ("clipID"; the inspector clip when absent) to the catalogue transition of
/// its applied (else suggested) type, the label kept in the parameters ("Cut" takes
/// the transition away); all as one step. An unknown type or a length that is not a
/// whole positive number is refused.
void write(const PanelApplyContext& context, const Json& suggestions);

} // namespace SceneTransitionEffectWriter

} // namespace oryn
