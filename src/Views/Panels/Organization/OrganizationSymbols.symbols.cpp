#include "Core/Style/SymbolTable.h"

// The symbols this folder draws (or names) and their theme icons.
ORYN_SYMBOLS(OrganizationSymbols)
{
    // clang-format off
    static constexpr oryn::SymbolEntry entries[] = {
        {u"pin.fill", u"pin"},
        {u"list.bullet.rectangle", u"view-list-details"},
    };
    // clang-format on
    table.declare(entries);
}
