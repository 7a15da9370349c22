#pragma once

#include "App/Editor/EditorShellEnums.h"

#include <QString>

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

} // namespace oryn
