#include "Core/Style/SymbolTable.h"

// The symbols this panel draws (or its store names) and their theme icons.
ORYN_SYMBOLS(ORYNClipConnectionsPanel)
{
    // clang-format off
    static constexpr oryn::SymbolEntry entries[] = {
        {u"link", u"link"},
    };
    // clang-format on
    table.declare(entries);
}
