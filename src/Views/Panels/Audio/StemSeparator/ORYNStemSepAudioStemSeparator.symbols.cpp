#include "Core/Style/SymbolTable.h"

// The symbols this panel draws (or its store names) and their theme icons.
ORYN_SYMBOLS(ORYNStemSepAudioStemSeparator)
{
    // clang-format off
    static constexpr oryn::SymbolEntry entries[] = {
        {u"circle.grid.2x2.fill", u"view-grid"},
        {u"slider.horizontal.below.rectangle", u"configure"},
    };
    // clang-format on
    table.declare(entries);
}
