#pragma once

#include <QtGlobal>

#include <functional>

namespace oryn {

/// What the toolbar's controls do besides running commands: leaving the editor, the
/// chips that open their sheets, seeking and the viewer zoom. An empty action
/// disables its control (its handler is not built yet). The buttons that run an
/// editor command (undo, import, export, the panel toggles, …) reach it by id
/// through the command center instead.
struct ORYNToolbarCallbacks {
    std::function<void()> onReturn;
    std::function<void()> onCreatorStyleTap;
    std::function<void()> onApprovalTap;
    std::function<void()> onCloudQueueTap;
    std::function<void(qint64)> onSeek;
    /// Typed timecode that names no frame at the rate, with the reason.
    std::function<void(const QString&)> onTimecodeRefused;
    std::function<void(int)> onViewerZoom;
};

} // namespace oryn
