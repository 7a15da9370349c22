#include "Core/Style/SymbolTable.h"

// The symbols this panel draws (or its store names) and their theme icons.
ORYN_SYMBOLS(MilestoneSheets)
{
    // clang-format off
    static constexpr oryn::SymbolEntry entries[] = {
        {u"tray", u"mail-folder-inbox"},
    };
    // clang-format on
    table.declare(entries);
}
