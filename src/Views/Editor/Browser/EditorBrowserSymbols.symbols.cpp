#include "Core/Style/SymbolTable.h"

// The symbols this folder draws (or names) and their theme icons.
ORYN_SYMBOLS(EditorBrowserSymbols)
{
    // clang-format off
    static constexpr oryn::SymbolEntry entries[] = {
        {u"list.bullet", u"view-list-details"},
    };
    // clang-format on
    table.declare(entries);
}
