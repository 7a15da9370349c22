#include "Core/Style/SymbolTable.h"

// The symbols this panel draws (or its store names) and their theme icons.
ORYN_SYMBOLS(ORYNAuditionPanel)
{
    // clang-format off
    static constexpr oryn::SymbolEntry entries[] = {
        {u"rectangle.stack.fill", u"view-list-icons"},
        {u"chevron.left.circle.fill", u"arrow-left"},
        {u"chevron.right.circle.fill", u"arrow-right"},
        {u"rectangle.stack.badge.plus", u"folder-new"},
    };
    // clang-format on
    table.declare(entries);
}
