#include "Core/Style/SymbolTable.h"

// The symbols this folder draws (or names) and their theme icons.
ORYN_SYMBOLS(CreatorSymbols)
{
    // clang-format off
    static constexpr oryn::SymbolEntry entries[] = {
        {u"music.quarternote.3", u"media-album-track"},
        {u"photo.stack.fill", u"insert-image"},
        {u"link.icloud.fill", u"folder-cloud"},
        {u"heart.text.square.fill", u"emblem-favorite"},
    };
    // clang-format on
    table.declare(entries);
}
