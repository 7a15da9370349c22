#pragma once

namespace oryn {

/// The menu of the menu bar that lists a panel's command. A panel whose command the
/// menu's own layout does not place is listed at the end of that menu, so a new panel
/// reaches its menu from its declaration alone.
enum class PanelMenu { none, file, view, clip, mark, modify, ai, window };

} // namespace oryn
