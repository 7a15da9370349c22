#include "Core/Style/SymbolTable.h"

// The symbols this panel draws (or its store names) and their theme icons.
ORYN_SYMBOLS(ORYNColorPaletteExtractor)
{
    // clang-format off
    static constexpr oryn::SymbolEntry entries[] = {
        {u"eyedropper.full", u"color-picker"},
    };
    // clang-format on
    table.declare(entries);
}
