#include "Core/Style/SymbolTable.h"

// The symbols this folder draws (or names) and their theme icons.
ORYN_SYMBOLS(AISymbols)
{
    // clang-format off
    static constexpr oryn::SymbolEntry entries[] = {
        {u"list.number", u"format-list-ordered"},
        {u"lightbulb", u"games-hint"},
    };
    // clang-format on
    table.declare(entries);
}
