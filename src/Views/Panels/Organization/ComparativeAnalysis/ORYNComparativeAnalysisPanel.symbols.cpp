#include "Core/Style/SymbolTable.h"

// The symbols this panel draws (or its store names) and their theme icons.
ORYN_SYMBOLS(ORYNComparativeAnalysisPanel)
{
    // clang-format off
    static constexpr oryn::SymbolEntry entries[] = {
        {u"rectangle.on.rectangle.angled", u"window-duplicate"},
        {u"trophy.fill", u"games-highscores"},
    };
    // clang-format on
    table.declare(entries);
}
