/*
 * Builds the layout for playback, in and out range and marker commands, in display order. It holds
 * commands, dividers and named groups, and the groups receive panel items only when buildMenu
 * assembles the bar.
 */
#include "App/Menus/MenuModel.h"

namespace oryn::menus {

using namespace Qt::Literals::StringLiterals;

MenuLayout markLayout()
{
    // The gaps between place numbers leave room for panels: one with place 10 in goTo sorts ahead
    // of goToInPoint at 20, and 25 would fall between the two commands. Two items at the same
    // place are reported as a problem.
    return {
        command(u"playPause"_s),
        command(u"reversePlayback"_s),
        command(u"pausePlayback"_s),
        command(u"forwardPlayback"_s),
        separator(),
        command(u"previousFrame"_s),
        command(u"nextFrame"_s),
        command(u"previousTenFrames"_s),
        command(u"nextTenFrames"_s),
        separator(),
        command(u"jumpToPreviousEdit"_s),
        command(u"jumpToNextEdit"_s),
        separator(),
        separator(),
        // The timecode field (10) leads.
        group(u"goTo"_s,
              {
                  {20, command(u"goToInPoint"_s)},
                  {30, command(u"goToOutPoint"_s)},
              }),
        separator(),
        command(u"toggleLoop"_s),
        command(u"setLoopToSelection"_s),
        separator(),
        command(u"setInPoint"_s),
        command(u"setOutPoint"_s),
        command(u"clearInPoint"_s),
        command(u"clearOutPoint"_s),
        command(u"clearIORange"_s),
        separator(),
        command(u"playInToOut"_s),
        command(u"deleteIORange"_s),
        command(u"liftIORange"_s),
        separator(),
        command(u"matchFrame"_s),
        separator(),
        command(u"addMarker"_s),
        command(u"nextMarker"_s),
        command(u"previousMarker"_s),
        separator(),
        group(u"keywords"_s),
        separator(),
        group(u"beats"_s),
        separator(),
        group(u"notes"_s),
    };
}

} // namespace oryn::menus
