#include "Core/Style/SymbolTable.h"

// The symbols this folder draws (or names) and their theme icons.
ORYN_SYMBOLS(MediaViewerSymbols)
{
    // clang-format off
    static constexpr oryn::SymbolEntry entries[] = {
        {u"bolt", u"flash"},
        {u"square.resize.down", u"zoom-out"},
        {u"square.resize", u"zoom-original"},
        {u"rectangle.righthalf.inset.filled", u"view-right-new"},
    };
    // clang-format on
    table.declare(entries);
}
