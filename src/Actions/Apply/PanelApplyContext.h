#pragma once

#include "Core/Models/Workspace/WorkspaceActionTone.h"

#include <QString>

#include <functional>

namespace oryn {

class EditorSession;
class EditorStore;

/// What an apply handler works on: the document store, the window's selected clip at
/// the moment the callback runs, the status banner and the closing of panels. Made
/// from a session for the window; tests make one over a bare store.
struct PanelApplyContext {
    EditorStore& store;
    /// The window's selected clip (the clip the inspector shows); empty when none.
    QString selectedClipID;
    std::function<void(const QString& message, WorkspaceActionTone tone)> showStatus;
    /// Sets the panel's flag to false in the default animation.
    std::function<void(const QString& flag)> closePanel;

    /// The context of `session` now: its store, selected clip, banner and panel flags.
    static PanelApplyContext forSession(EditorSession& session);
};

} // namespace oryn
