#include "Core/Style/SymbolTable.h"

// The symbols this folder draws (or names) and their theme icons.
ORYN_SYMBOLS(HubFeaturesSymbols)
{
    // clang-format off
    static constexpr oryn::SymbolEntry entries[] = {
        {u"moon.zzz", u"system-suspend"},
    };
    // clang-format on
    table.declare(entries);
}
