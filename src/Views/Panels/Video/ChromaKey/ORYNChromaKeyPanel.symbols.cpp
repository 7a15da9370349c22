#include "Core/Style/SymbolTable.h"

// The symbols this panel draws (or its store names) and their theme icons.
ORYN_SYMBOLS(ORYNChromaKeyPanel)
{
    // clang-format off
    static constexpr oryn::SymbolEntry entries[] = {
        {u"person.crop.rectangle.badge.plus", u"colors-chromagreen"},
    };
    // clang-format on
    table.declare(entries);
}
