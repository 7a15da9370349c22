#pragma once

#include "Actions/Registry/MenuEnabledRule.h"
#include "Actions/Registry/PanelGuard.h"
#include "Actions/Registry/PanelMenu.h"
#include "Core/Models/Workspace/WorkspaceActionTone.h"

#include <span>
#include <string_view>

namespace oryn {

/// How a panel slot changes its flag.
enum class PanelSlotKind {
    toggle, ///< the first call opens the panel, the next closes it
    openOnly, ///< only opens; the panel's own close control closes it
    prepareThenToggle, ///< fills the panel's model, then toggles
    prepareThenOpen, ///< fills the panel's model, then opens
};

/// What a panel's command does in a window where the panel itself is not there.
enum class PanelFallback {
    none, ///< nothing: the command stays unbound and its menu item disabled
    viewerScopes, ///< shows or hides the scopes the viewer carries itself
    inspectorColorWheels, ///< opens the inspector's Video tab, where the colour wheels are
};

/// One command slot that shows or hides a panel, sheet or display of the editor
/// window, as data: which flag it changes, how, behind which guard, and what it
/// reports. The slot is bound only while the panel behind `flag` exists. Derived
/// from the panels' descriptors by PanelRegistry.
struct PanelSlot {
    std::string_view slot;
    std::string_view flag;
    PanelSlotKind kind = PanelSlotKind::toggle;
    PanelGuard guard = PanelGuard::none;
    std::string_view refusal;
    /// Reported after the change: when the flag is now set, and when it is clear
    /// (a fixed message uses the same text for both).
    std::string_view whenOpen;
    std::string_view whenClosed;
    WorkspaceActionTone tone = WorkspaceActionTone::success;
    /// The command's title, key (menu-table notation) and rule, as menus show them.
    std::string_view title;
    std::string_view shortcut;
    MenuEnabledRule enabled = MenuEnabledRule::workspace;
    PanelFallback withoutPanel = PanelFallback::none;
    /// Where menus list the command: the menu, its group and the place in it (see
    /// PanelDescriptor); a slot of its own names its place itself.
    PanelMenu menu = PanelMenu::none;
    std::string_view menuGroup;
    int menuOrder = 0;
};

/// Every panel slot of the program's panels (PanelRegistry::shared()).
std::span<const PanelSlot> panelSlots();
/// The row of a slot, or null.
const PanelSlot* findPanelSlot(std::string_view slot);

} // namespace oryn
