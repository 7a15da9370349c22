#include "Core/Style/SymbolTable.h"

// The symbols this folder draws (or names) and their theme icons.
ORYN_SYMBOLS(StoreInspectorSymbols)
{
    // clang-format off
    static constexpr oryn::SymbolEntry entries[] = {
        {u"l.square", u"format-justify-left"},
        {u"r.square", u"format-justify-right"},
    };
    // clang-format on
    table.declare(entries);
}
