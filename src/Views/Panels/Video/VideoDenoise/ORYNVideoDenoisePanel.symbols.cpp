#include "Core/Style/SymbolTable.h"

// The symbols this panel draws (or its store names) and their theme icons.
ORYN_SYMBOLS(ORYNVideoDenoisePanel)
{
    // clang-format off
    static constexpr oryn::SymbolEntry entries[] = {
        {u"wand.and.sparkles", u"tools-wizard"},
    };
    // clang-format on
    table.declare(entries);
}
