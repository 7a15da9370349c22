#include "Core/Style/SymbolTable.h"

// The symbols this folder draws (or names) and their theme icons.
ORYN_SYMBOLS(StyleInsightSymbols)
{
    // clang-format off
    static constexpr oryn::SymbolEntry entries[] = {
        {u"chart.xyaxis.line", u"office-chart-line"},
    };
    // clang-format on
    table.declare(entries);
}
