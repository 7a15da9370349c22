#include "App/Menus/MenuModel.h"

namespace oryn::menus {

using namespace Qt::Literals::StringLiterals;

QList<MenuEntry> aiMenu()
{
    return {
        command(u"runAIMarketCheck"_s, u"Check"_s),
        command(u"runAIQuickFix"_s, u"Fix"_s),
        command(u"runAINextStep"_s, u"Next"_s),
        command(u"generateAIDraft"_s, u"Draft"_s),
        command(u"applyAIDraft"_s, u"Apply"_s),
        separator(),
        command(u"generateChapterMarkers"_s),
        command(u"duckMusicUnderDialogue"_s),
        command(u"analyzeClipQuality"_s),
        command(u"closeGapsInTimeline"_s),
        command(u"startVoiceoverRecord"_s),
        // Ctrl+Alt+L locks the screen, and Ctrl+Alt+Shift+L is Apply LUT: no key.
        item(u"Color-Code Clips by Role"_s, QString(), u"handleAIQuery"_s, text(u"color code clips by role"_s)),
        separator(),
        command(u"openAIAssistantPanel"_s),
        separator(),
        command(u"showAIScorePanel"_s),
        separator(),
        command(u"showClipLabsPanel"_s),
        command(u"showAnalysisPanel"_s),
        command(u"showSmartBRollPanel"_s),
        command(u"showSmartCollectionsPanel"_s),
        command(u"showClipQualityPanel"_s),
        separator(),
        command(u"showAutoChaptersPanel"_s),
        command(u"showAutoChapterPanel"_s),
        command(u"showAIBeatSyncPanel"_s),
        command(u"showAIVoiceClonePanel"_s),
        command(u"showPacingGraderPanel"_s),
        command(u"showSmartFinishingPanel"_s),
        command(u"showSocialCutdownPanel"_s),
        command(u"showProductionPanel"_s),
        command(u"showSmartSearchPanel"_s),
        command(u"showPlanRoomPanel"_s),
    };
}

} // namespace oryn::menus
