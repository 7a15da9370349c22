#include "Panels/PanelRegistry.h"

namespace oryn {
namespace {

using K = PanelDescriptor::Kind;
using S = PanelSection;
using L = PanelLayer;
using P = FloatingPanelRow::Presentation;
using C = FloatingPanelRow::Condition;
using O = FloatingPanelRow::Opening;
using G = FloatingPanelRow::Guard;
using M = FloatingPanelRow::Motion;

// The panels whose code has not landed yet, and the sheets the window shows itself.
// Their flags, slots and host rows exist so that menus, stored window state and the
// host know them; without a factory each is disabled, never an empty frame. A panel
// that lands takes its line from here into its own `<Name>.descriptor.cpp`.
// Rows opened by the window itself have no slot: the AI command handling opens the
// silence review and transcript panels, a hidden shortcut flips find and replace.
// One line per panel, so a panel that lands removes one line.
// clang-format off
constexpr PanelDescriptor kPlanned[] = {
    {.flag = "showAdvancedExportPanel", .panel = "ORYNAdvancedExportPanel", .width = 500, .height = 620, .slot = "showAdvancedExportPanel", .menu = PanelMenu::window, .title = "Advanced Export…"},
    {.flag = "showPluginManagerPanel", .panel = "ORYNPluginManagerPanel", .width = 480, .height = 560, .slot = "showPluginManagerPanel", .menu = PanelMenu::window, .title = "Plugin Manager…"},
    // Sheets the window shows itself.
    {.flag = "showKeyboardHelp", .panel = "ORYNKeyboardHelpPanel", .kind = K::windowSheet, .section = S::window, .slot = "showKeyboardHelp", .opening = O::openOnly, .title = "Keyboard Shortcuts", .shortcut = "Command+\"/\"", .enabled = MenuEnabledRule::always},
};
// clang-format on

} // namespace

void declarePlannedPanels(PanelRegistry& registry)
{
    for (const PanelDescriptor& descriptor : kPlanned)
        registry.declareListed(descriptor);
}

} // namespace oryn
