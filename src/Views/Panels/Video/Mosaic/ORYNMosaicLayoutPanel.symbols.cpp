#include "Core/Style/SymbolTable.h"

// The symbols this panel draws (or its store names) and their theme icons.
ORYN_SYMBOLS(ORYNMosaicLayoutPanel)
{
    // clang-format off
    static constexpr oryn::SymbolEntry entries[] = {
        {u"rectangle.3.offgrid.fill", u"view-grid"},
    };
    // clang-format on
    table.declare(entries);
}
