#include "Actions/Apply/PanelApplyContext.h"

#include "App/Editor/EditorSession.h"
#include "App/Editor/FloatingPanels/FloatingPanelFlags.h"
#include "App/Editor/SessionReadouts.h"
#include "Core/Store/EditorStore.h"

namespace oryn {

PanelApplyContext PanelApplyContext::forSession(EditorSession& session)
{
    return PanelApplyContext{
        session.store(),
        SessionReadouts::selectedClipID(session),
        [&session](const QString& message, WorkspaceActionTone tone) { session.showStatus(message, tone); },
        [&session](const QString& flag) { FloatingPanelFlags::close(session, flag); },
    };
}

} // namespace oryn
