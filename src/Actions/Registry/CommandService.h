#pragma once

namespace oryn {

/// A service of the editor window that a command's `run` reaches through the
/// editor's actions. A window that does not give it leaves the command's slot
/// unbound, so the command's menu item and key stay off there.
enum class CommandService {
    none, ///< runs in any editor window
    typedCommands, ///< the window's typed-command router (the AI command bar)
    referenceWindows, ///< a second window opened on the same session
};

} // namespace oryn
