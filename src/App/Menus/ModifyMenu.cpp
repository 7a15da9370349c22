#include "App/Menus/MenuModel.h"

namespace oryn::menus {

using namespace Qt::Literals::StringLiterals;

namespace modifyMenuGroups {

QList<MenuEntry> colourCorrection()
{
    return {
        command(u"balanceColor"_s),
        command(u"matchColor"_s, u"Match Color…"_s),
        command(u"autoEnhanceColor"_s),
        command(u"resetColorGrade"_s),
    };
}

QList<MenuEntry> pictureEffects()
{
    return {
        command(u"addEffectMask"_s),          command(u"showVideoScaler"_s), command(u"showChromaKeyPanel"_s),
        command(u"showStabilizationPanel"_s), command(u"showLUTBrowser"_s),
    };
}

QList<MenuEntry> colourBoards()
{
    return {
        command(u"showColorBoard"_s),
        command(u"showColorWheels"_s),
        command(u"showColorCurves"_s),
    };
}

QList<MenuEntry> audioEffects()
{
    return {
        command(u"showAudioEffectsRack"_s),
        command(u"showEQPanel"_s),
        command(u"showCompressorPanel"_s),
        command(u"showNoiseReductionPanel"_s),
    };
}

QList<MenuEntry> correctionPanels()
{
    return {
        command(u"showShotMatchPanel"_s),
        command(u"showHDRPanel"_s),
        command(u"showLensCorrectionPanel"_s),
        command(u"showTimecodePanel"_s),
    };
}

QList<MenuEntry> filtersAndTracking()
{
    return {
        command(u"showVideoFiltersPanel"_s),   command(u"showFilmGrainPanel"_s),
        command(u"showRollingShutterPanel"_s), command(u"showMotionPathPanel"_s),
        command(u"showObjectTrackerPanel"_s),  command(u"showAudioCleanupPanel"_s),
        command(u"showSmartDialoguePanel"_s),
    };
}

QList<MenuEntry> timing()
{
    return {
        command(u"changeDuration"_s),
        command(u"conformToProjectRate"_s),
    };
}

QList<MenuEntry> media()
{
    return {
        command(u"relinkMedia"_s),
        command(u"showProxyManager"_s, u"Proxy Manager…"_s),
    };
}

QList<MenuEntry> textAndRoles()
{
    return {
        command(u"showSubtitleStylePanel"_s),
        command(u"showFontBrowserPanel"_s),
        command(u"showRoleAssignmentPanel"_s),
        command(u"showTimecodeGenPanel"_s),
    };
}

QList<MenuEntry> aiPictures()
{
    return {
        command(u"showSkyReplacementPanel"_s), command(u"showMosaicLayoutPanel"_s),
        command(u"showTimelapsePanel"_s),      command(u"showAIPortraitBlurPanel"_s),
        command(u"showAIRelightPanel"_s),      command(u"showAIObjectRemoverPanel"_s),
        command(u"showAIColorizePanel"_s),     command(u"showVerticalReframePanel"_s),
        command(u"showWatermarkPanel"_s),
    };
}

QList<MenuEntry> colourMatching()
{
    return {
        command(u"showColorMatchPanel"_s),
        command(u"showAutoColorPanel"_s),
    };
}

QList<MenuEntry> audioTools()
{
    return {
        command(u"showAudioBusPanel"_s),         command(u"showAudioGatePanel"_s),
        command(u"showAudioPeakLimiterPanel"_s), command(u"showAudioPhaseMeterPanel"_s),
        command(u"showAmbientSoundPanel"_s),     command(u"showAudioMixdownPanel"_s),
        command(u"showAudioDeBreathPanel"_s),    command(u"showAudioPitchShiftPanel"_s),
        command(u"showBeatGridPanel"_s),         command(u"showTempoMapPanel"_s),
        command(u"showAudioSpectrogramPanel"_s), command(u"showAudioRolesPanel"_s),
        command(u"showAudioCreativePanel"_s),    command(u"showSoundDesignPanel"_s),
        command(u"showSoundLibraryPanel"_s),
    };
}

QList<MenuEntry> retiming()
{
    return {
        command(u"showVideoDenoisePanel"_s),
        command(u"showVideoRetimingPanel"_s),
        command(u"showClipSpeedRampPanel"_s),
    };
}

QList<MenuEntry> audioSources()
{
    return {
        command(u"showGainStagingPanel"_s),     command(u"showNoisePrintPanel"_s),
        command(u"showMusicLibraryPanel"_s),    command(u"showDualSystemSyncPanel"_s),
        command(u"showAudioSyncOffsetPanel"_s),
    };
}

QList<MenuEntry> colourFinishing()
{
    return {
        command(u"showColorGradePresetPanel"_s),    command(u"showColorPaletteExtractorPanel"_s),
        command(u"showColorFinalePanel"_s),         command(u"showCustomLUTCreatorPanel"_s),
        command(u"showHDRTonemapPanel"_s),          command(u"showBroadcastSafePanel"_s),
        command(u"showComparativeAnalysisPanel"_s), command(u"showAdvancedColorPanel"_s),
    };
}

QList<MenuEntry> titlesAndMotion()
{
    return {
        command(u"showTitleAnimatorPanel"_s),   command(u"showTitleAnimationsPanel"_s),
        command(u"showSceneTransitionPanel"_s), command(u"showCustomMotionPanel"_s),
        command(u"showTextureOverlayPanel"_s),
    };
}

QList<MenuEntry> formatsAndAudit()
{
    return {
        command(u"show360VideoPanel"_s),
        command(u"showSpatialVideoPanel"_s),
        command(u"showVideoAuditPanel"_s),
        command(u"showVideoCompressionPanel"_s),
    };
}

} // namespace modifyMenuGroups

// The menu reads as groups of one kind of work, a separator between each two.
QList<MenuEntry> modifyMenu()
{
    using namespace modifyMenuGroups;
    const QList<QList<MenuEntry>> groups{
        colourCorrection(),   pictureEffects(),  colourBoards(), audioEffects(), correctionPanels(),
        filtersAndTracking(), timing(),          media(),        textAndRoles(), aiPictures(),
        colourMatching(),     audioTools(),      retiming(),     audioSources(), colourFinishing(),
        titlesAndMotion(),    formatsAndAudit(),
    };
    QList<MenuEntry> entries;
    for (const QList<MenuEntry>& group : groups) {
        if (!entries.isEmpty())
            entries.append(separator());
        entries.append(group);
    }
    return entries;
}

} // namespace oryn::menus
