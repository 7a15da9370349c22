#include "Core/Style/SymbolTable.h"

// The symbols this folder draws (or names) and their theme icons.
ORYN_SYMBOLS(LooksSymbols)
{
    // clang-format off
    static constexpr oryn::SymbolEntry entries[] = {
        {u"aqi.low", u"blurfx"},
        {u"tornado", u"object-rotate-left"},
        {u"perspective", u"embosstool"},
        {u"camera.metering.matrix", u"crosshairs"},
        {u"checkerboard.rectangle", u"games-config-board"},
        {u"circle.grid.3x3", u"view-list-icons"},
        {u"bubble.left.and.bubble.right", u"draw-brush"},
        {u"sun.min", u"brightness-low"},
        {u"arrow.right.and.line.vertical.and.arrow.left", u"distribute-horizontal-x"},
    };
    // clang-format on
    table.declare(entries);
}
