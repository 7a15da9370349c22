#pragma once

#include "Panels/MenuEnabledRule.h"

#include <string_view>

namespace oryn {

/// One command of the editor as menus, hidden keys, toolbar and panel buttons and AI
/// intents reach it: by its id. This says what the command is: its title, its key and
/// when it may run. What runs is bound per editor session: the command center's slot
/// of the same id (EditorCommandCenter::call), filled by the editor's handlers once a
/// project is open and emptied when it closes.
///
/// Texts are string literals: the registry keeps views of them.
struct CommandDescriptor {
    std::string_view id; ///< the slot name, e.g. "bladeAtPlayhead"
    std::string_view title; ///< what menus and command lists show
    /// The key, in menu-table notation (modifiers joined by "+" then the key, e.g.
    /// `Shift+Command+"d"`); empty: none. Unique among commands whose rules overlap.
    std::string_view shortcut;
    MenuEnabledRule enabled = MenuEnabledRule::workspace;
    /// Why the command cannot run in this build (shown as the disabled item's tooltip);
    /// empty when it runs once an editor binds it.
    std::string_view unavailableReason;
};

} // namespace oryn
