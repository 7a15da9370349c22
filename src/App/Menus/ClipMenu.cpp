/*
 * Lists clip editing commands in display order, together with a nested submenu for speed changes.
 * The layout is built afresh on each call, and its commands are looked up in the command registry
 * as it is built, so titles, keys and enabled rules come from there. Named groups mark where panel
 * commands are merged in later; a group without items of its own adds nothing unless a panel joins
 * it.
 */
#include "App/Menus/MenuModel.h"

namespace oryn::menus {

using namespace Qt::Literals::StringLiterals;

namespace {

// Returns plain entries rather than layout parts, because a submenu's children are MenuEntry
// values. A named group cannot stand here, so no panel can join this list.
QList<MenuEntry> retimeSubmenu()
{
    return {
        command(u"showRetimeEditor"_s),
        command(u"resetSpeed"_s),
        separator(),
        command(u"holdFrame"_s),
        command(u"setSpeed50"_s),
        command(u"setSpeed200"_s),
        command(u"setSpeedCustom"_s),
        separator(),
        command(u"reverseClip"_s),
    };
}

MenuEntry retime()
{
    // The item member stays empty: readers branch on kind and take the title and children instead.
    // The title also becomes part of the ids below it, which start with Clip/Retime/.
    MenuEntry e;
    e.kind = MenuEntry::Kind::submenu;
    e.submenuTitle = u"Retime"_s;
    e.children = retimeSubmenu();
    return e;
}

} // namespace

MenuLayout clipLayout()
{
    // List order is screen order, except inside a group, where the numbers decide. A panel asking
    // for place 10 in transitions lands before 20 and 30; one asking for 20 as well is reported as
    // a placement problem.
    return {
        command(u"appendToTimeline"_s),
        command(u"insertAtPlayhead"_s),
        command(u"insertGap"_s),
        command(u"overwriteToTimeline"_s),
        command(u"fitToFill"_s),
        command(u"connectToStoryline"_s),
        command(u"promoteToStoryline"_s),
        command(u"demoteFromStoryline"_s),
        separator(),
        command(u"bladeAtPlayhead"_s),
        command(u"bladeAllAtPlayhead"_s),
        command(u"joinClipsAtPlayhead"_s),
        command(u"changeDuration"_s),
        command(u"addGapClip"_s),
        command(u"addAdjustmentLayer"_s),
        command(u"overwriteWithGap"_s),
        command(u"liftFromStoryline"_s),
        command(u"deleteSelectionKeepGap"_s),
        separator(),
        command(u"nudgeLeft1"_s),
        command(u"nudgeRight1"_s),
        command(u"nudgeLeft10"_s),
        command(u"nudgeRight10"_s),
        separator(),
        command(u"selectPreviousClip"_s),
        command(u"selectNextClip"_s),
        command(u"selectAllClipsInLane"_s),
        command(u"selectClipsToEnd"_s),
        command(u"selectClipsBefore"_s),
        command(u"trimToSelection"_s),
        separator(),
        command(u"soloSelectedClip"_s),
        command(u"expandAudioInTimeline"_s),
        command(u"collapseAudioInTimeline"_s),
        separator(),
        command(u"toggleClipDisabled"_s),
        command(u"toggleClipMute"_s),
        command(u"toggleClipSolo"_s),
        separator(),
        group(u"attributes"_s, {{10, command(u"copyClipAttributes"_s)}}),
        separator(),
        command(u"makeCompoundClip"_s),
        command(u"enterCompoundClip"_s),
        command(u"exitCompoundClip"_s),
        command(u"breakApartCompoundClip"_s),
        separator(),
        command(u"createMulticamClip"_s),
        command(u"openAngleEditor"_s),
        separator(),
        command(u"addToAudition"_s),
        command(u"pickNextAuditionTake"_s),
        command(u"pickPrevAuditionTake"_s),
        command(u"finalizeAudition"_s),
        separator(),
        retime(),
        separator(),
        // The transition browser (10) leads.
        group(u"transitions"_s,
              {
                  {20, command(u"addCrossDissolve"_s)},
                  {30, command(u"analyzeObjectTracker"_s)},
              }),
        separator(),
        command(u"extendEdit"_s),
        command(u"synchronizeClips"_s),
        separator(),
        group(u"freezeAndVoice"_s),
        separator(),
        group(u"audioPanels"_s),
        separator(),
        group(u"gaps"_s),
        separator(),
        group(u"libraries"_s),
        separator(),
        group(u"organising"_s),
        separator(),
        group(u"clipTools"_s),
    };
}

} // namespace oryn::menus
