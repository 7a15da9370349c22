#include "Core/Style/SymbolTable.h"

// The symbols this panel draws (or its store names) and their theme icons.
ORYN_SYMBOLS(ORYNWatermarkPanel)
{
    // clang-format off
    static constexpr oryn::SymbolEntry entries[] = {
        {u"lock.rectangle.fill", u"object-locked"},
    };
    // clang-format on
    table.declare(entries);
}
