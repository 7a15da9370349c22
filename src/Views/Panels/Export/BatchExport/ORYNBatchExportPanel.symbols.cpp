#include "Core/Style/SymbolTable.h"

// The symbols this panel draws (or its store names) and their theme icons.
ORYN_SYMBOLS(ORYNBatchExportPanel)
{
    // clang-format off
    static constexpr oryn::SymbolEntry entries[] = {
        {u"tray.2.fill", u"mail-receive"},
    };
    // clang-format on
    table.declare(entries);
}
