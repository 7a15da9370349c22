#include "Core/Style/SymbolTable.h"

// The symbols this panel draws (or its store names) and their theme icons.
ORYN_SYMBOLS(ORYNGoToTimecodeHUD)
{
    // clang-format off
    static constexpr oryn::SymbolEntry entries[] = {
        {u"arrow.right.square", u"arrow-right"},
    };
    // clang-format on
    table.declare(entries);
}
