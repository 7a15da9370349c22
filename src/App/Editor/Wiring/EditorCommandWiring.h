#pragma once

#include "App/Editor/Wiring/EditorWiringContext.h"

#include <QList>

namespace oryn {

class EditorCommandCenter;
class EditorSession;

/// Fills the command centre with one session's handlers, group by group (the
/// window shell's, the wiring's own, then `context.extraGroups`), and registers
/// the hidden keyboard buttons with `context.router` when one is given. A slot is
/// filled only when its handler exists here; every other slot is left empty, so
/// its menu item and key stay disabled. Calling it again (another session)
/// replaces what the previous call filled.
///
/// The usual hook-up:
///     session.setCommandCenterWiring([&](EditorSession& s) { wireEditorCommands(s, commands, context); });
///     session.setCommandCenterUnwiring([&](EditorSession&) { unwireEditorCommands(commands, context); });
void wireEditorCommands(EditorSession& session, EditorCommandCenter& commands, EditorWiringContext& context);

/// Empties every slot, removes the hidden keys from the router and drops the
/// wiring's own handlers.
void unwireEditorCommands(EditorCommandCenter& commands, EditorWiringContext& context);

/// The groups wireEditorCommands() binds, in order. Needs `context.actions`.
QList<EditorCommandGroup> editorCommandGroups(EditorWiringContext& context);

} // namespace oryn
