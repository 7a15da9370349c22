#include "Core/Style/SymbolTable.h"

// The symbols this panel draws (or its store names) and their theme icons.
ORYN_SYMBOLS(ORYNProductionPanel)
{
    // clang-format off
    static constexpr oryn::SymbolEntry entries[] = {
        {u"hand.raised", u"edit-move"},
        {u"play.circle.fill", u"media-playback-start"},
        {u"display", u"monitor"},
        {u"text.book.closed", u"help-contents"},
        {u"forward.circle", u"media-skip-forward"},
    };
    // clang-format on
    table.declare(entries);
}
