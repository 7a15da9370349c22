#include "Core/Style/SymbolTable.h"

// The symbols this panel draws (or its store names) and their theme icons.
ORYN_SYMBOLS(ORYNTrackStackPanel)
{
    // clang-format off
    static constexpr oryn::SymbolEntry entries[] = {
        {u"lock", u"lock"},
        {u"square.stack", u"dialog-layers"},
    };
    // clang-format on
    table.declare(entries);
}
