#include "Core/Style/SymbolTable.h"

// The symbols this folder draws (or names) and their theme icons.
ORYN_SYMBOLS(SearchSymbols)
{
    // clang-format off
    static constexpr oryn::SymbolEntry entries[] = {
        {u"calendar", u"view-calendar"},
    };
    // clang-format on
    table.declare(entries);
}
