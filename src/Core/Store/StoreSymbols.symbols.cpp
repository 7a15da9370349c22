#include "Core/Style/SymbolTable.h"

// The symbols this folder draws (or names) and their theme icons.
ORYN_SYMBOLS(StoreSymbols)
{
    // clang-format off
    static constexpr oryn::SymbolEntry entries[] = {
        {u"camera.metering.center.weighted", u"crosshairs"},
        {u"rectangle.split.2x1.fill", u"view-split-left-right"},
        {u"water.waves", u"labplot-xy-curve"},
        {u"triangle.lefthalf.filled", u"draw-halfcircle3"},
    };
    // clang-format on
    table.declare(entries);
}
