#include "Core/Style/SymbolTable.h"

// The symbols this panel draws (or its store names) and their theme icons.
ORYN_SYMBOLS(ORYNAIRelightPanel)
{
    // clang-format off
    static constexpr oryn::SymbolEntry entries[] = {
        {u"lightbulb.max.fill", u"flashlight-on"},
    };
    // clang-format on
    table.declare(entries);
}
