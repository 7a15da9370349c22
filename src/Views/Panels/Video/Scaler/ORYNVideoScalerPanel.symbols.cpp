#include "Core/Style/SymbolTable.h"

// The symbols this panel draws (or its store names) and their theme icons.
ORYN_SYMBOLS(ORYNVideoScalerPanel)
{
    // clang-format off
    static constexpr oryn::SymbolEntry entries[] = {
        {u"rectangle.arrowtriangle.2.inward", u"zoom-fit-best"},
        {u"rectangle.arrowtriangle.2.outward", u"transform-scale"},
        {u"rectangle.slash", u"zoom-original"},
    };
    // clang-format on
    table.declare(entries);
}
