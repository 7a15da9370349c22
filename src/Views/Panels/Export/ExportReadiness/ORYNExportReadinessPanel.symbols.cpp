#include "Core/Style/SymbolTable.h"

// The symbols this panel draws (or its store names) and their theme icons.
ORYN_SYMBOLS(ORYNExportReadinessPanel)
{
    // clang-format off
    static constexpr oryn::SymbolEntry entries[] = {
        {u"checklist.checked", u"view-task"},
        {u"exclamationmark.shield.fill", u"security-medium"},
    };
    // clang-format on
    table.declare(entries);
}
