#include "Core/Style/SymbolTable.h"

// The symbols this panel draws (or its store names) and their theme icons.
ORYN_SYMBOLS(ORYNSkyReplacementPanel)
{
    // clang-format off
    static constexpr oryn::SymbolEntry entries[] = {
        {u"cloud.sun.fill", u"cloud-upload"},
    };
    // clang-format on
    table.declare(entries);
}
