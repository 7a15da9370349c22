#include "Core/Style/SymbolTable.h"

// The symbols this panel draws (or its store names) and their theme icons.
ORYN_SYMBOLS(ORYNMultipleSelectionPanel)
{
    // clang-format off
    static constexpr oryn::SymbolEntry entries[] = {
        {u"pencil.line", u"document-edit"},
    };
    // clang-format on
    table.declare(entries);
}
