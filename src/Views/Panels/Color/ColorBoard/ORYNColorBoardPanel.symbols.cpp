#include "Core/Style/SymbolTable.h"

// The symbols this panel draws (or its store names) and their theme icons.
ORYN_SYMBOLS(ORYNColorBoardPanel)
{
    // clang-format off
    static constexpr oryn::SymbolEntry entries[] = {
        {u"squareshape.dashed.squareshape", u"draw-rectangle"},
    };
    // clang-format on
    table.declare(entries);
}
