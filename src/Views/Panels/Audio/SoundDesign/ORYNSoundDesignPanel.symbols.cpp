#include "Core/Style/SymbolTable.h"

// The symbols this panel draws (or its store names) and their theme icons.
ORYN_SYMBOLS(ORYNSoundDesignPanel)
{
    // clang-format off
    static constexpr oryn::SymbolEntry entries[] = {
        {u"person", u"user"},
        {u"speaker.wave.1", u"audio-volume-low"},
        {u"wind", u"draw-freehand"},
        {u"leaf", u"globe"},
    };
    // clang-format on
    table.declare(entries);
}
