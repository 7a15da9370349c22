#include "Core/Style/SymbolTable.h"

// The symbols this panel draws (or its store names) and their theme icons.
ORYN_SYMBOLS(ORYNClipboardHistoryPanel)
{
    // clang-format off
    static constexpr oryn::SymbolEntry entries[] = {
        {u"list.clipboard", u"edit-paste"},
        {u"list.clipboard.fill", u"edit-paste"},
        {u"diamond", u"keyframe"},
    };
    // clang-format on
    table.declare(entries);
}
