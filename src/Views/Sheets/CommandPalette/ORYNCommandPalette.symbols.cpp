#include "Core/Style/SymbolTable.h"

// The symbols this panel draws (or its store names) and their theme icons.
ORYN_SYMBOLS(ORYNCommandPalette)
{
    // clang-format off
    static constexpr oryn::SymbolEntry entries[] = {
        {u"map.fill", u"edit-map"},
        {u"brain", u"games-config-custom"},
    };
    // clang-format on
    table.declare(entries);
}
