#pragma once

#include <string_view>

namespace oryn {

/// One command of the editor as menus, hidden keys, toolbar and panel buttons and AI
/// intents reach it: by its id. What runs is bound per editor session (the command
/// center's slot of the same id); this says what the command is.
///
/// Texts are string literals: the registry keeps views of them.
struct CommandDescriptor {
    std::string_view id; ///< the slot name, e.g. "bladeAtPlayhead"
    std::string_view title; ///< for lists that show commands outside a menu; may be empty
    /// Why the command cannot run in this build (shown as the disabled item's tooltip);
    /// empty when it runs once an editor binds it.
    std::string_view unavailableReason;
};

} // namespace oryn
