#include "Core/Style/SymbolTable.h"

// The symbols this panel draws (or its store names) and their theme icons.
ORYN_SYMBOLS(ORYNSubtitleStylesPanel)
{
    // clang-format off
    static constexpr oryn::SymbolEntry entries[] = {
        {u"bold", u"format-text-bold"},
        {u"textformat.size", u"format-font-size-more"},
        {u"newspaper", u"view-pim-news"},
        {u"hand.thumbsup", u"approved"},
        {u"accessibility", u"im-user"},
    };
    // clang-format on
    table.declare(entries);
}
