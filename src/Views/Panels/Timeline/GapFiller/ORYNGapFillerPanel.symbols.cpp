#include "Core/Style/SymbolTable.h"

// The symbols this panel draws (or its store names) and their theme icons.
ORYN_SYMBOLS(ORYNGapFillerPanel)
{
    // clang-format off
    static constexpr oryn::SymbolEntry entries[] = {
        {u"checkmark.rectangle.fill", u"checkbox"},
    };
    // clang-format on
    table.declare(entries);
}
