#include "Core/Style/SymbolTable.h"

// The symbols this panel draws (or its store names) and their theme icons.
ORYN_SYMBOLS(ORYNOutputMonitorPanel)
{
    // clang-format off
    static constexpr oryn::SymbolEntry entries[] = {
        {u"display.2", u"monitor"},
    };
    // clang-format on
    table.declare(entries);
}
