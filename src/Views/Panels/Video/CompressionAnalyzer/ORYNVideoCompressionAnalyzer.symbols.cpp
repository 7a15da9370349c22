#include "Core/Style/SymbolTable.h"

// The symbols this panel draws (or its store names) and their theme icons.
ORYN_SYMBOLS(ORYNVideoCompressionAnalyzer)
{
    // clang-format off
    static constexpr oryn::SymbolEntry entries[] = {
        {u"squareshape.split.2x2", u"view-grid"},
        {u"triangle", u"draw-triangle"},
    };
    // clang-format on
    table.declare(entries);
}
