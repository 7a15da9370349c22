#include "Core/Style/SymbolTable.h"

// The symbols this folder draws (or names) and their theme icons.
ORYN_SYMBOLS(PanelsSymbols)
{
    // clang-format off
    static constexpr oryn::SymbolEntry entries[] = {
        {u"airplane", u"document-send"},
        {u"paintbrush", u"draw-brush"},
        {u"forward.frame.fill", u"go-next"},
        {u"ellipsis.circle", u"overflow-menu"},
        {u"heart", u"emblem-favorite"},
        {u"arrow.forward.circle", u"go-next"},
        {u"rectangle.on.rectangle", u"edit-copy"},
        {u"checklist", u"view-task"},
        {u"bubble.left.and.bubble.right.fill", u"dialog-messages"},
        {u"chart.bar", u"office-chart-bar"},
        {u"externaldrive.fill", u"drive-removable-media"},
        {u"pencil.tip.crop.circle", u"tool_pen"},
        {u"s.circle", u"format-text-symbol"},
        {u"eyedropper", u"color-picker"},
        {u"pencil.tip", u"draw-freehand"},
        {u"waveform.badge.microphone", u"audio-input-microphone"},
    };
    // clang-format on
    table.declare(entries);
}
