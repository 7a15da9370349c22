#include "Core/Style/SymbolTable.h"

// The symbols this folder draws (or names) and their theme icons.
ORYN_SYMBOLS(AIVisionSymbols)
{
    // clang-format off
    static constexpr oryn::SymbolEntry entries[] = {
        {u"mic.slash.fill", u"audio-input-microphone"},
        {u"shield.slash.fill", u"security-low"},
        {u"person.fill.xmark", u"im-kick-user"},
        {u"textformat.slash", u"format-text-strikethrough"},
        {u"cable.connector", u"network-wired"},
        {u"clock.badge.xmark", u"chronometer-reset"},
    };
    // clang-format on
    table.declare(entries);
}
