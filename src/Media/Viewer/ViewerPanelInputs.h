#pragma once

#include "Core/Models/Media/MediaAsset.h"
#include "Core/Models/Titles/TitleStyle.h"
#include "Media/Viewer/ViewerOptions.h"

#include <QList>
#include <QString>

#include <functional>
#include <optional>

namespace oryn {

/// What the editor window tells the viewer panel besides the store, the playback
/// engine and the player caches: its own view state and computed values.
struct ViewerPanelInputs {
    QString timecode; ///< empty: the panel formats the engine's playhead
    int zoom = 100;
    bool aiAnalysisRunning = false;
    QString aiAnalysisLabel;
    double aiAnalysisProgress = 0;
    ORYNViewerMode viewerMode = ORYNViewerMode::program;
    bool isFocused = false;
    std::optional<QString> viewerAssetPath; ///< file of the selected media asset
    QList<TitleOverlay> titleOverlays;
    std::optional<QString> sourceTimecode;
    std::optional<QString> nowPlayingClipName;
    std::optional<MediaAsset> selectedAsset;
    bool showVideoScopes = false;
    ColorScopeType selectedScopeType = ColorScopeType::waveform;
    ViewerOSCMode oscMode = ViewerOSCMode::none;
    bool externalGradeSplit = false;
};

/// The editor window's handlers. An empty optional callback hides its control
/// (loop, save frame, zoom menu, OSC mode buttons) or makes the action do nothing;
/// the required ones default to the playback engine's own actions.
struct ViewerPanelCallbacks {
    std::function<void()> onToggleViewerMode;
    std::function<void()> onOpenTransform;
    std::function<void()> onOpenCrop;
    std::function<void()> onToggleFullscreen;
    std::function<void()> onStopAI;
    std::function<void(int)> onZoomChange;
    std::function<void()> onPlayPause;
    std::function<void()> onGoToStart;
    std::function<void()> onGoToEnd;
    std::function<void()> onStepBack;
    std::function<void()> onStepForward;
    std::function<void(const QString&)> onTimecodeJump;
    std::function<void()> onSaveFrame;
    std::function<void()> onLoopToggle;
    std::function<void(ColorScopeType)> onScopeTypeChange;
    std::function<void(ViewerOSCMode)> onOSCModeChange;
};

} // namespace oryn
