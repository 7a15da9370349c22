#include "Core/Style/SymbolTable.h"

// The symbols this folder draws (or names) and their theme icons.
ORYN_SYMBOLS(AudioSymbols)
{
    // clang-format off
    static constexpr oryn::SymbolEntry entries[] = {
        {u"dial.medium", u"speedometer"},
        {u"waveform.circle", u"view-media-equalizer"},
    };
    // clang-format on
    table.declare(entries);
}
