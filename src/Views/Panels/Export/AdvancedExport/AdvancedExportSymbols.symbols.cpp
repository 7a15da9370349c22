#include "Core/Style/SymbolTable.h"

// The symbols this folder draws (or names) and their theme icons.
ORYN_SYMBOLS(AdvancedExportSymbols)
{
    // clang-format off
    static constexpr oryn::SymbolEntry entries[] = {
        {u"gearshape.2.fill", u"configure"},
    };
    // clang-format on
    table.declare(entries);
}
