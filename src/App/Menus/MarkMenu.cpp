#include "App/Menus/MenuModel.h"

namespace oryn::menus {

using namespace Qt::Literals::StringLiterals;

QList<MenuEntry> markMenu()
{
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
        command(u"showGotoTimecode"_s),
        command(u"goToInPoint"_s),
        command(u"goToOutPoint"_s),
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
        command(u"showKeywordEditor"_s),
        separator(),
        command(u"showBeatSyncPanel"_s),
        separator(),
        command(u"showMarkerNotesPanel"_s),
    };
}

} // namespace oryn::menus
