#include "Core/Style/SymbolTable.h"

// The symbols this panel draws (or its store names) and their theme icons.
ORYN_SYMBOLS(ORYNClipHistoryPanel)
{
    // clang-format off
    static constexpr oryn::SymbolEntry entries[] = {
        {u"bookmark", u"bookmarks"},
        {u"clock.arrow.trianglehead.counterclockwise.rotate.90", u"view-history"},
    };
    // clang-format on
    table.declare(entries);
}
