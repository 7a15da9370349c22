/*
 * Builds one fixed menu layout as a value: single commands, dividers and numbered groups, in the
 * order they are written. Nothing is stored between calls, so each call gives the caller a list of
 * its own. Groups written without entries only mark a place in the order, while the numbers inside
 * a group leave room for entries between and around the ones given here.
 */
#include "App/Menus/MenuModel.h"

namespace oryn::menus {

using namespace Qt::Literals::StringLiterals;

// The five clip appearance items all send the action setClipAppearance and differ only in title
// and preset, so a further preset needs an item here but no new action name. The numbers 20 and 30
// in the animation group put its two toggles between the panels at 10 and 40.
MenuLayout viewLayout()
{
    MenuLayout entries{
        command(u"zoomInTimeline"_s),
        command(u"zoomOutTimeline"_s),
        command(u"fitTimeline"_s),
        command(u"zoomToSelection"_s),
        separator(),
        command(u"toggleTimelineSnapping"_s),
        command(u"toggleTimelineSkimming"_s),
        command(u"toggleTimelineAudioSkimming"_s),
        command(u"toggleFixedPlayhead"_s),
        separator(),
        command(u"toggleGradesBypass"_s),
        separator(),
        // The role mixer (10) and the keyframe editor (40) are panels.
        group(u"animation"_s,
              {
                  {20, command(u"toggleAudioAnimation"_s)},
                  {30, command(u"toggleVideoAnimation"_s)},
              }),
        separator(),
        group(u"editorPanels"_s,
              {
                  {10, command(u"toggleInspector"_s)},
                  {20, command(u"toggleTimelineIndex"_s)},
              }),
        separator(),
        group(u"stems"_s),
        separator(),
        item(u"Clip Appearance: All"_s, u""_s, u"setClipAppearance"_s, preset(ORYNClipAppearancePreset::full)),
        item(u"Clip Appearance: Name + Waveform"_s, u""_s, u"setClipAppearance"_s,
             preset(ORYNClipAppearancePreset::nameAndWave)),
        item(u"Clip Appearance: Waveform Only"_s, u""_s, u"setClipAppearance"_s,
             preset(ORYNClipAppearancePreset::waveformOnly)),
        item(u"Clip Appearance: Name Only"_s, u""_s, u"setClipAppearance"_s,
             preset(ORYNClipAppearancePreset::nameOnly)),
        item(u"Clip Appearance: Filmstrip Only"_s, u""_s, u"setClipAppearance"_s,
             preset(ORYNClipAppearancePreset::filmstrip)),
        command(u"cycleClipHeight"_s),
    };
    // The tools group follows the main items directly, without a divider.
    entries.append({
        command(u"selectTool"_s),
        command(u"trimTool"_s),
        command(u"bladeTool"_s),
        command(u"rangeTool"_s),
        command(u"positionTool"_s),
        command(u"zoomTool"_s),
        command(u"handTool"_s),
    });
    return entries;
}

} // namespace oryn::menus
