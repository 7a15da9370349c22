#include "Core/Style/SymbolTable.h"

// The symbols this panel draws (or its store names) and their theme icons.
ORYN_SYMBOLS(ORYNEffectMaskPanel)
{
    // clang-format off
    static constexpr oryn::SymbolEntry entries[] = {
        {u"eye.fill", u"view-visible"},
        {u"theatermask.and.paintbrush", u"draw-freehand"},
    };
    // clang-format on
    table.declare(entries);
}
