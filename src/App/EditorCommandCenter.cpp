#include "App/EditorCommandCenter.h"

#include <QSet>

namespace oryn {

namespace {

constexpr std::string_view kSlotNames[] = {
    "importMedia",
    "importFCPXML",
    "importCaptionsSRT",
    "exportProject",
    "exportEDL",
    "exportMarkersCSV",
    "saveProject",
    "saveVersion",
    "openSettings",
    "showKeyboardHelp",
    "undo",
    "redo",
    "playPause",
    "reversePlayback",
    "pausePlayback",
    "forwardPlayback",
    "previousFrame",
    "nextFrame",
    "previousTenFrames",
    "nextTenFrames",
    "bladeAtPlayhead",
    "deleteSelection",
    "deleteSelectionKeepGap",
    "duplicateSelection",
    "copySelection",
    "cutSelection",
    "addGapClip",
    "selectTool",
    "trimTool",
    "bladeTool",
    "rangeTool",
    "positionTool",
    "zoomTool",
    "handTool",
    "zoomInTimeline",
    "zoomOutTimeline",
    "fitTimeline",
    "pasteAtPlayhead",
    "jumpToPreviousEdit",
    "jumpToNextEdit",
    "setInPoint",
    "setOutPoint",
    "clearInPoint",
    "clearOutPoint",
    "clearIORange",
    "addMarker",
    "nextMarker",
    "previousMarker",
    "toggleTimelineSnapping",
    "toggleTimelineSkimming",
    "toggleTimelineAudioSkimming",
    "toggleFixedPlayhead",
    "generateAIDraft",
    "applyAIDraft",
    "runAIAssistant",
    "openAIAssistantPanel",
    "runAINextStep",
    "runAIMarketCheck",
    "runAIQuickFix",
    "generateChapterMarkers",
    "duckMusicUnderDialogue",
    "analyzeClipQuality",
    "openReferenceWindow",
    "handleAIQuery",
    "nudgeLeft1",
    "nudgeRight1",
    "nudgeLeft10",
    "nudgeRight10",
    "zoomToSelection",
    "copyGrade",
    "pasteGrade",
    "selectPreviousClip",
    "selectNextClip",
    "selectAllClipsInLane",
    "toggleClipDisabled",
    "toggleClipMute",
    "toggleClipSolo",
    "toggleLoop",
    "setLoopToSelection",
    "copyClipAttributes",
    "pasteClipAttributes",
    "toggleGradesBypass",
    "toggleAudioRoleMixer",
    "toggleAudioAnimation",
    "toggleVideoAnimation",
    "toggleInspector",
    "toggleTimelineIndex",
    "goToInPoint",
    "goToOutPoint",
    "cycleClipHeight",
    "exportCaptionsSRT",
    "exportCaptionsVTT",
    "matchFrame",
    "appendToTimeline",
    "insertAtPlayhead",
    "overwriteToTimeline",
    "fitToFill",
    "connectToStoryline",
    "revealInBrowser",
    "goToStart",
    "goToEnd",
    "makeCompoundClip",
    "breakApartCompoundClip",
    "enterCompoundClip",
    "exitCompoundClip",
    "convertMarkerToChapter",
    "convertMarkerToTodo",
    "toggleTodoMarker",
    "bladeAllAtPlayhead",
    "joinClipsAtPlayhead",
    "changeDuration",
    "showProjectProperties",
    "addAdjustmentLayer",
    "trimToSelection",
    "startVoiceoverRecord",
    "soloSelectedClip",
    "expandAudioInTimeline",
    "collapseAudioInTimeline",
    "selectClipsToEnd",
    "selectClipsBefore",
    "overwriteWithGap",
    "liftFromStoryline",
    "closeGapsInTimeline",
    "insertGap",
    "promoteToStoryline",
    "demoteFromStoryline",
    "createMulticamClip",
    "openAngleEditor",
    "pickNextAuditionTake",
    "pickPrevAuditionTake",
    "finalizeAudition",
    "addToAudition",
    "showRetimeEditor",
    "resetSpeed",
    "holdFrame",
    "setSpeed50",
    "setSpeed200",
    "setSpeedCustom",
    "reverseClip",
    "analyzeObjectTracker",
    "synchronizeClips",
    "extendEdit",
    "addCrossDissolve",
    "deleteIORange",
    "liftIORange",
    "extractIORange",
    "playInToOut",
    "showRolesEditor",
    "showGradePresetsPanel",
    "showStemsExporter",
    "showPasteAttributesSheet",
    "showGotoTimecode",
    "showKeyboardRemapper",
    "showProxyManager",
    "showEffectsBrowser",
    "showThreePointEdit",
    "setClipAppearance",
    "showGenerators",
    "balanceColor",
    "matchColor",
    "autoEnhanceColor",
    "resetColorGrade",
    "conformToProjectRate",
    "relinkMedia",
    "pasteEffects",
    "removeAllEffects",
    "toggleAllEffects",
    "addEffectMask",
    "showVideoScaler",
    "showClipConnections",
    "showKeyframeEditor",
    "showChromaKeyPanel",
    "showStabilizationPanel",
    "showTransitionBrowser",
    "showLUTBrowser",
    "showKeywordEditor",
    "showVideoScopes",
    "showColorBoard",
    "showColorWheels",
    "showColorCurves",
    "showAudioEffectsRack",
    "showEQPanel",
    "showCompressorPanel",
    "showNoiseReductionPanel",
    "showBeatSyncPanel",
    "showAudioNormalizerPanel",
    "showVoiceoverRecorder",
    "showAutoSubtitlesPanel",
    "showVoiceSeparatorPanel",
    "showFreezeFramePanel",
    "showAudioMeterPanel",
    "showShotMatchPanel",
    "showDetachedAudioPanel",
    "showTimecodePanel",
    "showHDRPanel",
    "showLensCorrectionPanel",
    "showAnnotationTool",
    "showVideoFiltersPanel",
    "showFilmGrainPanel",
    "showRollingShutterPanel",
    "showMotionPathPanel",
    "showObjectTrackerPanel",
    "showAudioCleanupPanel",
    "showSmartDialoguePanel",
    "showGapFillerPanel",
    "showAIScorePanel",
    "showMarkerNotesPanel",
    "showClipHistoryPanel",
    "showClipLabsPanel",
    "showSubtitleStylePanel",
    "showTimecodeGenPanel",
    "showProjectInfoPanel",
    "showSubclipLibraryPanel",
    "showMacroRecorderPanel",
    "showRoleAssignmentPanel",
    "showFontBrowserPanel",
    "showCaptionBurnPanel",
    "showClipRatingBrowser",
    "showSkyReplacementPanel",
    "showMosaicLayoutPanel",
    "showTimelapsePanel",
    "showAnalysisPanel",
    "showAudioBusPanel",
    "showAudioPeakLimiterPanel",
    "showAudioGatePanel",
    "showAudioPhaseMeterPanel",
    "showAudioMixdownPanel",
    "showAmbientSoundPanel",
    "showAIObjectRemoverPanel",
    "showAIPortraitBlurPanel",
    "showAIRelightPanel",
    "showAIColorizePanel",
    "showColorMatchPanel",
    "showVerticalReframePanel",
    "showClipInfoPanel",
    "showSmartBRollPanel",
    "showWatermarkPanel",
    "showAudioDeBreathPanel",
    "showAudioPitchShiftPanel",
    "showBeatGridPanel",
    "showTempoMapPanel",
    "showAudioSpectrogramPanel",
    "showAutoColorPanel",
    "showSmartCollectionsPanel",
    "showDeliveryQueuePanel",
    "showRenderStatusPanel",
    "showBatchExportPanel",
    "showClipQualityPanel",
    "showAudioRolesPanel",
    "showAudioCreativePanel",
    "showSoundDesignPanel",
    "showSoundLibraryPanel",
    "showCaptionLanesPanel",
    "showVideoDenoisePanel",
    "showVideoRetimingPanel",
    "showClipSpeedRampPanel",
    "showSynchronizeClipsPanel",
    "showTrimmingToolsPanel",
    "showTrackStackPanel",
    "showScriptEditorPanel",
    "showFocusClipPanel",
    "showClipConformPanel",
    "showSubclipPanel",
    "showWaveformTrimmerPanel",
    "showAutoChapterPanel",
    "showAutoChaptersPanel",
    "showClipTaggingPanel",
    "showBatchRenamePanel",
    "showTitleAnimatorPanel",
    "showTitleAnimationsPanel",
    "showSceneTransitionPanel",
    "showCustomMotionPanel",
    "showTextureOverlayPanel",
    "showColorGradePresetPanel",
    "showColorPaletteExtractorPanel",
    "showColorFinalePanel",
    "showCustomLUTCreatorPanel",
    "showHDRTonemapPanel",
    "showBroadcastSafePanel",
    "showComparativeAnalysisPanel",
    "showAdvancedColorPanel",
    "show360VideoPanel",
    "showSpatialVideoPanel",
    "showVideoAuditPanel",
    "showVideoCompressionPanel",
    "showOutputMonitorPanel",
    "showGainStagingPanel",
    "showNoisePrintPanel",
    "showMusicLibraryPanel",
    "showDualSystemSyncPanel",
    "showAudioSyncOffsetPanel",
    "showSmartSearchPanel",
    "showSmartFinishingPanel",
    "showSocialCutdownPanel",
    "showPacingGraderPanel",
    "showAIBeatSyncPanel",
    "showAIVoiceClonePanel",
    "showAuditionPanel",
    "showPlaylistPanel",
    "showSceneOrganizerPanel",
    "showCheckpointPanel",
    "showProjectBackupPanel",
    "showProjectSnapshotPanel",
    "showProjectVersionPanel",
    "showClipboardHistoryPanel",
    "showDurationFinalizerPanel",
    "showCollaborationPanel",
    "showPlanRoomPanel",
    "showAdvancedExportPanel",
    "showExportQueuePanel",
    "showSendToApplicationPanel",
    "showSharesPanel",
    "showOutputDestinationsPanel",
    "showPublishingQueuePanel",
    "showRenderBackgroundPanel",
    "showKeyboardCustomizerPanel",
    "showPluginManagerPanel",
    "showNovelFeaturesPanel",
    "showProductionPanel",
    "showColorLabelPanel",
    "showDeliveryChecklistPanel",
    "showExportReadinessPanel",
    "showThumbnailExporterPanel",
    "showGapFillerToolPanel",
    "showLensFlarePanel",
    "showLogProfilePanel",
    "showMediaConsolidatorPanel",
    "showMediaIngestPanel",
    "showMediaReconnectPanel",
    "showMotionTemplatesPanel",
    "showLayerCompositorPanel",
    "showMultiChannelAudioPanel",
    "showMulticamSyncPanel",
    "showStemSeparatorPanel",
    "showSubtitleStylesPanel",
    "showSourceMonitorPanel",
    "showAudioEffectChainPanel",
    "showSubmixBoardPanel",
    "showIndexPanel",
    "showStoryflowPanel",
    "showAIBriefWriterPanel",
    "showLiveStreamPanel",
    "showAIControlsPanel",
    "showAIDraftReviewPanel",
    "showAIScriptBreakerPanel",
    "showAISemanticSearchPanel",
    "showEffectMaskPanel",
    "showLibraryManagerPanel",
    "showMediaOfflineHandlerPanel",
    "showMultipleSelectionPanel",
    "showMusicCueSheetPanel",
    "showPacingCoachPanel",
    "showProjectNotesPanel",
    "showColorFingerprintPanel",
    "showMediaGenerationPanel",
};

const QSet<QString>& slotNameSet()
{
    static const QSet<QString> names = [] {
        QSet<QString> set;
        for (const std::string_view name : kSlotNames)
            set.insert(QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size())));
        return set;
    }();
    return names;
}

