#include "Core/Style/SymbolTable.h"

// The symbols this panel draws (or its store names) and their theme icons.
ORYN_SYMBOLS(ORYNFindReplacePanel)
{
    // clang-format off
    static constexpr oryn::SymbolEntry entries[] = {
        {u"magnifyingglass.circle.fill", u"search"},
    };
    // clang-format on
    table.declare(entries);
}
