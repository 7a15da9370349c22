#include "App/Menus/MenuModel.h"

namespace oryn::menus {

using namespace Qt::Literals::StringLiterals;

QList<MenuEntry> windowMenu()
{
    return {
        item(u"Project Properties…"_s, u"Command+\"j\""_s, u"showProjectProperties"_s),
        item(u"Project Info…"_s, u""_s, u"showProjectInfoPanel"_s),
        item(u"Clip Info…"_s, u""_s, u"showClipInfoPanel"_s),
        item(u"Caption Burn-In…"_s, u""_s, u"showCaptionBurnPanel"_s),
        item(u"Delivery Queue…"_s, u""_s, u"showDeliveryQueuePanel"_s),
        item(u"Render Status…"_s, u""_s, u"showRenderStatusPanel"_s),
        item(u"Batch Export…"_s, u""_s, u"showBatchExportPanel"_s),
        item(u"Advanced Export…"_s, u""_s, u"showAdvancedExportPanel"_s),
        item(u"Export Queue…"_s, u""_s, u"showExportQueuePanel"_s),
        item(u"Send To Application…"_s, u""_s, u"showSendToApplicationPanel"_s),
        item(u"Shares…"_s, u""_s, u"showSharesPanel"_s),
        item(u"Output Destinations…"_s, u""_s, u"showOutputDestinationsPanel"_s),
        item(u"Publishing Queue…"_s, u""_s, u"showPublishingQueuePanel"_s),
        item(u"Output Monitor…"_s, u""_s, u"showOutputMonitorPanel"_s),
        item(u"Render Background…"_s, u""_s, u"showRenderBackgroundPanel"_s),
        separator(),
        item(u"Collaboration…"_s, u""_s, u"showCollaborationPanel"_s),
        item(u"Checkpoint…"_s, u""_s, u"showCheckpointPanel"_s),
        item(u"Project Backup…"_s, u""_s, u"showProjectBackupPanel"_s),
        item(u"Project Snapshot…"_s, u""_s, u"showProjectSnapshotPanel"_s),
        item(u"Project Versions…"_s, u""_s, u"showProjectVersionPanel"_s),
        item(u"Clipboard History…"_s, u""_s, u"showClipboardHistoryPanel"_s),
        item(u"Duration Finalizer…"_s, u""_s, u"showDurationFinalizerPanel"_s),
        separator(),
        item(u"Color Labels…"_s, u""_s, u"showColorLabelPanel"_s),
        item(u"Delivery Checklist…"_s, u""_s, u"showDeliveryChecklistPanel"_s),
        item(u"Export Readiness…"_s, u""_s, u"showExportReadinessPanel"_s),
        item(u"Thumbnail Exporter…"_s, u""_s, u"showThumbnailExporterPanel"_s),
        item(u"Gap Filler…"_s, u""_s, u"showGapFillerToolPanel"_s),
        item(u"Lens Flare…"_s, u""_s, u"showLensFlarePanel"_s),
        item(u"Log Profile…"_s, u""_s, u"showLogProfilePanel"_s),
        item(u"Media Consolidator…"_s, u""_s, u"showMediaConsolidatorPanel"_s),
        item(u"Media Ingest…"_s, u""_s, u"showMediaIngestPanel"_s),
        item(u"Media Reconnect…"_s, u""_s, u"showMediaReconnectPanel"_s),
        item(u"Motion Templates…"_s, u""_s, u"showMotionTemplatesPanel"_s),
        item(u"Layer Compositor…"_s, u""_s, u"showLayerCompositorPanel"_s),
        item(u"Multi-Channel Audio…"_s, u""_s, u"showMultiChannelAudioPanel"_s),
        item(u"Multicam Sync…"_s, u""_s, u"showMulticamSyncPanel"_s),
        item(u"Stem Separator…"_s, u""_s, u"showStemSeparatorPanel"_s),
        item(u"Subtitle Styles…"_s, u""_s, u"showSubtitleStylesPanel"_s),
        item(u"Source Monitor…"_s, u""_s, u"showSourceMonitorPanel"_s),
        item(u"Audio Effect Chain…"_s, u""_s, u"showAudioEffectChainPanel"_s),
        item(u"Submix Board…"_s, u""_s, u"showSubmixBoardPanel"_s),
        item(u"Index…"_s, u""_s, u"showIndexPanel"_s),
        item(u"Storyflow…"_s, u""_s, u"showStoryflowPanel"_s),
        item(u"AI Brief Writer…"_s, u""_s, u"showAIBriefWriterPanel"_s),
        item(u"Live Stream…"_s, u""_s, u"showLiveStreamPanel"_s),
        item(u"AI Controls…"_s, u""_s, u"showAIControlsPanel"_s),
        item(u"AI Draft Review…"_s, u""_s, u"showAIDraftReviewPanel"_s),
        item(u"AI Script Breaker…"_s, u""_s, u"showAIScriptBreakerPanel"_s),
        item(u"AI Semantic Search…"_s, u""_s, u"showAISemanticSearchPanel"_s),
        item(u"Effect Mask…"_s, u""_s, u"showEffectMaskPanel"_s),
        item(u"Library Manager…"_s, u""_s, u"showLibraryManagerPanel"_s),
        item(u"Offline Media Handler…"_s, u""_s, u"showMediaOfflineHandlerPanel"_s),
        item(u"Multiple Selection…"_s, u""_s, u"showMultipleSelectionPanel"_s),
        item(u"Music Cue Sheet…"_s, u""_s, u"showMusicCueSheetPanel"_s),
        item(u"Pacing Coach…"_s, u""_s, u"showPacingCoachPanel"_s),
        item(u"Project Notes…"_s, u""_s, u"showProjectNotesPanel"_s),
        item(u"Color Fingerprint…"_s, u""_s, u"showColorFingerprintPanel"_s),
        item(u"Media Generation…"_s, u""_s, u"showMediaGenerationPanel"_s),
        separator(),
        item(u"Keyboard Shortcuts…"_s, u""_s, u"showKeyboardCustomizerPanel"_s),
        item(u"Plugin Manager…"_s, u""_s, u"showPluginManagerPanel"_s),
        item(u"What's New…"_s, u""_s, u"showNovelFeaturesPanel"_s),
        separator(),
        item(u"Settings"_s, u"Command+\",\""_s, u"openSettings"_s),
        separator(),
    };
}

QList<MenuEntry> helpMenu()
{
    QList<MenuEntry> entries{
        item(u"About ORYN"_s, u""_s, QString()),
        item(u"Keyboard Shortcuts"_s, u"Command+\"/\""_s, u"showKeyboardHelp"_s),
    };
    for (MenuEntry& entry : entries)
        entry.item.enabled = MenuEnabledRule::always;
    // The About box is the window's own, so it opens on every screen.
    entries[0].item.appAction = MenuAppAction::about;
    return entries;
}

} // namespace oryn::menus
