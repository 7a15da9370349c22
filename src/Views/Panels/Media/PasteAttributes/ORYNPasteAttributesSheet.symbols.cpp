#include "Core/Style/SymbolTable.h"

// The symbols this panel draws (or its store names) and their theme icons.
ORYN_SYMBOLS(ORYNPasteAttributesSheet)
{
    // clang-format off
    static constexpr oryn::SymbolEntry entries[] = {
        {u"dial.low.fill", u"color-fill"},
    };
    // clang-format on
    table.declare(entries);
}
