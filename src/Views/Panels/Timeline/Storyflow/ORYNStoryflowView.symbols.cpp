#include "Core/Style/SymbolTable.h"

// The symbols this panel draws (or its store names) and their theme icons.
ORYN_SYMBOLS(ORYNStoryflowView)
{
    // clang-format off
    static constexpr oryn::SymbolEntry entries[] = {
        {u"plus.magnifyingglass", u"zoom-in"},
        {u"minus.magnifyingglass", u"zoom-out"},
    };
    // clang-format on
    table.declare(entries);
}
