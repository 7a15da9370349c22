#include "Core/Style/SymbolTable.h"

// The symbols this folder draws (or names) and their theme icons.
ORYN_SYMBOLS(StyleSymbols)
{
    // clang-format off
    static constexpr oryn::SymbolEntry entries[] = {
        {u"divide", u"view-split-left-right"},
        {u"line.3.horizontal.decrease", u"view-filter"},
        {u"swatchpalette", u"color-picker"},
        {u"person.crop.square", u"im-user"},
        {u"magnet", u"kt-magnet"},
        {u"shield", u"security-high"},
        {u"arrow.left.and.right.righttriangle.left.righttriangle.right", u"align-horizontal-center"},
    };
    // clang-format on
    table.declare(entries);
}
