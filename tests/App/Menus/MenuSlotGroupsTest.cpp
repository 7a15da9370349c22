#include "App/EditorCommandCenter.h"
#include "App/Menus/MenuModel.h"

#include <QSet>
#include <QStringList>

#include <gtest/gtest.h>

namespace oryn {
namespace {

// Which slots each menu reaches, listed slot by slot from the command center's side
// rather than item by item, so a slot swapped between two look-alike items or menus
// shows up here even when the menu tables were copied faithfully.
struct SlotGroup {
    const char* menus; ///< one menu, or two joined by "+"
    QStringList slots;
};

const SlotGroup kSlotGroups[] = {
    {"File",
     {
         "openReferenceWindow",
         "showEffectsBrowser",
         "showGenerators",
         "showThreePointEdit",
         "saveProject",
         "saveVersion",
         "importMedia",
         "importFCPXML",
         "importCaptionsSRT",
         "exportProject",
         "exportEDL",
         "exportMarkersCSV",
         "exportCaptionsSRT",
         "exportCaptionsVTT",
         "showProxyManager",
     }},
    {"Edit",
     {
         "undo",
         "redo",
         "copySelection",
         "cutSelection",
         "duplicateSelection",
         "pasteAtPlayhead",
         "deleteSelection",
         "deselectAll",
         "copyGrade",
         "pasteGrade",
     }},
    {"View",
     {
         "zoomInTimeline",
         "zoomOutTimeline",
         "fitTimeline",
         "toggleTimelineSnapping",
         "toggleTimelineSkimming",
         "toggleTimelineAudioSkimming",
         "toggleFixedPlayhead",
         "zoomToSelection",
         "toggleGradesBypass",
         "toggleAudioRoleMixer",
         "toggleAudioAnimation",
         "toggleVideoAnimation",
         "toggleInspector",
         "toggleTimelineIndex",
         "cycleClipHeight",
         "showRolesEditor",
         "showGradePresetsPanel",
         "showStemsExporter",
         "setClipAppearance",
         "showClipConnections",
         "showKeyframeEditor",
         "showVideoScopes",
         "showDetachedAudioPanel",
         "showAnnotationTool",
         "selectTool",
         "trimTool",
         "bladeTool",
         "rangeTool",
         "positionTool",
         "zoomTool",
         "handTool",
     }},
    {"Clip",
     {
         "bladeAtPlayhead",
         "deleteSelectionKeepGap",
         "addGapClip",
         "nudgeLeft1",
         "nudgeRight1",
         "nudgeLeft10",
         "nudgeRight10",
         "selectPreviousClip",
         "selectNextClip",
         "selectAllClipsInLane",
         "toggleClipDisabled",
         "toggleClipMute",
         "toggleClipSolo",
         "copyClipAttributes",
         "appendToTimeline",
         "insertAtPlayhead",
         "overwriteToTimeline",
         "fitToFill",
         "connectToStoryline",
         "makeCompoundClip",
         "breakApartCompoundClip",
         "enterCompoundClip",
         "exitCompoundClip",
         "bladeAllAtPlayhead",
         "joinClipsAtPlayhead",
         "changeDuration",
         "addAdjustmentLayer",
         "trimToSelection",
         "soloSelectedClip",
         "expandAudioInTimeline",
         "collapseAudioInTimeline",
         "selectClipsToEnd",
         "selectClipsBefore",
         "overwriteWithGap",
         "liftFromStoryline",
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
         "showPasteAttributesSheet",
         "showTransitionBrowser",
         "showAudioNormalizerPanel",
         "showVoiceoverRecorder",
         "showAutoSubtitlesPanel",
         "showVoiceSeparatorPanel",
         "showFreezeFramePanel",
         "showAudioMeterPanel",
         "showGapFillerPanel",
         "showClipHistoryPanel",
         "showSubclipLibraryPanel",
         "showMacroRecorderPanel",
         "showClipRatingBrowser",
         "showCaptionLanesPanel",
         "showSynchronizeClipsPanel",
         "showTrimmingToolsPanel",
         "showTrackStackPanel",
         "showScriptEditorPanel",
         "showFocusClipPanel",
         "showClipConformPanel",
         "showSubclipPanel",
         "showWaveformTrimmerPanel",
         "showClipTaggingPanel",
         "showBatchRenamePanel",
         "showAuditionPanel",
         "showPlaylistPanel",
         "showSceneOrganizerPanel",
     }},
    {"Mark",
     {
         "playPause",   "reversePlayback",   "pausePlayback",     "forwardPlayback",    "previousFrame",
         "nextFrame",   "previousTenFrames", "nextTenFrames",     "jumpToPreviousEdit", "jumpToNextEdit",
         "setInPoint",  "setOutPoint",       "clearInPoint",      "clearOutPoint",      "clearIORange",
         "addMarker",   "nextMarker",        "previousMarker",    "toggleLoop",         "setLoopToSelection",
         "goToInPoint", "goToOutPoint",      "matchFrame",        "deleteIORange",      "liftIORange",
         "playInToOut", "showGotoTimecode",  "showKeywordEditor", "showBeatSyncPanel",  "showMarkerNotesPanel",
     }},
    {"Modify",
     {
         "balanceColor",
         "matchColor",
         "autoEnhanceColor",
         "resetColorGrade",
         "conformToProjectRate",
         "relinkMedia",
         "addEffectMask",
         "showVideoScaler",
         "showChromaKeyPanel",
         "showStabilizationPanel",
         "showLUTBrowser",
         "showColorBoard",
         "showColorWheels",
         "showColorCurves",
         "showAudioEffectsRack",
         "showEQPanel",
         "showCompressorPanel",
         "showNoiseReductionPanel",
         "showShotMatchPanel",
         "showTimecodePanel",
         "showHDRPanel",
         "showLensCorrectionPanel",
         "showVideoFiltersPanel",
         "showFilmGrainPanel",
         "showRollingShutterPanel",
         "showMotionPathPanel",
         "showObjectTrackerPanel",
         "showAudioCleanupPanel",
         "showSmartDialoguePanel",
         "showSubtitleStylePanel",
         "showTimecodeGenPanel",
         "showRoleAssignmentPanel",
         "showFontBrowserPanel",
         "showSkyReplacementPanel",
         "showMosaicLayoutPanel",
         "showTimelapsePanel",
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
         "showWatermarkPanel",
         "showAudioDeBreathPanel",
         "showAudioPitchShiftPanel",
         "showBeatGridPanel",
         "showTempoMapPanel",
         "showAudioSpectrogramPanel",
         "showAutoColorPanel",
         "showAudioRolesPanel",
         "showAudioCreativePanel",
         "showSoundDesignPanel",
         "showSoundLibraryPanel",
         "showVideoDenoisePanel",
         "showVideoRetimingPanel",
         "showClipSpeedRampPanel",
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
         "showGainStagingPanel",
         "showNoisePrintPanel",
         "showMusicLibraryPanel",
         "showDualSystemSyncPanel",
         "showAudioSyncOffsetPanel",
         "showProxyManager",
         "changeDuration",
     }},
    {"AI",
     {
         "generateAIDraft",           "applyAIDraft",
         "openAIAssistantPanel",      "runAINextStep",
         "runAIMarketCheck",          "runAIQuickFix",
         "generateChapterMarkers",    "duckMusicUnderDialogue",
         "analyzeClipQuality",        "handleAIQuery",
         "startVoiceoverRecord",      "closeGapsInTimeline",
         "showAIScorePanel",          "showClipLabsPanel",
         "showAnalysisPanel",         "showSmartBRollPanel",
         "showSmartCollectionsPanel", "showClipQualityPanel",
         "showAutoChapterPanel",      "showAutoChaptersPanel",
         "showSmartSearchPanel",      "showSmartFinishingPanel",
         "showSocialCutdownPanel",    "showPacingGraderPanel",
         "showAIBeatSyncPanel",       "showAIVoiceClonePanel",
         "showPlanRoomPanel",         "showProductionPanel",
     }},
    {"Window+Help",
     {
         "openSettings",
         "showKeyboardHelp",
         "showProjectProperties",
         "showProjectInfoPanel",
         "showCaptionBurnPanel",
         "showClipInfoPanel",
         "showDeliveryQueuePanel",
         "showRenderStatusPanel",
         "showBatchExportPanel",
         "showOutputMonitorPanel",
         "showCheckpointPanel",
         "showProjectBackupPanel",
         "showProjectSnapshotPanel",
         "showProjectVersionPanel",
         "showClipboardHistoryPanel",
         "showDurationFinalizerPanel",
         "showCollaborationPanel",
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
     }},
};

// Slots that no menu calls: the editor's own key buttons and wiring use them.
const QStringList kOffMenuSlots = {
    "pasteEffects",
    "removeAllEffects",
    "toggleAllEffects",
    "openAngleEditor",
    "exportProject",
    "runAIAssistant",
    "pasteClipAttributes",
    "revealInBrowser",
    "goToStart",
    "goToEnd",
    "convertMarkerToChapter",
    "convertMarkerToTodo",
    "toggleTodoMarker",
    "extractIORange",
    "showKeyboardRemapper",
    // The toolbar's own buttons.
    "showKeywords",
    "toggleFavorite",
    "toggleBrowser",
    "clearLoop",
    "openAIInspector",
    // Sheets the window opens itself (the toolbar's cloud button, the release notes
    // at opening); the command palette reaches them by slot.
    "showCloudQueue",
    "showWhatsNew",
};

void collectSlots(const QList<MenuEntry>& entries, QStringList& out)
{
    for (const MenuEntry& entry : entries) {
        if (entry.kind == MenuEntry::Kind::item && !entry.item.slot.isEmpty())
            out.append(entry.item.slot);
        else if (entry.kind == MenuEntry::Kind::submenu)
            collectSlots(entry.children, out);
    }
}

QStringList slotsOfMenus(const QString& names)
{
    QStringList found;
    for (const Menu& menu : menuBarModel())
        if (names.split(u'+').contains(menu.title))
            collectSlots(menu.entries, found);
    return found;
}

TEST(MenuSlotGroups, EachMenuReachesExactlyItsSlots)
{
    for (const SlotGroup& group : kSlotGroups) {
        const QStringList called = slotsOfMenus(QString::fromLatin1(group.menus));
        const QSet<QString> calledSet(called.cbegin(), called.cend());
        const QSet<QString> expected(group.slots.cbegin(), group.slots.cend());
        EXPECT_EQ(calledSet - expected, QSet<QString>{}) << group.menus << ": calls slots of another menu";
        EXPECT_EQ(expected - calledSet, QSet<QString>{}) << group.menus << ": slots no item calls";
    }
}

TEST(MenuSlotGroups, NoTwoItemsOfAMenuShareASlotButTheNamedOnes)
{
    // The five appearance items share one slot and pass their preset; "About ORYN" and
    // "Settings" both open the settings.
    const QMultiHash<QString, QString> allowed{{QStringLiteral("View"), QStringLiteral("setClipAppearance")},
                                               {QStringLiteral("Window+Help"), QStringLiteral("openSettings")}};
    for (const SlotGroup& group : kSlotGroups) {
        const QString menus = QString::fromLatin1(group.menus);
        const QStringList called = slotsOfMenus(menus);
        QSet<QString> seen;
        for (const QString& slot : called) {
            if (seen.contains(slot)) {
                EXPECT_TRUE(allowed.contains(menus, slot))
                    << group.menus << " calls " << slot.toStdString() << " twice";
            }
            seen.insert(slot);
        }
    }
}

TEST(MenuSlotGroups, EverySlotIsReachedByAMenuOrByTheEditorItself)
{
    QSet<QString> reached(kOffMenuSlots.cbegin(), kOffMenuSlots.cend());
    for (const SlotGroup& group : kSlotGroups)
        reached.unite(QSet<QString>(group.slots.cbegin(), group.slots.cend()));
    QSet<QString> all;
    for (const std::string_view name : EditorCommandCenter::slotNames())
        all.insert(QString::fromLatin1(name.data(), qsizetype(name.size())));
    EXPECT_EQ(all - reached, QSet<QString>{});
    EXPECT_EQ(reached - all, QSet<QString>{});
}

} // namespace
} // namespace oryn
