#pragma once

#include "App/Editor/EditorShellEnums.h"
#include "App/Editor/ToolPanelSettings.h"
#include "Core/Models/AIEditResult.h"
#include "Core/Models/DestinationLanes.h"
#include "Core/Models/SnapOptions.h"
#include "Core/Store/GradeParams.h"

#include <QList>
#include <QMap>
#include <QSet>
#include <QString>

#include <optional>

namespace oryn {

/// The view state of one editor window: zone sizes, what is selected in the
/// window, the timeline's view options and the flags of the sheets. Plain values
/// with the initial values of a new window; the session holds one and tells when
/// it changes (EditorSession::updateWindowState). Nothing here is persisted; the
/// three persisted settings live in the user defaults (see EditorSession).
struct EditorWindowState {
    // Zones and viewer.
    double sidebarWidth = 224;
    double browserWidth = 320;
    double inspectorWidth = 320;
    double timelineHeight = 220;
    double measuredTimelineWidth = 900;
    bool showInspector = true;
    bool showSidebar = true;
    ORYNInspectorTab inspectorTab = ORYNInspectorTab::video;
    ORYNSidebarSection sidebarSection = ORYNSidebarSection::libraries;
    /// Percent; 66 is the level the toolbar's Fit choice sets.
    int viewerZoom = 66;
    ORYNBrowserViewMode browserViewMode = ORYNBrowserViewMode::filmstrip;
    ORYNViewerMode viewerMode = ORYNViewerMode::program;
    bool isViewerFocused = false;
    bool showComparisonViewer = false;
    QString browserSidebarFilter;
    bool showMonitor = false;
    bool showVideoScopes = false;
    /// The on-screen controls the viewer lays over the picture.
    ViewerOSCMode viewerOSCMode = ViewerOSCMode::none;

    // Selection and transport.
    /// The clip shown in the inspector and viewer; empty when none.
    QString selectedClipID;
    QString selectedBrowserAssetID;
    QString selectedMarkerID;
    /// The store's playhead as timecode; kept in step by the session.
    QString playheadTimecode = QStringLiteral("00:00:00:00");
    QSet<QString> favoriteIDs;
    // The In and Out marks live in the editor store only (EditorStore::inPoint()).

    // Timeline view options.
    bool showTimelineIndex = false;
    bool snappingEnabled = true;
    SnapOptions snapOptions;
    DestinationLanes destinationLanes;
    bool skimmingEnabled = true;
    bool audioSkimmingEnabled = false;
    bool fixedPlayheadEnabled = false;
    int revealedExtraLanes = 0;
    bool showAudioLanes = true;
    ORYNClipHeightMode clipHeightMode = ORYNClipHeightMode::standard;
    bool showTimelineWaveforms = true;
    bool showTimelineThumbnails = true;
    bool showTimelineClipNames = true;

    // Overlays and sheets.
    bool emptyStateOverlayDismissed = false;
    bool showSaveVersionSheet = false;
    bool showProjectProperties = false;
    bool showVoiceoverSheet = false;
    /// The version name being typed in the "Save a Version" sheet.
    QString saveVersionNameDraft;
    /// The text of the go-to-timecode display's field.
    QString gotoTimecodeDraft;

    // Sheets of the window, each presented while its flag is set; closing a
    // sheet clears its flag.
    bool showSettingsPanel = false;
    bool showCreatorStyleLibrary = false;
    bool showCommandPalette = false;
    bool showActivityCenter = false;
    bool showCloudQueue = false;
    bool showProjectNotesPanel = false;
    bool showApprovalInbox = false;
    bool showWhatsNew = false;
    bool showKeyboardHelp = false;
    bool showKeyboardRemapper = false;
    bool showChangeDurationSheet = false;
    bool showCustomSpeedSheet = false;
    bool showRenameClipSheet = false;
    bool showRetimeEditor = false;
    bool showAccountSignInSheet = false;
    /// The multicam angle editor, over the group with this id.
    bool showAngleEditor = false;
    std::optional<QString> angleEditorGroupID;

    // What the clip property sheets edit. Ids and drafts outlive the sheets: an
    // opening that finds no clip leaves them as the last use left them.
    /// The clip whose duration is being typed; empty when none.
    QString changeDurationClipID;
    /// The duration text, "m:ss:ff", "ss:ff" or a frame count.
    QString changeDurationDraft;
    QString customSpeedClipID;
    /// The speed as typed, in percent.
    QString customSpeedDraft = QStringLiteral("100");
    /// The clip's speed factor when the sheet opened (negative: reversed).
    double customSpeedCurrent = 1.0;
    QString renameClipID;
    QString renameClipDraft;
    /// The clip the retime editor shows; the sheet is empty when it names no clip.
    std::optional<QString> retimeTargetClipID;
    /// The tab the timeline index opens on ("tags" for the toolbar's keywords button).
    QString timelineIndexTab = QStringLiteral("clips");

    // Viewer options of the window.
    ColorScopeType viewerScopeType = ColorScopeType::waveform;

    // The AI result toast in the bottom-trailing corner; hidden without a result.
    bool aiToastVisible = false;
    std::optional<AIEditResult> aiToastResult;

    // AI work reported in the toolbar and the viewer.
    bool aiAnalysisRunning = false;
    QString aiAnalysisLabel;
    double aiAnalysisProgress = 0;

    // Beat frames live in the editor store only (EditorStore::beatMarkerFrames()).

    // Per-clip analysis results of the window (filled in the background).
    QMap<QString, GradeParams> clipAnalysisCache;
    QSet<QString> clipAnalysisInFlight;

    // The precision editor over the timeline: one cut, between the outgoing clip
    // (left) and the incoming clip (right) of one lane, at the edit frame.
    bool showPrecisionEditor = false;
    std::optional<QString> precisionEditorOutID;
    std::optional<QString> precisionEditorInID;
    qint64 precisionEditorEditFrame = 0;
    /// Clips whose object tracking runs, and how far each is (0 to 1). Taking an
    /// id out of `trackerInFlight` drops that run's result.
    QSet<QString> trackerInFlight;
    QMap<QString, double> trackerProgress;

    /// Proxies being made, by asset id: progress from 0 to 1.
    QMap<QString, double> proxyProgress;

    /// The tool panels and hosted displays shown now, by flag name (see
    /// toolPanelFlagNames()). Go through isFlagSet()/setFlag() to reach a flag by
    /// name: the window's own sheet flags above are fields, not members of this set.
    QSet<QString> openToolPanels;
    bool isToolPanelOpen(const QString& flag) const { return isFlagSet(flag); }

    /// The flag called `name`: one of the window's sheet and zone flags (the
    /// Boolean fields named show…), else a member of `openToolPanels`.
    bool isFlagSet(const QString& name) const;
    void setFlag(const QString& name, bool on);
    /// What the tool panels keep while they are closed (window lifetime).
    ToolPanelSettings toolPanelSettings;

    bool operator==(const EditorWindowState&) const = default;
};

} // namespace oryn
