#include "Core/Style/SymbolTable.h"

// The symbols this folder draws (or names) and their theme icons.
ORYN_SYMBOLS(DirectorSymbols)
{
    // clang-format off
    static constexpr oryn::SymbolEntry entries[] = {
        {u"photo.badge.checkmark", u"view-preview"},
        {u"arrow.right.arrow.left", u"distribute-horizontal-x"},
        {u"person.3.sequence", u"user-group-properties"},
        {u"shield.checkered", u"security-high"},
        {u"bolt.heart", u"flash"},
        {u"heart.text.square", u"emblem-favorite"},
    };
    // clang-format on
    table.declare(entries);
}
