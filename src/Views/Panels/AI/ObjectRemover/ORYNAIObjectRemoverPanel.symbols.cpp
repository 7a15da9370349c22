#include "Core/Style/SymbolTable.h"

// The symbols this panel draws (or its store names) and their theme icons.
ORYN_SYMBOLS(ORYNAIObjectRemoverPanel)
{
    // clang-format off
    static constexpr oryn::SymbolEntry entries[] = {
        {u"eraser.line.dashed.fill", u"draw-eraser"},
        {u"eraser.line.dashed", u"draw-eraser"},
    };
    // clang-format on
    table.declare(entries);
}
