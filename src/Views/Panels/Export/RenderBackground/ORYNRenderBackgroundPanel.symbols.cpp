#include "Core/Style/SymbolTable.h"

// The symbols this panel draws (or its store names) and their theme icons.
ORYN_SYMBOLS(ORYNRenderBackgroundPanel)
{
    // clang-format off
    static constexpr oryn::SymbolEntry entries[] = {
        {u"arrow.clockwise.circle.fill", u"object-rotate-right"},
    };
    // clang-format on
    table.declare(entries);
}