bool isArgumentSlot(const QString& name)
{
    return name == QLatin1StringView(EditorCommandCenter::kHandleAIQuery)
        || name == QLatin1StringView(EditorCommandCenter::kSetClipAppearance);
}

} // namespace

std::span<const std::string_view> EditorCommandCenter::slotNames()
{
    return kSlotNames;
}

bool EditorCommandCenter::isSlotName(const QString& name)
{
    return slotNameSet().contains(name);
}

bool EditorCommandCenter::setAction(const QString& name, Action action)
{
    if (!isSlotName(name) || isArgumentSlot(name))
        return false;
    if (action)
        m_actions.insert(name, std::move(action));
    else
        m_actions.remove(name);
    return true;
}

bool EditorCommandCenter::hasAction(const QString& name) const
{
    if (name == QLatin1StringView(kHandleAIQuery))
        return bool(m_handleAIQuery);
    if (name == QLatin1StringView(kSetClipAppearance))
        return bool(m_setClipAppearance);
    return m_actions.contains(name);
}

bool EditorCommandCenter::call(const QString& name)
{
    const auto it = m_actions.constFind(name);
    if (it == m_actions.constEnd())
        return false;
    // A copy: the handler may clear the slots while it runs.
    const Action action = *it;
    action();
    return true;
}

bool EditorCommandCenter::callHandleAIQuery(const QString& query)
{
    if (!m_handleAIQuery)
        return false;
    const QueryAction action = m_handleAIQuery;
    action(query);
    return true;
}

bool EditorCommandCenter::callSetClipAppearance(ORYNClipAppearancePreset preset)
{
    if (!m_setClipAppearance)
        return false;
    const AppearanceAction action = m_setClipAppearance;
    action(preset);
    return true;
}

void EditorCommandCenter::clearEditorActions()
{
    m_actions.clear();
    m_handleAIQuery = {};
    m_setClipAppearance = {};
}

} // namespace oryn
