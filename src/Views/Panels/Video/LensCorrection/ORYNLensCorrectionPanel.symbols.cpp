#include "Core/Style/SymbolTable.h"

// The symbols this panel draws (or its store names) and their theme icons.
ORYN_SYMBOLS(ORYNLensCorrectionPanel)
{
    // clang-format off
    static constexpr oryn::SymbolEntry entries[] = {
        {u"viewfinder.circle", u"zoom-select"},
    };
    // clang-format on
    table.declare(entries);
}
