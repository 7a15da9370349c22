#include "App/Menus/MenuModel.h"

namespace oryn::menus {

using namespace Qt::Literals::StringLiterals;

QList<MenuEntry> markMenu()
{
    return {
        item(u"Play/Pause"_s, u"Space"_s, u"playPause"_s),
        item(u"Reverse Playback"_s, u"\"j\""_s, u"reversePlayback"_s),
        item(u"Pause Playback"_s, u"\"k\""_s, u"pausePlayback"_s),
        item(u"Forward Playback"_s, u"\"l\""_s, u"forwardPlayback"_s),
        separator(),
        item(u"Previous Frame"_s, u"Left Arrow"_s, u"previousFrame"_s),
        item(u"Next Frame"_s, u"Right Arrow"_s, u"nextFrame"_s),
        item(u"Previous 10 Frames"_s, u"Shift+Left Arrow"_s, u"previousTenFrames"_s),
        item(u"Next 10 Frames"_s, u"Shift+Right Arrow"_s, u"nextTenFrames"_s),
        separator(),
        item(u"Previous Edit"_s, u"Up Arrow"_s, u"jumpToPreviousEdit"_s),
        item(u"Next Edit"_s, u"Down Arrow"_s, u"jumpToNextEdit"_s),
        separator(),
        separator(),
        item(u"Go To Timecode…"_s, u"Option+Shift+\"g\""_s, u"showGotoTimecode"_s),
        item(u"Go to In Point"_s, u"Shift+\"i\""_s, u"goToInPoint"_s),
        item(u"Go to Out Point"_s, u"Shift+\"o\""_s, u"goToOutPoint"_s),
        separator(),
        item(u"Toggle Loop Playback"_s, u"Command+\"l\""_s, u"toggleLoop"_s),
        item(u"Loop Selection"_s, u"Shift+Command+\"l\""_s, u"setLoopToSelection"_s),
        separator(),
        item(u"Set In Point"_s, u"\"i\""_s, u"setInPoint"_s),
        item(u"Set Out Point"_s, u"\"o\""_s, u"setOutPoint"_s),
        item(u"Clear In Point"_s, u"Option+Shift+\"i\""_s, u"clearInPoint"_s),
        item(u"Clear Out Point"_s, u"Option+Shift+\"o\""_s, u"clearOutPoint"_s),
        item(u"Clear I/O Range"_s, u"Option+\"x\""_s, u"clearIORange"_s),
        separator(),
        item(u"Play In to Out"_s, u"Shift+\"/\""_s, u"playInToOut"_s),
        item(u"Delete Range"_s, u"Command+Delete"_s, u"deleteIORange"_s),
        item(u"Lift from Range"_s, u"Option+Shift+Delete"_s, u"liftIORange"_s),
        separator(),
        item(u"Match Frame"_s, u"\"f\""_s, u"matchFrame"_s),
        separator(),
        item(u"Add Marker"_s, u"\"m\""_s, u"addMarker"_s),
        item(u"Next Marker"_s, u"Option+Command+\".\""_s, u"nextMarker"_s),
        item(u"Previous Marker"_s, u"Option+Command+\",\""_s, u"previousMarker"_s),
        separator(),
        item(u"Keywords…"_s, u"Option+Shift+\"w\""_s, u"showKeywordEditor"_s),
        separator(),
        item(u"Beat Sync…"_s, u"Option+Shift+\"b\""_s, u"showBeatSyncPanel"_s),
        separator(),
        item(u"Marker Notes…"_s, u""_s, u"showMarkerNotesPanel"_s),
    };
}

} // namespace oryn::menus
