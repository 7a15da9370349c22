#include "Core/Style/SymbolTable.h"

// The symbols this panel draws (or its store names) and their theme icons.
ORYN_SYMBOLS(ORYNMediaOfflineHandler)
{
    // clang-format off
    static constexpr oryn::SymbolEntry entries[] = {
        {u"arrow.turn.down.right", u"arrow-right"},
    };
    // clang-format on
    table.declare(entries);
}
