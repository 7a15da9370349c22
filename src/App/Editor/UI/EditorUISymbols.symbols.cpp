#include "Core/Style/SymbolTable.h"

// The symbols this folder draws (or names) and their theme icons.
ORYN_SYMBOLS(EditorUISymbols)
{
    // clang-format off
    static constexpr oryn::SymbolEntry entries[] = {
        {u"sidebar.right", u"sidebar-expand-right"},
        {u"checkmark.rectangle.stack.fill", u"edit-select-all"},
        {u"cloud.slash.fill", u"network-offline"},
    };
    // clang-format on
    table.declare(entries);
}
