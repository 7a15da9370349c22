#include "Core/Style/SymbolTable.h"

// The symbols this panel draws (or its store names) and their theme icons.
ORYN_SYMBOLS(ORYNColorGradePresetPanel)
{
    // clang-format off
    static constexpr oryn::SymbolEntry entries[] = {
        {u"cube.fill", u"draw-cuboid"},
    };
    // clang-format on
    table.declare(entries);
}
