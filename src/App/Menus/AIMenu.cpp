#include "App/Menus/MenuModel.h"

namespace oryn::menus {

using namespace Qt::Literals::StringLiterals;

QList<MenuEntry> aiMenu()
{
    return {
        item(u"Check"_s, u""_s, u"runAIMarketCheck"_s),
        item(u"Fix"_s, u"Option+Command+\"f\""_s, u"runAIQuickFix"_s),
        item(u"Next"_s, u"Option+Command+Space"_s, u"runAINextStep"_s),
        item(u"Draft"_s, u"Option+Command+\"z\""_s, u"generateAIDraft"_s),
        item(u"Apply"_s, u"Option+Shift+Command+\"z\""_s, u"applyAIDraft"_s),
        separator(),
        item(u"Generate Chapters"_s, u"Option+Command+\"t\""_s, u"generateChapterMarkers"_s),
        item(u"Duck Music Under Dialogue"_s, u"Option+Command+\"d\""_s, u"duckMusicUnderDialogue"_s),
        item(u"Analyze Clip Quality"_s, u""_s, u"analyzeClipQuality"_s),
        item(u"Close All Gaps"_s, u""_s, u"closeGapsInTimeline"_s),
        item(u"Record Voiceover…"_s, u""_s, u"startVoiceoverRecord"_s),
        item(u"Color-Code Clips by Role"_s, u"Option+Command+\"l\""_s, u"handleAIQuery"_s,
             text(u"color code clips by role"_s)),
        separator(),
        item(u"Advanced…"_s, u"Option+Command+\"9\""_s, u"openAIAssistantPanel"_s),
        separator(),
        item(u"AI Quality Score…"_s, u""_s, u"showAIScorePanel"_s),
        separator(),
        item(u"Clip Labs…"_s, u""_s, u"showClipLabsPanel"_s),
        item(u"Project Analysis…"_s, u""_s, u"showAnalysisPanel"_s),
        item(u"Smart B-Roll…"_s, u""_s, u"showSmartBRollPanel"_s),
        item(u"Smart Collections…"_s, u""_s, u"showSmartCollectionsPanel"_s),
        item(u"Clip Quality…"_s, u""_s, u"showClipQualityPanel"_s),
        separator(),
        item(u"Auto Chapters…"_s, u""_s, u"showAutoChaptersPanel"_s),
        item(u"Auto Chapter (Legacy)…"_s, u""_s, u"showAutoChapterPanel"_s),
        item(u"AI Beat Sync…"_s, u""_s, u"showAIBeatSyncPanel"_s),
        item(u"AI Voice Clone…"_s, u""_s, u"showAIVoiceClonePanel"_s),
        item(u"Pacing Grader…"_s, u""_s, u"showPacingGraderPanel"_s),
        item(u"Smart Finishing…"_s, u""_s, u"showSmartFinishingPanel"_s),
        item(u"Social Cutdown…"_s, u""_s, u"showSocialCutdownPanel"_s),
        item(u"Production…"_s, u""_s, u"showProductionPanel"_s),
        item(u"Smart Search…"_s, u""_s, u"showSmartSearchPanel"_s),
        item(u"Plan Room…"_s, u""_s, u"showPlanRoomPanel"_s),
    };
}

} // namespace oryn::menus
