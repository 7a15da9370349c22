#include "Core/Style/SymbolTable.h"

// The symbols this panel draws (or its store names) and their theme icons.
ORYN_SYMBOLS(ORYNSubclipPanel)
{
    // clang-format off
    static constexpr oryn::SymbolEntry entries[] = {
        {u"scissors.badge.ellipsis", u"edit-cut"},
    };
    // clang-format on
    table.declare(entries);
}
