#pragma once

#include "Core/Models/Workspace/DeclaredResult.h"

#include <QString>

namespace oryn {

/// The one table of the transition names the browser's tiles and the sidebar's
/// items show, by the catalogue transition the picture path draws for each
/// (`TransitionCatalogue` ids). A name nothing draws is a refusal that says so;
/// there is no fallback to another transition.
namespace DrawnTransitions {

/// The transition a tile or item of that name puts on a clip, or the refusal.
DeclaredResult of(const QString& name);

} // namespace DrawnTransitions

} // namespace oryn
