#include "Core/Style/SymbolTable.h"

// The symbols this folder draws (or names) and their theme icons.
ORYN_SYMBOLS(CompositingSymbols)
{
    // clang-format off
    static constexpr oryn::SymbolEntry entries[] = {
        {u"light.max", u"brightness-high"},
        {u"circle.grid.hex.fill", u"randomize"},
        {u"hexagon.fill", u"draw-polygon"},
        {u"square.on.circle", u"shape-choose"},
        {u"aqi.medium", u"blurfx"},
        {u"bolt.slash", u"view-media-visualization"},
        {u"building.columns", u"kdenlive-show-audio"},
        {u"circle.hexagongrid", u"games-config-board"},
        {u"door.left.hand.closed", u"view-media-equalizer"},
        {u"skribble", u"draw-freehand"},
        {u"waveform.and.person.filled", u"audio-input-microphone"},
        {u"water.waves.and.arrow.down.trianglebadge.exclamationmark", u"labplot-xy-curve"},
    };
    // clang-format on
    table.declare(entries);
}
