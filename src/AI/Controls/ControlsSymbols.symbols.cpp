#include "Core/Style/SymbolTable.h"

// The symbols this folder draws (or names) and their theme icons.
ORYN_SYMBOLS(ControlsSymbols)
{
    // clang-format off
    static constexpr oryn::SymbolEntry entries[] = {
        {u"arrow.down.right.circle.fill", u"arrow-down"},
        {u"arrow.up.right.circle.fill", u"arrow-up"},
        {u"dollarsign.circle.fill", u"wallet-open"},
        {u"eraser.fill", u"draw-eraser"},
        {u"hand.thumbsdown", u"dialog-cancel"},
        {u"link.circle", u"link"},
        {u"list.bullet.indent", u"format-indent-more"},
        {u"mic.and.signal.meter.fill", u"audio-input-microphone"},
        {u"person.wave.2", u"im-user"},
        {u"photo.badge.plus", u"insert-image"},
        {u"rectangle.on.rectangle.slash", u"edit-copy"},
        {u"square.and.line.vertical.and.square", u"view-split-left-right"},
        {u"star.leadinghalf.filled", u"rating"},
        {u"t.square", u"draw-text"},
    };
    // clang-format on
    table.declare(entries);
}
