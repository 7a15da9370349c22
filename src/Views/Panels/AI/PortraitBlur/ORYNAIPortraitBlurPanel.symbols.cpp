#include "Core/Style/SymbolTable.h"

// The symbols this panel draws (or its store names) and their theme icons.
ORYN_SYMBOLS(ORYNAIPortraitBlurPanel)
{
    // clang-format off
    static constexpr oryn::SymbolEntry entries[] = {
        {u"camera.aperture", u"camera-photo"},
        {u"building.2", u"go-home"},
        {u"arrow.up.to.line", u"go-top"},
    };
    // clang-format on
    table.declare(entries);
}
