#include "App/Editor/PanelGuards.h"

#include "App/Editor/EditorSession.h"
#include "App/Editor/SessionReadouts.h"
#include "Core/Models/Media/MediaAsset.h"

namespace oryn {

bool PanelGuards::holds(const EditorSession& session, PanelGuard guard, bool attributesCopied)
{
    switch (guard) {
    case PanelGuard::none: return true;
    case PanelGuard::selectedClip: return !SessionReadouts::selectedClipID(session).isEmpty();
    case PanelGuard::browserAsset: return SessionReadouts::selectedBrowserAsset(session).has_value();
    case PanelGuard::copiedAttributes: return attributesCopied;
    }
    return false;
}

} // namespace oryn
