/*
 * Builds the layout of one menu as a flat list in display order: commands named by id, dividers,
 * and named groups that panels fill when the bar is assembled. Nothing here runs a command.
 */
#include "App/Menus/MenuModel.h"

namespace oryn::menus {

using namespace Qt::Literals::StringLiterals;

MenuLayout aiLayout()
{
    // A second argument to command replaces only the title shown; the key and the enabled rule
    // still come from the registry entry for the id.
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
        group(u"score"_s),
        separator(),
        group(u"analysis"_s),
        separator(),
        group(u"assistants"_s),
    };
}

} // namespace oryn::menus
