#include "App/Editor/EditorCommandBinding.h"

#include "App/Editor/EditorShellActions.h"

namespace oryn {

void bindEditorCommands(EditorSession& session, EditorShellActions& actions, EditorCommandCenter& commands)
{
    Q_UNUSED(session);
    actions.bindSlots(commands);
}

} // namespace oryn
