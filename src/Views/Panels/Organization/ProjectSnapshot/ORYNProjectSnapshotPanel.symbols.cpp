#include "Core/Style/SymbolTable.h"

// The symbols this panel draws (or its store names) and their theme icons.
ORYN_SYMBOLS(ORYNProjectSnapshotPanel)
{
    // clang-format off
    static constexpr oryn::SymbolEntry entries[] = {
        {u"clock.badge", u"chronometer"},
    };
    // clang-format on
    table.declare(entries);
}
