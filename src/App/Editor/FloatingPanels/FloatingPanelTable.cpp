#include "App/Editor/FloatingPanels/FloatingPanelTable.h"

#include <QHash>

#include <array>

namespace oryn {
namespace {

using P = FloatingPanelRow::Presentation;
using C = FloatingPanelRow::Condition;
using G = FloatingPanelRow::Guard;
using M = FloatingPanelRow::Motion;

// A standard entry: W × H (0 for none), z-index (0 for none), opened by the slot of
// the flag's own name with the panel spring. The wrappers below change one column.
constexpr FloatingPanelRow row(int order, std::string_view flag, std::string_view panel, int width, int height,
                               int zIndex)
{
    FloatingPanelRow r;
    r.order = order;
    r.flag = flag;
    r.panel = panel;
    r.width = width;
    r.height = height;
    r.zIndex = zIndex;
    r.slot = flag;
    return r;
}
constexpr FloatingPanelRow as(FloatingPanelRow r, P presentation)
{
    r.presentation = presentation;
    return r;
}
constexpr FloatingPanelRow slideIn(FloatingPanelRow r, int maxWidth)
{
    r.presentation = P::slideIn;
    r.maxWidth = maxWidth;
    return r;
}
constexpr FloatingPanelRow when(FloatingPanelRow r, C condition)
{
    r.condition = condition;
    return r;
}
constexpr FloatingPanelRow slot(FloatingPanelRow r, std::string_view name)
{
    r.slot = name;
    return r;
}
constexpr FloatingPanelRow byWindow(FloatingPanelRow r)
{
    r.slot = {};
    r.opening = FloatingPanelRow::Opening::none;
    return r;
}
constexpr FloatingPanelRow openOnly(FloatingPanelRow r)
{
    r.opening = FloatingPanelRow::Opening::openOnly;
    return r;
}
constexpr FloatingPanelRow guarded(FloatingPanelRow r, G guard, std::string_view text)
{
    r.guard = guard;
    r.guardText = text;
    return r;
}
constexpr FloatingPanelRow moving(FloatingPanelRow r, M motion)
{
    r.motion = motion;
    return r;
}
constexpr FloatingPanelRow reporting(FloatingPanelRow r, std::string_view shown, std::string_view hidden)
{
    r.shownStatus = shown;
    r.hiddenStatus = hidden;
    return r;
}

// The z-index literals are the host's drawing order, not the positions: several runs
// share one value (58 for positions 54-65, 59 for 66-103) and some values are unused.
// Rows opened by the window itself have no slot: the AI command handling opens the
// silence review and transcript panels, a hidden shortcut flips find and replace.
// The AI draft review slot is bound like the other show slots; its entry still needs
// a pending draft.
constexpr std::array<FloatingPanelRow, 199> kRows = {
    slideIn(row(1, "showBeatSyncPanel", "ORYNBeatSyncPanel", 0, 0, 0), 0),
    byWindow(slideIn(row(2, "showSilencePanel", "ORYNSilenceReviewPanel", 0, 0, 0), 0)),
    byWindow(slideIn(row(3, "showTranscriptPanel", "ORYNTranscriptPanel", 0, 0, 0), 0)),
    moving(openOnly(as(row(4, "showSmartDialoguePanel", "ORYNSmartDialoguePanel", 0, 0, 60), P::fullArea)),
           M::easeInOutQuick),
    when(as(row(5, "showAIDraftReviewPanel", "ORYNAIDraftReviewPanel", 0, 0, 61), P::fullArea), C::pendingAIDraft),
    reporting(
        moving(slot(slideIn(row(6, "showAudioRoleMixer", "ORYNAudioRoleMixer", 0, 0, 0), 380), "toggleAudioRoleMixer"),
               M::defaultCurve),
        "Audio Roles Mixer shown.", "Audio Roles Mixer hidden."),
    reporting(as(row(7, "showRolesEditor", "ORYNRolesEditorPanel", 0, 0, 0), P::bare), "Roles Editor open.",
              "Roles Editor closed."),
    reporting(as(row(8, "showGradePresetsPanel", "ORYNColorGradePresetsPanel", 0, 0, 0), P::bare),
              "Grade Presets open.", "Grade Presets closed."),
    as(row(9, "showStemsExporter", "ORYNStemsExportPanel", 0, 0, 15), P::bare),
    guarded(openOnly(as(row(10, "showPasteAttributesSheet", "ORYNPasteAttributesSheet", 0, 0, 16), P::bare)),
            G::copiedAttributes, "No attributes copied yet. Use Copy Attributes first."),
    as(row(11, "showProxyManager", "ORYNProxyManagerPanel", 0, 0, 17), P::bare),
    as(row(12, "showEffectsBrowser", "ORYNEffectsBrowserPanel", 0, 0, 18), P::bare),
    reporting(guarded(slot(as(row(13, "showEffectMaskPanel", "ORYNEffectMaskPanel", 320, 0, 19), P::unshadowedFrame),
                           "addEffectMask"),
                      G::selectedClip, "Select a clip to add a mask to."),
              "Effect Masks open.", "Effect Masks closed."),
    slot(as(row(14, "showVideoScalerPanel", "ORYNVideoScalerPanel", 340, 0, 21), P::unshadowedFrame),
         "showVideoScaler"),
    slot(row(15, "showClipConnectionsPanel", "ORYNClipConnectionsPanel", 480, 380, 22), "showClipConnections"),
    guarded(as(row(16, "showKeyframeEditor", "ORYNKeyframeAnimator", 400, 360, 23), P::unshadowedFrame),
            G::selectedClip, "Select a clip to open the Keyframe Editor."),
    guarded(as(row(17, "showChromaKeyPanel", "ORYNChromaKeyPanel", 320, 0, 24), P::unshadowedFrame), G::selectedClip,
            "Select a clip to open Chroma Key."),
    guarded(as(row(18, "showStabilizationPanel", "ORYNStabilizationPanel", 340, 0, 25), P::unshadowedFrame),
            G::selectedClip, "Select a clip to open Stabilization."),
    slot(row(19, "showTransitionBrowserPanel", "ORYNTransitionBrowserPanel", 440, 440, 26), "showTransitionBrowser"),
    slot(row(20, "showLUTBrowserPanel", "ORYNLUTBrowserPanel", 400, 440, 27), "showLUTBrowser"),
    slot(row(21, "showKeywordEditorPanel", "ORYNKeywordEditorPanel", 360, 480, 28), "showKeywordEditor"),
    slot(as(row(22, "showVideoScopesPanel", "ORYNVideoScopesPanel", 480, 340, 29), P::strongShadow), "showVideoScopes"),
    guarded(slot(row(23, "showColorBoardPanel", "ORYNColorBoardPanel", 400, 360, 30), "showColorBoard"),
            G::selectedClip, "Select a clip to open the Color Board."),
    guarded(slot(row(24, "showColorWheelsPanel", "ORYNColorWheelPanel", 420, 300, 31), "showColorWheels"),
            G::selectedClip, "Select a clip to open Color Wheels."),
    guarded(
        slot(as(row(25, "showColorCurvesPanel", "ORYNColorCurvesEditor", 380, 0, 32), P::composite), "showColorCurves"),
        G::selectedClip, "Select a clip to open Color Curves."),
    slot(row(26, "showAudioEffectsRackPanel", "ORYNAudioEffectsRackPanel", 380, 480, 33), "showAudioEffectsRack"),
    guarded(row(27, "showEQPanel", "ORYNEQPanel", 480, 320, 34), G::selectedClip, "Select a clip to open the EQ."),
    guarded(row(28, "showCompressorPanel", "ORYNAudioCompressorPanel", 360, 380, 35), G::selectedClip,
            "Select a clip to open the Compressor."),
    guarded(row(29, "showNoiseReductionPanel", "ORYNNoiseReductionPanel", 360, 420, 36), G::selectedClip,
            "Select a clip to open Noise Reduction."),
    row(30, "showShotMatchPanel", "ORYNShotMatchPanel", 380, 440, 44),
    row(31, "showDetachedAudioPanel", "ORYNDetachedAudioPanel", 440, 400, 45),
    guarded(row(32, "showTimecodePanel", "ORYNTimecodePanel", 360, 420, 46), G::selectedClip,
            "Select a clip to apply timecode burn-in."),
    guarded(row(33, "showHDRPanel", "ORYNHDRPanel", 360, 400, 47), G::selectedClip,
            "Select a clip to open HDR controls."),
    guarded(row(34, "showLensCorrectionPanel", "ORYNLensCorrectionPanel", 360, 400, 48), G::selectedClip,
            "Select a clip to open Lens Correction."),
    row(35, "showAnnotationTool", "ORYNAnnotationTool", 360, 460, 49),
    row(36, "showAudioNormalizerPanel", "ORYNAudioNormalizerPanel", 460, 440, 38),
    slot(row(37, "showVoiceoverRecorderPanel", "ORYNVoiceoverRecorderPanel", 380, 460, 39), "showVoiceoverRecorder"),
    row(38, "showAutoSubtitlesPanel", "ORYNAutoSubtitlesPanel", 420, 500, 40),
    row(39, "showVoiceSeparatorPanel", "ORYNVoiceSeparatorPanel", 380, 400, 41),
    guarded(row(40, "showFreezeFramePanel", "ORYNFreezeFramePanel", 360, 440, 42), G::selectedClip,
            "Select a clip to insert a freeze frame."),
    row(41, "showAudioMeterPanel", "ORYNAudioMeterPanel", 200, 340, 43),
    slot(as(row(42, "showGeneratorsPanel", "ORYNGeneratorsPanel", 0, 0, 20), P::bare), "showGenerators"),
    guarded(
        when(as(row(43, "showThreePointEdit", "ORYNThreePointEditPanel", 0, 0, 19), P::bare), C::browserAssetSelected),
        G::browserAsset, "Select an asset in the browser first."),
    byWindow(as(row(44, "showFindReplacePanel", "ORYNFindReplacePanel", 0, 0, 21), P::popFromTop)),
    moving(openOnly(slot(as(row(45, "showGotoTimecodeHUD", "ORYNGoToTimecodeHUD", 0, 0, 20), P::popFromTop),
                         "showGotoTimecode")),
           M::hudSpring),
    guarded(row(46, "showVideoFiltersPanel", "ORYNVideoFiltersPanel", 360, 500, 50), G::selectedClip,
            "Select a clip to open Video Filters."),
    guarded(row(47, "showFilmGrainPanel", "ORYNFilmGrainPanel", 360, 460, 51), G::selectedClip,
            "Select a clip to apply Film Grain."),
    guarded(row(48, "showRollingShutterPanel", "ORYNRollingShutterPanel", 360, 400, 52), G::selectedClip,
            "Select a clip to correct Rolling Shutter."),
    guarded(row(49, "showMotionPathPanel", "ORYNMotionPathPanel", 420, 480, 53), G::selectedClip,
            "Select a clip to open Motion Path editor."),
    guarded(row(50, "showObjectTrackerPanel", "ORYNObjectTrackerPanel", 440, 500, 54), G::selectedClip,
            "Select a clip to run Object Tracker."),
    guarded(row(51, "showAudioCleanupPanel", "ORYNAudioCleanupPanel", 380, 460, 55), G::selectedClip,
            "Select a clip to open Audio Cleanup."),
    row(52, "showGapFillerPanel", "ORYNGapFillerPanel", 400, 440, 56),
    row(53, "showAIScorePanel", "ORYNAIScorePanel", 420, 500, 57),
    row(54, "showMarkerNotesPanel", "ORYNMarkerNotesPanel", 380, 500, 58),
    row(55, "showClipHistoryPanel", "ORYNClipHistoryPanel", 360, 480, 58),
    row(56, "showClipLabsPanel", "ORYNClipLabsPanel", 380, 520, 58),
    row(57, "showSubtitleStylePanel", "ORYNSubtitleStyleEditor", 420, 560, 58),
    row(58, "showTimecodeGenPanel", "ORYNTimecodeGeneratorPanel", 360, 460, 58),
    row(59, "showProjectInfoPanel", "ORYNProjectInfoPanel", 440, 560, 58),
    row(60, "showSubclipLibraryPanel", "ORYNSubclipLibrary", 420, 540, 58),
    row(61, "showMacroRecorderPanel", "ORYNMacroRecorder", 400, 500, 58),
    row(62, "showRoleAssignmentPanel", "ORYNRoleAssignmentPanel", 400, 520, 58),
    row(63, "showFontBrowserPanel", "ORYNFontBrowserPanel", 380, 500, 58),
    row(64, "showCaptionBurnPanel", "ORYNCaptionBurnPanel", 440, 540, 58),
    row(65, "showClipRatingBrowser", "ORYNClipRatingBrowser", 440, 520, 58),
    row(66, "showSkyReplacementPanel", "ORYNSkyReplacementPanel", 400, 520, 59),
    row(67, "showMosaicLayoutPanel", "ORYNMosaicLayoutPanel", 440, 540, 59),
    row(68, "showTimelapsePanel", "ORYNTimelapsePanel", 400, 480, 59),
    row(69, "showAnalysisPanel", "ORYNAnalysisPanel", 380, 560, 59),
    row(70, "showAudioBusPanel", "ORYNAudioBusPanel", 320, 480, 59),
    row(71, "showAudioPeakLimiterPanel", "ORYNAudioPeakLimiterPanel", 340, 500, 59),
    row(72, "showAudioGatePanel", "ORYNAudioGatePanel", 360, 480, 59),
    row(73, "showAudioPhaseMeterPanel", "ORYNAudioPhaseMeter", 300, 360, 59),
    row(74, "showAudioMixdownPanel", "ORYNAudioMixdownPanel", 400, 460, 59),
    row(75, "showAmbientSoundPanel", "ORYNAmbientSoundPanel", 420, 500, 59),
    row(76, "showAIObjectRemoverPanel", "ORYNAIObjectRemoverPanel", 400, 540, 59),
    row(77, "showAIPortraitBlurPanel", "ORYNAIPortraitBlurPanel", 380, 540, 59),
    row(78, "showAIRelightPanel", "ORYNAIRelightPanel", 400, 540, 59),
    row(79, "showAIColorizePanel", "ORYNAIColorizePanel", 400, 520, 59),
    row(80, "showColorMatchPanel", "ORYNColorMatchPanel", 420, 560, 59),
    row(81, "showVerticalReframePanel", "ORYNVerticalReframePanel", 380, 520, 59),
    row(82, "showClipInfoPanel", "ORYNClipInfoPanel", 340, 480, 59),
    row(83, "showSmartBRollPanel", "ORYNSmartBRollPanel", 400, 540, 59),
    row(84, "showWatermarkPanel", "ORYNWatermarkPanel", 360, 460, 59),
    row(85, "showAudioDeBreathPanel", "ORYNAudioDeBreathPanel", 380, 500, 59),
    row(86, "showAudioPitchShiftPanel", "ORYNAudioPitchShiftPanel", 360, 440, 59),
    row(87, "showBeatGridPanel", "ORYNBeatGridPanel", 420, 480, 59),
    row(88, "showTempoMapPanel", "ORYNTempoMapPanel", 460, 520, 59),
    row(89, "showAudioSpectrogramPanel", "ORYNAudioSpectrogramPanel", 460, 400, 59),
    row(90, "showAutoColorPanel", "ORYNAutoColorPanel", 400, 540, 59),
    row(91, "showSmartCollectionsPanel", "ORYNSmartCollectionsPanel", 380, 500, 59),
    row(92, "showDeliveryQueuePanel", "ORYNDeliveryQueuePanel", 460, 600, 59),
    row(93, "showRenderStatusPanel", "ORYNRenderStatusPanel", 460, 480, 59),
    row(94, "showBatchExportPanel", "ORYNBatchExportPanel", 480, 560, 59),
    row(95, "showClipQualityPanel", "ORYNClipQualityPanel", 380, 520, 59),
    row(96, "showAudioRolesPanel", "ORYNAudioRolesPanel", 360, 480, 59),
    row(97, "showAudioCreativePanel", "ORYNAudioCreativePanel", 400, 520, 59),
    row(98, "showSoundDesignPanel", "ORYNSoundDesignPanel", 420, 520, 59),
    row(99, "showSoundLibraryPanel", "ORYNSoundLibraryPanel", 420, 540, 59),
    row(100, "showCaptionLanesPanel", "ORYNCaptionLanesPanel", 480, 400, 59),
    row(101, "showVideoDenoisePanel", "ORYNVideoDenoisePanel", 380, 480, 59),
    row(102, "showVideoRetimingPanel", "ORYNVideoRetimingPanel", 380, 480, 59),
    row(103, "showClipSpeedRampPanel", "ORYNClipSpeedRampPanel", 500, 500, 59),
    row(104, "showSynchronizeClipsPanel", "ORYNSynchronizeClipsPanel", 400, 440, 60),
    row(105, "showTrimmingToolsPanel", "ORYNTrimmingToolsPanel", 360, 380, 61),
    row(106, "showTrackStackPanel", "ORYNTrackStackPanel", 400, 500, 62),
    row(107, "showScriptEditorPanel", "ORYNScriptEditorPanel", 480, 560, 63),
    row(108, "showFocusClipPanel", "ORYNFocusClipPanel", 340, 420, 64),
    row(109, "showClipConformPanel", "ORYNClipConformPanel", 360, 400, 65),
    row(110, "showSubclipPanel", "ORYNSubclipPanel", 420, 460, 66),
    row(111, "showWaveformTrimmerPanel", "ORYNWaveformTrimmerPanel", 520, 420, 67),
    row(112, "showAutoChaptersPanel", "ORYNAutoChaptersPanel", 400, 480, 68),
    row(113, "showAutoChapterPanel", "ORYNAutoChapterPanel", 420, 520, 69),
    row(114, "showClipTaggingPanel", "ORYNClipTaggingPanel", 360, 480, 70),
    row(115, "showBatchRenamePanel", "ORYNBatchRenameSheet", 440, 480, 71),
    row(116, "showTitleAnimatorPanel", "ORYNTitleAnimatorPanel", 440, 520, 72),
    row(117, "showTitleAnimationsPanel", "ORYNTitleAnimationsPanel", 420, 500, 73),
    row(118, "showSceneTransitionPanel", "ORYNSceneTransitionPanel", 400, 480, 74),
    row(119, "showCustomMotionPanel", "ORYNCustomMotionPanel", 480, 540, 75),
    row(120, "showTextureOverlayPanel", "ORYNTextureOverlayPanel", 380, 460, 76),
    row(121, "showColorGradePresetPanel", "ORYNColorGradePresetPanel", 380, 500, 77),
    row(122, "showColorPaletteExtractorPanel", "ORYNColorPaletteExtractor", 400, 480, 78),
    row(123, "showColorFinalePanel", "ORYNColorFinalePanel", 420, 540, 79),
    row(124, "showCustomLUTCreatorPanel", "ORYNCustomLUTCreator", 440, 520, 80),
    row(125, "showHDRTonemapPanel", "ORYNHDRTonemapPanel", 380, 440, 81),
    row(126, "showBroadcastSafePanel", "ORYNBroadcastSafePanel", 380, 460, 82),
    row(127, "showComparativeAnalysisPanel", "ORYNComparativeAnalysisPanel", 480, 560, 83),
    row(128, "showAdvancedColorPanel", "ORYNAdvancedColorPanel", 520, 640, 84),
    row(129, "show360VideoPanel", "ORYN360VideoPanel", 380, 460, 85),
    row(130, "showSpatialVideoPanel", "ORYNSpatialVideoPanel", 360, 440, 86),
    row(131, "showVideoAuditPanel", "ORYNVideoAuditPanel", 400, 480, 87),
    row(132, "showVideoCompressionPanel", "ORYNVideoCompressionAnalyzer", 400, 480, 88),
    row(133, "showOutputMonitorPanel", "ORYNOutputMonitorPanel", 440, 520, 89),
    row(134, "showGainStagingPanel", "ORYNGainStagingPanel", 400, 500, 90),
    row(135, "showNoisePrintPanel", "ORYNNoisePrintPanel", 380, 440, 91),
    row(136, "showMusicLibraryPanel", "ORYNMusicLibraryPanel", 440, 560, 92),
    row(137, "showDualSystemSyncPanel", "ORYNDualSystemSyncPanel", 420, 520, 93),
    row(138, "showAudioSyncOffsetPanel", "ORYNAudioSyncOffsetPanel", 400, 480, 94),
    row(139, "showSmartSearchPanel", "ORYNSmartSearchPanel", 440, 540, 95),
    row(140, "showSmartFinishingPanel", "ORYNSmartFinishingQuickPanel", 400, 480, 96),
    row(141, "showSocialCutdownPanel", "ORYNSocialCutdownPanel", 420, 520, 97),
    row(142, "showPacingGraderPanel", "ORYNPacingGraderPanel", 400, 500, 98),
    row(143, "showAIBeatSyncPanel", "ORYNAIBeatSyncPanel", 420, 520, 99),
    row(144, "showAIVoiceClonePanel", "ORYNAIVoiceClonePanel", 420, 540, 100),
    row(145, "showAuditionPanel", "ORYNAuditionPanel", 400, 480, 101),
    row(146, "showPlaylistPanel", "ORYNPlaylistPanel", 360, 480, 102),
    row(147, "showSceneOrganizerPanel", "ORYNSceneOrganizer", 440, 540, 103),
    row(148, "showCheckpointPanel", "ORYNCheckpointPanel", 380, 460, 104),
    row(149, "showProjectBackupPanel", "ORYNProjectBackupPanel", 400, 480, 105),
    row(150, "showProjectSnapshotPanel", "ORYNProjectSnapshotPanel", 400, 480, 106),
    row(151, "showProjectVersionPanel", "ORYNProjectVersionPanel", 400, 520, 107),
    row(152, "showClipboardHistoryPanel", "ORYNClipboardHistoryPanel", 360, 480, 108),
    row(153, "showDurationFinalizerPanel", "ORYNDurationFinalizerPanel", 380, 440, 109),
    row(154, "showCollaborationPanel", "ORYNCollaborationPanel", 400, 540, 110),
    row(155, "showPlanRoomPanel", "ORYNPlanRoomPanel", 440, 560, 111),
    row(156, "showAdvancedExportPanel", "ORYNAdvancedExportPanel", 500, 620, 112),
    row(157, "showExportQueuePanel", "ORYNExportQueuePanel", 480, 540, 113),
    row(158, "showSendToApplicationPanel", "ORYNSendToApplicationPanel", 400, 480, 114),
    row(159, "showSharesPanel", "ORYNSharesPanel", 420, 500, 115),
    row(160, "showOutputDestinationsPanel", "ORYNOutputDestinationsPanel", 400, 480, 116),
    row(161, "showPublishingQueuePanel", "ORYNPublishingQueue", 440, 560, 117),
    row(162, "showRenderBackgroundPanel", "ORYNRenderBackgroundPanel", 400, 480, 118),
    row(163, "showKeyboardCustomizerPanel", "ORYNKeyboardCustomizer", 540, 600, 119),
    row(164, "showPluginManagerPanel", "ORYNPluginManagerPanel", 480, 560, 120),
    row(165, "showNovelFeaturesPanel", "ORYNNovelFeaturesPanel", 460, 560, 122),
    row(166, "showProductionPanel", "ORYNProductionPanel", 480, 580, 123),
    row(167, "showColorLabelPanel", "ORYNColorLabelPanel", 340, 480, 124),
    row(168, "showDeliveryChecklistPanel", "ORYNDeliveryChecklistPanel", 480, 560, 125),
    row(169, "showThumbnailExporterPanel", "ORYNThumbnailExporter", 480, 560, 126),
    row(170, "showExportReadinessPanel", "ORYNExportReadinessPanel", 480, 520, 126),
    row(171, "showGapFillerToolPanel", "ORYNGapFillerToolPanel", 400, 480, 127),
    row(172, "showLensFlarePanel", "ORYNLensFlarePanel", 320, 440, 128),
    row(173, "showLogProfilePanel", "ORYNLogProfilePanel", 360, 480, 129),
    row(174, "showMediaConsolidatorPanel", "ORYNMediaConsolidatorPanel", 420, 500, 130),
    row(175, "showMediaIngestPanel", "ORYNMediaIngestPanel", 480, 540, 131),
    row(176, "showMediaReconnectPanel", "ORYNMediaReconnectPanel", 480, 520, 132),
    row(177, "showMotionTemplatesPanel", "ORYNMotionTemplatesPanel", 440, 560, 133),
    row(178, "showLayerCompositorPanel", "ORYNLayerCompositor", 420, 500, 134),
    row(179, "showMultiChannelAudioPanel", "ORYNMultiChannelAudioPanel", 440, 480, 135),
    row(180, "showMulticamSyncPanel", "ORYNMulticamSyncPanel", 420, 520, 136),
    row(181, "showStemSeparatorPanel", "ORYNStemSepAudioStemSeparator", 380, 480, 137),
    row(182, "showSubtitleStylesPanel", "ORYNSubtitleStylesPanel", 380, 500, 138),
    row(183, "showSourceMonitorPanel", "ORYNSourceMonitorPanel", 560, 520, 139),
    row(184, "showAudioEffectChainPanel", "ORYNAudioEffectChainPanel", 420, 500, 140),
    row(185, "showSubmixBoardPanel", "ORYNSubmixBoard", 600, 440, 141),
    row(186, "showIndexPanel", "ORYNIndexPanel", 380, 520, 142),
    row(187, "showStoryflowPanel", "ORYNStoryflowView", 560, 400, 143),
    row(188, "showAIBriefWriterPanel", "ORYNAIBriefWriter", 480, 560, 144),
    row(189, "showLiveStreamPanel", "ORYNLiveStreamPanel", 440, 520, 145),
    row(190, "showAIControlsPanel", "ORYNAIControlsPanel", 360, 480, 146),
    row(191, "showAIScriptBreakerPanel", "ORYNAIScriptBreaker", 480, 560, 148),
    row(192, "showAISemanticSearchPanel", "ORYNAISemanticSearch", 440, 520, 149),
    row(193, "showLibraryManagerPanel", "ORYNLibraryManagerPanel", 420, 500, 151),
    row(194, "showMediaOfflineHandlerPanel", "ORYNMediaOfflineHandler", 480, 500, 152),
    row(195, "showMultipleSelectionPanel", "ORYNMultipleSelectionPanel", 360, 440, 153),
    row(196, "showMusicCueSheetPanel", "ORYNMusicCueSheet", 480, 520, 154),
    row(197, "showPacingCoachPanel", "ORYNPacingCoach", 400, 480, 155),
    row(198, "showMediaGenerationPanel", "ORYNMediaGenerationPanel", 440, 520, 157),
    row(199, "showColorFingerprintPanel", "ORYNColorFingerprint", 440, 520, 157),
};

} // namespace

std::span<const FloatingPanelRow> floatingPanelRows()
{
    return kRows;
}

const FloatingPanelRow* findFloatingPanelRow(const QString& flag)
{
    static const QHash<QString, const FloatingPanelRow*> byFlag = [] {
        QHash<QString, const FloatingPanelRow*> map;
        for (const FloatingPanelRow& r : kRows)
            map.insert(flagName(r), &r);
        return map;
    }();
    return byFlag.value(flag, nullptr);
}

QString flagName(const FloatingPanelRow& row)
{
    return QString::fromLatin1(row.flag.data(), qsizetype(row.flag.size()));
}

QString slotName(const FloatingPanelRow& row)
{
    return QString::fromLatin1(row.slot.data(), qsizetype(row.slot.size()));
}

} // namespace oryn
