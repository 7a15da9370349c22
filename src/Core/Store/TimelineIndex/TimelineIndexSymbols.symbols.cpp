#include "Core/Style/SymbolTable.h"

// The symbols this folder draws (or names) and their theme icons.
ORYN_SYMBOLS(TimelineIndexSymbols)
{
    // clang-format off
    static constexpr oryn::SymbolEntry entries[] = {
        {u"arrow.uturn.backward.circle.fill", u"edit-undo"},
        {u"arrow.uturn.forward.circle", u"edit-redo"},
        {u"t.square.fill", u"draw-text"},
        {u"list.bullet.rectangle.fill", u"view-list-details"},
    };
    // clang-format on
    table.declare(entries);
}
