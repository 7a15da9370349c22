#include "Core/Style/SymbolTable.h"

// The symbols this panel draws (or its store names) and their theme icons.
ORYN_SYMBOLS(ORYNRolesEditorPanel)
{
    // clang-format off
    static constexpr oryn::SymbolEntry entries[] = {
        {u"person.2.badge.gearshape", u"system-users"},
    };
    // clang-format on
    table.declare(entries);
}
