#pragma once

#include "Actions/Registry/PanelGuard.h"

namespace oryn {

class EditorSession;

namespace PanelGuards {

/// Whether `guard` holds in the session now; `attributesCopied` answers the paste
/// attributes sheet's guard, which the window knows.
bool holds(const EditorSession& session, PanelGuard guard, bool attributesCopied);

} // namespace PanelGuards

} // namespace oryn
