#include "Core/Style/SymbolTable.h"

// The symbols this panel draws (or its store names) and their theme icons.
ORYN_SYMBOLS(ORYNAIScriptBreaker)
{
    // clang-format off
    static constexpr oryn::SymbolEntry entries[] = {
        {u"rectangle.expand.vertical", u"zoom-in"},
        {u"person.crop.rectangle", u"im-user"},
        {u"face.smiling", u"edit-image-face-show"},
        {u"rectangle.and.text.magnifyingglass", u"insert-text"},
        {u"arrow.turn.right.down", u"go-down-skip"},
        {u"face.dashed", u"edit-image-face-detect"},
    };
    // clang-format on
    table.declare(entries);
}
