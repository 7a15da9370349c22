#include "Core/Style/SymbolTable.h"

// The symbols this panel draws (or its store names) and their theme icons.
ORYN_SYMBOLS(ORYNColorGradePresetsPanel)
{
    // clang-format off
    static constexpr oryn::SymbolEntry entries[] = {
        {u"square.and.arrow.down", u"document-import"},
    };
    // clang-format on
    table.declare(entries);
}
