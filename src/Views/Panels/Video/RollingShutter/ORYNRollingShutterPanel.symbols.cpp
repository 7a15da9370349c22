#include "Core/Style/SymbolTable.h"

// The symbols this panel draws (or its store names) and their theme icons.
ORYN_SYMBOLS(ORYNRollingShutterPanel)
{
    // clang-format off
    static constexpr oryn::SymbolEntry entries[] = {
        {u"skew", u"transform-shear-right"},
    };
    // clang-format on
    table.declare(entries);
}
