#pragma once

namespace oryn {

/// The menu of the menu bar that lists a panel's command. Within it the command
/// joins the layout's group the panel names (`menuGroup`), at its `menuOrder` among
/// the group's items; a panel that names no group is listed at the menu's end. So a
/// new panel reaches its menu from its declaration alone.
enum class PanelMenu { none, file, view, clip, mark, modify, ai, window, help };

} // namespace oryn
