#include "Core/Style/SymbolTable.h"

// The symbols this panel draws (or its store names) and their theme icons.
ORYN_SYMBOLS(ORYNLibraryManagerPanel)
{
    // clang-format off
    static constexpr oryn::SymbolEntry entries[] = {
        {u"books.vertical", u"view-list-icons"},
    };
    // clang-format on
    table.declare(entries);
}
