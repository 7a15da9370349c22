/*
 * Turns a transition's display name into a declared result through one constant table. A name
 * found there gives a transition result carrying the catalogue id; any other name gives a refusal
 * whose text quotes it. The sidebar's transition groups get their inserts this way, so adding a
 * row here turns a refused item there into one that inserts.
 */
#include "Media/Browser/DrawnTransitions.h"

#include <QHash>

namespace oryn::DrawnTransitions {

using namespace Qt::StringLiterals;

// Several names may share an id: "Spin" gives "spin_zoom", "Cube Spin" gives "cube", and "Mosaic"
// gives "puzzle". The table is built on the first call and only read afterwards.
DeclaredResult of(const QString& name)
{
    // Names that are catalogue names map to themselves; the others to the drawn
    // transition that moves as the name says. Ripple, Doorway, Star Burst and Cross
    // name movements nothing draws.
    static const QHash<QString, QString> kDrawn = {
        {u"Cross Dissolve"_s, u"crossfade"_s},
        {u"Fade to Black"_s, u"fade_black"_s},
        {u"Fade to White"_s, u"fade_white"_s},
        {u"Dip to Color"_s, u"dip_color"_s},
        {u"Wipe Left"_s, u"wipe_left"_s},
        {u"Wipe Right"_s, u"wipe_right"_s},
        {u"Wipe Up"_s, u"wipe_up"_s},
        {u"Wipe Down"_s, u"wipe_down"_s},
        {u"Wipe Radial"_s, u"radial_wipe"_s},
        {u"Radial Wipe"_s, u"radial_wipe"_s},
        {u"Push Left"_s, u"push_left"_s},
        {u"Push Right"_s, u"push_right"_s},
        {u"Slide Left"_s, u"slide_left"_s},
        {u"Slide Right"_s, u"slide_right"_s},
        {u"Zoom"_s, u"zoom_in"_s},
        {u"Zoom In"_s, u"zoom_in"_s},
        {u"Zoom Out"_s, u"zoom_out"_s},
        {u"Spin"_s, u"spin_zoom"_s},
        {u"Cube Spin"_s, u"cube"_s},
        {u"Flip"_s, u"flip"_s},
        {u"Page Curl"_s, u"page_curl"_s},
        {u"Film Roll"_s, u"film_fade"_s},
        {u"Mosaic"_s, u"puzzle"_s},
        {u"Prism"_s, u"prism"_s},
        {u"Kaleidoscope"_s, u"prism"_s},
        {u"Light Leak"_s, u"light_leak"_s},
        {u"Light Flash"_s, u"flash"_s},
        {u"Burn"_s, u"film_burn"_s},
        {u"Film Burn"_s, u"film_burn"_s},
        {u"Glitch"_s, u"glitch"_s},
        {u"Star"_s, u"star_iris"_s},
        {u"Star Iris"_s, u"star_iris"_s},
        {u"Iris"_s, u"iris_in"_s},
        {u"Box"_s, u"center_wipe"_s},
        {u"Center Wipe"_s, u"center_wipe"_s},
        {u"Clock"_s, u"clock_wipe"_s},
        {u"Swap"_s, u"swap"_s},
        {u"Reveal"_s, u"reveal"_s},
        {u"Band Slide"_s, u"band_wipe"_s},
    };
    // The match is exact, case included: "Fade to Black" is found, "Fade To Black" is refused.
    const auto it = kDrawn.constFind(name);
    if (it == kDrawn.constEnd())
        return DeclaredResult::refusal(name + u" is not a transition the editor draws; nothing added."_s);
    return DeclaredResult::transitionOf(*it);
}

} // namespace oryn::DrawnTransitions
