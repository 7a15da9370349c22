#include "App/Menus/MenuModel.h"

namespace oryn::menus {

using namespace Qt::Literals::StringLiterals;

QList<MenuEntry> windowMenu()
{
    return {
        command(u"showProjectProperties"_s),
        command(u"showProjectInfoPanel"_s),
        command(u"showClipInfoPanel"_s),
        command(u"showCaptionBurnPanel"_s),
        command(u"showDeliveryQueuePanel"_s),
        command(u"showRenderStatusPanel"_s),
        command(u"showBatchExportPanel"_s),
        command(u"showAdvancedExportPanel"_s),
        command(u"showExportQueuePanel"_s),
        command(u"showSendToApplicationPanel"_s),
        command(u"showSharesPanel"_s),
        command(u"showOutputDestinationsPanel"_s),
        command(u"showPublishingQueuePanel"_s),
        command(u"showOutputMonitorPanel"_s),
        command(u"showRenderBackgroundPanel"_s),
        separator(),
        command(u"showCollaborationPanel"_s),
        command(u"showCheckpointPanel"_s),
        command(u"showProjectBackupPanel"_s),
        command(u"showProjectSnapshotPanel"_s),
        command(u"showProjectVersionPanel"_s),
        command(u"showClipboardHistoryPanel"_s),
        command(u"showDurationFinalizerPanel"_s),
        separator(),
        command(u"showColorLabelPanel"_s),
        command(u"showDeliveryChecklistPanel"_s),
        command(u"showExportReadinessPanel"_s),
        command(u"showThumbnailExporterPanel"_s),
        command(u"showGapFillerToolPanel"_s),
        command(u"showLensFlarePanel"_s),
        command(u"showLogProfilePanel"_s),
        command(u"showMediaConsolidatorPanel"_s),
        command(u"showMediaIngestPanel"_s),
        command(u"showMediaReconnectPanel"_s),
        command(u"showMotionTemplatesPanel"_s),
        command(u"showLayerCompositorPanel"_s),
        command(u"showMultiChannelAudioPanel"_s),
        command(u"showMulticamSyncPanel"_s),
        command(u"showStemSeparatorPanel"_s),
        command(u"showSubtitleStylesPanel"_s),
        command(u"showSourceMonitorPanel"_s),
        command(u"showAudioEffectChainPanel"_s),
        command(u"showSubmixBoardPanel"_s),
        command(u"showIndexPanel"_s),
        command(u"showStoryflowPanel"_s),
        command(u"showAIBriefWriterPanel"_s),
        command(u"showLiveStreamPanel"_s),
        command(u"showAIControlsPanel"_s),
        command(u"showAIDraftReviewPanel"_s),
        command(u"showAIScriptBreakerPanel"_s),
        command(u"showAISemanticSearchPanel"_s),
        command(u"showEffectMaskPanel"_s),
        command(u"showLibraryManagerPanel"_s),
        command(u"showMediaOfflineHandlerPanel"_s),
        command(u"showMultipleSelectionPanel"_s),
        command(u"showMusicCueSheetPanel"_s),
        command(u"showPacingCoachPanel"_s),
        command(u"showProjectNotesPanel"_s),
        command(u"showColorFingerprintPanel"_s),
        command(u"showMediaGenerationPanel"_s),
        separator(),
        command(u"showKeyboardCustomizerPanel"_s),
        command(u"showPluginManagerPanel"_s),
        command(u"showNovelFeaturesPanel"_s),
        separator(),
        command(u"openSettings"_s),
        separator(),
    };
}

QList<MenuEntry> helpMenu()
{
    QList<MenuEntry> entries{
        item(u"About ORYN"_s, u""_s, QString()),
        command(u"showKeyboardHelp"_s),
    };
    for (MenuEntry& entry : entries)
        entry.item.enabled = MenuEnabledRule::always;
    // The About box is the window's own, so it opens on every screen.
    entries[0].item.appAction = MenuAppAction::about;
    return entries;
}

} // namespace oryn::menus
