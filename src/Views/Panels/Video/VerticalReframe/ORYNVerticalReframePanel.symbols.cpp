#include "Core/Style/SymbolTable.h"

// The symbols this panel draws (or its store names) and their theme icons.
ORYN_SYMBOLS(ORYNVerticalReframePanel)
{
    // clang-format off
    static constexpr oryn::SymbolEntry entries[] = {
        {u"rectangle.portrait.and.arrow.right", u"transform-crop"},
    };
    // clang-format on
    table.declare(entries);
}
