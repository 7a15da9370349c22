#include "Core/Style/SymbolTable.h"

// The symbols this folder draws (or names) and their theme icons.
ORYN_SYMBOLS(EditorViewerSymbols)
{
    // clang-format off
    static constexpr oryn::SymbolEntry entries[] = {
        {u"rectangle.lefthalf.filled", u"view-left-new"},
        {u"crop.rotate", u"transform-crop-and-resize"},
        {u"rectangle.inset.filled", u"select-rectangular"},
        {u"aspectratio", u"zoom-fit-width"},
        {u"aspectratio.fill", u"zoom-fit-width"},
        {u"plus.viewfinder", u"crosshairs"},
        {u"backward.frame", u"media-seek-backward"},
        {u"forward.frame", u"media-seek-forward"},
        {u"arrow.up.backward.and.arrow.down.forward", u"view-fullscreen"},
    };
    // clang-format on
    table.declare(entries);
}
