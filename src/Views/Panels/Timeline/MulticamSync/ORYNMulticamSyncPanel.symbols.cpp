#include "Core/Style/SymbolTable.h"

// The symbols this panel draws (or its store names) and their theme icons.
ORYN_SYMBOLS(ORYNMulticamSyncPanel)
{
    // clang-format off
    static constexpr oryn::SymbolEntry entries[] = {
        {u"square.grid.2x2.fill", u"view-grid"},
        {u"video.badge.plus", u"camera-video"},
    };
    // clang-format on
    table.declare(entries);
}
