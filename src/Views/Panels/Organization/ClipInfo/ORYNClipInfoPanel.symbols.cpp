#include "Core/Style/SymbolTable.h"

// The symbols this panel draws (or its store names) and their theme icons.
ORYN_SYMBOLS(ORYNClipInfoPanel)
{
    // clang-format off
    static constexpr oryn::SymbolEntry entries[] = {
        {u"doc.on.clipboard", u"edit-paste"},
    };
    // clang-format on
    table.declare(entries);
}
