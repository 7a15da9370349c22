#include "Core/Style/SymbolTable.h"

// The symbols this panel draws (or its store names) and their theme icons.
ORYN_SYMBOLS(ORYNSourceMonitorPanel)
{
    // clang-format off
    static constexpr oryn::SymbolEntry entries[] = {
        {u"i.circle", u"go-first"},
        {u"o.circle", u"go-last"},
        {u"backward.frame.fill", u"go-previous"},
        {u"arrow.up.and.down.square", u"edit-paste"},
        {u"backward.end.fill", u"go-first"},
        {u"forward.end.fill", u"go-last"},
    };
    // clang-format on
    table.declare(entries);
}
