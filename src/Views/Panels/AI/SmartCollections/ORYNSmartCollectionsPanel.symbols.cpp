#include "Core/Style/SymbolTable.h"

// The symbols this panel draws (or its store names) and their theme icons.
ORYN_SYMBOLS(ORYNSmartCollectionsPanel)
{
    // clang-format off
    static constexpr oryn::SymbolEntry entries[] = {
        {u"folder.badge.gearshape", u"folder-sync"},
    };
    // clang-format on
    table.declare(entries);
}
