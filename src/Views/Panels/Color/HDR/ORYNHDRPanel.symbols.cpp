#include "Core/Style/SymbolTable.h"

// The symbols this panel draws (or its store names) and their theme icons.
ORYN_SYMBOLS(ORYNHDRPanel)
{
    // clang-format off
    static constexpr oryn::SymbolEntry entries[] = {
        {u"tv", u"video-television"},
    };
    // clang-format on
    table.declare(entries);
}
