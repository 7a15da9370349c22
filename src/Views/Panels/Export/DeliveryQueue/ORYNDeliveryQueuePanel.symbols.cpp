#include "Core/Style/SymbolTable.h"

// The symbols this panel draws (or its store names) and their theme icons.
ORYN_SYMBOLS(ORYNDeliveryQueuePanel)
{
    // clang-format off
    static constexpr oryn::SymbolEntry entries[] = {
        {u"slash.circle", u"dialog-cancel"},
    };
    // clang-format on
    table.declare(entries);
}
