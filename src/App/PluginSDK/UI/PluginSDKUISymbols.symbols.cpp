#include "Core/Style/SymbolTable.h"

// The symbols this folder draws (or names) and their theme icons.
ORYN_SYMBOLS(PluginSDKUISymbols)
{
    // clang-format off
    static constexpr oryn::SymbolEntry entries[] = {
        {u"puzzlepiece.extension", u"plugins"},
    };
    // clang-format on
    table.declare(entries);
}
