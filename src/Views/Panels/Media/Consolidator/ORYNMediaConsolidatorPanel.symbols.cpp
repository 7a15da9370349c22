#include "Core/Style/SymbolTable.h"

// The symbols this panel draws (or its store names) and their theme icons.
ORYN_SYMBOLS(ORYNMediaConsolidatorPanel)
{
    // clang-format off
    static constexpr oryn::SymbolEntry entries[] = {
        {u"folder.badge.gear", u"folder-sync"},
    };
    // clang-format on
    table.declare(entries);
}
