#include "Core/Style/SymbolTable.h"

// The symbols this panel draws (or its store names) and their theme icons.
ORYN_SYMBOLS(ORYNThreePointEditPanel)
{
    // clang-format off
    static constexpr oryn::SymbolEntry entries[] = {
        {u"arrow.3.trianglepath", u"view-refresh"},
        {u"arrow.right.to.line.compact", u"go-last"},
    };
    // clang-format on
    table.declare(entries);
}
