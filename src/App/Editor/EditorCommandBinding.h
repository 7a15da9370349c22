#pragma once

namespace oryn {

class EditorCommandCenter;
class EditorSession;
class EditorShellActions;

/// Fills the application's command slots for one open editor session: the one
/// place where an editor window binds its commands. Slots whose handlers do not
/// exist stay empty, so their menu items are disabled.
void bindEditorCommands(EditorSession& session, EditorShellActions& actions, EditorCommandCenter& commands);

} // namespace oryn
