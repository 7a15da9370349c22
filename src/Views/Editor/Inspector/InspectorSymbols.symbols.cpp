#include "Core/Style/SymbolTable.h"

// The symbols this folder draws (or names) and their theme icons.
ORYN_SYMBOLS(InspectorSymbols)
{
    // clang-format off
    static constexpr oryn::SymbolEntry entries[] = {
        {u"wave.3.forward", u"draw-bezier-curves"},
        {u"flag.slash", u"flag"},
        {u"pencil.and.outline", u"draw-path"},
    };
    // clang-format on
    table.declare(entries);
}
