#include "Core/Style/SymbolTable.h"

// The symbols this panel draws (or its store names) and their theme icons.
ORYN_SYMBOLS(ORYNObjectTrackerPanel)
{
    // clang-format off
    static constexpr oryn::SymbolEntry entries[] = {
        {u"cursorarrow.click", u"cursor-arrow"},
        {u"person.and.background.dotted", u"im-user"},
    };
    // clang-format on
    table.declare(entries);
}
