#include "Core/Style/SymbolTable.h"

// The symbols this folder draws (or names) and their theme icons.
ORYN_SYMBOLS(ExportSymbols)
{
    // clang-format off
    static constexpr oryn::SymbolEntry entries[] = {
        {u"v.circle", u"folder-videos"},
        {u"square.2.layers.3d", u"draw-cuboid"},
        {u"music.note.house.fill", u"media-album-track"},
        {u"rectangle.stack.fill.badge.plus", u"folder-new"},
        {u"appletv.fill", u"video-television"},
    };
    // clang-format on
    table.declare(entries);
}
