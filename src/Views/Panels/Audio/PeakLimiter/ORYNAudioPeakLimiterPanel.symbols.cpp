#include "Core/Style/SymbolTable.h"

// The symbols this panel draws (or its store names) and their theme icons.
ORYN_SYMBOLS(ORYNAudioPeakLimiterPanel)
{
    // clang-format off
    static constexpr oryn::SymbolEntry entries[] = {
        {u"speaker.wave.3.fill", u"audio-volume-high"},
    };
    // clang-format on
    table.declare(entries);
}
