#include "Panels/PanelRegistry.h"

namespace oryn {
namespace {

using K = PanelDescriptor::Kind;
using S = PanelSection;
using L = PanelLayer;
using P = FloatingPanelRow::Presentation;
using C = FloatingPanelRow::Condition;
using O = FloatingPanelRow::Opening;
using G = FloatingPanelRow::Guard;
using M = FloatingPanelRow::Motion;

// The panels whose code has not landed yet, and the sheets the window shows itself.
// Their flags, slots and host rows exist so that menus, stored window state and the
// host know them; without a factory each is disabled, never an empty frame. A panel
// that lands takes its line from here into its own `<Name>.descriptor.cpp`.
// Rows opened by the window itself have no slot: the AI command handling opens the
// silence review and transcript panels, a hidden shortcut flips find and replace.
// One line per panel, so a panel that lands removes one line.
// clang-format off
constexpr PanelDescriptor kPlanned[] = {
    {.flag = "showBeatSyncPanel", .panel = "ORYNBeatSyncPanel", .section = S::review, .layer = L::zone, .presentation = P::slideIn, .slot = "showBeatSyncPanel"},
    {.flag = "showSilencePanel", .panel = "ORYNSilenceReviewPanel", .section = S::review, .layer = L::zone, .presentation = P::slideIn, .opening = O::none},
    {.flag = "showTranscriptPanel", .panel = "ORYNTranscriptPanel", .section = S::review, .layer = L::zone, .presentation = P::slideIn, .opening = O::none},
    {.flag = "showSmartDialoguePanel", .panel = "ORYNSmartDialoguePanel", .section = S::review, .layer = L::cover, .presentation = P::fullArea, .slot = "showSmartDialoguePanel", .opening = O::openOnly, .motion = M::easeInOutQuick},
    {.flag = "showAIDraftReviewPanel", .panel = "ORYNAIDraftReviewPanel", .section = S::review, .layer = L::cover, .presentation = P::fullArea, .condition = C::pendingAIDraft, .slot = "showAIDraftReviewPanel"},
    {.flag = "showAudioRoleMixer", .panel = "ORYNAudioRoleMixer", .section = S::review, .layer = L::zone, .presentation = P::slideIn, .maxWidth = 380, .slot = "toggleAudioRoleMixer", .motion = M::defaultCurve, .shownStatus = "Audio Roles Mixer shown.", .hiddenStatus = "Audio Roles Mixer hidden."},
    {.flag = "showRolesEditor", .panel = "ORYNRolesEditorPanel", .section = S::sheets, .layer = L::zone, .presentation = P::bare, .slot = "showRolesEditor", .shownStatus = "Roles Editor open.", .hiddenStatus = "Roles Editor closed."},
    {.flag = "showGradePresetsPanel", .panel = "ORYNColorGradePresetsPanel", .section = S::sheets, .layer = L::zone, .presentation = P::bare, .slot = "showGradePresetsPanel", .shownStatus = "Grade Presets open.", .hiddenStatus = "Grade Presets closed."},
    {.flag = "showPasteAttributesSheet", .panel = "ORYNPasteAttributesSheet", .kind = K::editDialog, .section = S::sheets, .layer = L::sheet, .presentation = P::bare, .slot = "showPasteAttributesSheet", .opening = O::openOnly, .guard = G::copiedAttributes, .guardText = "No attributes copied yet. Use Copy Attributes first."},
    {.flag = "showProxyManager", .panel = "ORYNProxyManagerPanel", .section = S::sheets, .layer = L::sheet, .presentation = P::bare, .slot = "showProxyManager"},
    {.flag = "showEffectsBrowser", .panel = "ORYNEffectsBrowserPanel", .section = S::sheets, .layer = L::sheet, .presentation = P::bare, .slot = "showEffectsBrowser"},
    {.flag = "showEffectMaskPanel", .panel = "ORYNEffectMaskPanel", .presentation = P::unshadowedFrame, .width = 320, .slot = "addEffectMask", .guard = G::selectedClip, .guardText = "Select a clip to add a mask to.", .shownStatus = "Effect Masks open.", .hiddenStatus = "Effect Masks closed."},
    {.flag = "showVideoScalerPanel", .panel = "ORYNVideoScalerPanel", .presentation = P::unshadowedFrame, .width = 340, .slot = "showVideoScaler", .prepares = true},
    {.flag = "showClipConnectionsPanel", .panel = "ORYNClipConnectionsPanel", .width = 480, .height = 380, .slot = "showClipConnections", .prepares = true},
    {.flag = "showKeyframeEditor", .panel = "ORYNKeyframeAnimator", .presentation = P::unshadowedFrame, .width = 400, .height = 360, .slot = "showKeyframeEditor", .prepares = true, .guard = G::selectedClip, .guardText = "Select a clip to open the Keyframe Editor."},
    {.flag = "showChromaKeyPanel", .panel = "ORYNChromaKeyPanel", .presentation = P::unshadowedFrame, .width = 320, .slot = "showChromaKeyPanel", .guard = G::selectedClip, .guardText = "Select a clip to open Chroma Key."},
    {.flag = "showStabilizationPanel", .panel = "ORYNStabilizationPanel", .presentation = P::unshadowedFrame, .width = 340, .slot = "showStabilizationPanel", .guard = G::selectedClip, .guardText = "Select a clip to open Stabilization."},
    {.flag = "showTransitionBrowserPanel", .panel = "ORYNTransitionBrowserPanel", .width = 440, .height = 440, .slot = "showTransitionBrowser"},
    {.flag = "showLUTBrowserPanel", .panel = "ORYNLUTBrowserPanel", .width = 400, .height = 440, .slot = "showLUTBrowser"},
    {.flag = "showKeywordEditorPanel", .panel = "ORYNKeywordEditorPanel", .width = 360, .height = 480, .slot = "showKeywordEditor"},
    {.flag = "showVideoScopesPanel", .panel = "ORYNVideoScopesPanel", .presentation = P::strongShadow, .width = 480, .height = 340, .slot = "showVideoScopes"},
    {.flag = "showColorBoardPanel", .panel = "ORYNColorBoardPanel", .width = 400, .height = 360, .slot = "showColorBoard", .guard = G::selectedClip, .guardText = "Select a clip to open the Color Board."},
    {.flag = "showColorWheelsPanel", .panel = "ORYNColorWheelPanel", .width = 420, .height = 300, .slot = "showColorWheels", .guard = G::selectedClip, .guardText = "Select a clip to open Color Wheels."},
    {.flag = "showColorCurvesPanel", .panel = "ORYNColorCurvesEditor", .presentation = P::composite, .width = 380, .slot = "showColorCurves", .guard = G::selectedClip, .guardText = "Select a clip to open Color Curves."},
    {.flag = "showAudioEffectsRackPanel", .panel = "ORYNAudioEffectsRackPanel", .width = 380, .height = 480, .slot = "showAudioEffectsRack"},
    {.flag = "showEQPanel", .panel = "ORYNEQPanel", .width = 480, .height = 320, .slot = "showEQPanel", .guard = G::selectedClip, .guardText = "Select a clip to open the EQ."},
    {.flag = "showCompressorPanel", .panel = "ORYNAudioCompressorPanel", .width = 360, .height = 380, .slot = "showCompressorPanel", .guard = G::selectedClip, .guardText = "Select a clip to open the Compressor."},
    {.flag = "showNoiseReductionPanel", .panel = "ORYNNoiseReductionPanel", .width = 360, .height = 420, .slot = "showNoiseReductionPanel", .guard = G::selectedClip, .guardText = "Select a clip to open Noise Reduction."},
    {.flag = "showShotMatchPanel", .panel = "ORYNShotMatchPanel", .width = 380, .height = 440, .slot = "showShotMatchPanel"},
    {.flag = "showHDRPanel", .panel = "ORYNHDRPanel", .width = 360, .height = 400, .slot = "showHDRPanel", .guard = G::selectedClip, .guardText = "Select a clip to open HDR controls."},
    {.flag = "showLensCorrectionPanel", .panel = "ORYNLensCorrectionPanel", .width = 360, .height = 400, .slot = "showLensCorrectionPanel", .guard = G::selectedClip, .guardText = "Select a clip to open Lens Correction."},
    {.flag = "showAnnotationTool", .panel = "ORYNAnnotationTool", .width = 360, .height = 460, .slot = "showAnnotationTool"},
    {.flag = "showVoiceoverRecorderPanel", .panel = "ORYNVoiceoverRecorderPanel", .width = 380, .height = 460, .slot = "showVoiceoverRecorder"},
    {.flag = "showAutoSubtitlesPanel", .panel = "ORYNAutoSubtitlesPanel", .width = 420, .height = 500, .slot = "showAutoSubtitlesPanel"},
    {.flag = "showVoiceSeparatorPanel", .panel = "ORYNVoiceSeparatorPanel", .width = 380, .height = 400, .slot = "showVoiceSeparatorPanel"},
    {.flag = "showFreezeFramePanel", .panel = "ORYNFreezeFramePanel", .width = 360, .height = 440, .slot = "showFreezeFramePanel", .guard = G::selectedClip, .guardText = "Select a clip to insert a freeze frame."},
    {.flag = "showGeneratorsPanel", .panel = "ORYNGeneratorsPanel", .section = S::dialogs, .layer = L::hud, .presentation = P::bare, .slot = "showGenerators"},
    {.flag = "showThreePointEdit", .panel = "ORYNThreePointEditPanel", .section = S::dialogs, .layer = L::hud, .presentation = P::bare, .condition = C::browserAssetSelected, .slot = "showThreePointEdit", .guard = G::browserAsset, .guardText = "Select an asset in the browser first."},
    {.flag = "showFindReplacePanel", .panel = "ORYNFindReplacePanel", .kind = K::editDialog, .section = S::dialogs, .layer = L::hud, .presentation = P::popFromTop, .opening = O::none},
    {.flag = "showGotoTimecodeHUD", .panel = "ORYNGoToTimecodeHUD", .kind = K::editDialog, .section = S::dialogs, .layer = L::hud, .presentation = P::popFromTop, .slot = "showGotoTimecode", .opening = O::openOnly, .prepares = true, .motion = M::hudSpring},
    {.flag = "showVideoFiltersPanel", .panel = "ORYNVideoFiltersPanel", .width = 360, .height = 500, .slot = "showVideoFiltersPanel", .guard = G::selectedClip, .guardText = "Select a clip to open Video Filters."},
    {.flag = "showFilmGrainPanel", .panel = "ORYNFilmGrainPanel", .width = 360, .height = 460, .slot = "showFilmGrainPanel", .guard = G::selectedClip, .guardText = "Select a clip to apply Film Grain."},
    {.flag = "showRollingShutterPanel", .panel = "ORYNRollingShutterPanel", .width = 360, .height = 400, .slot = "showRollingShutterPanel", .guard = G::selectedClip, .guardText = "Select a clip to correct Rolling Shutter."},
    {.flag = "showMotionPathPanel", .panel = "ORYNMotionPathPanel", .width = 420, .height = 480, .slot = "showMotionPathPanel", .guard = G::selectedClip, .guardText = "Select a clip to open Motion Path editor."},
    {.flag = "showObjectTrackerPanel", .panel = "ORYNObjectTrackerPanel", .width = 440, .height = 500, .slot = "showObjectTrackerPanel", .guard = G::selectedClip, .guardText = "Select a clip to run Object Tracker."},
    {.flag = "showAudioCleanupPanel", .panel = "ORYNAudioCleanupPanel", .width = 380, .height = 460, .slot = "showAudioCleanupPanel", .guard = G::selectedClip, .guardText = "Select a clip to open Audio Cleanup."},
    {.flag = "showGapFillerPanel", .panel = "ORYNGapFillerPanel", .width = 400, .height = 440, .slot = "showGapFillerPanel"},
    {.flag = "showAIScorePanel", .panel = "ORYNAIScorePanel", .width = 420, .height = 500, .slot = "showAIScorePanel"},
    {.flag = "showMarkerNotesPanel", .panel = "ORYNMarkerNotesPanel", .width = 380, .height = 500, .slot = "showMarkerNotesPanel"},
    {.flag = "showClipHistoryPanel", .panel = "ORYNClipHistoryPanel", .width = 360, .height = 480, .slot = "showClipHistoryPanel"},
    {.flag = "showClipLabsPanel", .panel = "ORYNClipLabsPanel", .width = 380, .height = 520, .slot = "showClipLabsPanel"},
    {.flag = "showSubtitleStylePanel", .panel = "ORYNSubtitleStyleEditor", .width = 420, .height = 560, .slot = "showSubtitleStylePanel"},
    {.flag = "showProjectInfoPanel", .panel = "ORYNProjectInfoPanel", .width = 440, .height = 560, .slot = "showProjectInfoPanel"},
    {.flag = "showSubclipLibraryPanel", .panel = "ORYNSubclipLibrary", .width = 420, .height = 540, .slot = "showSubclipLibraryPanel"},
    {.flag = "showMacroRecorderPanel", .panel = "ORYNMacroRecorder", .width = 400, .height = 500, .slot = "showMacroRecorderPanel"},
    {.flag = "showRoleAssignmentPanel", .panel = "ORYNRoleAssignmentPanel", .width = 400, .height = 520, .slot = "showRoleAssignmentPanel"},
    {.flag = "showFontBrowserPanel", .panel = "ORYNFontBrowserPanel", .width = 380, .height = 500, .slot = "showFontBrowserPanel"},
    {.flag = "showCaptionBurnPanel", .panel = "ORYNCaptionBurnPanel", .width = 440, .height = 540, .slot = "showCaptionBurnPanel"},
    {.flag = "showClipRatingBrowser", .panel = "ORYNClipRatingBrowser", .width = 440, .height = 520, .slot = "showClipRatingBrowser"},
    {.flag = "showSkyReplacementPanel", .panel = "ORYNSkyReplacementPanel", .width = 400, .height = 520, .slot = "showSkyReplacementPanel"},
    {.flag = "showMosaicLayoutPanel", .panel = "ORYNMosaicLayoutPanel", .width = 440, .height = 540, .slot = "showMosaicLayoutPanel"},
    {.flag = "showTimelapsePanel", .panel = "ORYNTimelapsePanel", .width = 400, .height = 480, .slot = "showTimelapsePanel"},
    {.flag = "showAnalysisPanel", .panel = "ORYNAnalysisPanel", .width = 380, .height = 560, .slot = "showAnalysisPanel"},
    {.flag = "showAudioPeakLimiterPanel", .panel = "ORYNAudioPeakLimiterPanel", .width = 340, .height = 500, .slot = "showAudioPeakLimiterPanel"},
    {.flag = "showAudioGatePanel", .panel = "ORYNAudioGatePanel", .width = 360, .height = 480, .slot = "showAudioGatePanel"},
    {.flag = "showAmbientSoundPanel", .panel = "ORYNAmbientSoundPanel", .width = 420, .height = 500, .slot = "showAmbientSoundPanel"},
    {.flag = "showAIObjectRemoverPanel", .panel = "ORYNAIObjectRemoverPanel", .width = 400, .height = 540, .slot = "showAIObjectRemoverPanel"},
    {.flag = "showAIPortraitBlurPanel", .panel = "ORYNAIPortraitBlurPanel", .width = 380, .height = 540, .slot = "showAIPortraitBlurPanel"},
    {.flag = "showAIRelightPanel", .panel = "ORYNAIRelightPanel", .width = 400, .height = 540, .slot = "showAIRelightPanel"},
    {.flag = "showAIColorizePanel", .panel = "ORYNAIColorizePanel", .width = 400, .height = 520, .slot = "showAIColorizePanel"},
    {.flag = "showColorMatchPanel", .panel = "ORYNColorMatchPanel", .width = 420, .height = 560, .slot = "showColorMatchPanel"},
    {.flag = "showVerticalReframePanel", .panel = "ORYNVerticalReframePanel", .width = 380, .height = 520, .slot = "showVerticalReframePanel"},
    {.flag = "showClipInfoPanel", .panel = "ORYNClipInfoPanel", .width = 340, .height = 480, .slot = "showClipInfoPanel"},
    {.flag = "showSmartBRollPanel", .panel = "ORYNSmartBRollPanel", .width = 400, .height = 540, .slot = "showSmartBRollPanel"},
    {.flag = "showWatermarkPanel", .panel = "ORYNWatermarkPanel", .width = 360, .height = 460, .slot = "showWatermarkPanel"},
    {.flag = "showAudioDeBreathPanel", .panel = "ORYNAudioDeBreathPanel", .width = 380, .height = 500, .slot = "showAudioDeBreathPanel"},
    {.flag = "showAudioPitchShiftPanel", .panel = "ORYNAudioPitchShiftPanel", .width = 360, .height = 440, .slot = "showAudioPitchShiftPanel"},
    {.flag = "showAutoColorPanel", .panel = "ORYNAutoColorPanel", .width = 400, .height = 540, .slot = "showAutoColorPanel"},
    {.flag = "showSmartCollectionsPanel", .panel = "ORYNSmartCollectionsPanel", .width = 380, .height = 500, .slot = "showSmartCollectionsPanel"},
    {.flag = "showDeliveryQueuePanel", .panel = "ORYNDeliveryQueuePanel", .width = 460, .height = 600, .slot = "showDeliveryQueuePanel"},
    {.flag = "showRenderStatusPanel", .panel = "ORYNRenderStatusPanel", .width = 460, .height = 480, .slot = "showRenderStatusPanel"},
    {.flag = "showBatchExportPanel", .panel = "ORYNBatchExportPanel", .width = 480, .height = 560, .slot = "showBatchExportPanel"},
    {.flag = "showClipQualityPanel", .panel = "ORYNClipQualityPanel", .width = 380, .height = 520, .slot = "showClipQualityPanel"},
    {.flag = "showAudioCreativePanel", .panel = "ORYNAudioCreativePanel", .width = 400, .height = 520, .slot = "showAudioCreativePanel"},
    {.flag = "showSoundDesignPanel", .panel = "ORYNSoundDesignPanel", .width = 420, .height = 520, .slot = "showSoundDesignPanel"},
    {.flag = "showSoundLibraryPanel", .panel = "ORYNSoundLibraryPanel", .width = 420, .height = 540, .slot = "showSoundLibraryPanel"},
    {.flag = "showCaptionLanesPanel", .panel = "ORYNCaptionLanesPanel", .width = 480, .height = 400, .slot = "showCaptionLanesPanel"},
    {.flag = "showVideoDenoisePanel", .panel = "ORYNVideoDenoisePanel", .width = 380, .height = 480, .slot = "showVideoDenoisePanel"},
    {.flag = "showVideoRetimingPanel", .panel = "ORYNVideoRetimingPanel", .width = 380, .height = 480, .slot = "showVideoRetimingPanel"},
    {.flag = "showClipSpeedRampPanel", .panel = "ORYNClipSpeedRampPanel", .width = 500, .height = 500, .slot = "showClipSpeedRampPanel"},
    {.flag = "showSynchronizeClipsPanel", .panel = "ORYNSynchronizeClipsPanel", .width = 400, .height = 440, .slot = "showSynchronizeClipsPanel"},
    {.flag = "showTrimmingToolsPanel", .panel = "ORYNTrimmingToolsPanel", .width = 360, .height = 380, .slot = "showTrimmingToolsPanel"},
    {.flag = "showTrackStackPanel", .panel = "ORYNTrackStackPanel", .width = 400, .height = 500, .slot = "showTrackStackPanel"},
    {.flag = "showScriptEditorPanel", .panel = "ORYNScriptEditorPanel", .width = 480, .height = 560, .slot = "showScriptEditorPanel"},
    {.flag = "showFocusClipPanel", .panel = "ORYNFocusClipPanel", .width = 340, .height = 420, .slot = "showFocusClipPanel"},
    {.flag = "showClipConformPanel", .panel = "ORYNClipConformPanel", .width = 360, .height = 400, .slot = "showClipConformPanel"},
    {.flag = "showSubclipPanel", .panel = "ORYNSubclipPanel", .width = 420, .height = 460, .slot = "showSubclipPanel"},
    {.flag = "showWaveformTrimmerPanel", .panel = "ORYNWaveformTrimmerPanel", .width = 520, .height = 420, .slot = "showWaveformTrimmerPanel"},
    {.flag = "showAutoChaptersPanel", .panel = "ORYNAutoChaptersPanel", .width = 400, .height = 480, .slot = "showAutoChaptersPanel"},
    {.flag = "showAutoChapterPanel", .panel = "ORYNAutoChapterPanel", .width = 420, .height = 520, .slot = "showAutoChapterPanel"},
    {.flag = "showClipTaggingPanel", .panel = "ORYNClipTaggingPanel", .width = 360, .height = 480, .slot = "showClipTaggingPanel"},
    {.flag = "showBatchRenamePanel", .panel = "ORYNBatchRenameSheet", .width = 440, .height = 480, .slot = "showBatchRenamePanel"},
    {.flag = "showTitleAnimatorPanel", .panel = "ORYNTitleAnimatorPanel", .width = 440, .height = 520, .slot = "showTitleAnimatorPanel"},
    {.flag = "showTitleAnimationsPanel", .panel = "ORYNTitleAnimationsPanel", .width = 420, .height = 500, .slot = "showTitleAnimationsPanel"},
    {.flag = "showSceneTransitionPanel", .panel = "ORYNSceneTransitionPanel", .width = 400, .height = 480, .slot = "showSceneTransitionPanel"},
    {.flag = "showCustomMotionPanel", .panel = "ORYNCustomMotionPanel", .width = 480, .height = 540, .slot = "showCustomMotionPanel"},
    {.flag = "showTextureOverlayPanel", .panel = "ORYNTextureOverlayPanel", .width = 380, .height = 460, .slot = "showTextureOverlayPanel"},
    {.flag = "showColorGradePresetPanel", .panel = "ORYNColorGradePresetPanel", .width = 380, .height = 500, .slot = "showColorGradePresetPanel"},
    {.flag = "showColorPaletteExtractorPanel", .panel = "ORYNColorPaletteExtractor", .width = 400, .height = 480, .slot = "showColorPaletteExtractorPanel"},
    {.flag = "showColorFinalePanel", .panel = "ORYNColorFinalePanel", .width = 420, .height = 540, .slot = "showColorFinalePanel"},
    {.flag = "showCustomLUTCreatorPanel", .panel = "ORYNCustomLUTCreator", .width = 440, .height = 520, .slot = "showCustomLUTCreatorPanel"},
    {.flag = "showHDRTonemapPanel", .panel = "ORYNHDRTonemapPanel", .width = 380, .height = 440, .slot = "showHDRTonemapPanel"},
    {.flag = "showBroadcastSafePanel", .panel = "ORYNBroadcastSafePanel", .width = 380, .height = 460, .slot = "showBroadcastSafePanel"},
    {.flag = "showComparativeAnalysisPanel", .panel = "ORYNComparativeAnalysisPanel", .width = 480, .height = 560, .slot = "showComparativeAnalysisPanel"},
    {.flag = "showAdvancedColorPanel", .panel = "ORYNAdvancedColorPanel", .width = 520, .height = 640, .slot = "showAdvancedColorPanel"},
    {.flag = "show360VideoPanel", .panel = "ORYN360VideoPanel", .width = 380, .height = 460, .slot = "show360VideoPanel"},
    {.flag = "showSpatialVideoPanel", .panel = "ORYNSpatialVideoPanel", .width = 360, .height = 440, .slot = "showSpatialVideoPanel"},
    {.flag = "showVideoAuditPanel", .panel = "ORYNVideoAuditPanel", .width = 400, .height = 480, .slot = "showVideoAuditPanel"},
    {.flag = "showVideoCompressionPanel", .panel = "ORYNVideoCompressionAnalyzer", .width = 400, .height = 480, .slot = "showVideoCompressionPanel"},
    {.flag = "showOutputMonitorPanel", .panel = "ORYNOutputMonitorPanel", .width = 440, .height = 520, .slot = "showOutputMonitorPanel"},
    {.flag = "showNoisePrintPanel", .panel = "ORYNNoisePrintPanel", .width = 380, .height = 440, .slot = "showNoisePrintPanel"},
    {.flag = "showMusicLibraryPanel", .panel = "ORYNMusicLibraryPanel", .width = 440, .height = 560, .slot = "showMusicLibraryPanel"},
    {.flag = "showDualSystemSyncPanel", .panel = "ORYNDualSystemSyncPanel", .width = 420, .height = 520, .slot = "showDualSystemSyncPanel"},
    {.flag = "showAudioSyncOffsetPanel", .panel = "ORYNAudioSyncOffsetPanel", .width = 400, .height = 480, .slot = "showAudioSyncOffsetPanel"},
    {.flag = "showSmartSearchPanel", .panel = "ORYNSmartSearchPanel", .width = 440, .height = 540, .slot = "showSmartSearchPanel"},
    {.flag = "showSmartFinishingPanel", .panel = "ORYNSmartFinishingQuickPanel", .width = 400, .height = 480, .slot = "showSmartFinishingPanel"},
    {.flag = "showSocialCutdownPanel", .panel = "ORYNSocialCutdownPanel", .width = 420, .height = 520, .slot = "showSocialCutdownPanel"},
    {.flag = "showPacingGraderPanel", .panel = "ORYNPacingGraderPanel", .width = 400, .height = 500, .slot = "showPacingGraderPanel"},
    {.flag = "showAIBeatSyncPanel", .panel = "ORYNAIBeatSyncPanel", .width = 420, .height = 520, .slot = "showAIBeatSyncPanel"},
    {.flag = "showAIVoiceClonePanel", .panel = "ORYNAIVoiceClonePanel", .width = 420, .height = 540, .slot = "showAIVoiceClonePanel"},
    {.flag = "showAuditionPanel", .panel = "ORYNAuditionPanel", .width = 400, .height = 480, .slot = "showAuditionPanel"},
    {.flag = "showPlaylistPanel", .panel = "ORYNPlaylistPanel", .width = 360, .height = 480, .slot = "showPlaylistPanel"},
    {.flag = "showSceneOrganizerPanel", .panel = "ORYNSceneOrganizer", .width = 440, .height = 540, .slot = "showSceneOrganizerPanel"},
    {.flag = "showCheckpointPanel", .panel = "ORYNCheckpointPanel", .width = 380, .height = 460, .slot = "showCheckpointPanel"},
    {.flag = "showProjectBackupPanel", .panel = "ORYNProjectBackupPanel", .width = 400, .height = 480, .slot = "showProjectBackupPanel"},
    {.flag = "showProjectSnapshotPanel", .panel = "ORYNProjectSnapshotPanel", .width = 400, .height = 480, .slot = "showProjectSnapshotPanel"},
    {.flag = "showProjectVersionPanel", .panel = "ORYNProjectVersionPanel", .width = 400, .height = 520, .slot = "showProjectVersionPanel"},
    {.flag = "showClipboardHistoryPanel", .panel = "ORYNClipboardHistoryPanel", .width = 360, .height = 480, .slot = "showClipboardHistoryPanel"},
    {.flag = "showDurationFinalizerPanel", .panel = "ORYNDurationFinalizerPanel", .width = 380, .height = 440, .slot = "showDurationFinalizerPanel"},
    {.flag = "showCollaborationPanel", .panel = "ORYNCollaborationPanel", .width = 400, .height = 540, .slot = "showCollaborationPanel"},
    {.flag = "showPlanRoomPanel", .panel = "ORYNPlanRoomPanel", .width = 440, .height = 560, .slot = "showPlanRoomPanel"},
    {.flag = "showAdvancedExportPanel", .panel = "ORYNAdvancedExportPanel", .width = 500, .height = 620, .slot = "showAdvancedExportPanel"},
    {.flag = "showExportQueuePanel", .panel = "ORYNExportQueuePanel", .width = 480, .height = 540, .slot = "showExportQueuePanel"},
    {.flag = "showSendToApplicationPanel", .panel = "ORYNSendToApplicationPanel", .width = 400, .height = 480, .slot = "showSendToApplicationPanel"},
    {.flag = "showSharesPanel", .panel = "ORYNSharesPanel", .width = 420, .height = 500, .slot = "showSharesPanel"},
    {.flag = "showOutputDestinationsPanel", .panel = "ORYNOutputDestinationsPanel", .width = 400, .height = 480, .slot = "showOutputDestinationsPanel"},
    {.flag = "showPublishingQueuePanel", .panel = "ORYNPublishingQueue", .width = 440, .height = 560, .slot = "showPublishingQueuePanel"},
    {.flag = "showRenderBackgroundPanel", .panel = "ORYNRenderBackgroundPanel", .width = 400, .height = 480, .slot = "showRenderBackgroundPanel"},
    {.flag = "showKeyboardCustomizerPanel", .panel = "ORYNKeyboardCustomizer", .width = 540, .height = 600, .slot = "showKeyboardCustomizerPanel"},
    {.flag = "showPluginManagerPanel", .panel = "ORYNPluginManagerPanel", .width = 480, .height = 560, .slot = "showPluginManagerPanel"},
    {.flag = "showNovelFeaturesPanel", .panel = "ORYNNovelFeaturesPanel", .width = 460, .height = 560, .slot = "showNovelFeaturesPanel"},
    {.flag = "showProductionPanel", .panel = "ORYNProductionPanel", .width = 480, .height = 580, .slot = "showProductionPanel"},
    {.flag = "showColorLabelPanel", .panel = "ORYNColorLabelPanel", .width = 340, .height = 480, .slot = "showColorLabelPanel"},
    {.flag = "showDeliveryChecklistPanel", .panel = "ORYNDeliveryChecklistPanel", .width = 480, .height = 560, .slot = "showDeliveryChecklistPanel"},
    {.flag = "showExportReadinessPanel", .panel = "ORYNExportReadinessPanel", .width = 480, .height = 520, .slot = "showExportReadinessPanel"},
    {.flag = "showGapFillerToolPanel", .panel = "ORYNGapFillerToolPanel", .width = 400, .height = 480, .slot = "showGapFillerToolPanel"},
    {.flag = "showLensFlarePanel", .panel = "ORYNLensFlarePanel", .width = 320, .height = 440, .slot = "showLensFlarePanel"},
    {.flag = "showLogProfilePanel", .panel = "ORYNLogProfilePanel", .width = 360, .height = 480, .slot = "showLogProfilePanel"},
    {.flag = "showMediaConsolidatorPanel", .panel = "ORYNMediaConsolidatorPanel", .width = 420, .height = 500, .slot = "showMediaConsolidatorPanel"},
    {.flag = "showMediaIngestPanel", .panel = "ORYNMediaIngestPanel", .width = 480, .height = 540, .slot = "showMediaIngestPanel"},
    {.flag = "showMediaReconnectPanel", .panel = "ORYNMediaReconnectPanel", .width = 480, .height = 520, .slot = "showMediaReconnectPanel"},
    {.flag = "showMotionTemplatesPanel", .panel = "ORYNMotionTemplatesPanel", .width = 440, .height = 560, .slot = "showMotionTemplatesPanel"},
    {.flag = "showLayerCompositorPanel", .panel = "ORYNLayerCompositor", .width = 420, .height = 500, .slot = "showLayerCompositorPanel"},
    {.flag = "showMulticamSyncPanel", .panel = "ORYNMulticamSyncPanel", .width = 420, .height = 520, .slot = "showMulticamSyncPanel"},
    {.flag = "showStemSeparatorPanel", .panel = "ORYNStemSepAudioStemSeparator", .width = 380, .height = 480, .slot = "showStemSeparatorPanel"},
    {.flag = "showSubtitleStylesPanel", .panel = "ORYNSubtitleStylesPanel", .width = 380, .height = 500, .slot = "showSubtitleStylesPanel"},
    {.flag = "showSourceMonitorPanel", .panel = "ORYNSourceMonitorPanel", .width = 560, .height = 520, .slot = "showSourceMonitorPanel"},
    {.flag = "showIndexPanel", .panel = "ORYNIndexPanel", .width = 380, .height = 520, .slot = "showIndexPanel"},
    {.flag = "showStoryflowPanel", .panel = "ORYNStoryflowView", .width = 560, .height = 400, .slot = "showStoryflowPanel"},
    {.flag = "showAIBriefWriterPanel", .panel = "ORYNAIBriefWriter", .width = 480, .height = 560, .slot = "showAIBriefWriterPanel"},
    {.flag = "showLiveStreamPanel", .panel = "ORYNLiveStreamPanel", .width = 440, .height = 520, .slot = "showLiveStreamPanel"},
    {.flag = "showAIControlsPanel", .panel = "ORYNAIControlsPanel", .width = 360, .height = 480, .slot = "showAIControlsPanel"},
    {.flag = "showAIScriptBreakerPanel", .panel = "ORYNAIScriptBreaker", .width = 480, .height = 560, .slot = "showAIScriptBreakerPanel"},
    {.flag = "showAISemanticSearchPanel", .panel = "ORYNAISemanticSearch", .width = 440, .height = 520, .slot = "showAISemanticSearchPanel"},
    {.flag = "showLibraryManagerPanel", .panel = "ORYNLibraryManagerPanel", .width = 420, .height = 500, .slot = "showLibraryManagerPanel"},
    {.flag = "showMediaOfflineHandlerPanel", .panel = "ORYNMediaOfflineHandler", .width = 480, .height = 500, .slot = "showMediaOfflineHandlerPanel"},
    {.flag = "showMultipleSelectionPanel", .panel = "ORYNMultipleSelectionPanel", .width = 360, .height = 440, .slot = "showMultipleSelectionPanel"},
    {.flag = "showMusicCueSheetPanel", .panel = "ORYNMusicCueSheet", .width = 480, .height = 520, .slot = "showMusicCueSheetPanel"},
    {.flag = "showPacingCoachPanel", .panel = "ORYNPacingCoach", .width = 400, .height = 480, .slot = "showPacingCoachPanel"},
    {.flag = "showMediaGenerationPanel", .panel = "ORYNMediaGenerationPanel", .width = 440, .height = 520, .slot = "showMediaGenerationPanel"},
    {.flag = "showColorFingerprintPanel", .panel = "ORYNColorFingerprint", .width = 440, .height = 520, .slot = "showColorFingerprintPanel"},
    // Sheets the window shows itself.
    {.flag = "showKeyboardHelp", .panel = "ORYNKeyboardHelpPanel", .kind = K::windowSheet, .section = S::window, .slot = "showKeyboardHelp", .opening = O::openOnly},
    {.flag = "showKeyboardRemapper", .panel = "ORYNKeyboardRemapperSheet", .kind = K::windowSheet, .section = S::window, .slot = "showKeyboardRemapper", .opening = O::openOnly},
    {.flag = "showSettingsPanel", .panel = "ORYNSettingsPanel", .kind = K::windowSheet, .section = S::window, .slot = "openSettings", .opening = O::openOnly, .shownStatus = "Settings opened.", .hiddenStatus = "Settings opened."},
    {.flag = "showProjectNotesPanel", .panel = "ORYNProjectNotesPanel", .kind = K::windowSheet, .section = S::window, .slot = "showProjectNotesPanel"},
};
// clang-format on

} // namespace

void declarePlannedPanels(PanelRegistry& registry)
{
    for (const PanelDescriptor& descriptor : kPlanned)
        registry.declare(descriptor);
    // Second ways into a declared panel.
    PanelSlot relink;
    relink.slot = "relinkMedia";
    relink.flag = "showProxyManager";
    relink.whenOpen = "Open Proxy Manager to relink missing media.";
    relink.whenClosed = relink.whenOpen;
    relink.tone = WorkspaceActionTone::warning;
    registry.declareSlot(relink);
    // The Window menu's plain toggle of the mask panel, beside the guarded "addEffectMask".
    PanelSlot masks;
    masks.slot = "showEffectMaskPanel";
    masks.flag = "showEffectMaskPanel";
    registry.declareSlot(masks);
}

} // namespace oryn
