#include "Core/Style/SymbolTable.h"

// The symbols this panel draws (or its store names) and their theme icons.
ORYN_SYMBOLS(ORYNFocusClipPanel)
{
    // clang-format off
    static constexpr oryn::SymbolEntry entries[] = {
        {u"scope", u"format-align-vertical-center"},
    };
    // clang-format on
    table.declare(entries);
}
