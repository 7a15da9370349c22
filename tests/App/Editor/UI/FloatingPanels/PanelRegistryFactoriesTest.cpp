#include "App/Editor/UI/FloatingPanels/LandedFloatingPanels.h"
#include "Panels/PanelRegistry.h"

#include <gtest/gtest.h>

namespace oryn {
namespace {

using namespace Qt::StringLiterals;

// Each panel's factory sits in its folder beside its declaration; the build finds
// both, and every factory lands on a declared panel exactly once.
TEST(PanelRegistryFactories, EveryFolderFactoryAttachesToItsDeclaredPanel)
{
    const PanelRegistry& panels = LandedFloatingPanels::registry();
    EXPECT_TRUE(panels.problems().isEmpty()) << panels.problems().join(u'\n').toStdString();
    QStringList landed = panels.flagsWithFactory();
    landed.sort();
    EXPECT_EQ(
        landed,
        (QStringList{u"showAIBriefWriterPanel"_s,     u"showAIScriptBreakerPanel"_s,  u"showAudioBusPanel"_s,
                     u"showAudioCleanupPanel"_s,      u"showAudioDeBreathPanel"_s,    u"showAudioEffectChainPanel"_s,
                     u"showAudioMeterPanel"_s,        u"showAudioMixdownPanel"_s,     u"showAudioNormalizerPanel"_s,
                     u"showAudioPhaseMeterPanel"_s,   u"showAudioRolesPanel"_s,       u"showAudioSpectrogramPanel"_s,
                     u"showBeatGridPanel"_s,          u"showCaptionBurnPanel"_s,      u"showCheckpointPanel"_s,
                     u"showClipHistoryPanel"_s,       u"showClipboardHistoryPanel"_s, u"showDetachedAudioPanel"_s,
                     u"showDurationFinalizerPanel"_s, u"showFontBrowserPanel"_s,      u"showGainStagingPanel"_s,
                     u"showGradePresetsPanel"_s,      u"showMarkerNotesPanel"_s,      u"showMultiChannelAudioPanel"_s,
                     u"showNoisePrintPanel"_s,        u"showNoiseReductionPanel"_s,   u"showProjectBackupPanel"_s,
                     u"showProjectInfoPanel"_s,       u"showProjectSnapshotPanel"_s,  u"showProjectVersionPanel"_s,
                     u"showStemSeparatorPanel"_s,     u"showStemsExporter"_s,         u"showSubmixBoardPanel"_s,
                     u"showSubtitleStylePanel"_s,     u"showSubtitleStylesPanel"_s,   u"showTempoMapPanel"_s,
                     u"showThumbnailExporterPanel"_s, u"showTimecodeGenPanel"_s,      u"showTimecodePanel"_s,
                     u"showTitleAnimationsPanel"_s,   u"showTitleAnimatorPanel"_s,    u"showTransitionBrowserPanel"_s,
                     u"showVoiceSeparatorPanel"_s}));
    for (const QString& flag : landed) {
        const PanelDescriptor* descriptor = panels.find(flag);
        ASSERT_NE(descriptor, nullptr) << flag.toStdString();
        EXPECT_EQ(descriptor->kind, PanelDescriptor::Kind::toolPanel) << flag.toStdString();
    }
}

} // namespace
} // namespace oryn
