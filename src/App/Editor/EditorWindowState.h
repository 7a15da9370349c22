#pragma once

#include "App/Editor/EditorShellEnums.h"
#include "Core/Models/AI/AIEditResult.h"
#include "Core/Models/Timeline/DestinationLanes.h"
#include "Core/Models/Timeline/SnapOptions.h"
#include "Core/Models/Workspace/RoadmapFeatureKey.h"

#include <QList>
#include <QMap>
#include <QSet>
#include <QString>

#include <optional>

namespace oryn {

/// The view state of one editor window: zone sizes, what is selected in the
/// window, the timeline's view options and the flags of the sheets. Plain values
/// with the initial values of a new window; the session holds one and tells when
/// it changes (EditorSession::updateWindowState), part by part: every field
/// belongs to one part of WindowStateParts (layout, browsing, transport, timeline
/// view, sheets, panels), and EditorWindowNotices has a notice for each, so a new
/// field joins a part there. Nothing here is persisted; the shared look lives in
/// the user defaults (see EditorAppearance).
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
    // The selection lives in the editor store only (EditorSession::selectedClipID()
    // names the clip the inspector and viewer show).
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
    bool showUniversalSearch = false;
    bool showWhatsNew = false;
    /// The milestone sheet, over the feature `roadmapFeatureSheet` names.
    bool showRoadmapFeatureSheet = false;
    std::optional<RoadmapFeatureKey> roadmapFeatureSheet;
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
    /// The question whether AI edits may be learnt from, raised by the AI command
    /// gate while it holds the first command.
    bool showAIConsentSheet = false;
    /// The question whether an AI edit that would remove most of the programme may
    /// go ahead, raised by the free-text task while it holds the edit.
    bool showAIRemovalConfirmation = false;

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

    // Work in the background (the analysis strip, tracking, proxies) reports its
    // progress in the session's BackgroundProgress, not here.

    // Beat frames live in the editor store only (EditorStore::beatMarkerFrames()).

    // The precision editor over the timeline: one cut, between the outgoing clip
    // (left) and the incoming clip (right) of one lane, at the edit frame.
    bool showPrecisionEditor = false;
    std::optional<QString> precisionEditorOutID;
    std::optional<QString> precisionEditorInID;
    qint64 precisionEditorEditFrame = 0;

    /// The tool panels and hosted displays shown now, by flag name (see
    /// ToolPanelFlags::names()). Go through isFlagSet()/setFlag() to reach a flag by
    /// name: the window's own sheet flags above are fields, not members of this set.
    QSet<QString> openToolPanels;
    bool isToolPanelOpen(const QString& flag) const { return isFlagSet(flag); }

    /// The flag called `name`: one of the window's sheet and zone flags (the
    /// Boolean fields named show…), else a member of `openToolPanels`.
    bool isFlagSet(const QString& name) const;
    void setFlag(const QString& name, bool on);

    bool operator==(const EditorWindowState&) const = default;
};

} // namespace oryn
