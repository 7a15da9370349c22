#pragma once

#include "App/Editor/EditorShellEnums.h"

#include <QString>

#include <functional>

namespace oryn {

/// What the toolbar shows; the toolbar zone fills it from the window state,
/// the store, the transport and the shared stores on every change.
struct ORYNToolbarInputs {
    QString projectName;
    int viewerZoom = 66;
    bool showSidebar = true;
    bool showInspector = true;
    ChromeVariant chromeVariant = ChromeVariant::studio;
    bool aiRunning = false;
    bool canUndo = false;
    qsizetype undoStackDepth = 0;
    bool canRedo = false;
    bool showSavedBadge = false;
    bool loopEnabled = false;
    qsizetype selectedClipCount = 0;
    qint64 playheadFrame = 0;
    double frameRate = 30;
    /// The learning store's active creator style; empty shows no chip.
    QString creatorStyleLabel;
    /// Cloud queue counts; no chip without jobs.
    bool hasCloudJobs = false;
    qsizetype activeCloudJobs = 0;
    qsizetype failedCloudJobs = 0;

    bool operator==(const ORYNToolbarInputs&) const = default;
};

/// What the toolbar's controls do. An empty action disables its control (its
/// handler is not built yet), except the optional creator style tap.
struct ORYNToolbarCallbacks {
    std::function<void()> onUndo;
    std::function<void()> onRedo;
    std::function<void()> onImport;
    std::function<void()> onKeywords;
    std::function<void()> onFavorite;
    std::function<void()> onShare;
    std::function<void()> onReturn;
    std::function<void()> onClearLoop;
    std::function<void()> onCreatorStyleTap;
    std::function<void()> onApprovalTap;
    std::function<void()> onCloudQueueTap;
    std::function<void()> onProjectNotesTap;
    std::function<void(qint64)> onSeek;
    std::function<void(int)> onViewerZoom;
    std::function<void()> onToggleSidebar;
    std::function<void()> onToggleInspector;
    /// The AI button: opens the inspector on its AI tab.
    std::function<void()> onOpenAIInspector;
};

} // namespace oryn
