#include "Core/Style/SymbolTable.h"

// The symbols this panel draws (or its store names) and their theme icons.
ORYN_SYMBOLS(ORYNRenderStatusPanel)
{
    // clang-format off
    static constexpr oryn::SymbolEntry entries[] = {
        {u"cpu", u"run-build"},
    };
    // clang-format on
    table.declare(entries);
}
