#include "Core/Style/SymbolTable.h"

// The symbols this panel draws (or its store names) and their theme icons.
ORYN_SYMBOLS(ORYNProxyManagerPanel)
{
    // clang-format off
    static constexpr oryn::SymbolEntry entries[] = {
        {u"photo.fill", u"insert-image"},
        {u"square.3.layers.3d.down.right", u"draw-cuboid"},
    };
    // clang-format on
    table.declare(entries);
}
