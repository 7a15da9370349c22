#pragma once

#include <QString>

#include <span>
#include <string_view>

namespace oryn::ToolPanelFlags {

/// The flags of the editor window's floating tool panels, in host order (derived
/// from the panels' descriptors, see PanelRegistry).
/// Each flag names one panel; a panel is shown while its flag is set. The window
/// keeps the set ones in EditorWindowState::openToolPanels, so every window starts
/// with every panel closed.
std::span<const std::string_view> names();

/// True for one of the names of names().
bool contains(const QString& name);

} // namespace oryn::ToolPanelFlags
