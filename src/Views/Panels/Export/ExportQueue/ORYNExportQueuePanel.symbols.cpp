#include "Core/Style/SymbolTable.h"

// The symbols this panel draws (or its store names) and their theme icons.
ORYN_SYMBOLS(ORYNExportQueuePanel)
{
    // clang-format off
    static constexpr oryn::SymbolEntry entries[] = {
        {u"arrow.up.circle", u"upload-media"},
    };
    // clang-format on
    table.declare(entries);
}
