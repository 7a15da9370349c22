#include "Core/Style/SymbolTable.h"

// The symbols this folder draws (or names) and their theme icons.
ORYN_SYMBOLS(LaunchUISymbols)
{
    // clang-format off
    static constexpr oryn::SymbolEntry entries[] = {
        {u"line.3.horizontal.decrease.circle", u"view-filter"},
        {u"person.circle.fill", u"user"},
    };
    // clang-format on
    table.declare(entries);
}
