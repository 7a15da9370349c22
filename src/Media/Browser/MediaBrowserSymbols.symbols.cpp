#include "Core/Style/SymbolTable.h"

// The symbols this folder draws (or names) and their theme icons.
ORYN_SYMBOLS(MediaBrowserSymbols)
{
    // clang-format off
    static constexpr oryn::SymbolEntry entries[] = {
        {u"tray.full", u"mail-folder-inbox"},
        {u"arrow.left.arrow.right.circle.fill", u"exchange-positions"},
        {u"puzzlepiece.extension.fill", u"plugins"},
        {u"circle.lefthalf.fill", u"contrast"},
        {u"view.3d", u"draw-cuboid"},
        {u"bolt.horizontal.fill", u"media-seek-forward"},
    };
    // clang-format on
    table.declare(entries);
}
