#include "Core/Style/SymbolTable.h"

// The symbols this panel draws (or its store names) and their theme icons.
ORYN_SYMBOLS(ORYNMediaIngestPanel)
{
    // clang-format off
    static constexpr oryn::SymbolEntry entries[] = {
        {u"square.and.arrow.down.on.square", u"document-import"},
        {u"icloud.and.arrow.down", u"folder-cloud"},
    };
    // clang-format on
    table.declare(entries);
}
