#include "Core/Style/SymbolTable.h"

// The symbols this panel draws (or its store names) and their theme icons.
ORYN_SYMBOLS(ORYNBeatSyncPanel)
{
    // clang-format off
    static constexpr oryn::SymbolEntry entries[] = {
        {u"hand.tap.fill", u"transform-browse"},
    };
    // clang-format on
    table.declare(entries);
}
