#include "Core/Style/SymbolTable.h"

// The symbols this panel draws (or its store names) and their theme icons.
ORYN_SYMBOLS(ORYNGainStagingPanel)
{
    // clang-format off
    static constexpr oryn::SymbolEntry entries[] = {
        {u"chart.bar.fill", u"view-statistics"},
    };
    // clang-format on
    table.declare(entries);
}
