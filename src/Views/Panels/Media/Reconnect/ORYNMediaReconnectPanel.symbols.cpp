#include "Core/Style/SymbolTable.h"

// The symbols this panel draws (or its store names) and their theme icons.
ORYN_SYMBOLS(ORYNMediaReconnectPanel)
{
    // clang-format off
    static constexpr oryn::SymbolEntry entries[] = {
        {u"externaldrive.connected.to.line.below", u"drive-harddisk"},
        {u"externaldrive.badge.checkmark", u"drive-harddisk"},
        {u"pencil.circle", u"edit-rename"},
        {u"trash.fill", u"edit-delete"},
        {u"externaldrive.badge.xmark", u"drive-removable-media"},
        {u"wifi.slash", u"network-offline"},
    };
    // clang-format on
    table.declare(entries);
}
