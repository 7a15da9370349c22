#pragma once

#include "Core/Models/Workspace/WorkspaceActionTone.h"

#include <QColor>

namespace oryn {

/// The colour a status of each tone is written in, the banner's and every panel's
/// status line alike: green for what was done, red-orange for a refusal, amber for
/// a warning or for nothing done, gold while running, accent for information.
namespace WorkspaceToneColor {

QColor of(WorkspaceActionTone tone);

} // namespace WorkspaceToneColor

} // namespace oryn
