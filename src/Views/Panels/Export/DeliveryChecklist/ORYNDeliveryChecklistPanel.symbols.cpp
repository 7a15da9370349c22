#include "Core/Style/SymbolTable.h"

// The symbols this panel draws (or its store names) and their theme icons.
ORYN_SYMBOLS(ORYNDeliveryChecklistPanel)
{
    // clang-format off
    static constexpr oryn::SymbolEntry entries[] = {
        {u"tv.fill", u"video-television"},
        {u"person.2.fill", u"system-users"},
        {u"briefcase.fill", u"document-new-from-template"},
    };
    // clang-format on
    table.declare(entries);
}
