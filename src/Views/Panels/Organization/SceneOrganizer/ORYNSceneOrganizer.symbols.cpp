#include "Core/Style/SymbolTable.h"

// The symbols this panel draws (or its store names) and their theme icons.
ORYN_SYMBOLS(ORYNSceneOrganizer)
{
    // clang-format off
    static constexpr oryn::SymbolEntry entries[] = {
        {u"map", u"edit-map"},
        {u"grid", u"grid-rectangular"},
    };
    // clang-format on
    table.declare(entries);
}
