#include "Core/Style/SymbolTable.h"

// The symbols this panel draws (or its store names) and their theme icons.
ORYN_SYMBOLS(ORYNBeatGridPanel)
{
    // clang-format off
    static constexpr oryn::SymbolEntry entries[] = {
        {u"plus.rectangle.on.rectangle", u"list-add"},
    };
    // clang-format on
    table.declare(entries);
}
