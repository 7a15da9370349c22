#include "Core/Style/SymbolTable.h"

// The symbols this folder draws (or names) and their theme icons.
ORYN_SYMBOLS(LibrariesSymbols)
{
    // clang-format off
    static constexpr oryn::SymbolEntry entries[] = {
        {u"icloud", u"folder-cloud"},
    };
    // clang-format on
    table.declare(entries);
}
