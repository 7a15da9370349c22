#pragma once

// The one table of the project setup record: every member in declaration order.
// The struct, its encoder, its decoder and the key list are all generated from
// it, so a key can only be spelled once.
//
//   REQUIRED(name)       a non-optional string
//   OPTIONAL(Type, name) an optional member of Type (see the aliases in
//                        ProjectSetupSnapshot.h for the map types)

// clang-format off
#define ORYN_PROJECT_SETUP_FIELDS(REQUIRED, OPTIONAL)                \
    REQUIRED(platformPreset)                                         \
    REQUIRED(aspectRatio)                                            \
    REQUIRED(resolutionPreset)                                       \
    REQUIRED(exportPreset)                                           \
    OPTIONAL(QString, exportPresetProfile)                           \
    OPTIONAL(QString, exportFileFormat)                              \
    OPTIONAL(QString, exportQualityMode)                             \
    OPTIONAL(QString, exportFrameRate)                               \
    OPTIONAL(QString, exportProfileMode)                             \
    OPTIONAL(QString, exportCodecStrategy)                           \
    OPTIONAL(QString, exportBitrateMode)                             \
    OPTIONAL(QString, preferredRelinkMode)                           \
    OPTIONAL(bool, showAdvancedExportControls)                       \
    OPTIONAL(bool, showAudioLanePlaceholder)                         \
    OPTIONAL(bool, showVideoLaneTwo)                                 \
    OPTIONAL(bool, keepTimelineTightEnabled)                         \
    OPTIONAL(bool, aiDraftAutoRefreshEnabled)                        \
    OPTIONAL(bool, aiAutoRunOnImportEnabled)                         \
    OPTIONAL(bool, aiAutoRunOnTimelineChangeEnabled)                 \
    OPTIONAL(bool, aiAutoPrepOnExportEnabled)                        \
    OPTIONAL(bool, aiAutoGoLiveOnExport)                             \
    OPTIONAL(QString, aiModePreference)                              \
    OPTIONAL(QString, aiDraftRunMode)                                \
    OPTIONAL(QString, editorPresentationProfile)                     \
    OPTIONAL(bool, aiAutopilotEnabled)                               \
    OPTIONAL(bool, marketGateStrictEnabled)                          \
    OPTIONAL(double, aiQualityThreshold)                             \
    OPTIONAL(bool, aiAutoIterateEnabled)                             \
    OPTIONAL(qint64, aiMaxAutoIterations)                            \
    OPTIONAL(QString, lastAIDraftGeneratedAtISO8601)                 \
    OPTIONAL(QString, lastAnalysisOutputPath)                        \
    OPTIONAL(QString, lastAIDraftOutputPath)                         \
    OPTIONAL(QString, aiDraftStrategyVersion)                        \
    OPTIONAL(QString, localVisionEngineID)                           \
    OPTIONAL(QString, localVisionEngineVersion)                      \
    OPTIONAL(QString, localVisionSourcePolicy)                       \
    OPTIONAL(QString, visionProviderMode)                            \
    OPTIONAL(QString, visionActiveMilestone)                         \
    OPTIONAL(qint64, visionTakeoverQualifiedSessions)                \
    OPTIONAL(qint64, visionTakeoverConsecutivePasses)                \
    OPTIONAL(QString, visionTakeoverReason)                          \
    OPTIONAL(bool, captionsEnabled)                                  \
    OPTIONAL(QString, captionsTemplateText)                          \
    OPTIONAL(QString, captionsStyle)                                 \
    OPTIONAL(QString, captionsPosition)                              \
    OPTIONAL(bool, voiceoverPreviewEnabled)                          \
    OPTIONAL(QString, voiceoverScriptText)                           \
    OPTIONAL(double, voiceoverPlaybackRate)                          \
    OPTIONAL(QString, voiceoverGuideMode)                            \
    OPTIONAL(bool, voiceoverMuteSourceDuringPreview)                 \
    OPTIONAL(bool, audioEnhancementEnabled)                          \
    OPTIONAL(QString, audioEnhancementPreset)                        \
    OPTIONAL(bool, audioDenoiseEnabled)                              \
    OPTIONAL(bool, audioLoudnessNormalizationEnabled)                \
    OPTIONAL(bool, audioDuckBackgroundForVoiceover)                  \
    OPTIONAL(bool, autoColorEnabled)                                 \
    OPTIONAL(QString, autoColorStyle)                                \
    OPTIONAL(double, autoColorIntensity)                             \
    OPTIONAL(QString, intentEditingMode)                             \
    OPTIONAL(QString, visualStylePreset)                             \
    OPTIONAL(QString, timelineTransitionStyle)                       \
    OPTIONAL(QString, timelineInteractionMode)                       \
    OPTIONAL(QString, timelineActiveTool)                            \
    OPTIONAL(QString, timelineAssetTab)                              \
    OPTIONAL(bool, transcriptShowFillerOnly)                         \
    OPTIONAL(QString, mediaBrowserDensityMode)                       \
    OPTIONAL(QString, mediaSortMode)                                 \
    OPTIONAL(QString, timelineIndexTab)                              \
    OPTIONAL(double, timelineClipHeightScale)                        \
    OPTIONAL(bool, timelineRoleColorEnabled)                         \
    OPTIONAL(bool, timelineMetersVisible)                            \
    OPTIONAL(bool, viewerCompanionModeEnabled)                       \
    OPTIONAL(QString, captionsPanelState)                            \
    OPTIONAL(QString, voiceoverPanelState)                           \
    OPTIONAL(QString, transformPanelState)                           \
    OPTIONAL(QString, audioPanelState)                               \
    OPTIONAL(QString, colorPanelState)                               \
    OPTIONAL(QString, exportAdvancedPanelState)                      \
    OPTIONAL(bool, overlaySafeFrameEnabled)                          \
    OPTIONAL(double, reframeZoom)                                    \
    OPTIONAL(double, reframeOffsetX)                                 \
    OPTIONAL(double, reframeOffsetY)                                 \
    OPTIONAL(QString, layoutMode)                                    \
    OPTIONAL(double, mediaPanelWidth)                                \
    OPTIONAL(double, controlsPanelWidth)                             \
    OPTIONAL(double, timelinePanelHeight)                            \
    OPTIONAL(double, timelineWidthRatio)                             \
    OPTIONAL(QString, timelineAnchorMode)                            \
    OPTIONAL(bool, shouldAskModeSwitchPrompt)                        \
    OPTIONAL(QString, rememberedModeSwitchChoice)                    \
    OPTIONAL(SetupFlagMap, layoutModeLocks)                          \
    OPTIONAL(ModeLayoutOverrideMap, modeLayoutOverrides)             \
    OPTIONAL(QString, quickOpenSection)                              \
    OPTIONAL(QString, audioOpenSection)                              \
    OPTIONAL(QString, colorOpenSection)                              \
    OPTIONAL(QString, exportOpenSection)                             \
    OPTIONAL(SetupFlagMap, pinnedPopupSections)                      \
    OPTIONAL(QString, accountDisplayName)                            \
    OPTIONAL(QString, accountEmail)                                  \
    OPTIONAL(QString, aiIntensitySetting)                            \
    OPTIONAL(qint64, aiUsageTotalRuns)                               \
    OPTIONAL(QString, aiUsageLastRunAtISO8601)                       \
    OPTIONAL(double, aiUsageAverageQuality)                          \
    OPTIONAL(double, aiUsageAverageConfidence)                       \
    OPTIONAL(double, aiUsageEffortSavedMinutes)                      \
    OPTIONAL(double, aiUsageEffortSavedPercent)                      \
    OPTIONAL(bool, isCompactUIEnabled)                               \
    OPTIONAL(SetupCountMap, aiUsageModeUsage)                        \
    OPTIONAL(SetupCountMap, aiUsageGateOutcomes)                     \
    OPTIONAL(qint64, storageArtifactBytes)                           \
    OPTIONAL(qint64, storageLogBytes)                                \
    OPTIONAL(qint64, storageCacheBytes)
// clang-format on
