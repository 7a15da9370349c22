#include "Core/Style/SymbolTable.h"

// The symbols this panel draws (or its store names) and their theme icons.
ORYN_SYMBOLS(ORYNLensFlarePanel)
{
    // clang-format off
    static constexpr oryn::SymbolEntry entries[] = {
        {u"rays", u"flashlight-on"},
        {u"nosign", u"dialog-cancel"},
        {u"circle.hexagongrid.fill", u"draw-circle"},
    };
    // clang-format on
    table.declare(entries);
}
