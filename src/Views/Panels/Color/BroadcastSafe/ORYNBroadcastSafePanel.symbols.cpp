#include "Core/Style/SymbolTable.h"

// The symbols this panel draws (or its store names) and their theme icons.
ORYN_SYMBOLS(ORYNBroadcastSafePanel)
{
    // clang-format off
    static constexpr oryn::SymbolEntry entries[] = {
        {u"moon.fill", u"view-hidden"},
        {u"tv.badge.wifi", u"video-television"},
    };
    // clang-format on
    table.declare(entries);
}
