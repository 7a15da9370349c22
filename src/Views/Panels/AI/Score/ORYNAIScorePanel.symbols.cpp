#include "Core/Style/SymbolTable.h"

// The symbols this panel draws (or its store names) and their theme icons.
ORYN_SYMBOLS(ORYNAIScorePanel)
{
    // clang-format off
    static constexpr oryn::SymbolEntry entries[] = {
        {u"lightbulb.fill", u"flashlight-on"},
        {u"star.circle.fill", u"rating"},
        {u"star.circle", u"rating"},
    };
    // clang-format on
    table.declare(entries);
}
