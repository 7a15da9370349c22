#include "Core/Style/SymbolTable.h"

// The symbols this panel draws (or its store names) and their theme icons.
ORYN_SYMBOLS(ORYNCollaborationPanel)
{
    // clang-format off
    static constexpr oryn::SymbolEntry entries[] = {
        {u"ellipsis", u"overflow-menu"},
    };
    // clang-format on
    table.declare(entries);
}
