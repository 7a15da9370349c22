#include "Core/Style/SymbolTable.h"

// The symbols this panel draws (or its store names) and their theme icons.
ORYN_SYMBOLS(ORYNPublishingQueue)
{
    // clang-format off
    static constexpr oryn::SymbolEntry entries[] = {
        {u"paperplane", u"document-share"},
        {u"paperplane.fill", u"document-send"},
    };
    // clang-format on
    table.declare(entries);
}
