#include "Core/Style/SymbolTable.h"

// The symbols this panel draws (or its store names) and their theme icons.
ORYN_SYMBOLS(ORYNClipLabsPanel)
{
    // clang-format off
    static constexpr oryn::SymbolEntry entries[] = {
        {u"flask.fill", u"tools-wizard"},
        {u"flask", u"tools-wizard"},
    };
    // clang-format on
    table.declare(entries);
}
