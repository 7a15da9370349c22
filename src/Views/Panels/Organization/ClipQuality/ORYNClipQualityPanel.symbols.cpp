#include "Core/Style/SymbolTable.h"

// The symbols this panel draws (or its store names) and their theme icons.
ORYN_SYMBOLS(ORYNClipQualityPanel)
{
    // clang-format off
    static constexpr oryn::SymbolEntry entries[] = {
        {u"checkmark.seal", u"checkmark"},
    };
    // clang-format on
    table.declare(entries);
}
