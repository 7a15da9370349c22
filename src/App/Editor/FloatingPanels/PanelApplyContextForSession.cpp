#include "Panels/PanelApplyContext.h"

#include "App/Editor/EditorSession.h"
#include "App/Editor/FloatingPanels/FloatingPanelFlags.h"
#include "Core/Store/EditorStore.h"

namespace oryn {

// Panels name the banner's tones without including the window's header.
static_assert(statusTone::success == WorkspaceActionTone::success);
static_assert(statusTone::blocked == WorkspaceActionTone::blocked);
static_assert(statusTone::running == WorkspaceActionTone::running);
static_assert(statusTone::warning == WorkspaceActionTone::warning);
static_assert(statusTone::info == WorkspaceActionTone::info);

PanelApplyContext PanelApplyContext::forSession(EditorSession& session)
{
    return PanelApplyContext{
        session.store(),
        session.selectedClipID(),
        [&session](const QString& message, WorkspaceActionTone tone) { session.showStatus(message, tone); },
        [&session](const QString& flag) { FloatingPanelFlags::close(session, flag); },
    };
}

} // namespace oryn
