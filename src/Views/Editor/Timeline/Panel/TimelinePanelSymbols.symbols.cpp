#include "Core/Style/SymbolTable.h"

// The symbols this folder draws (or names) and their theme icons.
ORYN_SYMBOLS(TimelinePanelSymbols)
{
    // clang-format off
    static constexpr oryn::SymbolEntry entries[] = {
        {u"arrow.left.and.line.vertical.and.arrow.right", u"kdenlive-rolling"},
        {u"rectangle.and.arrow.up.right.and.arrow.down.left", u"kdenlive-slip"},
        {u"arrow.left.arrow.right.square", u"kdenlive-slide"},
        {u"arrow.left.and.right.circle", u"transform-move-horizontal"},
        {u"i.square", u"go-first"},
        {u"o.square", u"go-last"},
        {u"metronome.fill", u"chronometer"},
        {u"speaker.wave.1.fill", u"audio-volume-low"},
        {u"text.line.last.and.arrowtriangle.forward", u"format-justify-left"},
    };
    // clang-format on
    table.declare(entries);
}
