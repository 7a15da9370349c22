#include "Core/Style/SymbolTable.h"

// The symbols this panel draws (or its store names) and their theme icons.
ORYN_SYMBOLS(ORYNLayerCompositor)
{
    // clang-format off
    static constexpr oryn::SymbolEntry entries[] = {
        {u"square.3.layers.3d.top.filled", u"dialog-layers"},
        {u"s.circle.fill", u"format-text-symbol"},
    };
    // clang-format on
    table.declare(entries);
}
