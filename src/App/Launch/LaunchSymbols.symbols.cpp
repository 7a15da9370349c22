#include "Core/Style/SymbolTable.h"

// The symbols this folder draws (or names) and their theme icons.
ORYN_SYMBOLS(LaunchSymbols)
{
    // clang-format off
    static constexpr oryn::SymbolEntry entries[] = {
        {u"archivebox", u"archive-insert"},
    };
    // clang-format on
    table.declare(entries);
}
