#include "Core/Style/SymbolTable.h"

// The symbols this panel draws (or its store names) and their theme icons.
ORYN_SYMBOLS(ORYNStabilizationPanel)
{
    // clang-format off
    static constexpr oryn::SymbolEntry entries[] = {
        {u"gyroscope", u"crosshairs"},
    };
    // clang-format on
    table.declare(entries);
}
